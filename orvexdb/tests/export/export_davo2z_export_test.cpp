// The UBC DAVO2Z export end to end over a survey database: the file set of a line, the
// run-all file of all lines, hostile line names, the locations table across exports,
// the values and header of the observation files, and a run from "Output Data".
#include "twod_file_export_test_support.h"
#include "end_message_test_support.h"
#include "output_data_test_support.h"
#include "press_options_test_support.h"

#include "export/output_dispatch.h"
#include "export/twod/ubc2d/davo2z_window_members.h"
#include "export/twod/ubc2d/ubc2d_mesh.h"

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace orvex::output {
namespace {

namespace fs = std::filesystem;
using kestrine::dao::Value;
using Davo2zExportTest = twod_testing::TwoDFileExportTest;
using twod_testing::words;
using TwoDTexts = std::vector<std::string>;

// The files of one line; `flat_unweighted` for a line without elevations or weights.
std::set<std::string> davo2z_line_files(const std::string& folder, const std::string& base,
                                        bool with_ip, bool flat_unweighted = false) {
  std::set<std::string> names;
  for (const char* suffix : {".msh", "mesh.dxf", ".stn", "_res.sct", "_ip.sct", "_run.bat",
                             "_run_VP.bat", "_run_IP.bat", "_vp.inp", "_vp.obs"})
    names.insert(folder + base + suffix);
  if (!flat_unweighted)
    for (const char* suffix : {"_topo.dat", "_w_res.dat", "_w_chg.dat"})
      names.insert(folder + base + suffix);
  names.insert(folder + "dcinv2d.inp");
  if (with_ip) {
    names.insert(folder + base + "_ip.inp");
    names.insert(folder + "ipinv2d.inp");
    names.insert(folder + base + "_ip.obs");
  }
  return names;
}

void weighting_on() {
  OutputWindowState& s = output_window_state();
  s.res_weights = s.chg_weights = {"4", "4", "2", "1"};
  s.res_weight_count = s.chg_weight_count = 4;
}

TEST_F(Davo2zExportTest, OneLineWritesItsWholeFileSet) {
  for (double c1 : {0.0, 25.0, 50.0, 75.0}) line_reading(c1);
  test_options().use_elevations = 1;
  weighting_on();

  EXPECT_EQ(run_line(), TwoDTexts{data_output_done_in(out_)});
  EXPECT_EQ(status, OutputStatus::Written);
  EXPECT_EQ(written(), davo2z_line_files("", "Line_100N", true));
  EXPECT_EQ(lines_of("Line_100N_res.sct"),
            (TwoDTexts{"Inverted resistivity for 100N", "100N_ubc\\100Nrs_inv.grd"}));
  EXPECT_EQ(lines_of("Line_100N_ip.sct"),
            (TwoDTexts{"Inverted IP for 100N", "100N_ubc\\100Nip_inv.grd"}));
  EXPECT_EQ(section.station_file, "Line_100N.stn");
  EXPECT_EQ(read_file("out/dcinv2d.inp"), read_file("out/Line_100N_vp.inp"));
  EXPECT_EQ(read_file("out/ipinv2d.inp"), read_file("out/Line_100N_ip.inp"));
  const TwoDTexts dc = lines_of("Line_100N_vp.inp");
  ASSERT_EQ(dc.size(), 9u);
  EXPECT_EQ(dc[4], "Line_100N_topo.dat  ! topography");
  EXPECT_EQ(dc[8], "Line_100N_w_res.dat");
  EXPECT_EQ(lines_of("Line_100N_ip.inp").back(), "Line_100N_w_chg.dat");
  EXPECT_EQ(lines_of("Line_100N_run_IP.bat").size(), 5u);
  EXPECT_EQ(lines_of("Line_100N_vp.obs")[1], "dipole-dipole");
  EXPECT_FALSE(fs::exists(out_ / "run_all.bat"));

  // Resistivity only: no IP inversion, an empty IP batch file, both section grids.
  fs::remove_all(out_);
  fs::create_directories(out_);
  test_choices().resistivity_only = true;
  EXPECT_EQ(run_line(), TwoDTexts{data_output_done_in(out_)});
  EXPECT_EQ(written(), davo2z_line_files("", "Line_100N", false));
  EXPECT_EQ(read_file("out/Line_100N_run_IP.bat"), "");
  EXPECT_EQ(lines_of("Line_100N_run.bat"), lines_of("Line_100N_run_VP.bat"));
}

TEST_F(Davo2zExportTest, AllLinesRunEachLineFromItsFolder) {
  for (double c1 : {0.0, 25.0}) {
    line_reading(c1);
    line_reading(c1, "200N", 200);
  }
  test_options().line_folders = 1;
  EXPECT_EQ(run("All Lines"), TwoDTexts{data_output_done_in(out_)});
  EXPECT_EQ(lines_of("run_all.bat"),
            (TwoDTexts{"", "cd Line_100N", "call Line_100N_run.bat", "cd ..", "", "cd Line_200N",
                       "call Line_200N_run.bat", "cd .."}));
  std::set<std::string> expected = davo2z_line_files("Line_100N/", "Line_100N", true, true);
  expected.merge(davo2z_line_files("Line_200N/", "Line_200N", true, true));
  expected.insert("run_all.bat");
  EXPECT_EQ(written(), expected);
}

// Lines whose readings give nothing to write: no line folder, no "run_all.bat" and no
// "Data output complete" when no line had anything.
TEST_F(Davo2zExportTest, LinesWithoutUsableReadingsWriteNothing) {
  for (double c1 : {0.0, 25.0}) {
    line_reading(c1);
    line_reading(c1, "200N", 200, {{"UseReading", Value(false)}});
  }
  test_options().line_folders = 1;
  // The readings set off are counted, and the figures add up to the readings chosen.
  EXPECT_EQ(run("All Lines"), TwoDTexts{data_output_done_in(out_) + chosen_readings_text(4, 2, 2) +
                                        "\n\nLeft out of the files:\n2 readings not in use"});
  EXPECT_FALSE(fs::exists(out_ / "Line_200N"));
  EXPECT_EQ(lines_of("run_all.bat"),
            (TwoDTexts{"", "cd Line_100N", "call Line_100N_run.bat", "cd .."}));

  fs::remove_all(out_);
  fs::create_directories(out_);
  db().Execute("UPDATE [Readings Data Table] SET UseReading = 0");
  EXPECT_EQ(run("All Lines"),
            TwoDTexts{"There is no data to output" + chosen_readings_text(4, 0, 0) +
                      "\n\nLeft out of the files:\n4 readings not in use"});
  EXPECT_EQ(status, OutputStatus::Stopped);
  EXPECT_TRUE(fs::is_empty(out_));
  test_options().line_folders = 0;
  EXPECT_EQ(run_line(), TwoDTexts{"There is no data to output" + chosen_readings_text(2, 0, 0) +
                                  "\n\nLeft out of the files:\n2 readings not in use"});
  EXPECT_TRUE(fs::is_empty(out_));
}

TEST_F(Davo2zExportTest, NamesWithBlanksAreQuotedInTheBatchCommands) {
  line_reading(0, "Line A&B", 0);
  test_options().line_folders = 1;
  EXPECT_EQ(run("All Lines"), TwoDTexts{data_output_done_in(out_)});
  EXPECT_EQ(lines_of("run_all.bat"),
            (TwoDTexts{"", "cd \"Line A&B\"", "call \"Line A&B_run.bat\"", "cd .."}));
  const TwoDTexts vp = lines_of("Line A&B/Line A&B_run_VP.bat");
  ASSERT_EQ(vp.size(), 5u);
  EXPECT_EQ(vp[0], "@if exist \"Line A&B_vp.con\" (del \"Line A&B_vp.con\")");
  EXPECT_EQ(vp[2], "dcinv2d \"Line A&B_vp.inp\"");
  // The control files name the files as the programs open them, unquoted.
  EXPECT_EQ(lines_of("Line A&B/Line A&B_vp.inp")[2], "Line A&B_vp.obs  ! obs file");
}

TEST_F(Davo2zExportTest, HostileLineNamesKeepEveryFileInsideTheOutputFolder) {
  for (const char* name : {"A\\..\\B", "../../B"}) line_reading(0, name, 0);
  test_options().line_folders = 1;
  EXPECT_EQ(run("All Lines"), TwoDTexts{data_output_done_in(out_)});
  std::set<std::string> expected = davo2z_line_files("A____B/", "A____B", true, true);
  expected.merge(davo2z_line_files("______B/", "______B", true, true));
  expected.insert("run_all.bat");
  EXPECT_EQ(written(), expected);
  // The grid names take the safe form, the titles the name as the readings hold it.
  EXPECT_EQ(lines_of("A____B/A____B_res.sct"),
            (TwoDTexts{"Inverted resistivity for A\\..\\B", "A____B_ubc\\A____Brs_inv.grd"}));
  std::set<std::string> beside;
  for (const auto& e : fs::directory_iterator(out_.parent_path()))
    beside.insert(e.path().filename().string());
  EXPECT_EQ(beside.count("B"), 0u);
  EXPECT_EQ(lines_of("run_all.bat")[1], "cd A____B");
}

std::vector<std::string> ubc2d_location_columns(kestrine::dao::Database& db) {
  auto rs = db.OpenRecordset("SELECT * FROM [UBC2D Locations Table]");
  std::vector<std::string> names;
  for (int i = 0; i < rs.FieldCount(); ++i) names.push_back(rs.Fields(i).name());
  return names;
}

// The end message's lines for one reading without a usable IP.
const std::string kOneIpLeftOut =
    "\n\nLeft out of the files:\n1 IP datum without a usable chargeability";

TEST_F(Davo2zExportTest, TheLocationsTableGrowsByEachNewDatumOnly) {
  line_reading(0);
  line_reading(25);
  ASSERT_EQ(run_line(), TwoDTexts{data_output_done_in(out_)});
  EXPECT_EQ(ubc2d_location_columns(db()),
            (TwoDTexts{"ID",  "TxLine", "RxLine", "Tx2Line", "Rx2Line", "C1",  "C2",
                       "P1",  "P2",     "C1X",    "C1Y",     "C1Z",     "C2X", "C2Y",
                       "C2Z", "P1X",    "P1Y",    "P1Z",     "P2X",     "P2Y", "P2Z"}));
  // Each record has a DC and an IP line: its row is found again for the second.
  EXPECT_EQ(location_rows(), 2);
  {
    auto rs = db().OpenRecordset("SELECT * FROM [UBC2D Locations Table] ORDER BY ID");
    EXPECT_EQ(rs.Fields("TxLine").value().as_text(), "100N");
    EXPECT_EQ(rs.Fields("Rx2Line").value().as_text(), "100N");
    EXPECT_EQ(rs.Fields("P2").value().as_double(), 75);
    EXPECT_EQ(rs.Fields("C2Y").value().as_double(), 100);
  }
  // A second export finds its rows.
  ASSERT_EQ(run_line(), TwoDTexts{data_output_done_in(out_)});
  EXPECT_EQ(location_rows(), 2);

  // A station with more than two decimals never matches its row: a fresh row each time.
  line_reading(50, "100N", 100, {{"C1", Value(50.004)}, {"UseIP", Value(false)}});
  ASSERT_EQ(run_line(), TwoDTexts{data_output_done_in(out_) + kOneIpLeftOut});
  EXPECT_EQ(location_rows(), 3);
  ASSERT_EQ(run_line(), TwoDTexts{data_output_done_in(out_) + kOneIpLeftOut});
  EXPECT_EQ(location_rows(), 4);

  // Electrodes moved to mesh nodes: no rows.
  db().Execute("DELETE FROM [UBC2D Locations Table]");
  test_options().move_electrodes = 1;
  ASSERT_EQ(run_line(), TwoDTexts{data_output_done_in(out_) + kOneIpLeftOut});
  EXPECT_EQ(location_rows(), 0);
}

TEST_F(Davo2zExportTest, VoltageRuleErrorsAreInVoltsPerAmpere) {
  // Vp 100 mV and 1000 mA under the 5 % and 1 mV voltage rule: 6 mV per A, written per
  // ampere, beside a normalised voltage of 0.1 (negative: M lies nearer B than N does).
  const double g = 1.0 / 75 - 1.0 / 50 - 1.0 / 50 + 1.0 / 25;
  const double f = g / (2 * 3.14159265358979);
  reading(0, {{"ApparentResistivity", Value(0.1 / f)}});
  test_options().ubc2d_version = 2;
  // A reading without IP: left out of the IP file, as the end message says.
  ASSERT_EQ(run_line(), TwoDTexts{data_output_done_in(out_) + kOneIpLeftOut});
  const TwoDTexts obs = lines_of("Line_100N_vp.obs");
  ASSERT_EQ(obs.size(), 2u);
  EXPECT_EQ(obs[1].size(), 73u);
  EXPECT_EQ(words(obs[1]),
            (TwoDTexts{"0.00", "25.00", "50.00", "75.00", "-1.0000E-1", "6.0000E-3"}));
}

// With the window's defaults ("Version 3.0", "Use geometric factor for Vp sign" off) the
// DC file of a pole-dipole line from the survey, read back as DAVO2Z reads it (A B M N,
// value, error; A on B a pole), gives each datum the voltage its electrodes imply.
TEST_F(Davo2zExportTest, TheDefaultDcFileCarriesTheSignsTheElectrodesImply) {
  test_choices().condition.current_survey_type = 2;
  // The pole ahead of the receivers, and beyond them; receivers either way round.
  const double layouts[][3] = {{0, 50, 75}, {0, 75, 50}, {150, 50, 75}, {150, 100, 75}};
  for (const auto& l : layouts)
    line_reading(l[0], "100N", 100,
                 {{"SurveyType", Value(2)},
                  {"C1", Value(l[0])},
                  {"C1X", Value(l[0])},
                  {"C2", Value(-99999.0)},
                  {"C2X", Value(-99999.0)},
                  {"P1", Value(l[1])},
                  {"P1X", Value(l[1])},
                  {"P2", Value(l[2])},
                  {"P2X", Value(l[2])},
                  {"ApparentResistivity", Value(200.0)}});
  ASSERT_EQ(run_line(), TwoDTexts{data_output_done_in(out_)});
  const TwoDTexts obs = lines_of("Line_100N_vp.obs");
  ASSERT_EQ(obs.size(), 2u + 4);
  EXPECT_EQ(obs[1], "pole-dipole");
  const double pi = 3.14159265358979;
  int negative = 0;
  for (std::size_t i = 2; i < obs.size(); ++i) {
    const TwoDTexts w = words(obs[i]);
    ASSERT_EQ(w.size(), 6u) << obs[i];
    const double a = std::stod(w[0]), b = std::stod(w[1]), m = std::stod(w[2]), n = std::stod(w[3]);
    ASSERT_EQ(a, b) << "a pole transmitter is written on its own place";
    const double v = (1 / std::abs(m - a) - 1 / std::abs(n - a)) / (2 * pi) * 200;
    EXPECT_NEAR(std::stod(w[4]), v, 5e-5 * std::abs(v)) << obs[i];
    negative += v < 0 ? 1 : 0;
  }
  EXPECT_EQ(negative, 2);
}

// One rule for a reading whose IP alone is rejected: its resistivity is written, its IP
// is the format's missing value (Res2dinv's 999) or, where the format has none (UBC), it
// is left out of the IP file.
TEST_F(Davo2zExportTest, AReadingWhoseIpAloneIsRejectedKeepsItsResistivity) {
  line_reading(0);
  line_reading(25, "100N", 100, {{"UseIP", Value(false)}});

  ASSERT_EQ(run_line(), TwoDTexts{data_output_done_in(out_) + kOneIpLeftOut});
  const TwoDTexts dc = lines_of("Line_100N_vp.obs"), ip = lines_of("Line_100N_ip.obs");
  EXPECT_EQ(dc.size(), 2u + 2);
  ASSERT_EQ(ip.size(), 3u + 1);
  EXPECT_EQ(words(ip[3]).at(0), "0.00");

  writer = TwoDWriterKind::Res2d;
  inputs = {std::string("Line_100N.dat")};
  ASSERT_EQ(run(" Rx: 100N Tx: 100N", OutputLinePair{"100N", 100, "100N", 100}),
            (TwoDTexts{"Enter the output file name",
                       data_output_done_in(out_) +
                           "\n\nWritten as missing:\n1 IP datum without a usable chargeability"}));
  const TwoDTexts file = lines_of("Line_100N.dat");
  ASSERT_EQ(file.at(6), "2");
  const TwoDTexts rejected = words(file.at(16));
  ASSERT_EQ(rejected.size(), 1 + 4 * 2 + 4u) << file.at(16);
  EXPECT_EQ(rejected[1], "25.00");
  EXPECT_EQ(rejected[9], "1.0000e+2");
  EXPECT_EQ(rejected[11], "999");
  EXPECT_EQ(rejected[12], "999");
  EXPECT_EQ(words(file.at(15)).at(11), "10.00");
}

TEST_F(Davo2zExportTest, TheHeaderNamesTheLineAndDatabaseInAtMost78Characters) {
  const std::string name = "LongLineName100N";
  line_reading(0, name, 100);
  const std::string entry = " Rx: " + name + " Tx: " + name;
  run(entry, OutputLinePair{name, 100, name, 100});
  const std::string lead = "!DC voltages Line " + entry + " from " +
                           fs::path(db::survey_database().path).stem().string() + " ";
  const std::string header = lines_of("LongLineName100N_vp.obs").at(0);
  EXPECT_EQ(header.size(), 78u);
  EXPECT_EQ(header, (lead + "19/12/2026 12:00:00").substr(0, 78));
  EXPECT_EQ(lines_of("LongLineName100N_ip.obs").at(0).rfind("!IP data Line " + entry + " from ", 0),
            0u);
}

// ---- From "Output Data" -------------------------------------------------------------

class Davo2zPressTest : public press_testing::OutputDataTest {
 protected:
  void SetUp() override {
    OutputDataTest::SetUp();
    // The program's writers, not the fixture's recording ones.
    OutputWindowServices services;
    services.helpers.save_inversion_parameters = [](const std::string&,
                                                    const DefinitionWindowValues&) {};
    window = OutputWindow(std::move(services));
    SectionGridHooks& hooks = section_grid_hooks();
    hooks.set_line_section = [](const LineSectionGeometry&) {};
    hooks.name_section_grid = [](const std::string&, const std::string&) {};
    hooks.write_section_grid = [](const std::string& p) { std::ofstream(p) << "sct"; };
  }
  void TearDown() override {
    reset_section_grid_hooks();
    OutputDataTest::TearDown();
  }
};

TEST_F(Davo2zPressTest, ThePressedWindowsChoicesReachTheFiles) {
  for (double c1 : {0.0, 10.0}) {
    output::testing::insert_reading_row(
        db(), output::testing::with_decay(12.5f, {{"C1", Value(c1)},
                                                  {"C1X", Value(c1)},
                                                  {"RxDipole", Value(10.0)},
                                                  {"TxDipole", Value(10.0)},
                                                  {"ReadingSense", Value(1)}}));
  }
  OutputWindow& w = ready(OutputFormatCode::UbcIp2d);
  w.controls.ubc2d_version.index = 2;
  w.controls.output_errors.null_chi = 1;
  w.controls.chg_ini = "NULL";
  w.controls.ubc_weighting = 1;
  EXPECT_EQ(press(), std::vector<std::string>{data_output_done_in(out_)});
  const std::string folder = out_ + "/";
  std::vector<std::string> dc, ip;
  {
    std::istringstream in(read_file("out/Line_100N_vp.inp"));
    for (std::string l; std::getline(in, l);) dc.push_back(l.substr(0, l.size() - 1));
    std::istringstream in_ip(read_file("out/Line_100N_ip.inp"));
    for (std::string l; std::getline(in_ip, l);) ip.push_back(l.substr(0, l.size() - 1));
  }
  ASSERT_EQ(dc.size(), 11u);
  EXPECT_EQ(dc[3], "CHIFACT DEFAULT");
  EXPECT_EQ(dc[7], "INIT_MOD VALUE 0.01");
  EXPECT_EQ(dc[10], "WEIGHT Line_100N_w_res.dat");
  ASSERT_EQ(ip.size(), 12u);
  EXPECT_EQ(ip[8], "INIT_MOD DEFAULT");
  EXPECT_EQ(ip[10], "ALPHA VALUE 0.001 1 1");
  EXPECT_TRUE(fs::exists(folder + "Line_100N_w_chg.dat"));
}

TEST_F(Davo2zPressTest, LoadingShowsTheStoredVersionOrVersion3) {
  for (const auto& [stored, shown] :
       {std::pair{2, 2}, std::pair{0, 0}, std::pair{-1, 1}, std::pair{7, 1}}) {
    window.edited_options().ubc2d_version = stored;
    window.controls.ubc2d_version.index = 0;
    load_ubc_davo2z(3, window);
    EXPECT_EQ(window.controls.ubc2d_version.index, shown) << stored;
  }
}

// Both 2-D writers end by counting what their files leave out or write as missing, by
// reason: a reading without a current, a record without a resistivity, and an IP of 0 or
// less under "Only output positive Mx", which UBC 2-D leaves out of its IP file and
// Res2dinv writes as 999.
TEST_F(Davo2zExportTest, TheEndMessageCountsWhatTheFilesLeaveOut) {
  test_options().positive_mx_only = 1;
  test_options().output_average = 0;
  line_reading(0);
  line_reading(25, "100N", 100, {{"ReadingData", Value(output::testing::constant_decay(-4.0f))}});
  line_reading(50, "100N", 100, {{"UseRes", Value(false)}});
  line_reading(75, "100N", 100, {{"TransmitterCurrent", Value(0.0)}});
  const std::string not_positive = "with an Mx of 0 or less (\"Only output positive Mx\")";
  const struct {
    TwoDWriterKind writer;
    std::vector<std::optional<std::string>> inputs;
    std::string counted;
  } cases[] = {
      {TwoDWriterKind::Davo2z,
       {},
       chosen_readings_text(4, 3, 3) +
           "\n\nLeft out of the files:\n1 reading with a current of 0 or less\n1 IP datum " +
           not_positive + "\n1 DC datum whose resistivity is set off"},
      {TwoDWriterKind::Res2d,
       {std::string("Line_100N.dat")},
       chosen_readings_text(4, 3, 3) +
           "\n\nLeft out of the files:\n1 reading with a current of 0 or less\n1 datum whose "
           "resistivity is set off\n\nWritten as missing:\n1 IP datum " +
           not_positive},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.writer == TwoDWriterKind::Davo2z ? "UBC 2-D" : "Res2dinv");
    writer = c.writer;
    inputs = c.inputs;
    const TwoDTexts shown = run_line();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), data_output_done_in(out_) + c.counted);
  }
  // What the UBC 2-D files hold agrees: two DC data and two IP data of the four readings.
  EXPECT_EQ(lines_of("Line_100N_vp.obs").size(), 2u + 2);
  EXPECT_EQ(lines_of("Line_100N_ip.obs").size(), 3u + 2);
}

}  // namespace
}  // namespace orvex::output
