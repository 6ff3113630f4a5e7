// Zonge AVG files: header keywords and layouts, blocks of one place each, the
// harmonic decay and the electrode geometry of each reading.
#include "zonge_reader_test_support.h"

#include "db/null_values.h"
#include "processing/processing_state.h"
#include "util/dates/day_count.h"
#include "../support/machine_locale.h"
#include "../support/zonge_avg_test_lines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace orvex::import::testing {
namespace {

using ::testing::HasSubstr;

constexpr float kNoValue = static_cast<float>(db::kNullCoord);

// A layout-0 line: marker, Tx, Rx, N, frequency, current, magnitude (or resistivity),
// phase, standard error.
std::string plain_line(const std::string& tx, const std::string& rx, const std::string& n,
                       const std::string& frequency, const std::string& value,
                       const std::string& phase, const std::string& current = "1.5",
                       const std::string& marker = "1") {
  return marker + " " + tx + " " + rx + " 0 " + n + " " + frequency + " 0 " + current + " " +
         value + " " + phase + " 0 0 0.5";
}

// A block of one place: its summary line and five harmonic lines of the magnitudes.
std::vector<std::string> plain_block(const std::string& tx, const std::string& rx,
                                     const std::string& n,
                                     std::vector<std::string> magnitudes = {"10M", "8M", "7M", "6M",
                                                                            "5M"}) {
  std::vector<std::string> lines{plain_line(tx, rx, n, "0.125", "120", "15")};
  int phase = 100;
  for (const std::string& m : magnitudes)
    lines.push_back(plain_line(tx, rx, n, "0.125", m, std::to_string(phase += 10)));
  return lines;
}

// A layout-1 line: Tx (1), Rx (3), N (12), current (16), frequency (20), resistivity
// or magnitude (23), standard error (24), phase (26).
std::string increment_line(const std::string& tx, const std::string& value) {
  std::vector<std::string> f(26, "0");
  f[0] = tx;
  f[2] = "50";
  f[11] = "1";
  f[15] = "1.5";
  f[19] = "0.125";
  f[22] = value;
  f[23] = "0.5";
  f[25] = "15";
  std::string line;
  for (const std::string& field : f) line += (line.empty() ? "" : " ") + field;
  return line;
}

std::string avg_file(std::vector<std::string> header,
                     std::vector<std::vector<std::string>> blocks) {
  std::string text;
  for (const std::string& line : header) text += line + "\r\n";
  for (const auto& block : blocks)
    for (const std::string& line : block) text += line + "\r\n";
  return text;
}

class ZongeAvg : public ZongeReaderTest {
 protected:
  ReaderCall read_file(std::vector<std::string> header,
                       std::vector<std::vector<std::string>> blocks, int32_t action = 0) {
    import_window_state().text_pane.clear();
    placed.clear();
    return read_avg(avg_file(std::move(header), std::move(blocks)), action);
  }
  static float decay(int value, int32_t window) {
    return db::current_reading().ReadingData.at(value, window);
  }
};

const std::vector<std::string> kGradientHeader{"\\ survey", "ASPACE=25", "ARRAY=GRAD"};

TEST_F(ZongeAvg, HeaderKeywordsSetSpacingAndLayout) {
  struct HeaderCase {
    const char* name;
    std::vector<std::string> header;
    std::vector<std::string> data;
    int32_t status;
    float dipole;
    std::string message;
    size_t readings;
  };
  const std::vector<std::string> line3 = {increment_line("3", "120"), increment_line("3", "10M")};
  const HeaderCase cases[] = {
      {"spacing with a unit", {"ARRAY=GRAD", "ASPACE=100m", "\\ end"}, {}, -1, 100, "", 0},
      {"negative spacing",
       {"ARRAY=GRAD", "ASPACE=-5", "\\ end"},
       {},
       -1,
       0,
       "The A-spacing is not positive : -5",
       0},
      {"spacing not a number",
       {"ARRAY=GRAD", "ASPACE=1x5", "\\ end"},
       {},
       -1,
       0,
       "The A-spacing is invalid : 1x5",
       0},
      {"spacing without a digit",
       {"ARRAY=GRAD", "ASPACE=abc", "\\ end"},
       {},
       -1,
       0,
       "An error occurred reading line :  2",
       0},
      {"one data line, the last of the file",
       {"ARRAY=GRAD", "ASPACE=25"},
       {plain_line("0", "50", "1", "0.125", "120", "15")},
       0,
       25,
       "",
       1},
      {"azimuth not a number",
       {"LINE.AZIMUTH=north", "\\ end"},
       {},
       -1,
       0,
       "The line azimuth is invalid : north",
       0},
      {"station increment", {"ARRAY=GRAD", "STN.INC=25"}, line3, 0, 25, "", 1},
      {"3 is no data line in the plain layout", {"ARRAY=GRAD", "ASPACE=25"}, line3, -1, 25, "", 0},
      {"spacing after the first data line",
       {"ARRAY=GRAD"},
       {plain_line("0", "50", "1", "0.125", "120", "15"), "ASPACE=25"},
       0,
       0,
       "Block ID :  0 skipped as a spacing has not been defined",
       0},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ReaderCall call = read_file(c.header, {c.data});
    EXPECT_EQ(call.status, c.status);
    EXPECT_EQ(db::current_reading().Dipole, c.dipole);
    if (!c.message.empty()) {
      EXPECT_THAT(pane(), HasSubstr(c.message + "\r\n"));
    }
    EXPECT_EQ(placed.size(), c.readings);
  }
}

TEST_F(ZongeAvg, HeadingIsTheAvgHeading) {
  read_file(kGradientHeader, {plain_block("0", "50", "1")});
  const std::string heading =
      "     Tx_line    Tx2_line     Rx_line    Rx2_line        c1        c2        p1        p2"
      "        Vp       TxI    Res        Phase";
  ASSERT_EQ(heading.size(), 128u);
  EXPECT_THAT(pane(), ::testing::StartsWith(heading + "\r\n"));
}

TEST_F(ZongeAvg, LinesAtOnePlaceMakeOneBlock) {
  struct BlockCase {
    const char* name;
    std::vector<std::vector<std::string>> blocks;
    int32_t status;
    int32_t blocks_started;
  };
  std::vector<std::string> full(64, plain_line("0", "50", "1", "0.125", "10M", "15"));
  full.front() = plain_line("0", "50", "1", "0.125", "120", "15");
  std::vector<std::string> too_long = full;
  too_long.push_back(full.back());
  const BlockCase cases[] = {
      {"Tx one apart",
       {{plain_line("0", "50", "1", "0.125", "120", "15"),
         plain_line("1", "50", "1", "0.125", "10M", "15")}},
       0,
       1},
      {"Tx one and a half apart",
       {{plain_line("0", "50", "1", "0.125", "120", "15"),
         plain_line("1.5", "50", "1", "0.125", "120", "15")}},
       0,
       2},
      {"the last line at another place",
       {plain_block("0", "50", "1"), {plain_line("0", "75", "1", "0.125", "120", "15")}},
       0,
       2},
      {"64 lines", {full}, 0, 1},
      {"65 lines", {too_long}, -2, 1},
  };
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ReaderCall call = read_file(kGradientHeader, c.blocks);
    EXPECT_EQ(call.status, c.status);
    EXPECT_EQ(dump_reader_state().import_zonge_block_count, c.blocks_started);
    if (c.status == -2) {
      EXPECT_THAT(pane(), HasSubstr("The block starting on line :  4 has more than 64 lines"));
    }
  }
  // The next file counts its blocks from 1.
  read_file(kGradientHeader, {plain_block("0", "50", "1")});
  EXPECT_EQ(dump_reader_state().import_zonge_block_count, 1);
}

using orvex::testing::zonge_avg_station_line;

TEST_F(ZongeAvg, GdpStationLayoutReadsStationsDatesAndMaps) {
  const ReaderCall call =
      read_file({"ARRAY=GRAD", "ASPACE=25", "TX.GDPSTN=1"},
                {{zonge_avg_station_line("0.125", "120"), zonge_avg_station_line("0.125", "10M"),
                  zonge_avg_station_line("0", "120"), zonge_avg_station_line("0.125", "10M")}});
  EXPECT_EQ(call.status, 0);
  // A frequency of 0 starts a new block at the same place.
  EXPECT_EQ(dump_reader_state().import_zonge_block_count, 2);
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ((std::array<double, 4>{placed[0].c1, placed[0].c2, placed[0].p1, placed[0].p2}),
            (std::array<double, 4>{0, 25, 100, 125}));
  const ImportState& s = import_state();
  EXPECT_EQ(s.import_tx_dipole.ElectrodeA.MapX, 1042);
  EXPECT_EQ(s.import_rx_dipole.ElectrodeB.Z, 1053);
  // Layout 2 keeps the phase's sign.
  EXPECT_DOUBLE_EQ(db::current_reading().Mx, 15);
  EXPECT_NEAR(db::current_reading().ReadingDateTime,
              util::day_number(2004, 1, 15) + (10 * 60 + 15) / 1440.0, 1e-9);
}

// A date of the summary line that cannot be read leaves the import's time and is counted
// for the end message; one written with "/" reads alike whatever the locale.
TEST_F(ZongeAvg, SummaryDatesAreCountedWhenTheyCannotBeRead) {
  const struct {
    const char* date;
    double day;  // 0: the import's day
    int32_t unread;
  } cases[] = {
      {"2004-13-01", 0, 1},
      {"2004/01/15", double(util::day_number(2004, 1, 15)), 0},
      {"01/15/2004", double(util::day_number(2004, 1, 15)), 0},
  };
  for (const char* locale : {"C", "en_GB", "de_DE"}) {
    const orvex::testing::MachineLocale machine(locale);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(locale) + " " + c.date);
      const double today = std::floor(util::now_date());
      const ReaderCall call = read_file({"ARRAY=GRAD", "ASPACE=25", "TX.GDPSTN=1"},
                                        {{zonge_avg_station_line("0.125", "120", c.date),
                                          zonge_avg_station_line("0.125", "10M", c.date)}});
      EXPECT_EQ(call.status, 0);
      EXPECT_EQ(call.reasons.count(ImportReason::UnreadDate), c.unread);
      const double day = std::floor(db::current_reading().ReadingDateTime);
      if (c.day == 0) {
        EXPECT_GE(day, today);
      } else {
        EXPECT_EQ(day, c.day);
      }
    }
  }
}

TEST_F(ZongeAvg, HarmonicsMakeTheDecayAndWindowSet) {
  ASSERT_EQ(
      read_file(kGradientHeader, {plain_block("0", "50", "1", {"10M", "8M", "7M", "25", "25U"})})
          .status,
      0);
  const processing::TimeWindowSet& set = processing::current_window_set();
  EXPECT_EQ(set.Name, "Zonge_CR_0.125");
  EXPECT_EQ(set.Windows, (std::vector<float>{0, 0.125f, 0.375f, 0.625f, 0.875f, 1.125f}));
  EXPECT_EQ(set.Widths, (std::vector<float>{0, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f}));
  const db::ReadingWithTexts& r = db::current_reading();
  EXPECT_EQ(r.NumSamples, 6);
  EXPECT_FLOAT_EQ(r.TxFreq, 0.125f);
  EXPECT_FLOAT_EQ(decay(4, 1), 11.375f);
  EXPECT_FLOAT_EQ(decay(6, 1), 11.375f);
  EXPECT_FLOAT_EQ(decay(3, 1), -15);
  EXPECT_FLOAT_EQ(decay(4, 2), 10);
  EXPECT_FLOAT_EQ(decay(3, 2), -110);
  EXPECT_FLOAT_EQ(decay(4, 5), 25000);
  EXPECT_FLOAT_EQ(decay(4, 6), 0.025f);
  EXPECT_FLOAT_EQ(decay(1, 4), 0.625f);
  EXPECT_DOUBLE_EQ(r.TotalChargeability, -15);
  EXPECT_DOUBLE_EQ(r.ApparentResistivity, 120);
  EXPECT_FLOAT_EQ(r.TransmitterCurrent, 1.5f);
}

TEST_F(ZongeAvg, ShortBlockTakesNoHarmonicsOfTheBlockBefore) {
  ASSERT_EQ(read_file(kGradientHeader, {plain_block("0", "50", "1"),
                                        {plain_line("0", "75", "1", "0.125", "120", "15"),
                                         plain_line("0", "75", "1", "0.125", "9M", "15")}})
                .status,
            0);
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_FLOAT_EQ(decay(4, 2), 9);
  for (int32_t w : {1, 3, 4, 5, 6}) EXPECT_EQ(decay(4, w), kNoValue) << w;
}

TEST_F(ZongeAvg, SummaryAndHarmonicFieldsAreValidated) {
  struct FieldCase {
    std::vector<std::string> block;
    const char* message;
  };
  const FieldCase cases[] = {
      {{plain_line("0", "50", "1", "0.125", "120", "15", "I")}, "Transmitter Current is invalid I"},
      {{plain_line("0", "50", "n", "0.125", "120", "15")}, "N spacing is invalid n"},
      {{plain_line("0", "50", "1", "0.125", "rho", "15")},
       "Apparent Resistivity value is invalid rho"},
      {{plain_line("0", "50", "1", "0.125", "120", "ph")}, "Decoupled Phase value is invalid ph"},
      {{plain_line("0", "50", "1", "0.125", "120", "15"),
        plain_line("0", "50", "1", "f", "10M", "15")},
       "Base Frequency is invalid f"},
      {{plain_line("0", "50", "1", "0.125", "120", "15"),
        plain_line("0", "50", "1", "0.125", "10K", "15")},
       "MAG value is invalid 10K"},
      {{plain_line("0", "50", "1", "0.125", "120", "15"),
        plain_line("0", "50", "1", "0.125", "10M", "p")},
       "Phase value is invalid p"},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(read_file(kGradientHeader, {c.block}).status, -1);
    EXPECT_THAT(pane(), HasSubstr(std::string(c.message) + "\r\n"));
    EXPECT_THAT(pane(), HasSubstr("Error decoding block :  1 at block ID : 0001 at line :  1"));
  }
  // The reader itself checks the locations it groups lines by.
  EXPECT_EQ(read_file(kGradientHeader, {{plain_line("x", "50", "1", "0.125", "120", "15")}}).status,
            -1);
  EXPECT_THAT(pane(), HasSubstr("The Tx location is invalid x\r\n"));
  EXPECT_THAT(pane(), ::testing::Not(HasSubstr("Error decoding")));
}

struct GeometryCase {
  const char* name;
  std::string array;
  float spacing;
  int32_t convention;
  std::string tx, rx, n;
  std::array<double, 4> stations;
  std::string message;  // empty: decoded
};

TEST_F(ZongeAvg, ElectrodesFollowTheArrayAndTheConvention) {
  const GeometryCase cases[] = {
      {"dipole-dipole", "DPDP", 10, 0, "10", "40", "2", {0, 10, 40, 50}, ""},
      {"dipole-dipole, wrong N",
       "DPDP",
       10,
       0,
       "10",
       "40",
       "3",
       {},
       "The N level is not consistent with the Tx and Rx locations. Got 2 and should be 3"},
      {"station numbers", "DPDP", 100, 0, "1", "4", "2", {0, 100, 400, 500}, ""},
      {"centre convention", "DPDP", 10, 1, "15", "45", "2", {0, 10, 40, 50}, ""},
      {"Tx above Rx", "DPDP", 10, 0, "60", "20", "2", {60, 70, 30, 40}, ""},
      {"pole-dipole", "PLDP", 100, 0, "0", "300", "3", {0, 0, 500, 600}, ""},
      {"gradient", "GRAD", 25, 0, "0", "50", "0", {0, 0, 50, 75}, ""},
  };
  for (const GeometryCase& c : cases) {
    SCOPED_TRACE(c.name);
    import_options().import_coord_convention = c.convention;
    const std::string spacing = std::to_string(static_cast<int>(c.spacing));
    const ReaderCall call = read_file({"ARRAY=" + c.array, "ASPACE=" + spacing},
                                      {{plain_line(c.tx, c.rx, c.n, "0.125", "120", "15")}});
    if (!c.message.empty()) {
      EXPECT_EQ(call.status, -1);
      EXPECT_THAT(pane(), HasSubstr(c.message + "\r\n"));
      continue;
    }
    ASSERT_EQ(call.status, 0) << pane();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ((std::array<double, 4>{placed[0].c1, placed[0].c2, placed[0].p1, placed[0].p2}),
              c.stations);
  }
}

TEST_F(ZongeAvg, GradientTransmitterTypedInTheWindowIsUsed) {
  import_options().import_gradient_tx_given = -1;
  import_options().import_gradient_c1 = -500;
  import_options().import_gradient_c2 = 500;
  ASSERT_EQ(read_file(kGradientHeader, {{plain_line("0", "50", "0", "0.125", "120", "15")}}).status,
            0);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ((std::array<double, 4>{placed[0].c1, placed[0].c2, placed[0].p1, placed[0].p2}),
            (std::array<double, 4>{-500, 500, 50, 75}));
}

TEST_F(ZongeAvg, LinesOfGradientAndRipReadings) {
  ImportDipole& tx = import_state().import_tx_dipole;
  tx.LineFixed = -1;
  struct LineCase {
    std::string array, tx_label, tx, rx;
    std::string tx_line, rx_line, message;
  };
  const LineCase cases[] = {
      {"GRAD", "100N", "12.34", "50", "100N", "12.3N", ""},
      {"GRAD", "100N", "12.04", "50", "100N", "12N", ""},
      {"RIP", "100", "0", "1100", "1100", "", ""},
      {"RIP", "100", "0", "100", "100", "", ""},
      {"RIP", "100", "0", "103", "", "",
       "Receiver location 103 does not match line defined in header 100"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.array + " " + c.tx + " " + c.rx);
    tx.Line = c.tx_label;
    tx.LineNumber = 100;
    const ReaderCall call = read_file({"ARRAY=" + c.array, "ASPACE=25"},
                                      {{plain_line(c.tx, c.rx, "1", "0.125", "120", "15")}});
    if (!c.message.empty()) {
      EXPECT_EQ(call.status, -1);
      EXPECT_THAT(pane(), HasSubstr(c.message + "\r\n"));
      continue;
    }
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].tx_line, c.tx_line);
    if (!c.rx_line.empty()) {
      EXPECT_EQ(placed[0].rx_line, c.rx_line);
    }
  }
}

TEST_F(ZongeAvg, PrimaryVoltageFollowsFromResistivityAndGeometry) {
  import_options().import_coord_convention = 0;
  ASSERT_EQ(read_file({"ARRAY=DPDP", "ASPACE=10"}, {plain_block("10", "40", "2")}).status, 0);
  // 2 I rho G / pi^2 with G = 1/50 - 1/40 - 1/40 + 1/30, worked out apart from the reader,
  // of the sign the receiver measures: with C1, C2, P1, P2 in line order the potential of
  // P1 is below that of P2.
  EXPECT_NEAR(db::current_reading().PrimaryVoltage, -0.12158542037080523, 1e-12);
  // A current of 0 was not measured: no Vp follows from it, and the file's resistivity
  // stays (the geometry set-up then turns it off).
  std::vector<std::string> block = plain_block("10", "40", "2");
  block[0] = plain_line("10", "40", "2", "0.125", "120", "15", "0");
  ASSERT_EQ(read_file({"ARRAY=DPDP", "ASPACE=10"}, {block}).status, 0);
  const db::ReadingWithTexts& r = db::current_reading();
  EXPECT_EQ(r.TransmitterCurrent, 0);
  EXPECT_EQ(r.PrimaryVoltage, -9999);
  EXPECT_EQ(r.ApparentResistivity, 120);
}

}  // namespace
}  // namespace orvex::import::testing
