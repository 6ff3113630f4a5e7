// The Res3dinv export end to end through the output dispatch, over a survey database with
// stations: the dialog and its folders, the whole data file with its topography side
// file and locations table, and the runs that stop or fail, which leave an older file as
// it was and the triangulation in map coordinates.
#include "../support/location_test_support.h"
#include "end_message_test_support.h"
#include "../support/scripted_file_dialogs.h"
#include "export_reading_rows.h"
#include "export_test_clock.h"
#include "line_words_test_support.h"

#include "dbmaint/locations/location_state.h"
#include "export/output_left_out.h"
#include "export/error_definitions.h"
#include "export/output_dispatch.h"
#include "export/output_window_state.h"
#include "export/output_writer_hooks.h"
#include "export/output_writer_table.h"
#include "export/res3d/res3d_export_state.h"
#include "export/twod/section_geometry.h"
#include "export/selection/output_selection_state.h"
#include "export/window/output_window.h"
#include "geometry/elevation_triangulation.h"
#include "geometry/geometry_state.h"
#include "geometry/transforms/survey_transform_fit.h"
#include "processing/processing_state.h"
#include "util/runtime/program_preferences.h"
#include "view/view_state.h"

#include "desktop/desktop.h"
#include "desktop/file_requests.h"
#include "paths/path_names.h"

#include "res3d_test_files.h"
#include "press_options_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace orvex::output {
namespace {

namespace fs = std::filesystem;
using kestrine::dao::Value;
using kestrine::prompt::Answer;
using testing::words;

constexpr const char* kRes3dOverwrite = "The output inversion file already, exists, overwrite?";

class Res3dExportTest : public Res3dGroundTest {
 protected:
  // The output folder the press hands the writer.
  std::string out_folder;

  void SetUp() override {
    Res3dGroundTest::SetUp();
    reset_res3d_run_state();
    fs::create_directories(path("out"));
    fs::create_directories(path("picked"));
    start_folder_ = fs::current_path();
    fs::current_path(path(""));
    dialogs_ = std::make_shared<kestrine::testing::ScriptedFileDialogs>();
    previous_dialogs_ = kestrine::desktop::install_file_dialogs(dialogs_);

    OutputOptions& o = test_options();
    o.format_code = 4;
    out_folder = path("out") + "/";
    o.use_elevations = 1;
    o.x_rounding = o.y_rounding = 10;
    o.elevation_rounding = 0.1f;
    test_choices().condition.current_data_type = 1;
    test_choices().condition.current_survey_type = 1;
    processing::current_window_set().MxStart = 15;
    processing::current_window_set().MxEnd = 25;
    window.controls.output_data.index = 0;
    helpers.save_inversion_parameters = [this](const std::string& p,
                                               const DefinitionWindowValues&) {
      saved.push_back(p);
      saved_in.push_back(fs::current_path());
    };
    // The runs' clock: the same day whenever the tests run.
    helpers.now = [] { return testing::kExportDay; };

    sloping_ground();
  }
  void TearDown() override {
    kestrine::desktop::install_file_dialogs(previous_dialogs_);
    fs::current_path(start_folder_);
    reset_res3d_run_state();
    reset_output_window_state();
    Res3dGroundTest::TearDown();
  }

  // A dipole-dipole reading along y = 0 from x, its electrodes 10 apart at the ground's
  // elevation; the changes over it.
  int32_t res3d_reading(double x, output::testing::ReadingColumns changes = {}) {
    output::testing::ReadingColumns columns = output::testing::with_decay(12.5f);
    const char* names[] = {"C1", "C2", "P1", "P2"};
    for (int i = 0; i < 4; ++i) {
      const std::string n = names[i];
      const double ex = x + 10.0 * i;
      columns[n] = columns[n + "X"] = Value(ex);
      columns["Map" + n + "X"] = Value(ex + 1000);
      columns["Map" + n + "Y"] = Value(2000.0);
      columns[n + "Z"] = Value(100 + ex / 10);
    }
    for (const auto& [name, value] : changes) columns[name] = value;
    return output::testing::insert_reading_row(db(), columns);
  }
  // One press of "Output Data" with the dialog's answer (none: cancelled) and the answer
  // to the overwrite question, when one is asked.
  OutputStatus run(const std::optional<std::string>& chosen, std::optional<Answer> answer = {}) {
    prompt_->clear();
    saved.clear();
    saved_in.clear();
    dialogs_->answer(chosen);
    if (answer) prompt_->queue_answer(*answer);
    OutputRequest request;
    request.options = test_options();
    request.output_folder = out_folder;
    request.choices = output_window_choices(window);
    request.selection = press_choices(window);
    request.helpers = helpers;
    if (chosen_line) {
      request.line_entry = " Rx: " + chosen_line->RxLine + " Tx: " + chosen_line->TxLine;
      request.line_pair = chosen_line;
    }
    return dispatch_output(OutputFormatCode::Res3dinv, request);
  }
  std::set<std::string> written() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(path("out")))
      names.insert(e.path().filename().string());
    return names;
  }
  std::vector<std::string> out_lines(const std::string& name) const {
    return res3d_file_lines(read_file("out/" + name));
  }
  // The triangulation in map coordinates again.
  void expect_put_back() const { expect_map_triangulation(); }
  int64_t location_rows() {
    auto rs = db().OpenRecordset("SELECT COUNT(*) FROM [RESINV3D Locations Table]");
    return rs.Fields(0).value().as_long();
  }

  OutputWindow window;
  // The line the Line Number list chose; none: "All Lines".
  std::optional<OutputLinePair> chosen_line;
  std::vector<std::string> saved;
  std::vector<fs::path> saved_in;
  OutputHelpers helpers;
  std::shared_ptr<kestrine::testing::ScriptedFileDialogs> dialogs_;
  std::shared_ptr<kestrine::desktop::FileDialogs> previous_dialogs_;
  fs::path start_folder_;
};

TEST_F(Res3dExportTest, WritesTheDataFileItsTopographyAndTheLocations) {
  res3d_reading(0);
  res3d_reading(10);
  dialogs_->moves_to = path("picked");
  ASSERT_EQ(run(path("picked/field.dat")), OutputStatus::Written);
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{processing_done_in(path("out")) +
                                                       stored_default_errors_text(2)});

  ASSERT_EQ(dialogs_->requests.size(), 1u);
  const kestrine::desktop::FileDialogRequest& r = dialogs_->requests[0];
  EXPECT_TRUE(r.save);
  EXPECT_EQ(r.title, "Select the res3d inversion output file to create");
  EXPECT_EQ(r.file_name, kestrine::paths::file_base_name(survey().path) + "_res3d.dat");
  // It opens in the output folder the window shows, not the survey's.
  EXPECT_EQ(fs::path(r.folder) / "", fs::path(path("out")) / "");
  ASSERT_EQ(r.filters.size(), 2u);
  EXPECT_EQ(r.selected_filter, 0);
  // The filter of the format's record, as the format list's record gives it.
  const auto record_filters =
      kestrine::desktop::parse_filter_list(find_output_writer(OutputFormatCode::Res3dinv)->filter);
  ASSERT_EQ(record_filters.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(r.filters[i].description, record_filters[i].description);
    EXPECT_EQ(r.filters[i].pattern, record_filters[i].pattern);
  }
  EXPECT_EQ(r.filters[0].description, "Res3D Inversion output (*.dat)");
  // The data file in the output folder, and its definitions beside it, wherever the
  // dialog left the current folder.
  EXPECT_EQ(written(), (std::set<std::string>{"field.dat", "field_topo.xyz"}));
  EXPECT_EQ(saved, std::vector<std::string>{(fs::path(path("out")) / "field_output.inp").string()});

  const std::vector<std::string> l = out_lines("field.dat");
  ASSERT_EQ(l.size(), 22u);
  EXPECT_TRUE(std::regex_match(
      l[0], std::regex("!IP data 3D inversion data file from survey[0-9]+ created on "
                       "19/12/2026 12:00:00")))
      << l[0];
  const std::vector<std::string> expected{
      " 5 ", " 1 ", "Nonuniform grid", "x-location of grid-lines",
      "         0.0        10.0        20.0        30.0        40.0", "y-location of grid-lines",
      "         0.0", "11", "0", "Type of data (0=apparent resistivity,1=resistance)", "0", "2",
      "IP present", "Chargeability", "mV/V", "0.015, 0.010",
      "4         0.00        0.00       10.00        0.00       20.00        0.00       30.00      "
      "  0.00   1.0000E+2   1.2500E+1",
      "4        10.00        0.00       20.00        0.00       30.00        0.00       40.00      "
      "  0.00   1.0000E+2   1.2500E+1",
      "Topography", "2",
      // The ground at the nodes, from the stations' triangulation in local coordinates.
      " 100.0 101.0 102.0 103.0 104.0"};
  EXPECT_EQ(std::vector<std::string>(l.begin() + 1, l.end()), expected);
  const std::vector<std::string> topo = out_lines("field_topo.xyz");
  ASSERT_EQ(topo.size(), 6u);
  EXPECT_EQ(topo[0], "X, Y, Z");
  EXPECT_EQ(topo[5], "40.00 0.00 104.00");

  EXPECT_EQ(location_rows(), 2);
  expect_put_back();
}

TEST_F(Res3dExportTest, CancelRestoresTheFolderAndWritesNothing) {
  res3d_reading(0);
  // The dialog moves to another folder before the user cancels.
  dialogs_->moves_to = path("picked");
  ASSERT_EQ(run(std::nullopt), OutputStatus::Stopped);
  EXPECT_TRUE(fs::equivalent(fs::current_path(), path("")));
  EXPECT_TRUE(prompt_->texts().empty());
  EXPECT_TRUE(saved.empty());
  EXPECT_TRUE(written().empty());
}

TEST_F(Res3dExportTest, TheOpenSurveyDatabaseIsNeverTheOutputFile) {
  res3d_reading(0);
  out_folder = kestrine::paths::folder_of_path(survey().path);
  const auto size = fs::file_size(survey().path);
  // Chosen in the dialog, the dialog refuses it.
  ASSERT_EQ(run(survey().path), OutputStatus::Stopped);
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{"The file " + survey().path +
                                     " is the open survey database: choose another name"});
  // Its name chosen in another folder, the data file would still land on it.
  prompt_->clear();
  const std::string name = fs::path(survey().path).filename().string();
  ASSERT_EQ(run(path("elsewhere/" + name)), OutputStatus::Stopped);
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{
                "The output file cannot be the open survey database: choose another name"});
  EXPECT_TRUE(saved.empty());
  EXPECT_EQ(fs::file_size(survey().path), size);
}

TEST_F(Res3dExportTest, AnOlderFileIsReplacedOnlyByACompleteExport) {
  res3d_reading(0);
  const std::string older = "an older inversion file\r\n";
  write_file("out/field.dat", older);

  // No: nothing touched, nothing more said.
  ASSERT_EQ(run(path("field.dat"), Answer::No), OutputStatus::Stopped);
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{kRes3dOverwrite});
  EXPECT_TRUE(saved.empty());
  EXPECT_EQ(read_file("out/field.dat"), older);

  // Yes, and the selection finds nothing: the older file stays as it was.
  db().Execute("UPDATE [Readings Data Table] SET UseReading = 0");
  ASSERT_EQ(run(path("field.dat"), Answer::Yes), OutputStatus::Stopped);
  EXPECT_EQ(prompt_->texts(),
            (std::vector<std::string>{kRes3dOverwrite,
                                      "There is no data satisfying your selection criteria" +
                                          chosen_readings_text(1, 0, 0) +
                                          "\n\nLeft out of the file:\n1 reading not in use"}));
  EXPECT_EQ(read_file("out/field.dat"), older);

  // Yes, and the data section fails on a coordinate that would run into the one before
  // it: its message, no "Processing complete", no new data or topography file.
  db().Execute("UPDATE [Readings Data Table] SET UseReading = -1, C1Y = 123456789");
  ASSERT_EQ(run(path("field.dat"), Answer::Yes), OutputStatus::Failed);
  ASSERT_EQ(prompt_->texts().size(), 2u);
  EXPECT_EQ(prompt_->texts()[1].rfind("An error occurred while writing the res3d data: ", 0), 0u);
  EXPECT_NE(prompt_->texts()[1].find("123456789.00"), std::string::npos) << prompt_->texts()[1];
  EXPECT_EQ(read_file("out/field.dat"), older);
  EXPECT_EQ(written(), std::set<std::string>{"field.dat"});
  expect_put_back();

  // Yes, and the export completes.
  db().Execute("UPDATE [Readings Data Table] SET C1Y = 0");
  ASSERT_EQ(run(path("field.dat"), Answer::Yes), OutputStatus::Written);
  EXPECT_EQ(out_lines("field.dat").size(), 21u);
}

// Selected readings the file would drop leave nothing to write: it says so, with what
// was left out and why, and writes neither the file nor its definitions. A reading whose
// IP is unusable is no such reading: it keeps its resistivity.
TEST_F(Res3dExportTest, NoDataLineMeansNoFile) {
  res3d_reading(0, {{"ApparentResistivity", Value(-9999.0)}});
  res3d_reading(10, {{"ApparentResistivity", Value(-9999.0)}});
  ASSERT_EQ(run(path("field.dat")), OutputStatus::Stopped);
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{"There is no data to output\n\nLeft out of the file:\n2 "
                                     "data without a usable resistivity"});
  EXPECT_TRUE(saved.empty());
  EXPECT_TRUE(written().empty());

  db().Execute("DELETE FROM [Readings Data Table]");
  res3d_reading(0, {{"UseIP", Value(false)}});
  res3d_reading(10, {{"UseIP", Value(false)}});
  window.controls.output_data.index = 1;  // "Resistivity Only"
  ASSERT_EQ(run(path("field.dat")), OutputStatus::Written);
  const std::vector<std::string> l = out_lines("field.dat");
  const auto count =
      std::find(l.begin(), l.end(), "Type of data (0=apparent resistivity,1=resistance)");
  ASSERT_NE(count, l.end());
  EXPECT_EQ(*(count + 2), "2");

  // Electrodes moved to nodes 1000 apart all stand at one node: no geometric term.
  window.controls.output_data.index = 0;
  fs::remove(path("out/field.dat"));
  fs::remove(path("out/field_topo.xyz"));
  test_options().move_electrodes = 2;
  test_options().x_rounding = test_options().y_rounding = 1000;
  ASSERT_EQ(run(path("field.dat")), OutputStatus::Stopped);
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{"There is no data to output\n\nLeft out of the file:\n2 data "
                                     "whose electrodes give a geometric factor of 0"});
  EXPECT_TRUE(written().empty());
}

// "Only output positive Mx", as the window opens, with readings whose IP is unusable (a
// negative chargeability, a rejected IP): each keeps its resistivity with the null IP
// 999, whether or not "Include Null IP values in output file" is ticked. A reading whose
// resistivity is unset has no value to write: the end message counts it with the reason.
TEST_F(Res3dExportTest, UnusableIpKeepsTheResistivityAndWhatIsLeftOutIsCounted) {
  test_options().positive_mx_only = OutputWindow().controls.command.positive_mx;
  ASSERT_EQ(test_options().positive_mx_only, 1);
  res3d_reading(0);
  res3d_reading(10, output::testing::with_decay(-4.0f));
  res3d_reading(20, {{"UseIP", Value(false)}});
  res3d_reading(30, {{"ApparentResistivity", Value(-9999.0)}});
  const std::vector<std::string> expected{"   1.0000E+2   1.2500E+1", "   1.0000E+2   9.9900E+2",
                                          "   1.0000E+2   9.9900E+2"};
  for (const int16_t include_null_ip : {0, -1}) {
    SCOPED_TRACE(include_null_ip);
    test_options().res3d_include_null_ip = include_null_ip;
    fs::remove(path("out/field.dat"));
    fs::remove(path("out/field_topo.xyz"));
    ASSERT_EQ(run(path("field.dat")), OutputStatus::Written);
    // Each IP null is counted under its reason, the negative chargeability's as the one
    // "Only output positive Mx" kept out.
    EXPECT_EQ(
        prompt_->texts(),
        std::vector<std::string>{
            processing_done_in(path("out")) +
            "\n\nLeft out of the file:\n1 datum without a usable resistivity" +
            "\n\nWritten as missing:\n1 IP datum with an Mx of 0 or less (\"Only output positive "
            "Mx\")\n1 IP datum without a usable chargeability" +
            // Without error definitions the default errors stored are 0, which the next
            // press fills again.
            stored_default_errors_text(2)});
    std::vector<std::string> values;  // the resistivity and IP of each data line
    for (const std::string& line : out_lines("field.dat"))
      if (line.starts_with("4 ")) values.push_back(line.substr(line.size() - 24));
    EXPECT_EQ(values, expected);
    ASSERT_FALSE(prompt_->texts().empty());
    EXPECT_EQ(written_missing_counts(prompt_->texts().back()),
              res3d_nulls_in(out_lines("field.dat")));
  }
}

TEST_F(Res3dExportTest, VectorDataNeedsPairsBeforeTheFileIsWritten) {
  test_options().res3d_vector_data = -1;
  res3d_reading(0);
  res3d_reading(40);
  ASSERT_EQ(run(path("field.dat")), OutputStatus::Stopped);
  EXPECT_EQ(
      prompt_->texts(),
      std::vector<std::string>{"There is no valid vector data satisfying your selection criteria"});
  EXPECT_TRUE(saved.empty());
  EXPECT_TRUE(written().empty());

  // A second receiver on the first reading's P1: one pair, declared and written.
  res3d_reading(0, {{"P2X", Value(20.0)}, {"P2Y", Value(10.0)}, {"P2", Value(25.0)}});
  test_options().res3d_swap_xy = -1;
  ASSERT_EQ(run(path("field.dat")), OutputStatus::Written);
  const std::vector<std::string> l = out_lines("field.dat");
  EXPECT_NE(l[0].find(" with x/y coordinates swapped. Created on "), std::string::npos) << l[0];
  const auto count = std::find(l.begin(), l.end(), "16");
  ASSERT_NE(count, l.end());
  const auto data = std::find(l.begin(), l.end(), "0.015, 0.010");
  ASSERT_NE(data, l.end());
  EXPECT_EQ(*(data - 4), "1");
  ASSERT_LT(data + 1, l.end());
  EXPECT_EQ((data + 1)->substr(0, 2), "4 ");
  EXPECT_EQ(*(data + 2), "Topography");
}

// Both Res3dinv writers run twice in one process write the same files: the selection,
// nodes and pairs of a run are its own. The title line carries the time of the run.
TEST_F(Res3dExportTest, ASecondRunOfEitherWriterWritesTheSameFiles) {
  res3d_reading(0);
  res3d_reading(10);
  res3d_reading(30, {{"P2", Value(70.0)}, {"P2X", Value(70.0)}});
  const auto take_files = [this] {
    std::map<std::string, std::vector<std::string>> files;
    for (const std::string& name : written()) {
      files[name] = out_lines(name);
      fs::remove(fs::path(path("out")) / name);
    }
    return files;
  };
  for (const bool old_routines : {false, true}) {
    SCOPED_TRACE(old_routines ? "older writer" : "writer");
    std::map<std::string, std::vector<std::string>> runs[2];
    for (auto& files : runs) {
      prompt_->clear();
      OutputRequest request;
      request.options = test_options();
      request.output_folder = out_folder;
      request.choices = output_window_choices(window);
      request.selection = press_choices(window);
      request.helpers = helpers;
      request.use_old_routines = old_routines;
      if (old_routines)
        prompt_->queue_input("field.dat");
      else
        dialogs_->answer(path("out/field.dat"));
      ASSERT_EQ(dispatch_output(OutputFormatCode::Res3dinv, request), OutputStatus::Written)
          << ::testing::PrintToString(prompt_->texts());
      files = take_files();
    }
    ASSERT_FALSE(runs[0].empty());
    EXPECT_EQ(runs[1], runs[0]);
  }
}

// The IP error the 2-D exports write comes from the stored error or from the rule, once:
// a Res3dinv press between two Res2dinv presses of the line, which stores its default
// errors in the readings, and reopening the survey change no byte of the Res2dinv file.
TEST_F(Res3dExportTest, AnExportWritesTheSameIpErrorsWhateverRanBefore) {
  OutputErrorTerms& p = test_options().errors;
  p.mx_error_percent = 5, p.mx_error_floor = 1;
  p.res_error_method = 1, p.res_error_percent = 5, p.res_error_floor = 1;
  const output::testing::ReadingColumns dipoles{{"RxDipole", Value(10.0)},
                                                {"TxDipole", Value(10.0)}};
  for (const double x : {0.0, 10.0, 20.0}) res3d_reading(x, dipoles);
  // One reading with an IP error of its own: written as it is stored.
  output::testing::ReadingColumns own = dipoles;
  own["MxError"] = Value(0.75);
  res3d_reading(30, own);
  // The Res2dinv press names the line's section grids; nothing of them is looked at here.
  SectionGridHooks& hooks = section_grid_hooks();
  hooks.set_line_section = [](const LineSectionGeometry&) {};
  hooks.name_section_grid = [](const std::string&, const std::string&) {};
  hooks.write_section_grid = [](const std::string&) {};
  const auto res2dinv = [this] {
    prompt_->clear();
    prompt_->queue_input("line.dat");
    OutputRequest request;
    request.options = test_options();
    request.options.format_code = code_number(OutputFormatCode::Res2dinv);
    request.output_folder = out_folder;
    request.choices = output_window_choices(window);
    request.selection = press_choices(window);
    request.helpers = helpers;
    request.line_entry = " Rx: 100N Tx: 100N";
    request.line_pair = OutputLinePair{"100N", 100, "100N", 100};
    EXPECT_EQ(dispatch_output(OutputFormatCode::Res2dinv, request), OutputStatus::Written)
        << ::testing::PrintToString(prompt_->texts());
    const std::vector<std::string> lines = out_lines("line.dat");
    fs::remove(fs::path(path("out")) / "line.dat");
    return lines;
  };
  const std::vector<std::string> first = res2dinv();
  // The data lines end in Mx and its error: the rule's 5 % of 12.5 plus 1, and the
  // reading's own 0.75.
  std::vector<std::string> errors;
  for (const std::string& line : first) {
    const std::vector<std::string> w = words(line);
    if (w.size() == 13 && w[0] == "4") errors.push_back(w.back());
  }
  EXPECT_EQ(errors, (std::vector<std::string>{"1.6250e+0", "1.6250e+0", "1.6250e+0", "7.5000e-1"}));

  ASSERT_EQ(run(path("out/field.dat")), OutputStatus::Written);
  // The press says that it stored the default errors it gave (the resistivity error of the
  // reading with its own IP error among them).
  ASSERT_FALSE(prompt_->texts().empty());
  EXPECT_NE(prompt_->texts().back().find("Default errors were stored in 4 readings"),
            std::string::npos)
      << prompt_->texts().back();
  EXPECT_EQ(res2dinv(), first);

  // The survey closed and opened again, as a later session finds it.
  survey().database.Close();
  survey().database = kestrine::dao::Database::Open(survey().path);
  EXPECT_EQ(res2dinv(), first);
  reset_section_grid_hooks();
}

// The Line Number list's line alone is written and makes the grid; readings the Array
// Type choice leaves out are counted in the end message; the remote electrode of a
// pole-dipole reading stays out of the grid.
TEST_F(Res3dExportTest, TheChosenLineAndArrayTypeAndNoRemoteInTheGrid) {
  res3d_reading(0);
  res3d_reading(10);
  for (const double x : {0.0, 10.0, 20.0})
    res3d_reading(x, {{"TxLine", Value("300N")},
                      {"RxLine", Value("300N")},
                      {"SurveyType", Value(11)},
                      {"C1Y", Value(300.0)},
                      {"C2Y", Value(300.0)},
                      {"P1Y", Value(300.0)},
                      {"P2Y", Value(300.0)}});
  res3d_reading(50, {{"TxLine", Value("200N")},
                     {"RxLine", Value("200N")},
                     {"C1Y", Value(200.0)},
                     {"C2Y", Value(200.0)},
                     {"P1Y", Value(200.0)},
                     {"P2Y", Value(200.0)}});
  output_window_state().survey_type_count = 2;
  const auto data_lines = [this] {
    std::vector<std::string> data;
    for (const std::string& l : out_lines("field.dat"))
      if (l.starts_with("4 ")) data.push_back(l);
    return data;
  };
  const auto y_grid = [this] {
    const std::vector<std::string> l = out_lines("field.dat");
    const auto at = std::find(l.begin(), l.end(), "y-location of grid-lines");
    return at == l.end() || at + 1 == l.end() ? std::string() : *(at + 1);
  };
  ASSERT_EQ(run(path("field.dat")), OutputStatus::Written);
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{
                                  processing_done_in(path("out")) + chosen_readings_text(6, 3, 3) +
                                  "\n\nLeft out of the selection:\n3 readings of another "
                                  "array type" +
                                  stored_default_errors_text(3)});
  EXPECT_EQ(data_lines().size(), 3u);

  chosen_line = OutputLinePair{"100N", 100, "100N", 100};
  ASSERT_EQ(run(path("field.dat"), Answer::Yes), OutputStatus::Written);
  EXPECT_EQ(prompt_->texts().back(),
            processing_done_in(path("out")) + stored_default_errors_text(2));
  EXPECT_EQ(data_lines().size(), 2u);
  EXPECT_EQ(y_grid(), "         0.0");

  // A pole-dipole line whose remote stands 10,000 km off.
  db().Execute(
      "UPDATE [Readings Data Table] SET SurveyType = 2, C2 = 9999999, C2X = 9999999 WHERE "
      "RxLine = '100N'");
  test_choices().condition.current_survey_type = 2;
  ASSERT_EQ(run(path("field.dat"), Answer::Yes), OutputStatus::Written);
  const std::vector<std::string> l = out_lines("field.dat");
  const auto x_grid = std::find(l.begin(), l.end(), "x-location of grid-lines");
  ASSERT_NE(x_grid, l.end());
  EXPECT_EQ(*(x_grid + 1), "         0.0        10.0        20.0        30.0        40.0");
}

// A reading of another array type is counted under its type, inside the clip area or
// not: each reading is counted once, under the first condition it fails.
TEST_F(Res3dExportTest, AReadingOfAnotherArrayTypeIsCountedOnce) {
  res3d_reading(0);
  res3d_reading(0, {{"SurveyType", Value(11)}});
  res3d_reading(100, {{"SurveyType", Value(11)}});
  OutputWindowState& area = output_window_state();
  area.survey_type_count = 2;
  area.clip_min_x = -1, area.clip_max_x = 31, area.clip_min_y = -1, area.clip_max_y = 1;
  test_options().clip_to_limits = test_options().clip_rx_electrodes = -1;
  ASSERT_EQ(run(path("field.dat")), OutputStatus::Written);
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{
                                  processing_done_in(path("out")) + chosen_readings_text(3, 1, 1) +
                                  "\n\nLeft out of the selection:\n2 readings of another "
                                  "array type" +
                                  stored_default_errors_text(1)});
}

}  // namespace
}  // namespace orvex::output
