// The UBC 3-D export end to end over a survey database: the file set of a selection,
// the lookup file's rows, the topography of the electrodes, and the runs that stop
// (empty selection, cancelled mesh) or fail.
#include "dcip3d_export_test_support.h"
#include "end_message_test_support.h"
#include "press_options_test_support.h"

#include "dbmaint/locations/location_state.h"
#include "export/output_left_out.h"
#include "export/error_definitions.h"
#include "export/output_dispatch.h"
#include "export/output_window_state.h"
#include "export/output_writer_hooks.h"
#include "export/selection/output_selection_state.h"
#include "export/ubc3d/dcip3d/dcip3d_export.h"
#include "export/ubc3d/dcip3d/dcip3d_mesh_setup.h"
#include "export/ubc3d/mesh/ubc_mesh_file.h"
#include "export/window/output_data_command.h"
#include "export/window/output_window.h"
#include "geometry/geometry_state.h"
#include "processing/processing_state.h"
#include "support/comma_locale.h"
#include "util/runtime/program_folders.h"
#include "util/runtime/program_preferences.h"
#include "util/util_state.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace orvex::output {
namespace {

namespace fs = std::filesystem;
using kestrine::dao::Value;

class Dcip3dExportTest : public testing::Dcip3dExportFixture {};

const std::string kDcip3dExportLookupHead =
    "      TxLine      RxLine     Tx2Line     Rx2Line          C1          C2          P1          "
    "P2";

// The definitions the run writes and reads come from the window as the press read it: a
// panel and a box changed while the run waits for the mesh editor (the run yields to the
// window's events there) are in neither the definition file nor the control files.
TEST_F(Dcip3dExportTest, TheDefinitionsAreTheWindowAsThePressReadIt) {
  survey_lines();
  const OutputHelpers own;
  helpers.save_inversion_parameters = own.save_inversion_parameters;
  helpers.unload_ubc_dcip3d = own.unload_ubc_dcip3d;
  window.ubc3d_panel.state.texts["Text_ubc_res_maxit"] = "25";
  window.controls.command.minimum_nlevel = "2";
  const OutputRequest request = press_request();
  const auto editor = output_writer_hooks().show_mesh_editor;
  output_writer_hooks().show_mesh_editor = [&] {
    window.ubc3d_panel.state.texts["Text_ubc_res_maxit"] = "40";
    window.controls.command.minimum_nlevel = "9";
    editor();
  };
  ASSERT_EQ(run(request), OutputStatus::Written);
  EXPECT_EQ(editor_shown, 1);
  EXPECT_EQ(output_window_state().ubc3d_definitions.ubc_res_maxit, 25);
  const std::vector<std::string> definitions = lines("Orvexdb_output.inp");
  const auto line_after = [&](std::string_view header, std::size_t offset) {
    const auto at = std::find(definitions.begin(), definitions.end(), header);
    return at == definitions.end() || offset >= static_cast<std::size_t>(definitions.end() - at)
               ? std::string("<none>")
               : *(at + static_cast<std::ptrdiff_t>(offset));
  };
  EXPECT_EQ(line_after("[Resistivity Inversion]", 7), "0,25");
  EXPECT_EQ(line_after("[General Defintions]", 18), "2|");
  const std::string control = read_file("out/dcinv3d.inp");
  EXPECT_NE(control.find("25"), std::string::npos) << control;
  EXPECT_EQ(control.find("40"), std::string::npos) << control;
}

TEST_F(Dcip3dExportTest, OutputDataWritesTheWholeFileSet) {
  survey_lines();
  const kestrine::testing::CommaLocale comma;
  ASSERT_EQ(run(), OutputStatus::Written);
  // The press says that it stored the default errors of the readings that had none.
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{processing_done_in(path("out")) +
                                                       stored_default_errors_text(12)});
  EXPECT_EQ(written(),
            (std::set<std::string>{
                "3dip.mesh", "dcinv3d.inp", "ipsen3d.inp", "ipinv3d.inp", "dcinv3d_run.bat",
                "vp3d.obs", "vs3d.obs", "electrodes_lookup.dat", "topo.dat", "topo.idx",
                "w_res.dat", "w_chg.dat", "electrodes.dat", "VP_electrodes_lookup.dat",
                "IP_electrodes_lookup.dat", "VP_data_import.dat", "VS_data_import.dat"}));
  EXPECT_EQ(saved, std::vector<std::string>{path("out") + "/Orvexdb_output.inp"});
  EXPECT_EQ(editor_shown, 1);

  const std::vector<std::string> lookup = lines("electrodes_lookup.dat");
  ASSERT_EQ(lookup.size(), 1u + 12);
  EXPECT_EQ(lookup[0].substr(0, 96), kDcip3dExportLookupHead);
  EXPECT_EQ(lookup[0].size(), 96u + 8 * 12);
  EXPECT_EQ(lookup[1].substr(0, 12), "        100N");  // TxLine order
  EXPECT_EQ(lookup[6].substr(0, 12), "        100N");
  EXPECT_EQ(lookup[7].substr(0, 12), "        200N");
  for (std::size_t i = 1; i < lookup.size(); ++i) {
    EXPECT_EQ(lookup[i].size(), 16u * 12);
    EXPECT_EQ(lookup[i].find(','), std::string::npos);
  }
  EXPECT_EQ(lookup[1].substr(48, 12), "        0.00");

  // No station triangulation: the electrode points, and an empty index.
  const std::vector<std::string> topo = lines("topo.dat");
  // Seven stations on each of the two lines; the electrodes of a station lie within the
  // repeat distance of each other.
  const int32_t points = 14;
  ASSERT_EQ(topo.size(), static_cast<std::size_t>(points) + 1);
  EXPECT_EQ(topo[0], " " + std::to_string(points) + " ");
  EXPECT_EQ(topo[1], " 0  100  100 ");
  EXPECT_EQ(read_file("out/topo.idx"), "");
  EXPECT_EQ(lines("dcinv3d.inp")[4], "topo.dat");
}

TEST_F(Dcip3dExportTest, LookupFileWheneverIpLinesWereWritten) {
  // The last transmitter group has no IP in use; the first has.
  for (int k = 0; k < 3; ++k) reading("100N", 100, 10.0 * k, true);
  for (int k = 0; k < 3; ++k) reading("200N", 200, 10.0 * k, false);
  ASSERT_EQ(run(), OutputStatus::Written);
  EXPECT_EQ(lines("electrodes_lookup.dat").size(), 1u + 6);

  // Resistivity Only: neither IP files nor a lookup file.
  for (const auto& e : fs::directory_iterator(path("out"))) fs::remove(e.path());
  window.controls.output_data.index = 1;
  ASSERT_EQ(run(), OutputStatus::Written);
  const std::set<std::string> names = written();
  EXPECT_EQ(names.count("electrodes_lookup.dat"), 0u);
  EXPECT_EQ(names.count("ipsen3d.inp"), 0u);
  EXPECT_EQ(lines("dcinv3d_run.bat"), std::vector<std::string>{"dcinv3d dcinv3d.inp"});
}

// "Output Data" with the rounding boxes as the window opens them: both writers set up
// their mesh from the roundings the press took, and the definitions are written once.
TEST_F(Dcip3dExportTest, OutputDataWithTheWindowsDefaultRoundingsWritesTheFileSet) {
  survey_lines();
  for (const bool old_routines : {false, true}) {
    SCOPED_TRACE(old_routines ? "older writer" : "current writer");
    std::filesystem::remove_all(path("out"));
    std::filesystem::create_directories(path("out"));
    saved.clear();
    OutputWindowServices services;
    services.helpers = helpers;
    window = OutputWindow(std::move(services));
    window.edited_options() = OutputOptions{};
    OutputWindowControls& c = window.controls;
    c.command.output_format.index = code_number(OutputFormatCode::UbcIp3d);
    c.command.use_old_versions = old_routines ? 1 : 0;
    c.output_coordinates.index = 0;
    c.data_type.index = 0;
    c.array_type = {{{"Dipole-Dipole", 1}}, 0};
    c.mx_start = "15";
    c.mx_end = "25";
    c.output_folder = path("out");
    c.command.use_elevations = 1;
    prompt_->clear();
    output_data_command(window);
    // The first press stores the readings' default errors; the second finds them stored.
    EXPECT_EQ(prompt_->texts(),
              std::vector<std::string>{processing_done_in(path("out")) +
                                       stored_default_errors_text(old_routines ? 0 : 12)});
    EXPECT_EQ(window.edited_options().x_rounding, 1);
    EXPECT_EQ(written().count("vp3d.obs"), 1u);
    EXPECT_EQ(saved, std::vector<std::string>{path("out") + "/Orvexdb_output.inp"});
  }
}

// A selection whose records the files would all leave out (IP at the missing marker,
// no resistivity) writes no file set, with either writer.
TEST_F(Dcip3dExportTest, NoDataLineMeansNoFileSet) {
  survey_lines();
  db().Execute("UPDATE [Readings Data Table] SET UseRes = 0, ReadingData = ?",
               {Value(testing::constant_decay(-999))});
  for (const bool old_routines : {false, true}) {
    SCOPED_TRACE(old_routines ? "older writer" : "current writer");
    ASSERT_EQ(run(old_routines), OutputStatus::Stopped);
    EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"There is no data to output"});
    EXPECT_TRUE(written().empty());
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(editor_shown, 0);
  }
}

TEST_F(Dcip3dExportTest, StoppedRunsWriteNothingFurther) {
  // Nothing selected: only the selection's message.
  ASSERT_EQ(run(), OutputStatus::Stopped);
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{"There is no data satisfying your selection criteria"});
  EXPECT_TRUE(written().empty());

  // A cancelled mesh editor: no file after it, and no "Processing complete".
  survey_lines();
  cancel_editor = true;
  ASSERT_EQ(run(), OutputStatus::Stopped);
  EXPECT_TRUE(prompt_->texts().empty());
  EXPECT_TRUE(written().empty());
  EXPECT_TRUE(saved.empty());
}

TEST_F(Dcip3dExportTest, UserTopographyFileInTheOutputFolderIsNotOverwritten) {
  survey_lines();
  write_file("out/mytopo.xyz", "the user's own points");
  output_window_state().ubc3d_definitions.ubc_files[5] = path("out/mytopo.xyz");
  ASSERT_EQ(run(), OutputStatus::Written);
  EXPECT_EQ(read_file("out/mytopo.xyz"), "the user's own points");
  EXPECT_EQ(written().count("topo.dat"), 0u);
  EXPECT_EQ(lines("dcinv3d.inp")[4], path("out/mytopo.xyz"));
}

TEST_F(Dcip3dExportTest, UnwritableOutputFolderEndsWithTheExportMessage) {
  survey_lines();
  out_folder = path("out/missing") + "/";
  cancel_editor = false;
  output_writer_hooks().show_mesh_editor = [] {
    MeshAxes& axes = output_window_state().mesh_axes;
    for (MeshAxisDefinition& axis : axes) axis.cell_widths = {10}, axis.node_positions = {0, 10};
    util::util_state().dialog_cancelled = 0;
  };
  // The mesh file itself cannot be written: its own message, and the run stops.
  ASSERT_EQ(run(), OutputStatus::Stopped);
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(prompt_->texts()[0].rfind("An error occurred while creating the mesh file: ", 0), 0u);

  // The user's mesh file: its copy into the missing folder fails and ends the export.
  fs::create_directories(path("elsewhere"));
  write_file("elsewhere/user.mesh", "1 1 1\n0 0 200\n10\n10\n10\n");
  output_window_state().ubc3d_definitions.ubc_files[3] = path("elsewhere/user.mesh");
  window.ubc3d_panel.state.checks["Check_UBC_use_existing_mesh_file"] = true;
  ASSERT_EQ(run(), OutputStatus::Failed);
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(prompt_->texts()[0].rfind("An error occurred while exporting the data: ", 0), 0u);
}

TEST_F(Dcip3dExportTest, StationTriangulationGivesTheSurfaceAndDepthIndexOfEveryColumn) {
  // The numerical library is found in the program folder, as the program finds it.
  util::system_folders().program_folder = fs::path(QELMATH_SO_PATH).parent_path().string() + "/";
  // Stations on the plane z = 100 + x / 10, local and map positions alike.
  const double stations[][2] = {{-100, 0}, {300, 0}, {-100, 400}, {300, 400}, {50, 200}};
  int32_t id = 0;
  for (const auto& p : stations)
    db().Execute(
        "INSERT INTO [Stations Table] (ID, SurveyLine, Station, LocalX, LocalY, MapX, MapY, "
        "Elevation) "
        "VALUES (?, 'L', 0, ?, ?, ?, ?, ?)",
        {Value(++id), Value(p[0]), Value(p[1]), Value(p[0]), Value(p[1]), Value(100 + p[0] / 10)});
  geometry::GeometryState& g = geometry::geometry_state();
  ASSERT_TRUE(geometry::create_elevation_triangulation(geometry::frame_map, g.elevation,
                                                       g.survey_transform));
  survey_lines();
  test_options().coordinate_mode = 0;  // local: rebuilt for the run, map again afterwards
  ASSERT_EQ(run(), OutputStatus::Written);

  const MeshAxes& axes = output_window_state().mesh_axes;
  const int32_t nx = axes[0].cell_count(), ny = axes[1].cell_count();
  const std::vector<std::string> topo = lines("topo.dat"), index = lines("topo.idx");
  ASSERT_EQ(topo.size(), static_cast<std::size_t>(nx * ny) + 1);
  ASSERT_EQ(index.size(), static_cast<std::size_t>(nx * ny) + 1);
  EXPECT_EQ(topo[0], " " + std::to_string(nx * ny) + " ");
  EXPECT_EQ(index[0], " " + std::to_string(nx) + "  " + std::to_string(ny) + " ");
  // i outer, j inner; the last node of each axis carries no point.
  const double x1 = axes[0].node_positions[0], y2 = axes[1].node_positions[1];
  std::istringstream second(topo[2]);
  double x = 0, y = 0, z = 0;
  second >> x >> y >> z;
  EXPECT_EQ(x, x1);
  EXPECT_EQ(y, y2);
  EXPECT_NEAR(z, 100 + x1 / 10, 1e-6);
  const std::vector<double>& zn = axes[2].node_positions;
  int32_t k = 1;
  while (z < zn[static_cast<std::size_t>(k - 1)]) ++k;
  EXPECT_EQ(index[2], " 1  2  " + std::to_string(k) + " ");
  EXPECT_EQ(lines("dcinv3d.inp")[4], "topo.dat");
  EXPECT_EQ(g.elevation.x_max, 300);  // in map coordinates again
}

// A run keeps nothing of the run before it: a second run of either writer in the same
// process writes the same files. The title lines carry the time and are left out.
// Repeats averaged into one datum: a reading whose resistivity is rejected stays out of
// the DC value, and the usable repeats give the mean of their own Vp / current (the UBC
// 2-D and Res2dinv writers' mean of the usable repeats), not the sum of the voltages
// over the sum of the currents.
TEST_F(Dcip3dExportTest, DcValuesAreTheMeanRatioOfTheUsableRepeats) {
  test_options().output_average = 1;
  survey_lines();  // each geometry twice: ReadingIDs 1 and 4, 2 and 5, 3 and 6 on 200N
  const auto set = [this](int32_t id, const std::string& columns) {
    db().Execute("UPDATE [Readings Data Table] SET " + columns + " WHERE ReadingID = ?",
                 {Value(id)});
  };
  set(1, "UseRes = 0, PrimaryVoltage = -3506.5");
  set(4, "PrimaryVoltage = -2604.4");
  set(2, "PrimaryVoltage = 100, TransmitterCurrent = 1000");
  set(5, "PrimaryVoltage = 300, TransmitterCurrent = 500");
  struct Datum {
    const char* ids;    // the readings whose resistivity the datum holds
    const char* value;  // its DC value
  };
  const Datum expected[] = {{"4", "-2.6044E+0"}, {"2,5", "3.5000E-1"}, {"3,6", "1.0000E-1"}};
  for (const bool old_routines : {false, true}) {
    SCOPED_TRACE(old_routines ? "older writer" : "current writer");
    ASSERT_EQ(run(old_routines), OutputStatus::Written)
        << ::testing::PrintToString(prompt_->texts());
    for (const char* file : {"vp3d.obs", "VP_data_import.dat"}) {
      SCOPED_TRACE(file);
      std::map<std::string, std::string> values;  // by the datum's reading IDs
      for (const std::string& line : lines(file)) {
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string w; in >> w;) words.push_back(w);
        if (words.size() > 6 && words[words.size() - 3] == "!") values[words.back()] = words[4];
      }
      for (const Datum& d : expected) EXPECT_EQ(values[d.ids], d.value) << d.ids;
    }
  }
}

TEST_F(Dcip3dExportTest, ASecondRunOfEitherWriterWritesTheSameFiles) {
  survey_lines();
  const auto take_files = [this] {
    std::map<std::string, std::vector<std::string>> files;
    for (const std::string& name : written()) {
      std::vector<std::string> text = lines(name);
      if (!text.empty() && (text[0].starts_with("!IP data 3D inversion data file") ||
                            text[0].starts_with("Electrode locations for : ")))
        text.erase(text.begin());
      files[name] = text;
      std::filesystem::remove(std::filesystem::path(path("out")) / name);
    }
    return files;
  };
  for (const bool old_routines : {false, true}) {
    SCOPED_TRACE(old_routines ? "older writer" : "writer");
    std::map<std::string, std::vector<std::string>> runs[2];
    for (auto& files : runs) {
      ASSERT_EQ(run(old_routines), OutputStatus::Written)
          << ::testing::PrintToString(prompt_->texts());
      files = take_files();
    }
    ASSERT_FALSE(runs[0].empty());
    EXPECT_EQ(runs[1], runs[0]);
  }
}

// The Line Number list's line alone makes the files and the mesh, with either writer.
TEST_F(Dcip3dExportTest, TheChosenLineAloneMakesTheFilesAndTheMesh) {
  survey_lines();
  chosen_line = OutputLinePair{"100N", 100, "100N", 100};
  for (const bool old_routines : {false, true}) {
    SCOPED_TRACE(old_routines ? "older writer" : "current writer");
    for (const auto& e : fs::directory_iterator(path("out"))) fs::remove(e.path());
    ASSERT_EQ(run(old_routines), OutputStatus::Written);
    EXPECT_EQ(prompt_->texts(), std::vector<std::string>{processing_done_in(path("out")) +
                                                         stored_default_errors_text(6)});
    const std::vector<std::string> lookup = lines("electrodes_lookup.dat");
    ASSERT_EQ(lookup.size(), 1u + 6);
    for (std::size_t i = 1; i < lookup.size(); ++i)
      EXPECT_EQ(lookup[i].substr(0, 24), "        100N        100N");
    // The line's y (100 to 100.9) rounded out to 10 m: no node reaches the other line.
    EXPECT_EQ(output_window_state().mesh_node_lists[kMeshAxisY], (std::vector<double>{100, 110}));
  }
}

// The remote electrode of a pole-dipole line, far off, is written but stays out of the
// mesh; a mesh of more cells than memory holds is refused before the editor opens.
TEST_F(Dcip3dExportTest, ARemoteElectrodeStaysOutOfTheMeshAndAMeshTooLargeIsRefused) {
  for (int k = 0; k < 3; ++k) reading("100N", 100, 10.0 * k);
  db().Execute("UPDATE [Readings Data Table] SET SurveyType = 2, C2 = 9999999, C2X = 9999999");
  test_choices().condition.current_survey_type = 2;
  window.controls.array_type = {{{"Pole-Dipole", 2}}, 0};
  ASSERT_EQ(run(), OutputStatus::Written);
  EXPECT_EQ(editor_shown, 1);
  const std::vector<double>& x = output_window_state().mesh_node_lists[kMeshAxisX];
  ASSERT_FALSE(x.empty());
  EXPECT_EQ(x.front(), 0);
  EXPECT_LE(x.back(), 100);
  EXPECT_NE(read_file("out/vp3d.obs").find("9999999"), std::string::npos);

  // Ground 1,000,000 km across each way in 10 m cells.
  db().Execute("DELETE FROM [Readings Data Table]");
  for (const auto& e : fs::directory_iterator(path("out"))) fs::remove(e.path());
  test_choices().condition.current_survey_type = 1;
  window.controls.array_type = {{{"Dipole-Dipole", 1}}, 0};
  reading("100N", 0, 0);
  reading("100N", 1e9, 1e9);
  editor_shown = 0;
  EXPECT_EQ(run(), OutputStatus::Stopped);
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(prompt_->texts()[0].rfind("The mesh would have ", 0), 0u) << prompt_->texts()[0];
  EXPECT_NE(prompt_->texts()[0].find("more than this computer's memory can hold"),
            std::string::npos);
  EXPECT_EQ(editor_shown, 0);
  EXPECT_TRUE(written().empty());
}

// Readings the Array Type choice leaves out are counted in the end message, with either
// writer, and in the message of a run they leave without data.
TEST_F(Dcip3dExportTest, ReadingsOfAnotherArrayTypeAreCountedInTheEndMessage) {
  survey_lines();
  for (int k = 0; k < 5; ++k) reading("300N", 300, 10.0 * k);
  db().Execute("UPDATE [Readings Data Table] SET SurveyType = 11 WHERE RxLine = '300N'");
  output_window_state().survey_type_count = 2;
  const std::string left_out = "\n\nLeft out of the selection:\n5 readings of another array type";
  for (const bool old_routines : {false, true}) {
    SCOPED_TRACE(old_routines ? "older writer" : "current writer");
    ASSERT_EQ(run(old_routines), OutputStatus::Written);
    EXPECT_EQ(prompt_->texts(),
              std::vector<std::string>{processing_done_in(path("out")) +
                                       chosen_readings_text(17, 12, 12) + left_out +
                                       stored_default_errors_text(12)});
    EXPECT_EQ(lines("electrodes_lookup.dat").size(), 1u + 12);
  }
  // The chosen line narrows the count as it narrows the selection.
  chosen_line = OutputLinePair{"300N", 300, "300N", 300};
  EXPECT_EQ(run(), OutputStatus::Stopped);
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{"There is no data satisfying your selection criteria" +
                                     chosen_readings_text(5, 0, 0) + left_out});
  chosen_line = OutputLinePair{"100N", 100, "100N", 100};
  ASSERT_EQ(run(), OutputStatus::Written);
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{processing_done_in(path("out")) +
                                                       stored_default_errors_text(6)});
}

// Readings outside the clip area are counted, whichever clip takes them out: those of
// another array type under their type, the others under the area; the figures add up to
// the readings chosen.
TEST_F(Dcip3dExportTest, ReadingsOutsideTheAreaAreCountedOnce) {
  survey_lines();
  for (int k = 0; k < 5; ++k) reading("300N", 300, 10.0 * k);
  db().Execute("UPDATE [Readings Data Table] SET SurveyType = 11 WHERE RxLine = '300N'");
  db().Execute("UPDATE [Readings Data Table] SET PlotPointX = C1X + 15, PlotPointY = C1Y");
  OutputWindowState& area = output_window_state();
  area.survey_type_count = 2;
  area.clip_min_x = -5, area.clip_max_x = 75, area.clip_min_y = 95, area.clip_max_y = 110;
  test_options().clip_to_limits = -1;
  const struct {
    const char* name;
    bool old_routines;
    int16_t electrodes;
  } cases[] = {{"current writer, electrodes", false, -1},
               {"older writer, electrodes", true, -1},
               {"older writer, plot points", true, 0}};
  const std::string other_type = "\n\nLeft out of the selection:\n5 readings of another array type";
  const std::string outside = "6 readings outside the clip limits";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test_options().clip_rx_electrodes = c.electrodes;
    ASSERT_EQ(run(c.old_routines), OutputStatus::Written);
    // The older writer's query clips the plot points; the current one clips the
    // electrodes reading by reading.
    const std::string counted =
        other_type + (c.old_routines ? "\n" + outside : "\n\nLeft out of the files:\n" + outside);
    EXPECT_EQ(prompt_->texts(), std::vector<std::string>{processing_done_in(path("out")) +
                                                         chosen_readings_text(17, 6, 6) + counted +
                                                         stored_default_errors_text(6)});
    EXPECT_EQ(lines("electrodes_lookup.dat").size(), 1u + 6);
  }
}

}  // namespace
}  // namespace orvex::output
