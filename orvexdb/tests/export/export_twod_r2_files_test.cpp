// The files of the R2 and ResistivityImager2D writer, written through its run: "R2.in"
// and "protocol.dat", "ResImager2D.dat", the two section grid files, the data folder,
// and the runs that end before (or, for one collar position, after) the data files.
#include "twod_r2_test_support.h"
#include "end_message_test_support.h"
#include "press_options_test_support.h"

#include "export/twod/r2/r2_files.h"
#include "export/twod/r2/resimager2d_file.h"
#include "export/twod/r2/r2_export.h"
#include "export/window/output_window.h"

#include "support/comma_locale.h"

#include "util/runtime/program_version.h"

#include <cstdio>
#include <ctime>

namespace orvex::output {
namespace {

using kestrine::dao::Value;
using r2_testing::R2ExportTest;
using r2_testing::TwoDColumns;
using R2Lines = std::vector<std::string>;

const char* const kR2Failed = "An error occurred while exporting the data: ";

// The runs' fixed day as "dd/mm/yyyy".
const char* const kR2Day = "19/12/2026";

class R2FilesTest : public R2ExportTest {
 protected:
  // Holes 95 apart; two records between them whose deepest electrodes round to one.
  void two_records() {
    collars({{1, 0, 0}, {2, 95, 0}});
    hole_reading("1", "2", {10, 20, 10, 40},
                 {{"PrimaryVoltage", Value(12.345)}, {"ApparentResistivity", Value(30.0)}});
    hole_reading("1", "2", {10, 20, 20, 42},
                 {{"PrimaryVoltage", Value(-5.0)}, {"ApparentResistivity", Value(400.0)}});
  }
  std::string title_tail() const { return " Mx start = 15 Mx end = 25"; }
  std::string title(const std::string& kind) const {
    char version[32];
    std::snprintf(version, sizeof version, "V%d.%02d", util::program_version.major,
                  util::program_version.minor);
    return kind + "survey1.mdb (Orvexdb  " + version + ") " + kR2Day + title_tail();
  }
};

TEST_F(R2FilesTest, R2InputHoldsTheMeshTheSettingsAndTheElectrodes) {
  two_records();
  ASSERT_EQ(run(), R2Lines{data_output_done_in(out_)});
  EXPECT_EQ(files_in(out_), (R2Lines{"Crosshole_1_2_LogRes.sct", "Crosshole_1_2_Res.sct", "R2.in",
                                     "protocol.dat"}));
  const R2Lines expected{
      title("R2 data file: "),
      "",
      "    1    4  3.0    0    1",
      "",
      "27  17  << numnp_x, numnp_y",
      "",
      "    -2550.00    -1270.00     -630.00     -310.00     -150.00      -70.00      -30.00",
      "      -10.00        0.00       10.00       20.00       30.00       40.00       50.00",
      "       60.00       70.00       80.00       90.00      100.00      110.00      130.00",
      "      170.00      250.00      410.00      730.00     1370.00     2650.00",
      "",
      "         0.0         0.0         0.0         0.0         0.0         0.0         0.0",
      "         0.0         0.0         0.0         0.0         0.0         0.0         0.0",
      "         0.0         0.0         0.0         0.0         0.0         0.0         0.0",
      "         0.0         0.0         0.0         0.0         0.0         0.0",
      "",
      "        0.00        5.00       10.00       15.00       20.00       25.00       30.00",
      "       35.00       40.00       45.00       55.00       75.00      115.00      195.00",
      "      355.00      675.00     1315.00",
      "",
      " 1 << num_regions",
      "      1      416 100 << elem_1,elem_2,value",
      "",
      "      2    2  << no. patches in x, no. patches in z",
      "",
      "      1  << inverse_type",
      "",
      "      0    0 << data type (0=normal;1=log), regularization type",
      "",
      "    1.0    10    2    1.0   10.0  << tolerance, max_iterations, error_mod, alpha_aniso, "
      "alpha_s",
      "",
      "   0.00100   0.02000   1.0  1000.0   <<  a_wgt, b_wgt, rho_min, rho_max",
      "",
      "  5  << num_poly",
      "    0.0   0.0",
      "    100.0   0.0",
      "    100.0   40.0",
      "    0.0  40.0",
      "    0.0   0.0",
      "",
      "5  << num_electrodes",
      // C1, C2, P1 and P2 of the first record (P2 at 40), then the second record's P1;
      // its P2 at 42 rounds to the first record's.
      "1 9 3",
      "2 9 5",
      "3 19 3",
      "4 19 9",
      "5 19 5",
  };
  EXPECT_EQ(lines_of(out_ / "R2.in"), expected);
  // Index, P1, P2, C1 and C2, then Vp / Current (mV over mA: ohm).
  EXPECT_EQ(lines_of(out_ / "protocol.dat"),
            (R2Lines{"    2", "     1     3     4     1     2   1.2345E-2",
                     "     2     5     4     1     2  -5.0000E-3"}));
}

TEST_F(R2FilesTest, TheInitialModelAndTheSecondHolesColumnFollowTheWindowAndTheCollars) {
  collars({{1, 0, 0}, {2, 90, 0}});
  // One record with four electrodes: more electrodes than records.
  hole_reading("1", "2", {10, 20, 10, 20});
  OutputWindow window;
  window.controls.res_ini = "  250 ";
  OutputRequest request;
  request.options = test_options();
  request.output_folder = out_;
  request.line_entry = "All Lines";
  request.choices = output_window_choices(window);
  request.selection = test_choices();
  test_options().format_code = code_number(OutputFormatCode::OndrelR2);
  ASSERT_EQ(output_ondrel(request), OutputStatus::Written);
  const R2Lines lines = lines_of(out_ / "R2.in");
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[4], "27  13  << numnp_x, numnp_y") << "9 cells between the holes, 10 in the core";
  EXPECT_NE(std::find(lines.begin(), lines.end(), "      1      312 250 << elem_1,elem_2,value"),
            lines.end());
  // The second hole's electrodes on node column 18, at x 90.
  EXPECT_EQ(R2Lines(lines.end() - 4, lines.end()), (R2Lines{"1 9 3", "2 9 5", "3 18 3", "4 18 5"}));
  EXPECT_NE(std::find(lines.begin(), lines.end(), "    90.0   20.0"), lines.end());
}

TEST_F(R2FilesTest, ResistivityImagerDataLinesCarryTheNegatedChargeability) {
  // A section of three electrodes and two written records, made by hand.
  test_options().elevation_rounding = 2;
  R2Section s;
  s.hole_separation = 100;
  s.electrodes = {{1, 1}, {11, 5}, {1, 3}};
  s.written = {1, 2};
  OutputSelectionState& records = records_;
  records.output_readings.assign(2, OutputReadingRecord{});
  records.output_reading_count = 2;
  OutputReadingRecord& with_ip = output_record(records, 1);
  with_ip.C1Node = 1, with_ip.C2Node = 2, with_ip.P1Node = 3, with_ip.P2Node = 4;
  with_ip.Vp = 25.4, with_ip.Current = 1, with_ip.Mx = 12.5, with_ip.UseIP = -1;
  OutputReadingRecord& without_ip = output_record(records, 2);
  without_ip = with_ip;
  without_ip.UseIP = 0;
  without_ip.Mx = 0;
  write_resimager2d_data(records, out_, s, test_options().elevation_rounding, test_choices(),
                         testing::kExportDay);
  const R2Lines lines = lines_of(out_ / "ResImager2D.dat");
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], title("ResistivityImager2D data file: "));
  EXPECT_EQ(R2Lines(lines.begin() + 1, lines.end()),
            (R2Lines{"", "", "3 2 1", "0", "     0.0 0      0.0", "   100.0 0     -8.0",
                     "     0.0 0     -4.0",
                     "     1     2     3     4   2.5400E+1  -1.2500E+1  1.0  1.0  1",
                     "     1     2     3     4   2.5400E+1   0.0000E+0  1.0  999  1"}));
  EXPECT_EQ(lines[8].size(), 61u);
}

TEST_F(R2FilesTest, EachFormatWritesItsDataFileAndBothTheSectionGrids) {
  two_records();
  // Readings without IP: their IP is written as missing, and the end message says so.
  ASSERT_EQ(run(OutputFormatCode::ResistivityImager2d),
            R2Lines{data_output_done_in(out_) +
                    "\n\nWritten as missing:\n2 IP data without a usable chargeability"});
  EXPECT_EQ(files_in(out_),
            (R2Lines{"Crosshole_1_2_LogRes.sct", "Crosshole_1_2_Res.sct", "ResImager2D.dat"}));
  const R2Lines data = lines_of(out_ / "ResImager2D.dat");
  ASSERT_EQ(data.size(), 12u);
  EXPECT_EQ(data[3], "5 2 1");
  EXPECT_EQ(data[5], "     0.0 0    -10.0") << "10 m down is row 3";
  EXPECT_EQ(data[7], "   100.0 0    -10.0") << "x the hole separation";
  EXPECT_EQ(data[10], "     1     2     3     4   1.2345E-2   0.0000E+0  1.0  999  1");

  ASSERT_EQ(grids.size(), 2u);
  const std::string folder = out_.string() + "/";
  EXPECT_EQ(grids[0].title, "Inverted resistivity for Crosshole_1_2");
  EXPECT_EQ(grids[0].grid_file, folder + "Crosshole_1_2_Res.grd");
  EXPECT_EQ(grids[0].path, folder + "Crosshole_1_2_Res.sct");
  EXPECT_EQ(grids[1].title, "Inverted log resistivity for Crosshole_1_2");
  EXPECT_EQ(grids[1].grid_file, folder + "Crosshole_1_2_LogRes.grd");
  EXPECT_EQ(grids[1].path, folder + "Crosshole_1_2_LogRes.sct");
  for (const auto& g : grids) {
    EXPECT_EQ(g.section.start_station, 0);
    EXPECT_EQ(g.section.end_station, 100);
    EXPECT_EQ(g.section.origin_x, 0);
    EXPECT_EQ(g.section.origin_y, 0);
    EXPECT_EQ(g.section.azimuth, 90) << "from the first collar east to the second";
    EXPECT_EQ(g.section.reference_elevation, 0);
    EXPECT_EQ(g.section.bottom, -40);
    EXPECT_EQ(g.section.top, 0);
    EXPECT_EQ(g.section.station_file, "");
  }
}

TEST_F(R2FilesTest, CrossholeExportsNeedNoTickAndTakeEveryLineInOnePass) {
  collars({{1, 0, 0}, {2, 95, 0}});
  hole_reading("1", "2", {10, 20, 10, 20});
  hole_reading("2", "1", {10, 20, 30, 40});
  test_options().crosshole_inversion = 0;
  test_options().line_folders = 1;
  for (const char* entry : {"All Lines", " Rx: 2 Tx: 1"}) {
    SCOPED_TRACE(entry);
    std::filesystem::remove_all(out_);
    std::filesystem::create_directories(out_);
    ASSERT_EQ(run(OutputFormatCode::OndrelR2, entry), R2Lines{data_output_done_in(out_)});
    EXPECT_EQ(files_in(out_), R2Lines{"Crosshole_1_2"});
    const R2Lines protocol = lines_of(out_ / "Crosshole_1_2" / "protocol.dat");
    EXPECT_EQ(protocol.at(0), "    2") << "both lines in one protocol";
    ASSERT_EQ(grids.size(), 2u);
    EXPECT_EQ(grids[0].path, (out_ / "Crosshole_1_2" / "Crosshole_1_2_Res.sct").string());
  }
}

TEST_F(R2FilesTest, RefusedPassesWriteNothing) {
  struct Case {
    const char* name;
    std::function<void(R2FilesTest&)> data;
    const char* message_part;
  };
  const Case cases[] = {
      {"one hole",
       [](R2FilesTest& t) {
         t.collars({{1, 0, 0}, {2, 95, 0}});
         t.hole_reading("1", "1", {10, 20, 30, 40});
       },
       "only the drillhole 1"},
      {"a third hole",
       [](R2FilesTest& t) {
         t.collars({{1, 0, 0}, {2, 95, 0}, {3, 0, 95}});
         t.hole_reading("1", "2", {10, 20, 10, 20});
         t.hole_reading("1", "3", {10, 20, 30, 40});
       },
       "third drillhole, 3"},
  };
  test_options().line_folders = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db().Execute("DELETE FROM [Readings Data Table]");
    c.data(*this);
    const R2Lines shown = run();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind(kR2Failed, 0), 0u) << shown[0];
    EXPECT_NE(shown[0].find(c.message_part), std::string::npos) << shown[0];
    EXPECT_EQ(status, OutputStatus::Failed);
    EXPECT_TRUE(files_in(out_).empty()) << "not even the section folder";
  }
}

TEST_F(R2FilesTest, WithoutCollarsTheWriterRefusesBeforeAnyFile) {
  reading(0);
  const R2Lines shown = run(OutputFormatCode::OndrelR2, " Rx: 100N Tx: 100N");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("no drillhole collars"), std::string::npos) << shown[0];
  EXPECT_TRUE(files_in(out_).empty());
}

// The sections fail after the data files were written: the run's files go with them, as
// a run's files are put in place only together.
TEST_F(R2FilesTest, CollarsAtOnePositionEndAfterTheDataFilesWithoutSections) {
  collars({{1, 50, 50}, {2, 50, 50}});
  // Both holes stand in one column: the electrodes differ by depth alone.
  hole_reading("1", "2", {10, 20, 30, 40});
  const R2Lines shown = run();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rfind(kR2Failed, 0), 0u) << shown[0];
  EXPECT_NE(shown[0].find("lie at one position"), std::string::npos) << shown[0];
  EXPECT_TRUE(files_in(out_).empty());
  EXPECT_TRUE(grids.empty());
}

// A pass with no record to write says so and writes nothing: no empty "protocol.dat",
// no "R2.in" without electrodes.
TEST_F(R2FilesTest, NothingToWriteSaysSoAndWritesNoFile) {
  collars({{1, 0, 0}, {2, 95, 0}});
  hole_reading("1", "2", {10, 20, 10, 20}, with_ip(10, {{"UseRes", Value(false)}}));
  for (const bool resistivity_only : {true, false}) {
    SCOPED_TRACE(resistivity_only ? "Resistivity Only" : "IP values alone");
    test_choices().resistivity_only = resistivity_only;
    EXPECT_EQ(run(), R2Lines{"There is no data to output\n\nLeft out of the files:\n1 datum "
                             "whose resistivity is set off"});
    EXPECT_EQ(status, OutputStatus::Stopped);
    EXPECT_TRUE(files_in(out_).empty());
  }
}

// Hole numbers from imported collar files name the section folder and files: they never
// lead out of the output folder, while the titles keep them as they are.
TEST_F(R2FilesTest, HoleNamesWithPathPartsStayInsideTheOutputFolder) {
  dbmaint::DrillholeList& list = dbmaint::location_state().drillholes;
  for (const auto& [name, y] : {std::pair{"BH1", 0.0}, std::pair{"../BH:2", 100.0}}) {
    dbmaint::Drillhole h;
    h.HoleID = h.HoleNumberText = name;
    h.Y = y;
    list.holes.push_back(h);
  }
  list.Count = 2;
  list.UsedHoles.assign(33, 0);
  TwoDRunContext run;
  run.line.downhole_electrodes_in_use = true;
  test_options().line_folders = 1;
  hole_reading("BH1", "../BH:2", {10, 20, 10, 20});
  auto rs = db().OpenRecordset("SELECT * FROM [Readings Data Table]");
  RunFolders folders;
  TwoDPairContext pair;
  pair.folders = &folders;
  pair.run = &run;
  pair.readings = &rs;
  pair.folder = out_;
  run.options = test_options();
  run.choices = test_choices();
  write_r2_pass(pair);
  const std::filesystem::path folder = out_ / "Crosshole_BH1____BH_2";
  EXPECT_EQ(files_in(out_), R2Lines{"Crosshole_BH1____BH_2"});
  EXPECT_EQ(files_in(folder), (R2Lines{"Crosshole_BH1____BH_2_LogRes.sct",
                                       "Crosshole_BH1____BH_2_Res.sct", "R2.in", "protocol.dat"}));
  ASSERT_EQ(grids.size(), 2u);
  EXPECT_EQ(grids[0].title, "Inverted resistivity for Crosshole_BH1_../BH:2");
  EXPECT_EQ(grids[1].title, "Inverted log resistivity for Crosshole_BH1_../BH:2");
  EXPECT_NEAR(grids[0].section.azimuth, 0, 1e-4) << "due north";
}

// ---- Under a comma-decimal locale ---------------------------------------------------------

class CommaLocaleR2Files : public R2FilesTest {};

TEST_F(CommaLocaleR2Files, NumbersKeepTheirPointAndTheDateItsSlashes) {
  kestrine::testing::CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << comma.missing();
  two_records();
  ASSERT_EQ(run(), R2Lines{data_output_done_in(out_)});
  const R2Lines lines = lines_of(out_ / "R2.in");
  ASSERT_GE(lines.size(), 7u);
  // The date as dd/mm/yyyy with "/", whatever the locale's own date separator.
  EXPECT_EQ(lines[0], title("R2 data file: "));
  EXPECT_EQ(lines[6],
            "    -2550.00    -1270.00     -630.00     -310.00     -150.00      -70.00      -30.00");
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "   0.00100   0.02000   1.0  1000.0   <<  a_wgt, b_wgt, rho_min, rho_max"),
            lines.end());
  EXPECT_EQ(lines_of(out_ / "protocol.dat").at(1), "     1     3     4     1     2   1.2345E-2");
}

}  // namespace
}  // namespace orvex::output
