// The files of a UBC DAVO2Z line piece by piece: the control files of each version,
// the batch files and their quoting, the weighting blocks, and the observation files'
// fields, groups, array lines and values.
#include "twod_file_export_test_support.h"
#include "press_options_test_support.h"

#include "export/selection/output_selection_state.h"
#include "export/twod/batch_command_names.h"
#include "export/twod/ubc2d/davo2z_batch_files.h"
#include "export/twod/ubc2d/davo2z_control_files.h"
#include "export/twod/ubc2d/davo2z_observation_files.h"
#include "export/twod/ubc2d/davo2z_weighting_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace orvex::output {
namespace {

using Davo2zExportTest = twod_testing::TwoDFileExportTest;
using twod_testing::words;
using Davo2zTexts = std::vector<std::string>;

Davo2zLine davo2z_test_line(Davo2zVersion version) {
  Davo2zLine line;
  line.base = "Line_100N";
  line.version = version;
  line.survey_type = test_choices().condition.current_survey_type;
  return line;
}

// ---- Control files ------------------------------------------------------------------

TEST(Davo2zControlLines, EachVersionsLinesForDcAndIp) {
  Davo2zLine line = davo2z_test_line(Davo2zVersion::V5);
  Davo2zModels models;  // 100 ohm-m and 1, chi 1
  EXPECT_EQ(davo2z_control_lines(line, models, false),
            (Davo2zTexts{"NITER 30", "INVMODE CG", "CG_PARAM 800 1e-5", "CHIFACT 1",
                         "OBS LOC_X Line_100N_vp.obs", "MESH FILE Line_100N.msh", "TOPO DEFAULT",
                         "INIT_MOD VALUE 0.01", "REF_MOD VALUE 0.01", "ALPHA DEFAULT",
                         "WEIGHT DEFAULT"}));
  line.topography = true;
  line.weighting.written[1] = true;
  line.weighting.name[1] = "Line_100N_w_chg.dat";
  models.null_chi = true;
  models.chg_initial = 2.5f;
  models.chg_reference = -1;
  EXPECT_EQ(
      davo2z_control_lines(line, models, true),
      (Davo2zTexts{"NITER 30", "INVMODE CG", "CG_PARAM 800 1e-5", "CHIFACT DEFAULT",
                   "OBS LOC_X Line_100N_ip.obs", "COND FILE Line_100N_vp.con",
                   "MESH FILE Line_100N.msh", "TOPO FILE Line_100N_topo.dat", "INIT_MOD VALUE 2.5",
                   "REF_MOD DEFAULT", "ALPHA VALUE 0.001 1 1", "WEIGHT Line_100N_w_chg.dat"}));
  models.res_initial = -1;
  EXPECT_EQ(davo2z_control_lines(line, models, false)[7], "INIT_MOD DEFAULT");

  for (Davo2zVersion v : {Davo2zVersion::V2, Davo2zVersion::V3}) {
    Davo2zLine old = davo2z_test_line(v);
    Davo2zModels m;
    EXPECT_EQ(davo2z_control_lines(old, m, false),
              (Davo2zTexts{"0 30  ! niter, irest", "1  ! chifact", "Line_100N_vp.obs  ! obs file",
                           "Line_100N.msh  ! mesh", "NULL  ! topography", "0.01  ! initial model",
                           "0.01  ! reference model", "NULL  ! alpha's", "NULL  ! w.dat"}));
    old.topography = true;
    old.weighting.written = {true, true};
    old.weighting.name = {"Line_100N_w_res.dat", "Line_100N_w_chg.dat"};
    m.null_chi = true;
    m.chg_initial = -1;
    EXPECT_EQ(
        davo2z_control_lines(old, m, true),
        (Davo2zTexts{"0 30  ! niter, irest", "NULL  ! chifact", "Line_100N_ip.obs  ! obs file",
                     "Line_100N_vp.con  ! conductivity file", "Line_100N.msh  ! mesh",
                     "Line_100N_topo.dat  ! topography", "NULL  ! initial model",
                     "1  ! reference model", " 0.001 1 1  ! alpha's", "Line_100N_w_chg.dat"}));
  }
}

// ---- Batch files ----------------------------------------------------------------------

TEST(Davo2zBatchNames, OnlyNamesTheInterpreterWouldSplitAreQuoted) {
  struct Case {
    const char* name;
    const char* argument;
  };
  const Case cases[] = {{"Line_100N_vp.inp", "Line_100N_vp.inp"},
                        {"Line 1_vp.inp", "\"Line 1_vp.inp\""},
                        {"A&B.bat", "\"A&B.bat\""},
                        {"A|B", "\"A|B\""},
                        {"A<B", "\"A<B\""},
                        {"A>B", "\"A>B\""},
                        {"A^B", "\"A^B\""},
                        {"100%", "\"100%\""},
                        {"L-1.5(N)", "L-1.5(N)"}};
  for (const Case& c : cases) EXPECT_EQ(batch_file_argument(c.name), c.argument) << c.name;
}

TEST_F(Davo2zExportTest, BatchFilesByVersionAndDataChoice) {
  Davo2zLine line = davo2z_test_line(Davo2zVersion::V5);
  line.folder = out_;
  write_davo2z_batch_files(line);
  const Davo2zTexts dc{"@if exist Line_100N_vp.con (del Line_100N_vp.con)",
                       "@if exist dcinv2d.con (del dcinv2d.con)",
                       "@if exist sensitivity_vp.txt (del sensitivity_vp.txt)",
                       "@if exist sensitivity_ip.txt (del sensitivity_ip.txt)",
                       "dcinv2d Line_100N_vp.inp",
                       "@if not exist dcinv2d.con (copy Line_100N_vp.con dcinv2d.con)",
                       "@if not exist Line_100N_vp.con (copy dcinv2d.con Line_100N_vp.con)",
                       "@if exist sensitivity.txt ( ren sensitivity.txt sensitivity_vp.txt)"};
  const Davo2zTexts ip{"@if exist Line_100N_ip.chg (del Line_100N_ip.chg)",
                       "@if exist ipinv2d.chg (del ipinv2d.chg)",
                       "ipinv2d Line_100N_ip.inp",
                       "@if not exist ipinv2d.chg (copy Line_100N_ip.chg ipinv2d.chg)",
                       "@if not exist Line_100N_ip.chg (copy ipinv2d.chg Line_100N_ip.chg)",
                       "@if exist sensitivity.txt ( ren sensitivity.txt sensitivity_ip.txt)"};
  Davo2zTexts both = dc;
  both.insert(both.end(), ip.begin(), ip.end());
  EXPECT_EQ(lines_of("Line_100N_run_VP.bat"), dc);
  EXPECT_EQ(lines_of("Line_100N_run_IP.bat"), ip);
  EXPECT_EQ(lines_of("Line_100N_run.bat"), both);

  // Version 3.0 has no sensitivity lines; "Resistivity Only" an empty IP file.
  line.version = Davo2zVersion::V3;
  line.resistivity_only = true;
  write_davo2z_batch_files(line);
  const Davo2zTexts dc3{dc[0], dc[1], dc[4], dc[5], dc[6]};
  EXPECT_EQ(lines_of("Line_100N_run.bat"), dc3);
  EXPECT_EQ(lines_of("Line_100N_run_VP.bat"), dc3);
  EXPECT_EQ(read_file("out/Line_100N_run_IP.bat"), "");
}

// ---- Weighting files ----------------------------------------------------------------

TEST(Davo2zWeightingRows, NineteenFourCharacterEntriesALine) {
  const Davo2zTexts lines = weighting_row_lines(Davo2zTexts(40, " 1.0"));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].size(), 19u * 4);
  EXPECT_EQ(lines[1].size(), 19u * 4);
  EXPECT_EQ(lines[2], " 1.0 1.0");
  EXPECT_EQ(weighting_row_lines(Davo2zTexts(18, " 1.0")).size(), 1u);
}

TEST(Davo2zWeightingRows, AColumnIsWeightedDownFromItsGround) {
  const std::vector<double> weights{4, 4, 2, 1};
  Davo2zTexts column;
  for (int32_t k = 1; k <= 9; ++k) column.push_back(lateral_weight_entry(k, 2, weights));
  EXPECT_EQ(column,
            (Davo2zTexts{" 0.0", " 0.0", " 4.0", " 4.0", " 2.0", " 1.0", " 1.0", " 1.0", " 1.0"}));
  EXPECT_EQ(lateral_weight_entry(1, 0, {2.5}), " 2.5");
}

TEST_F(Davo2zExportTest, WeightingFileBlocksFollowTheMeshAndTheVersion) {
  OutputWindowState& s = output_window_state();
  s.res_weights = {"4", "4", "2", "1"};
  s.res_weight_count = 4;
  for (Davo2zVersion v : {Davo2zVersion::V5, Davo2zVersion::V3}) {
    Davo2zLine line = davo2z_test_line(v);
    line.folder = out_;
    line.nx = 41;
    line.nz = 21;
    write_davo2z_weighting_files(line, output_window_state(), false);
    EXPECT_TRUE(line.weighting.written[0]);
    EXPECT_FALSE(line.weighting.written[1]);
    EXPECT_EQ(line.weighting.name[0], "Line_100N_w_res.dat");
    EXPECT_FALSE(std::filesystem::exists(out_ / "Line_100N_w_chg.dat"));
    const Davo2zTexts file = lines_of("Line_100N_w_res.dat");
    const bool v5 = v == Davo2zVersion::V5;
    const std::size_t block2_lines = 3;  // 39 or 40 entries: 19, 19 and 1 or 2
    ASSERT_EQ(file.size(), 1 + 20 * 3 + 20 * block2_lines + (v5 ? 19 : 20) * 3);
    EXPECT_EQ(file[0], "40 20");
    EXPECT_EQ(file[3], " 1.0 1.0");
    // Without electrodes every cell is ground: the first lateral row takes the first
    // weight, the fifth row is past the weights.
    std::string nineteen_fours;
    for (int i = 0; i < 19; ++i) nineteen_fours += " 4.0";
    EXPECT_EQ(file[1 + 60], nineteen_fours);
    EXPECT_EQ(file[1 + 60 + 2], v5 ? " 4.0" : " 4.0 4.0");
    EXPECT_EQ(file[1 + 60 + 3 * 4].substr(0, 8), " 1.0 1.0");
  }
  // No weights: no files, nothing noted.
  s.res_weight_count = 0;
  std::filesystem::remove(out_ / "Line_100N_w_res.dat");
  Davo2zLine line = davo2z_test_line(Davo2zVersion::V3);
  line.folder = out_;
  line.nx = line.nz = 5;
  write_davo2z_weighting_files(line, output_window_state(), false);
  EXPECT_FALSE(line.weighting.written[0]);
  EXPECT_FALSE(std::filesystem::exists(out_ / "Line_100N_w_res.dat"));
}

// ---- Observation files ----------------------------------------------------------------

OutputReadingRecord davo2z_record(double c1, double c2, double p1, double p2, bool dc = true,
                                  bool ip = true) {
  OutputReadingRecord r;
  r.DataType = 1;
  r.C1 = r.C1X = c1;
  r.C2 = r.C2X = c2;
  r.P1 = r.P1X = p1;
  r.P2 = r.P2X = p2;
  r.TxLine = r.RxLine = " 100N ";
  r.UseReading = (dc || ip) ? -1 : 0;
  r.UseRes = dc ? -1 : 0;
  r.UseIP = ip ? -1 : 0;
  r.Resistivity = 100;
  r.ResErrorCount = 1;
  r.ResError = 5;
  r.Mx = 10;
  r.MxError = 0.5;
  return r;
}

class Davo2zObsTest : public Davo2zExportTest {
 protected:
  void records(std::vector<OutputReadingRecord> rs) {
    OutputSelectionState& s = records_;
    s.output_readings.assign(rs.begin(), rs.end());
    s.output_reading_count = static_cast<int32_t>(s.output_readings.size());
  }
  void write(Davo2zVersion version, bool resistivity_only = false) {
    Davo2zLine line = davo2z_test_line(version);
    line.folder = out_;
    line.resistivity_only = resistivity_only;
    line.records = &records_;
    write_davo2z_observation_files(line, " Rx: 100N Tx: 100N", testing::kExportDay);
  }
};

// The voltage per unit current that electrodes A B M N on a line of unit resistivity
// give, as DAVO2Z takes a file's electrodes: phi(M) - phi(N), phi(x) = (1/|x - A| -
// 1/|x - B|) / 2 pi, an electrode given its partner's place being at infinity.
double ubc2d_normalised_voltage(double a, double b, double m, double n) {
  const double pi = 3.14159265358979;
  const auto phi = [&](double x) {
    return 1 / std::abs(x - a) - (b == a ? 0 : 1 / std::abs(x - b));
  };
  return (phi(m) - (n == m ? 0 : phi(n))) / (2 * pi);
}

// The DC value has the magnitude of the normalising factor times the resistivity, and
// the sign its electrodes as written imply, for every array and either data type.
TEST(Davo2zObsValues, TheDcValueIsTheNormalisedVoltageWithItsElectrodesSign) {
  const double pi = 3.14159265358979;
  struct Case {
    const char* name;
    double c1, c2, p1, p2;
  };
  const Case cases[] = {
      {"dipole-dipole", 0, 25, 50, 75},
      {"receivers reversed", 0, 25, 75, 50},
      {"transmitter reversed", 25, 0, 50, 75},
      {"receivers before", 50, 75, 0, 25},
      {"pole-dipole", 0, 0, 50, 75},
      {"pole-dipole reversed", 0, 0, 75, 50},
      {"dipole-pole", 0, 25, 50, 50},
      {"dipole-pole beyond", 50, 75, 0, 0},
      {"pole-pole", 0, 0, 50, 50},
      {"pole-pole before", 50, 50, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OutputReadingRecord r = davo2z_record(c.c1, c.c2, c.p1, c.p2);
    const double v = ubc2d_normalised_voltage(c.c1, c.c2, c.p1, c.p2);
    EXPECT_NEAR(davo2z_dc_datum(r).value, 100 * v, 1e-12);
    EXPECT_NEAR(davo2z_dc_datum(r).error, 5 * std::abs(v), 1e-12);
    // Frequency-domain data: the factor 2G / pi^2 in place of G / 2 pi, the same sign.
    r.DataType = 2;
    EXPECT_NEAR(davo2z_dc_datum(r).value, 100 * v * 2 * pi * 2 / (pi * pi), 1e-12);
  }
  // An absent remote electrode (an export of every array type) is a pole too.
  EXPECT_NEAR(davo2z_dc_datum(davo2z_record(0, -99999, 50, -99999)).value,
              100 * ubc2d_normalised_voltage(0, 0, 50, 50), 1e-12);
  // The voltage rule's error is per ampere times 1000.
  OutputReadingRecord voltage_rule = davo2z_record(0, 25, 50, 75);
  voltage_rule.ResErrorCount = 0;
  EXPECT_NEAR(davo2z_dc_datum(voltage_rule).error, 5.0 / 1000, 1e-12);
  // No geometric term (a receiver on a transmitter electrode): nothing is validated.
  const Davo2zDatum none = davo2z_dc_datum(davo2z_record(0, 25, 0, 50));
  EXPECT_EQ(none.value, 0);
  EXPECT_FALSE(std::signbit(none.value));
  EXPECT_EQ(none.error, 0);
}

TEST(Davo2zObsValues, ArrayLinesOfVersions2And3) {
  struct Case {
    int32_t survey_type;
    bool tx_dipoles;
    const char* v2;
    const char* v3;
  };
  const Case cases[] = {
      {1, false, "    1    1", "dipole-dipole"}, {3, false, "    1    1", "pole-dipole"},
      {2, true, "    1    1", "dipole-dipole"},  {2, false, "    1    0", "pole-dipole"},
      {5, false, "    0    0", "pole-pole"},     {7, false, "    0    0", "pole-dipole"},
      {8, false, "    0    1", "dipole-pole"},   {0, false, "    1    0", "pole-dipole"},
      {11, true, "    1    0", "pole-dipole"}};
  for (const Case& c : cases) {
    EXPECT_EQ(davo2z_v2_array_line(3, c.survey_type, c.tx_dipoles, false),
              std::string("   3") + c.v2)
        << c.survey_type;
    EXPECT_EQ(davo2z_v3_array_keyword(c.survey_type, c.tx_dipoles, false), c.v3) << c.survey_type;
  }
  // Fixed electrodes ignored: the pole-dipole line stays pole-dipole.
  EXPECT_EQ(davo2z_v3_array_keyword(2, true, true), "pole-dipole");
  EXPECT_EQ(davo2z_v2_array_line(3, 2, true, true), "   3    1    0");
  // A count too wide for its four columns is written whole, apart from the code.
  EXPECT_EQ(davo2z_v2_array_line(12345, 1, false, false), " 12345    1    1");
  EXPECT_EQ(davo2z_v2_array_line(1234, 1, false, false), " 1234    1    1");
}

TEST_F(Davo2zObsTest, Version2CountsTheBlocksItWrites) {
  // tx1 with DC, tx2 without, tx1 again: two DC blocks, three IP blocks.
  records({davo2z_record(0, 25, 50, 75), davo2z_record(25, 50, 75, 100, false, true),
           davo2z_record(0, 25, 75, 100)});
  write(Davo2zVersion::V2);
  const Davo2zTexts dc = lines_of("Line_100N_vp.obs");
  ASSERT_EQ(dc.size(), 2u + 4);
  EXPECT_EQ(dc[1], "   2    1    1");
  EXPECT_EQ(dc[2], "        0.00       25.00     1");
  EXPECT_EQ(dc[3].size(), 48u);
  EXPECT_EQ(dc[4], dc[2]);
  const Davo2zTexts ip = lines_of("Line_100N_ip.obs");
  ASSERT_EQ(ip.size(), 3u + 6);
  EXPECT_EQ(ip[1], "   3    1    1");
  EXPECT_EQ(ip[2], "IPTYPE=1");
  EXPECT_EQ(ip[5], "       25.00       50.00     1");
  EXPECT_EQ(words(ip[6]), (Davo2zTexts{"75.00", "100.00", "1.0000E+1", "5.0000E-1"}));
}

TEST_F(Davo2zObsTest, Versions3And5RepeatTheTransmitterOnEveryLine) {
  records({davo2z_record(0, 25, 50, 75), davo2z_record(0, 25, 75, 100)});
  write(Davo2zVersion::V3);
  Davo2zTexts dc = lines_of("Line_100N_vp.obs");
  ASSERT_EQ(dc.size(), 4u);
  EXPECT_EQ(dc[1], "dipole-dipole");
  EXPECT_EQ(dc[2].substr(0, 25), "        0.00       25.00 ");
  EXPECT_EQ(dc[3].substr(0, 49), "        0.00       25.00        75.00      100.00");
  write(Davo2zVersion::V5);
  dc = lines_of("Line_100N_vp.obs");
  ASSERT_EQ(dc.size(), 3u);
  EXPECT_EQ(dc[1].size(), 73u);
  EXPECT_EQ(dc[1].substr(0, 8), "        ");
}

TEST_F(Davo2zObsTest, PoleTransmittersAndNegativeChargeabilities) {
  OutputReadingRecord right = davo2z_record(100, 100, 25, 50);  // pole beyond the receivers
  OutputReadingRecord left = davo2z_record(0, 0, 25, 50);
  left.Mx = -2;
  left.MxError = 0.5;
  records({right, left});
  write(Davo2zVersion::V3);
  const Davo2zTexts ip = lines_of("Line_100N_ip.obs");
  ASSERT_EQ(ip.size(), 5u);
  EXPECT_EQ(words(ip[3]),
            (Davo2zTexts{"100.00", "100.00", "50.00", "25.00", "1.0000E+1", "5.0000E-1"}));
  EXPECT_EQ(words(ip[4]),
            (Davo2zTexts{"0.00", "0.00", "25.00", "50.00", "-2.0000E+0", "2.5000E+0"}));
  const Davo2zTexts dc = lines_of("Line_100N_vp.obs");
  EXPECT_EQ(words(dc[2]).at(2), "25.00");
  EXPECT_EQ(words(dc[2]).at(3), "50.00");
}

// Every version's IP file says its data are chargeabilities on the line before the
// data, and leaves out a record whose chargeability is the missing marker; its DC
// value stays in the DC file.
TEST_F(Davo2zObsTest, TheIpFileNamesItsTypeAndLeavesMissingChargeabilitiesOut) {
  OutputReadingRecord missing = davo2z_record(0, 25, 75, 100);
  missing.Mx = -999;
  records({davo2z_record(0, 25, 50, 75), missing});
  struct Case {
    Davo2zVersion version;
    std::size_t type_line;  // the line IPTYPE stands on
    std::size_t dc_lines, ip_lines;
  };
  const Case cases[] = {{Davo2zVersion::V2, 2, 2 + 3, 3 + 2},
                        {Davo2zVersion::V3, 2, 2 + 2, 3 + 1},
                        {Davo2zVersion::V5, 1, 1 + 2, 2 + 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.version));
    write(c.version);
    const Davo2zTexts ip = lines_of("Line_100N_ip.obs");
    ASSERT_EQ(ip.size(), c.ip_lines);
    EXPECT_EQ(ip[c.type_line], "IPTYPE=1");
    for (const std::string& line : ip) EXPECT_EQ(line.find("-9.9900E+2"), std::string::npos);
    const Davo2zTexts dc = lines_of("Line_100N_vp.obs");
    EXPECT_EQ(dc.size(), c.dc_lines);
    for (const std::string& line : dc) EXPECT_EQ(line.find("IPTYPE"), std::string::npos);
  }
}

TEST_F(Davo2zObsTest, WideNumbersAreWrittenWholeAndApart) {
  OutputReadingRecord r = davo2z_record(-10000000, 123456789, 50, 75);
  r.Resistivity = r.ResError = 0;
  records({r});
  write(Davo2zVersion::V3, true);
  const Davo2zTexts dc = lines_of("Line_100N_vp.obs");
  ASSERT_EQ(dc.size(), 3u);
  EXPECT_EQ(words(dc[2]), (Davo2zTexts{"-10000000.00", "123456789.00", "50.00", "75.00",
                                       "0.0000E+0", "0.0000E+0"}));
  // Numbers that fit keep their columns.
  EXPECT_EQ(dc[2].substr(26), "        50.00       75.00   0.0000E+0   0.0000E+0");
  EXPECT_FALSE(std::filesystem::exists(out_ / "Line_100N_ip.obs"));
  // A line whose groups hold no DC datum: the header and array line only.
  records({davo2z_record(0, 25, 50, 75, false, true)});
  write(Davo2zVersion::V2);
  EXPECT_EQ(lines_of("Line_100N_vp.obs").size(), 2u);
  EXPECT_EQ(lines_of("Line_100N_vp.obs")[1], "   0    1    1");
}

// [UBC2D Locations Table] takes a row for every datum it does not hold yet: by its trimmed
// lines, in any letter case, and its stations as the files write them (two decimals);
// rows of an earlier export count, and a row holds the stations as they are.
TEST_F(Davo2zObsTest, TheLocationsTableTakesEachDatumOnce) {
  const auto rows = [this] {
    std::vector<std::string> out;
    auto rs = db().OpenRecordset(
        "SELECT TxLine, C1, C2, P1, P2 FROM [UBC2D Locations Table] ORDER BY ID");
    for (; !rs.IsEOF(); rs.MoveNext()) {
      std::string row = rs.Fields(0).value().as_text();
      for (int i = 1; i <= 4; ++i) row += " " + rs.Fields(i).value().as_text();
      out.push_back(row);
    }
    return out;
  };
  OutputReadingRecord repeat = davo2z_record(0, 25, 50, 75);
  OutputReadingRecord other_case = davo2z_record(0, 25, 50, 75);
  other_case.TxLine = other_case.RxLine = "100n";
  OutputReadingRecord rounded = davo2z_record(0.004, 25, 50, 75);
  OutputReadingRecord unrounded = davo2z_record(100.004, 125, 150, 175);  // written 100.00
  records({davo2z_record(0, 25, 50, 75), repeat, other_case, rounded, unrounded,
           davo2z_record(100, 125, 150, 175)});
  write(Davo2zVersion::V3);
  // The row of 100.004 holds it unrounded: the datum written at 100.00 is not that row.
  const std::vector<std::string> stored = {"100N 0 25 50 75", "100N 100.004 125 150 175",
                                           "100N 100 125 150 175"};
  EXPECT_EQ(rows(), stored);
  // Another export of the same records finds every datum held.
  write(Davo2zVersion::V3);
  EXPECT_EQ(rows(), stored);
  // So does one of many more, each datum taken once however many are held, -0 as 0.
  std::vector<OutputReadingRecord> many;
  for (int i = 0; i < 250; ++i)
    for (const double c1 : {0.0, -0.0}) many.push_back(davo2z_record(c1, 25, 50 + i, 75 + i));
  records(many);
  write(Davo2zVersion::V3);
  // Stored in the order written, past the rows a statement stores at once.
  std::vector<std::string> all = stored;
  for (int i = 1; i < 250; ++i)
    all.push_back("100N 0 25 " + std::to_string(50 + i) + " " + std::to_string(75 + i));
  EXPECT_EQ(rows(), all);
  write(Davo2zVersion::V3);
  EXPECT_EQ(rows(), all);
}

TEST_F(Davo2zObsTest, ALineNameLongerThanTheTableTakesEndsTheStep) {
  // The readings table holds no such name; a record of another source could.
  OutputReadingRecord r = davo2z_record(0, 25, 50, 75);
  r.TxLine = std::string(33, 'L');
  records({r});
  EXPECT_THROW(write(Davo2zVersion::V3), std::exception);
  const auto stored = [this] {
    auto rs = db().OpenRecordset("SELECT COUNT(*) FROM [UBC2D Locations Table]");
    return rs.Fields(0).value().as_long();
  };
  EXPECT_EQ(stored(), 0);
  // The rows of the data before it are stored all the same, as they are noted.
  records({davo2z_record(0, 25, 50, 75), davo2z_record(0, 25, 75, 100), r});
  EXPECT_THROW(write(Davo2zVersion::V3), std::exception);
  EXPECT_EQ(stored(), 2);
  // The file being written is not left half-written.
  EXPECT_FALSE(std::filesystem::exists(out_ / "Line_100N_vp.obs"));
}

}  // namespace
}  // namespace orvex::output
