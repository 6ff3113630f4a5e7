// GDP raw data blocks: channel lines, the N-level test, harmonic and window sections,
// and the readings placed along the line.
#include "zonge_reader_test_support.h"

#include "db/null_values.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace orvex::import::testing {
namespace {

using ::testing::HasSubstr;

constexpr float kGdpNoValue = static_cast<float>(db::kNullCoord);

class ZongeGdpData : public ZongeReaderTest {
 protected:
  // A set-up block, then the data block; returns the status of the file.
  int32_t read_block(const GdpSetup& setup, const GdpData& data, int32_t action = 0) {
    import_window_state().text_pane.clear();
    placed.clear();
    return read_gdp(setup_block(setup) + data_block(data), action).status;
  }
  static const db::ReadingWithTexts& reading() { return db::current_reading(); }
  static float decay(int value, int32_t window) { return reading().ReadingData.at(value, window); }
};

const std::string kLong = "4 15.2M 12.5 1.5K 3I 0.5 10 2.5K";

TEST_F(ZongeGdpData, ChannelLinesGiveTheReadingsValues) {
  ASSERT_EQ(
      read_block({}, {.channels = {channel_line(1, kLong)}, .section = window_section(1, 10)}), 0);
  ASSERT_EQ(placed.size(), 1u);
  const db::ReadingWithTexts& r = reading();
  EXPECT_FLOAT_EQ(r.PrimaryVoltage, 15.2f);
  EXPECT_DOUBLE_EQ(r.Mx, -12.5);
  EXPECT_DOUBLE_EQ(r.ApparentResistivity, 1500);
  EXPECT_DOUBLE_EQ(r.SD, 0.5);
  EXPECT_DOUBLE_EQ(r.SelfPotential, 10);
  EXPECT_DOUBLE_EQ(r.ContactResistance, 2.5);
  EXPECT_EQ(r.Component, "Ex");
  EXPECT_EQ(r.ReadingChannel, 1);
  EXPECT_EQ(r.NLevel, 4);
  EXPECT_EQ(r.RepeatCount, 128);
  EXPECT_FLOAT_EQ(r.TransmitterCurrent, 2);
  EXPECT_FLOAT_EQ(r.TxFreq, 0.125f);
  EXPECT_EQ(r.TotalChargeability, db::kNullData);
  // Time domain: every window of the set; the ten lines fill the first ten.
  EXPECT_EQ(r.NumSamples, 13);
  EXPECT_FLOAT_EQ(decay(4, 1), 11.5f);
  EXPECT_FLOAT_EQ(decay(3, 10), 20.5f);
  EXPECT_FLOAT_EQ(decay(6, 10), 20.5f);
  EXPECT_EQ(decay(4, 11), kGdpNoValue);
  EXPECT_EQ(decay(3, 13), 0);
}

struct ChannelCase {
  const char* name;
  GdpSetup setup;
  std::vector<std::string> channels;
  std::string message;  // empty: the block is read
  size_t readings;
};

TEST_F(ZongeGdpData, ChannelLinesAreValidated) {
  const ChannelCase cases[] = {
      {"GDP-32 needs eight fields",
       {.gdp16 = false},
       {channel_line(1, "4 15.2M 12.5 1.5K 3I 0.5 10")},
       "Reading data line does not contain enough data 4 15.2M 12.5 1.5K 3I 0.5 10",
       0},
      {"GDP-16 needs five fields",
       {},
       {channel_line(1, "4 15.2M 12.5 0.5K")},
       "Reading data line does not contain enough data ",
       0},
      {"gain with its trailing character", {}, {channel_line(1, "4 15.2M 12.5 0.5K 3I")}, "", 1},
      {"gain of one character",
       {},
       {channel_line(1, "4 15.2M 12.5 0.5K 3")},
       "Gain value is invalid  ",
       0},
      {"channel number", {}, {"   x Ex 4 1 1 1 1I"}, "Channel Number is invalid x", 0},
      {"magnitude", {}, {channel_line(1, "4 15.2Q 12.5 0.5K 3I")}, "MAG value is invalid 15.2Q", 0},
      {"phase",
       {},
       {channel_line(1, "4 15.2 ph 0.5K 3I")},
       "Decoupled Phase value is invalid ph",
       0},
      {"standard deviation",
       {},
       {channel_line(1, "4 15.2 1 x1x 3I")},
       "Standard Deviation value is invalid x1 ",
       0},
      {"self potential",
       {},
       {channel_line(1, "4 15.2 1 1 3I 1 sp 1")},
       "Self Potential value is invalid sp",
       0},
      {"reference channel",
       {},
       {channel_line(1, kLong), channel_line(2, "15.2M 12.5 1.5K 3I 0.5 10 2.5K", ' ', "Ref")},
       "",
       1},
      {"marked channel", {}, {channel_line(1, kLong), channel_line(2, kLong, 'X')}, "", 1},
  };
  for (const ChannelCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t status =
        read_block(c.setup, {.channels = c.channels, .section = window_section(2, 10)});
    if (c.message.empty()) {
      EXPECT_EQ(status, 0);
    } else {
      EXPECT_EQ(status, -1);
      EXPECT_THAT(pane(), HasSubstr(c.message));
    }
    EXPECT_EQ(placed.size(), c.readings);
  }
}

TEST_F(ZongeGdpData, ShortLayoutLeavesResistivityContactAndPotentialUnset) {
  ASSERT_EQ(read_block({}, {.channels = {channel_line(1, "4 15.2M 12.5 0.5K 3I")},
                            .section = window_section(1, 10)}),
            0);
  EXPECT_DOUBLE_EQ(reading().SD, 500);
  EXPECT_EQ(reading().ApparentResistivity, -99999);
  EXPECT_EQ(reading().ContactResistance, -99999);
  EXPECT_EQ(reading().SelfPotential, -99999);
}

TEST_F(ZongeGdpData, ThirtyThreeChannelLinesGiveThirtyTwoReadings) {
  std::vector<std::string> channels;
  for (int c = 1; c <= 33; ++c)
    channels.push_back(channel_line(c, "4 10M 12.5 1.5K 3I 0.5 10 2.5K"));
  ASSERT_EQ(read_block({}, {.keyword = "CR", .channels = channels}), 0);
  EXPECT_EQ(placed.size(), 32u);
  EXPECT_EQ(placed.back().channel, 32);
}

TEST_F(ZongeGdpData, NLevelMustAgreeWithTheLocations) {
  import_options().import_coord_convention = 0;
  auto channels = [](int first) {
    std::vector<std::string> lines;
    for (int n = first; n < first + 4; ++n)
      lines.push_back(channel_line(n, std::to_string(n) + " 15.2M 12.5 1.5K 3I 0.5 10 2.5K"));
    return lines;
  };
  // Tx 100 moves to 150: three spacings from Rx 300.
  EXPECT_EQ(read_block({}, {.channels = channels(3), .section = window_section(6, 10)}), 0);
  EXPECT_EQ(placed.size(), 4u);
  EXPECT_EQ(read_block({}, {.channels = channels(4), .section = window_section(7, 10)}), -1);
  EXPECT_THAT(pane(), HasSubstr("The N level is not consistent with the Tx and Rx locations. Got "
                                "3.0 and should be 4.0 or 7.0\r\n"));
  import_options().import_ignore_zonge_nlevel = -1;
  EXPECT_EQ(read_block({}, {.channels = channels(4), .section = window_section(7, 10)}), 0);
}

TEST_F(ZongeGdpData, HarmonicSectionGivesAmplitudesAndPhases) {
  ASSERT_EQ(read_block({}, {.keyword = "CR",
                            .channels = {channel_line(3, "4 15.2M 3100 1.5K 3I 0.5 10 2.5K")},
                            .section = {"Harmonics 1 3", "3 12.5M 245 4.1M -3100"}}),
            0);
  // Window 1 is the direct-current window; harmonic k is window k + 1.
  EXPECT_FLOAT_EQ(decay(4, 2), 12.5f);
  EXPECT_FLOAT_EQ(decay(3, 2), -245);
  EXPECT_FLOAT_EQ(decay(4, 3), 4.1f);
  EXPECT_NEAR(decay(3, 3), -41.59f, 1e-3);
  // The channel's own phase of -3100 is brought into range as well.
  EXPECT_NEAR(decay(3, 1), -3100 + 3141.59f, 1e-3);
  EXPECT_FLOAT_EQ(static_cast<float>(reading().PrimaryVoltage), 12.5f);
  // Harmonics the file does not give have no value.
  EXPECT_EQ(decay(4, 4), kGdpNoValue);
  EXPECT_EQ(decay(4, 1), kGdpNoValue);
  EXPECT_EQ(reading().ReadingData.at(1, 3), 3 * 0.125f);
  EXPECT_EQ(reading().ReadingData.at(2, 3), 0.25f);
}

TEST_F(ZongeGdpData, DirectCurrentWindowIsExtrapolatedFromThreeHarmonics) {
  ASSERT_EQ(read_block({}, {.keyword = "CR",
                            .channels = {channel_line(1, kLong)},
                            .section = {"Harmonics 1 3 5", "1 10M 0 4M 0 2M 0"}}),
            0);
  EXPECT_FLOAT_EQ(decay(4, 1), 14.5f);
  EXPECT_FLOAT_EQ(decay(6, 1), 14.5f);
}

TEST_F(ZongeGdpData, CapitalHarmonicsLineEndsTheChannelsButGivesNoHarmonics) {
  // An earlier block's harmonics must not reach this block's reading.
  ASSERT_EQ(read_block({}, {.keyword = "CR",
                            .channels = {channel_line(1, kLong)},
                            .section = {"Harmonics 1 3 5", "1 10M 0 4M 0 2M 0"}}),
            0);
  ASSERT_EQ(read_block({}, {.keyword = "CR",
                            .channels = {channel_line(1, kLong)},
                            .section = {"HARMONICS 1 3 5", "1 10M 0 4M 0 2M 0"}}),
            0);
  ASSERT_EQ(placed.size(), 1u);
  for (int32_t w = 1; w <= 6; ++w) EXPECT_EQ(decay(4, w), kGdpNoValue) << w;
  EXPECT_EQ(reading().PrimaryVoltage, db::kNullData);
}

TEST_F(ZongeGdpData, HarmonicSectionIsValidated) {
  struct HarmonicCase {
    std::vector<std::string> section;
    const char* message;
  };
  const HarmonicCase cases[] = {
      {{"Harmonics 1 3"}, "Not enough harmonic data lines in block"},
      {{"Harmonics 1 3", "x 1 1 1 1"}, "Harmonic Channel Number is invalid x"},
      {{"Harmonics 1 3", "2 1 1 1 1"},
       "Harmonic Channel Number does not match corresponding Data Channel 2"},
      {{"Harmonics 1 3", "1 1 1 1"}, "Harmonic data line does not contain enough data 1 1 1"},
      {{"Harmonics 1 3", "1 1K 1 1 1"}, "MAG value is invalid 1K"},
      {{"Harmonics 1 3", "1 1 1 1 p"}, "Phase value is invalid p"},
  };
  for (const HarmonicCase& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(
        read_block({},
                   {.keyword = "CR", .channels = {channel_line(1, kLong)}, .section = c.section}),
        -1);
    EXPECT_THAT(pane(), HasSubstr(c.message));
  }
  std::string many = "Harmonics";
  for (int h = 0; h < 129; ++h) many += " 1";
  EXPECT_EQ(
      read_block(
          {}, {.keyword = "CR", .channels = {channel_line(1, kLong)}, .section = {many, "1 1 1"}}),
      -1);
  EXPECT_THAT(pane(), HasSubstr("more than 128 harmonics"));
}

TEST_F(ZongeGdpData, WindowSectionNeedsTenLinesInFixedColumns) {
  std::vector<std::string> nine = window_section(1, 9);
  EXPECT_EQ(read_block({}, {.channels = {channel_line(1, kLong)}, .section = nine}), -1);
  EXPECT_THAT(pane(), HasSubstr("Not enough window data lines in block"));

  std::vector<std::string> section = window_section(3, 10);
  section[2] = "   12.5     8.1     4.0";
  section[3] = "123456.7     8.1     4.0";  // the first column runs one character wider
  section[4] = "   12.5     8.x     4.0";
  std::vector<std::string> channels;
  for (int c = 1; c <= 3; ++c) channels.push_back(channel_line(c, kLong));
  EXPECT_EQ(read_block({}, {.channels = channels, .section = section}), -1);
  EXPECT_THAT(pane(), HasSubstr("Decay value  2 is invalid    12.5     8.x     4.0"));
  section[4] = window_section(3, 3)[4];
  ASSERT_EQ(read_block({}, {.channels = channels, .section = section}), 0);
  ASSERT_EQ(placed.size(), 3u);
  // The last reading is channel 3.
  EXPECT_FLOAT_EQ(decay(4, 1), 4.0f);
  EXPECT_FLOAT_EQ(decay(4, 2), 4.0f);
  import_window_state().text_pane.clear();
  placed.clear();
  std::vector<std::string> one_channel{channel_line(1, kLong)};
  std::vector<std::string> one_section = window_section(1, 10);
  one_section[2] = "   12.5";
  one_section[3] = "123456.7";
  ASSERT_EQ(read_block({}, {.channels = one_channel, .section = one_section}), 0);
  EXPECT_FLOAT_EQ(decay(4, 1), 12.5f);
  EXPECT_FLOAT_EQ(decay(4, 2), 123456.7f);
}

TEST_F(ZongeGdpData, BlockWithoutSpacingIsSkippedAndTheImportGoesOn) {
  const GdpData data{.channels = {channel_line(1, kLong)}, .section = window_section(1, 10)};
  const ReaderCall call =
      read_gdp(data_block(data) + setup_block({.id = "0003"}) +
               data_block({.id = "0004", .channels = data.channels, .section = data.section}));
  EXPECT_EQ(call.status, 0);
  EXPECT_THAT(pane(), HasSubstr("Block ID :  2 skipped as a spacing has not been defined\r\n"));
  EXPECT_EQ(placed.size(), 1u);
  EXPECT_EQ(call.reading_counter, 1);
}

struct PlacementCase {
  const char* name;
  GdpSetup setup;
  int32_t convention;
  std::string tx, rx;
  std::vector<std::pair<std::string, std::string>> channels;  // component, N
  std::vector<std::array<double, 4>> stations;                // C1, C2, P1, P2 per reading
};

TEST_F(ZongeGdpData, ElectrodesArePlacedByArrayType) {
  const PlacementCase cases[] = {
      {"dipole-dipole, Tx below Rx",
       {},
       0,
       "100",
       "300",
       {{"Ex", "3"}, {"Ex", "5"}},
       {{100, 150, 300, 350}, {100, 150, 400, 450}}},
      {"dipole-dipole, Tx above Rx",
       {},
       3,
       "450",
       "300",
       {{"Ex", "3"}, {"Ex", "5"}},
       {{450, 500, 250, 300}, {450, 500, 150, 200}}},
      {"gradient",
       {.array = "GRAD", .a_spacing = "25", .ax = "-500", .bx = "500"},
       0,
       "0",
       "200",
       {{"Ex", "2"}, {"Ex", "0"}, {"Ex", "-1"}},
       {{-500, 500, 225, 250}, {-500, 500, 200, 225}, {-500, 500, 175, 200}}},
      {"RIP",
       {.array = "RIP", .a_spacing = "25", .ax = "-500", .bx = "500"},
       0,
       "0",
       "100",
       {{"Ex", "1"}, {"Hz", "1"}},
       {{-500, 500, 0, 1}, {-500, 500, 0, 2}}},
      {"pole-dipole",
       {.array = "PLDP"},
       3,
       "100",
       "300",
       {{"Ex", "4"}, {"Ex", "5"}},
       {{100, 100, 300, 350}, {100, 100, 350, 400}}},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.name);
    import_options().import_coord_convention = c.convention;
    GdpData data{.tx = c.tx, .rx = c.rx};
    int number = 0;
    for (const auto& [component, n] : c.channels)
      data.channels.push_back(
          channel_line(++number, n + " 15.2M 12.5 1.5K 3I 0.5 10 2.5K", ' ', component));
    data.section = window_section(number, 10);
    ASSERT_EQ(read_block(c.setup, data), 0) << pane();
    ASSERT_EQ(placed.size(), c.stations.size());
    for (size_t i = 0; i < placed.size(); ++i) {
      const PlacedReading& p = placed[i];
      EXPECT_EQ((std::array<double, 4>{p.c1, p.c2, p.p1, p.p2}), c.stations[i]) << i;
    }
  }
}

TEST_F(ZongeGdpData, ReceiverSpreadStartsAtTheReceiverLocation) {
  import_options().import_zonge_rx_spread = -1;
  GdpData data{.tx = "900", .rx = "300", .section = window_section(2, 10)};
  data.channels = {channel_line(1, "1 15.2M 12.5 1.5K 3I 0.5 10 2.5K"),
                   channel_line(2, "2 15.2M 12.5 1.5K 3I 0.5 10 2.5K")};
  ASSERT_EQ(read_block({.array = "PLDP"}, data), 0);
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[0].p1, 300);
  EXPECT_EQ(placed[1].p1, 350);
}

TEST_F(ZongeGdpData, PrimaryVoltageIsUnnormalisedByTheCurrent) {
  import_options().import_unnormalise_vp = -1;
  import_options().import_current_scale = 1000;
  ASSERT_EQ(read_block({}, {.channels = {channel_line(1, "4 50M 12.5 1.5K 3I 0.5 10 2.5K")},
                            .section = window_section(1, 10)}),
            0);
  EXPECT_FLOAT_EQ(reading().TransmitterCurrent, 2000);
  EXPECT_DOUBLE_EQ(reading().PrimaryVoltage, 100);
}

TEST_F(ZongeGdpData, MarkedChannelsAndBlocksGiveNoReadings) {
  std::vector<std::string> channels;
  for (int c = 1; c <= 6; ++c) channels.push_back(channel_line(c, kLong, c == 3 ? 'X' : ' '));
  GdpData data{.channels = channels, .section = window_section(6, 10)};
  const ReaderCall call = read_gdp(setup_block({}) + data_block(data));
  EXPECT_EQ(call.status, 0);
  EXPECT_EQ(call.reading_counter, 5);
  EXPECT_EQ(import_window_state().count_box, "5");
  ASSERT_EQ(placed.size(), 5u);
  EXPECT_EQ(placed[2].channel, 4);
  // Heading and one listing line per reading.
  size_t lines = 0;
  for (size_t at = pane().find("\r\n"); at != std::string::npos; at = pane().find("\r\n", at + 1))
    ++lines;
  EXPECT_EQ(lines, 6u);
  // The marked channel is a reading of the file left out: the summary counts it.
  EXPECT_EQ(call.reasons.count(ImportReason::MarkedUnusedInFile), 1);

  data.mark = 'X';
  placed.clear();
  const ReaderCall marked_block = read_gdp(setup_block({}) + data_block(data));
  EXPECT_EQ(marked_block.status, 0);
  EXPECT_TRUE(placed.empty());
  EXPECT_EQ(marked_block.reasons.count(ImportReason::MarkedUnusedInFile), 6);

  // A reference channel is no reading: marked or not, nothing is counted for it.
  GdpData reference{.channels = {channel_line(1, kLong),
                                 channel_line(2, "15.2M 12.5 1.5K 3I 0.5 10 2.5K", 'X', "Ref")},
                    .section = window_section(2, 10)};
  const ReaderCall with_reference = read_gdp(setup_block({}) + data_block(reference));
  EXPECT_EQ(with_reference.status, 0);
  EXPECT_EQ(with_reference.reasons.count(ImportReason::MarkedUnusedInFile), 0);
}

TEST_F(ZongeGdpData, ListingLineShowsTheReading) {
  ASSERT_EQ(
      read_block({}, {.channels = {channel_line(1, kLong)}, .section = window_section(1, 10)}), 0);
  const std::string expected = std::string(8, ' ') + "100N" + std::string(8, ' ') + "100N" +
                               std::string(8, ' ') + "100N" + std::string(8, ' ') + "100N" +
                               "      50.0     100.0     300.0     350.0" +
                               "   15.2000       2.0      1500.0   -12.50\r\n";
  EXPECT_THAT(pane(), HasSubstr(expected));
}

}  // namespace
}  // namespace orvex::import::testing
