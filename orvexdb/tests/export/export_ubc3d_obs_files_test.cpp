// The UBC 3-D observation, lookup, data-import and electrode files and the locations
// rows: names and headers, transmitter groups, depth mode, values and their numbering,
// moving, the electrode list, failures that close every file, and the busy flag.
#include "../support/survey_db_test_support.h"
#include "export_test_clock.h"
#include "line_words_test_support.h"
#include "press_options_test_support.h"

#include "export/error_definitions.h"
#include "export/inversion_locations_table.h"
#include "export/output_window_state.h"
#include "export/selection/output_selection_state.h"
#include "export/ubc3d/dcip3d/dcip3d_obs_files.h"
#include "export/window/output_data_command.h"
#include "export/window/output_window.h"
#include "support/comma_locale.h"
#include "util/runtime/event_pump.h"
#include "util/util_state.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace orvex::output {
namespace {

namespace fs = std::filesystem;
using testing::words;

// A surface dipole-dipole reading along y = 0: C1 at x, C2 at x + 10, P1 at x + 20,
// P2 at x + 30; stations are the x values; every value in use.
OutputReadingRecord obs_record(double x, double y = 0) {
  OutputReadingRecord r;
  r.DataType = 1;
  r.SurveyType = 1;
  r.UseReading = r.UseRes = r.UseIP = -1;
  r.C1 = r.C1X = x;
  r.C2 = r.C2X = x + 10;
  r.P1 = r.P1X = x + 20;
  r.P2 = r.P2X = x + 30;
  r.C1Y = r.C2Y = r.P1Y = r.P2Y = y;
  r.TxLine = r.Tx2Line = r.RxLine = r.Rx2Line = "100N";
  r.Vp = 100;
  r.Current = 1000;
  r.NormalisedVpCount = 1;
  r.NormalisedVp = r.Vp / r.Current;
  r.Resistivity = 50;
  r.ResErrorCount = 0;
  r.ResError = 6;
  r.Mx = 10;
  r.MxError = 1;
  r.ResReadingIDs = "7";
  r.IPReadingIDs = "7";
  return r;
}

class Dcip3dObsTest : public db::testing::SurveyDbTest {
 protected:
  void SetUp() override {
    SurveyDbTest::SetUp();
    reset_press_options_test();
    fs::create_directories(path("out"));
    create_inversion_locations_table("UBC3D Locations Table");
  }

  void set_records(const std::vector<OutputReadingRecord>& records) {
    selection.output_readings.assign(records.begin(), records.end());
    selection.output_reading_count = static_cast<int32_t>(records.size());
  }

  void run(bool resistivity_only = false, float depth_min = 0, float depth_max = 0) {
    // One day, so the headers read the same in every run.
    create_dcip3d_obs_files(path("out") + "/", selection, depth_min, depth_max, numres, numip,
                            numResTot, numIPTot, chlkup, resistivity_only,
                            test_choices().condition.current_survey_type, test_options(),
                            [] { return testing::kExportDay; });
  }

  bool has(const std::string& name) const { return fs::exists(path("out/" + name)); }

  // The file's lines without their CR LF; fails when a line lacks the CR.
  std::vector<std::string> lines(const std::string& name) const {
    const std::string bytes = read_file("out/" + name);
    std::vector<std::string> out;
    size_t start = 0;
    while (start < bytes.size()) {
      const size_t end = bytes.find("\r\n", start);
      if (end == std::string::npos) {
        ADD_FAILURE() << name << ": a line without CR LF";
        break;
      }
      out.push_back(bytes.substr(start, end - start));
      start = end + 2;
    }
    return out;
  }

  // The lines that are not headers or blank, of an observation file.
  std::vector<std::string> data_lines(const std::string& name, size_t header_lines) const {
    std::vector<std::string> all = lines(name);
    std::vector<std::string> out;
    for (size_t i = header_lines; i < all.size(); ++i)
      if (!all[i].empty()) out.push_back(all[i]);
    return out;
  }

  struct LocationRow {
    std::string tx, rx, tx2, rx2;
    int32_t downhole;
    double c1x, c1z, p1z;
  };
  std::vector<LocationRow> location_rows() {
    std::vector<LocationRow> rows;
    auto rs = db().OpenRecordset("SELECT * FROM [UBC3D Locations Table] ORDER BY ID");
    for (; !rs.IsEOF(); rs.MoveNext())
      rows.push_back({rs.Fields("TxLine").value().as_text(), rs.Fields("RxLine").value().as_text(),
                      rs.Fields("Tx2Line").value().as_text(),
                      rs.Fields("Rx2Line").value().as_text(),
                      static_cast<int32_t>(rs.Fields("DownholeDataType").value().as_long()),
                      rs.Fields("C1X").value().as_double(), rs.Fields("C1Z").value().as_double(),
                      rs.Fields("P1Z").value().as_double()});
    return rows;
  }

  int32_t numres = -5, numip = -5, numResTot = -5, numIPTot = -5;
  std::string chlkup;
  OutputSelectionState selection;
};

const std::string kDcip3dLookupHead =
    "      TxLine      RxLine     Tx2Line     Rx2Line          C1          C2          P1          "
    "P2";
const std::string kDcip3dSurfaceHeader =
    "         c1x         c1y         c2x         c2y         p1x         p1y         p2x         "
    "p2y";

TEST_F(Dcip3dObsTest, FilesAndHeadersFollowTheDataChoiceAndStoredNames) {
  struct Case {
    const char* dc_slot;
    bool resistivity_only;
    const char* dc_file;
    bool ip_files;
  };
  const Case cases[] = {{"", false, "vp3d.obs", true},
                        {"C:\\data\\mydc.obs", false, "mydc.obs", true},
                        {"", true, "vp3d.obs", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dc_file);
    fs::remove_all(path("out"));
    fs::create_directories(path("out"));
    output_window_state().ubc3d_definitions.ubc_files[0] = c.dc_slot;
    set_records({obs_record(0)});
    run(c.resistivity_only);
    const std::vector<std::string> dc = lines(c.dc_file);
    ASSERT_GE(dc.size(), 2u);
    EXPECT_EQ(dc[0], "!IP data 3D inversion data file from survey1 created on 19/12/2026 12:00:00");
    EXPECT_EQ(dc[1], "!DC voltages");
    EXPECT_EQ(chlkup, kDcip3dSurfaceHeader);
    EXPECT_EQ(lines("VP_electrodes_lookup.dat").at(0),
              kDcip3dLookupHead + kDcip3dSurfaceHeader + "      AppRes");
    EXPECT_TRUE(has("VP_data_import.dat"));
    EXPECT_EQ(has("vs3d.obs"), c.ip_files);
    EXPECT_EQ(has("IP_electrodes_lookup.dat"), c.ip_files);
    EXPECT_EQ(has("VS_data_import.dat"), c.ip_files);
    EXPECT_EQ(numResTot, 1);
    EXPECT_EQ(numIPTot, c.ip_files ? 1 : 0);
    if (c.ip_files) {
      const std::vector<std::string> ip = lines("vs3d.obs");
      EXPECT_EQ(ip.at(1), "!chargeabilities");
      EXPECT_EQ(ip.at(2), "IPTYPE=1");
      EXPECT_EQ(lines("IP_electrodes_lookup.dat").at(0),
                kDcip3dLookupHead + kDcip3dSurfaceHeader + "          Mx");
    }
  }
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{});
}

TEST_F(Dcip3dObsTest, AnEmptySelectionWritesTheHeadersOnly) {
  OutputReadingRecord unused = obs_record(0);
  unused.UseReading = 0;
  set_records({unused});
  run();
  EXPECT_EQ(lines("vp3d.obs").size(), 2u);
  EXPECT_EQ(lines("vs3d.obs").size(), 3u);
  EXPECT_EQ(lines("VP_data_import.dat").size(), 0u);
  EXPECT_EQ(lines("electrodes.dat").size(), 2u);
  EXPECT_EQ(numres, 0);
  EXPECT_EQ(numip, 0);
  EXPECT_EQ(numResTot, 0);
  EXPECT_EQ(location_rows().size(), 0u);
}

TEST_F(Dcip3dObsTest, TransmitterGroupsAndTheirLines) {
  // Three readings of one transmitter (the middle one not flagged but carried), then a
  // transmitter that differs only in C1 y.
  OutputReadingRecord a = obs_record(0), b = obs_record(0), c = obs_record(0), d = obs_record(0);
  b.UseReading = 0;
  c.P1X += 5;
  c.P2X += 5;
  c.UseIP = 0;
  d.C1Y = 2;
  set_records({a, b, c, d});
  run();
  const std::string tx0 = "        0.00        0.00       10.00        0.00";
  const std::string comment =
      "                      !           100N        0.00        100N       10.00";
  const std::vector<std::string> dc = lines("vp3d.obs");
  ASSERT_EQ(dc.size(), 9u);
  EXPECT_EQ(dc[2], "");
  EXPECT_EQ(dc[3], tx0 + "     2" + comment);
  EXPECT_EQ(dc[4].substr(0, 48), "       20.00        0.00       30.00        0.00");
  EXPECT_EQ(dc[5].substr(0, 48), "       25.00        0.00       35.00        0.00");
  EXPECT_EQ(dc[6], "");
  EXPECT_EQ(dc[7], "        0.00        2.00       10.00        0.00     1" + comment);
  const std::vector<std::string> ip = lines("vs3d.obs");
  EXPECT_EQ(ip.at(4), tx0 + "     1" + comment);
  // The last group runs to the last record: its counts come back.
  EXPECT_EQ(numres, 1);
  EXPECT_EQ(numip, 1);
  EXPECT_EQ(numResTot, 3);
  EXPECT_EQ(numIPTot, 2);
  EXPECT_EQ(location_rows().size(), 3u);

  // A record that opens no group after the last group: the counts are 0.
  OutputReadingRecord tail = obs_record(500);
  tail.UseReading = 0;
  set_records({a, tail});
  run();
  EXPECT_EQ(numres, 0);
  EXPECT_EQ(numip, 0);
}

// A record whose IP was rejected, or whose chargeability is the missing marker, keeps its
// DC datum; the IP files and their group counts leave it out.
TEST_F(Dcip3dObsTest, RecordsWithoutAnIpValueStayOutOfTheIpFiles) {
  OutputReadingRecord a = obs_record(0), rejected = obs_record(0), missing = obs_record(0);
  rejected.P1X += 5, rejected.P2X += 5;
  rejected.UseIP = 0;
  missing.P1X += 10, missing.P2X += 10;
  missing.Mx = -999;
  set_records({a, rejected, missing});
  run();
  EXPECT_EQ(data_lines("vp3d.obs", 2).size(), 1u + 3);
  const std::vector<std::string> ip = data_lines("vs3d.obs", 3);
  ASSERT_EQ(ip.size(), 1u + 1);
  EXPECT_EQ(words(ip[0]).at(4), "1");
  EXPECT_EQ(words(ip[1]).at(4), "1.0000E+1");
  for (const char* name : {"IP_electrodes_lookup.dat", "VS_data_import.dat"})
    for (const std::string& line : lines(name))
      EXPECT_EQ(line.find("-999"), std::string::npos) << name;
  EXPECT_EQ(numIPTot, 1);
  EXPECT_EQ(numResTot, 3);
}

TEST_F(Dcip3dObsTest, ValuesErrorsAndNumbering) {
  struct Case {
    const char* what;
    int32_t fix_vp_sign;
    double vp, mx, mx_error;
    int32_t res_error_count;
    double res_error;
    const char *value, *error, *ip_value, *ip_error;
  };
  // The geometry's G is positive (1/30 - 1/20 - 1/20 + 1/10).
  const Case cases[] = {
      {"voltage rule", 0, 100, 10, 1, 0, 6, "1.0000E-1", "6.0000E-3", "1.0000E+1", "1.0000E+0"},
      {"voltage rule, large", 0, 100, 10, 1, 0, 3000, "1.0000E-1", "3.0000E+0", "1.0000E+1",
       "1.0000E+0"},
      {"negative chargeability", 0, 100, -2, 0.5, 0, 6, "1.0000E-1", "6.0000E-3", "-2.0000E+0",
       "2.5000E+0"},
      {"sign from geometry", -1, 100, 10, 1, 0, 6, "-1.0000E-1", "6.0000E-3", "1.0000E+1",
       "1.0000E+0"},
      {"resistivity rule", 0, -50, 10, 1, 2, 4 * 3.14159265358979 * 30, "-5.0000E-2", "2.0000E+0",
       "1.0000E+1", "1.0000E+0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test_options().errors.fix_vp_sign = static_cast<int16_t>(c.fix_vp_sign);
    OutputReadingRecord r = obs_record(0);
    r.Vp = c.vp;
    r.NormalisedVp = c.vp / r.Current;
    r.Mx = c.mx;
    r.MxError = c.mx_error;
    r.ResErrorCount = c.res_error_count;
    r.ResError = c.res_error;
    r.ResReadingIDs = "11,12";
    r.IPReadingIDs = "13";
    set_records({r, obs_record(0)});
    run();
    const std::string rx = "       20.00        0.00       30.00        0.00";
    const std::string rx_comment = "    !           100N       20.00        100N       30.00";
    std::string value_field = c.value;
    value_field = std::string(12 - value_field.size(), ' ') + value_field;
    std::string error_field = std::string(12 - std::string(c.error).size(), ' ') + c.error;
    const std::string data = rx + value_field + error_field + rx_comment;
    EXPECT_EQ(data_lines("vp3d.obs", 2).at(1), data + " 50.00  ! 0 11,12");
    EXPECT_EQ(lines("VP_data_import.dat").at(0), data + "  ! 1 11,12");
    const std::string ip_data = rx + std::string(12 - std::string(c.ip_value).size(), ' ') +
                                c.ip_value + std::string(12 - std::string(c.ip_error).size(), ' ') +
                                c.ip_error + rx_comment;
    EXPECT_EQ(data_lines("vs3d.obs", 3).at(1), ip_data + "  ! 1 13");
    EXPECT_EQ(lines("VS_data_import.dat").at(0), ip_data + "  ! 1 13");
    // The second reading carries on the numbering.
    EXPECT_EQ(words(data_lines("vp3d.obs", 2).at(2))
                  .at(words(data_lines("vp3d.obs", 2).at(2)).size() - 2),
              "1");
    EXPECT_EQ(words(lines("VS_data_import.dat").at(1)).at(12), "2");
  }
}

TEST_F(Dcip3dObsTest, TheVpSignFollowsTheGeometryWhenAsked) {
  // A dipole with the receiver's poles exchanged gives a negative G; a receiver at the
  // transmitter's middle gives G = 0.
  test_options().errors.fix_vp_sign = -1;
  OutputReadingRecord negative_g = obs_record(0);
  std::swap(negative_g.P1X, negative_g.P2X);
  negative_g.Vp = -40;
  negative_g.NormalisedVp = -0.04;
  OutputReadingRecord zero_g = obs_record(0);
  zero_g.C1X = -10;
  zero_g.C2X = 10;
  zero_g.P1X = zero_g.P2X = 0;
  zero_g.P1Y = -5;
  zero_g.P2Y = 5;
  zero_g.Vp = 40;
  zero_g.NormalisedVp = 0.04;
  set_records({negative_g, zero_g});
  run();
  EXPECT_EQ(output_record(selection, 1).Vp, 40);
  EXPECT_EQ(output_record(selection, 2).Vp, -40);
  EXPECT_EQ(output_record(selection, 1).NormalisedVp, 0.04);
  EXPECT_EQ(output_record(selection, 2).NormalisedVp, -0.04);
  test_options().errors.fix_vp_sign = 0;
  output_record(selection, 1).Vp = -40;
  run();
  EXPECT_EQ(output_record(selection, 1).Vp, -40);
}

TEST_F(Dcip3dObsTest, DepthModeBuriesElectrodesAndMarksThem) {
  // A buried C1 (depth 5 under elevation 100) and a buried receiver, with the
  // sub-surface depths in use.
  OutputReadingRecord r = obs_record(0);
  r.C1Z = r.C2Z = r.P1Z = r.P2Z = 100;
  r.C1Depth = 5;
  OutputReadingRecord buried_rx = obs_record(0);
  buried_rx.C1Z = buried_rx.C2Z = buried_rx.P1Z = buried_rx.P2Z = 100;
  buried_rx.C1Depth = 5;
  buried_rx.P1Depth = 20;
  buried_rx.P1X = 40;
  buried_rx.DownholeDataType = 3;
  set_records({r, buried_rx});
  test_options().use_downhole_depths = 1;
  run(false, 0, 20);
  EXPECT_EQ(chlkup,
            "         c1x         c1y         c1z         c2x         c2y         c2z"
            "         p1x         p1y         p1z         p2x         p2y         p2z");
  const std::vector<std::string> dc = data_lines("vp3d.obs", 2);
  EXPECT_EQ(dc.at(0).substr(0, 72),
            "        0.00        0.00       95.00       10.00        0.00      100.00");
  EXPECT_NE(dc.at(0).find(" !  Downhole Tx"), std::string::npos);
  EXPECT_NE(dc.at(1).find("  ! 0 7"), std::string::npos);
  // The resistivity, then the mark instead of the count and the reading IDs.
  EXPECT_EQ(dc.at(2).substr(dc.at(2).size() - 19), " 50.00  Downhole Rx");
  EXPECT_EQ(lines("VP_data_import.dat").at(1).substr(lines("VP_data_import.dat").at(1).size() - 7),
            "  ! 2 7");
  // The buried transmitter is not listed; the surface receiver is.
  const std::vector<std::string> electrodes = lines("electrodes.dat");
  ASSERT_EQ(electrodes.size(), 4u);
  EXPECT_EQ(electrodes[2], "   0,      20.0,        0.0,    100.00");
  const std::vector<LocationRow> rows = location_rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].c1z, 95);
  EXPECT_EQ(rows[1].p1z, 80);
  EXPECT_EQ(rows[1].downhole, 3);

  // Downhole Pole-Pole: z is minus the depth, the locations hold the depths.
  test_choices().condition.current_survey_type = 7;
  test_options().use_downhole_depths = 0;
  create_inversion_locations_table("UBC3D Locations Table");
  run(false, 0, 20);
  const std::vector<LocationRow> depths = location_rows();
  ASSERT_EQ(depths.size(), 2u);
  EXPECT_EQ(depths[0].c1z, 5);
  EXPECT_EQ(depths[1].p1z, 20);
  // Without z output the texts carry no elevations, but the buried receiver is marked.
  EXPECT_EQ(data_lines("vp3d.obs", 2).at(2).substr(data_lines("vp3d.obs", 2).at(2).size() - 13),
            "  Downhole Rx");
}

TEST_F(Dcip3dObsTest, MovingToTheMeshTakesEveryLineOfTheGroup) {
  OutputReadingRecord r = obs_record(0);
  r.C1X = 104.99;
  r.C1Y = 15;
  OutputReadingRecord second = r;
  second.P1X = 60;
  set_records({r, second});
  test_options().move_electrodes = 2;
  test_options().x_rounding = 10;
  test_options().y_rounding = 10;
  run();
  const std::vector<std::string> dc = data_lines("vp3d.obs", 2);
  EXPECT_EQ(dc.at(0).substr(0, 24), "      100.00       20.00");
  const std::vector<std::string> lookup = lines("VP_electrodes_lookup.dat");
  for (size_t i = 1; i < lookup.size(); ++i)
    EXPECT_EQ(lookup[i].substr(96, 24), "      100.00       20.00");
  EXPECT_EQ(location_rows().at(1).c1x, 100);
}

TEST_F(Dcip3dObsTest, TheElectrodeListHoldsDistinctSurfacePositions) {
  OutputReadingRecord a = obs_record(0);
  a.C1Z = -1e32;
  a.C2Z = 12.345;
  OutputReadingRecord b = obs_record(0);  // the same receiver a little off: listed once
  b.P1X += 0.4;
  b.P1Y += 0.4;
  survey().path = "/data/site/My Survey.mdb";
  set_records({a, b});
  run();
  const std::vector<std::string> e = lines("electrodes.dat");
  ASSERT_EQ(e.size(), 6u);
  EXPECT_EQ(e[0],
            "Electrode locations for : My Survey.mdb (TarrowView  V5.08) 19/12/2026 ID=1 for Tx "
            "electrodes, ID=0 for Rx electrodes");
  EXPECT_EQ(e[1], "  ID,         X,          Y,         Z");
  EXPECT_EQ(e[2], "   1,       0.0,        0.0,         *");
  EXPECT_EQ(e[3], "   1,      10.0,        0.0,     12.35");
  EXPECT_EQ(e[4], "   0,      20.0,        0.0,      0.00");
  EXPECT_EQ(e[5], "   0,      30.0,        0.0,      0.00");
}

TEST_F(Dcip3dObsTest, LongNamesAreCutInTheFilesButStoredWhole) {
  OutputReadingRecord r = obs_record(0);
  r.TxLine = "  LongTransmitterLine ";
  r.RxLine = "ReceiverLine1234";
  set_records({r});
  run();
  const std::vector<std::string> lookup = lines("VP_electrodes_lookup.dat");
  EXPECT_EQ(lookup.at(1).substr(0, 24), "  LongTransmReceiverLine");
  const std::vector<LocationRow> rows = location_rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].tx, "LongTransmitterLine");
  EXPECT_EQ(rows[0].rx, "ReceiverLine1234");
}

TEST_F(Dcip3dObsTest, WideNumbersAreNeverCutNorRunTogether) {
  OutputReadingRecord r = obs_record(-10000000);
  r.C1Y = r.C2Y = r.P1Y = r.P2Y = 100000000;
  set_records({r});
  run();
  const std::vector<std::string> dc = data_lines("vp3d.obs", 2);
  const std::vector<std::string> tx = words(dc.at(0));
  EXPECT_EQ(tx.at(0), "-10000000.00");
  EXPECT_EQ(tx.at(1), "100000000.00");
  EXPECT_EQ(tx.at(2), "-9999990.00");
  const std::vector<std::string> rx = words(dc.at(1));
  EXPECT_EQ(rx.at(0), "-9999980.00");
  EXPECT_EQ(rx.at(1), "100000000.00");
}

TEST_F(Dcip3dObsTest, NumbersAndDatesIgnoreACommaLocale) {
  kestrine::testing::CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << comma.missing();
  OutputReadingRecord r = obs_record(0.25);
  set_records({r});
  run();
  const std::vector<std::string> dc = lines("vp3d.obs");
  EXPECT_TRUE(dc.at(0).ends_with(" created on 19/12/2026 12:00:00")) << dc[0];
  EXPECT_EQ(words(dc.at(3)).at(0), "0.25");
  EXPECT_EQ(words(lines("electrodes.dat").at(2)).at(1), "0.3,");
}

TEST_F(Dcip3dObsTest, NoCurrentEndsTheRunWithItsMessageAndClosesTheFiles) {
  OutputReadingRecord good = obs_record(0);
  OutputReadingRecord no_current = obs_record(0);
  no_current.Current = 0;
  set_records({good, no_current});
  run();
  const std::vector<std::string> shown = prompt_->texts();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rfind("An error occurred while writing the UBC obs data: ", 0), 0u)
      << shown[0];
  EXPECT_EQ(data_lines("vp3d.obs", 2).size(), 2u);  // transmitter and the first receiver
  EXPECT_EQ(lines("VP_data_import.dat").size(), 1u);
  EXPECT_EQ(lines("VS_data_import.dat").size(), 1u);
  EXPECT_EQ(read_file("out/vp3d.obs").find("inf"), std::string::npos);
  EXPECT_FALSE(has("electrodes.dat"));
  // The location rows added before the failure, its own among them, are kept.
  EXPECT_EQ(location_rows().size(), 2u);
}

TEST_F(Dcip3dObsTest, AFailedLocationsSaveClosesEveryFileCompleteUpToIt) {
  // The table keeps 32 characters of a line name; a longer one fails its save.
  OutputReadingRecord good = obs_record(0);
  OutputReadingRecord bad = obs_record(0);
  bad.RxLine = std::string(40, 'R');
  set_records({good, bad});
  run();
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(prompt_->texts()[0].rfind("An error occurred while writing the UBC obs data: ", 0), 0u);
  // Every file is in place (no temporary left) with what was written before the failure.
  for (const char* name : {"vp3d.obs", "VP_electrodes_lookup.dat", "VP_data_import.dat", "vs3d.obs",
                           "IP_electrodes_lookup.dat", "VS_data_import.dat"})
    EXPECT_TRUE(has(name)) << name;
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(path("out"))) ++entries;
  EXPECT_EQ(entries, 6u);
  EXPECT_EQ(lines("VP_data_import.dat").size(), 1u);
  EXPECT_EQ(lines("VP_electrodes_lookup.dat").size(), 3u);  // header, both rows before the save
  EXPECT_EQ(location_rows().size(), 1u);
}

TEST_F(Dcip3dObsTest, TheRunKeepsTheWindowsCommandsOut) {
  OutputWindow window;
  std::vector<bool> busy_seen;
  util::install_event_pump([&] {
    busy_seen.push_back(util::util_state().program_busy);
    output_data_command(window);  // would refuse "You have not selected the output format"
  });
  set_records({obs_record(0), obs_record(100)});
  run();
  util::reset_event_pump();
  ASSERT_FALSE(busy_seen.empty());
  for (const bool b : busy_seen) EXPECT_TRUE(b);
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{});
  EXPECT_FALSE(util::util_state().program_busy);
  util::util_state().program_busy = true;
  run();
  EXPECT_TRUE(util::util_state().program_busy);
}

}  // namespace
}  // namespace orvex::output
