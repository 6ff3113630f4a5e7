// The column-names line of TEM files (channel columns and role columns) and the values a
// data line gives each role and channel, with their null values and defaults.
#include "tem_reader_test_support.h"

#include "import/tem/tem_columns.h"
#include "import/tem/tem_data_line.h"
#include "import/tem/tem_text.h"

#include <cmath>
#include <optional>

namespace orvex::import::testing {
namespace {

class TemColumnsTest : public TemReaderTest {
 protected:
  // Maps the columns and reads one data line; returns the channels the line gave.
  int32_t tem_line(const std::string& columns, const std::string& line) {
    TemImportState& s = tem_import_state();
    s.tem_columns.clear();
    s.tem_role_columns.fill(0);
    s.tem_channel_count = 0;
    map_tem_columns(columns, s.tem_channel_count);
    int32_t channels = 0, skip = 0;
    read_tem_data_line(line, channels, skip, tem_projection);
    return skip ? 0 : channels;
  }
};

TEST_F(TemColumnsTest, NamesGiveRolesAndChannels) {
  TemImportState& s = tem_import_state();
  map_tem_columns("STATION EAST NORTH CURRENT FLAGS2 CH1 CH2 CH3", s.tem_channel_count);
  EXPECT_EQ(tem_role_column(TemRole::station), 1);
  EXPECT_EQ(tem_role_column(TemRole::easting), 2);
  EXPECT_EQ(tem_role_column(TemRole::northing), 3);
  EXPECT_EQ(tem_role_column(TemRole::tx_current), 4);
  EXPECT_EQ(tem_role_column(TemRole::flags), 0);
  EXPECT_EQ(s.tem_channel_count, 3);
  std::vector<std::string> names;
  std::vector<int32_t> positions, channels;
  for (const TemColumnEntry& e : s.tem_columns) {
    names.push_back(e.name);
    positions.push_back(e.position);
    channels.push_back(e.channel);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"CH1", "CH2", "CH3", "STATION", "EAST", "NORTH",
                                             "CURRENT", "FLAGS2"}));
  EXPECT_EQ(positions, (std::vector<int32_t>{6, 7, 8, 1, 2, 3, 4, 5}));
  EXPECT_EQ(channels, (std::vector<int32_t>{1, 2, 3, 0, 0, 0, 0, 0}));
}

TEST_F(TemColumnsTest, RoleOfEachName) {
  const std::pair<const char*, std::optional<TemRole>> cases[] = {
      {"LATITUDE", TemRole::northing},
      {"Longitude", TemRole::easting},
      {"C", TemRole::component},
      {"c", std::nullopt},
      {"component_name", TemRole::component},
      {"LIN", TemRole::line},
      {"STN", TemRole::station},
      {"RADALT", TemRole::altitude},
      {"RL", TemRole::topography},
      {"DEM_m", TemRole::topography},
      {"EVENT", TemRole::event},
      {"NODEGAIN", TemRole::node_gain},
      {"Ramp", TemRole::ramp},
      {"STACKS", TemRole::stacks},
      {"flags", TemRole::flags},
      {"FLAGS2", std::nullopt},
      {"TIME", TemRole::time},
      {"BFREQ", TemRole::base_frequency},
      {"H-SEP", TemRole::along_separation},
      {"V-SEP", TemRole::vertical_separation},
      {"PITCH", TemRole::pitch},
      {"ROLL", TemRole::roll},
      {"ALT", std::nullopt},
  };
  for (const auto& [name, role] : cases) EXPECT_EQ(tem_column_role(name), role) << name;

  TemImportState& s = tem_import_state();
  map_tem_columns("CHANNEL EAST ELEV EASTING", s.tem_channel_count);
  EXPECT_EQ(s.tem_columns.front().channel, 0);  // CHANNEL is channel 0
  EXPECT_EQ(s.tem_channel_count, 0);
  EXPECT_EQ(tem_role_column(TemRole::easting), 4);  // the rightmost column of a role
}

TEST_F(TemColumnsTest, RememberedChoicesOverrideTheNames) {
  TemImportState& s = tem_import_state();
  s.remembered_columns[static_cast<size_t>(TemRole::easting)] = 3;
  s.remembered_columns[static_cast<size_t>(TemRole::offline_separation)] = 2;
  s.remembered_columns[static_cast<size_t>(TemRole::northing)] = 9;  // beyond the 4 columns
  map_tem_columns("EAST NORTH OFFSET CH1", s.tem_channel_count);
  EXPECT_EQ(tem_role_column(TemRole::easting), 3);
  EXPECT_EQ(tem_role_column(TemRole::offline_separation), 2);
  EXPECT_EQ(tem_role_column(TemRole::northing), 2);
}

TEST_F(TemColumnsTest, ColumnLimits) {
  std::string columns;
  for (int i = 1; i <= 129; ++i) columns += "X" + std::to_string(i) + " ";
  int32_t channels = 0;
  EXPECT_THROW(map_tem_columns(columns, channels), TemReadFailure);
  for (const char* line : {"CH513", "CH-1"}) {
    tem_import_state().tem_columns.clear();
    EXPECT_THROW(map_tem_columns(line, channels), TemReadFailure) << line;
  }
  tem_import_state().tem_columns.clear();
  channels = 0;
  map_tem_columns("CH512", channels);
  EXPECT_EQ(channels, 512);
}

TEST_F(TemColumnsTest, DataValuesOfEachRole) {
  struct ValueCase {
    const char* columns;
    const char* line;
    double TemReadingValues::*field;
    double expected;
  };
  TemImportState& s = tem_import_state();
  s.tem_header.easting = 4000;
  s.tem_header.northing = 9000;
  const ValueCase cases[] = {
      {"STATION CH1", "250E 1", &TemReadingValues::station, 250},
      {"STATION CH1", "75s 1", &TemReadingValues::station, -75},
      {"STATION CH1", "50W 1", &TemReadingValues::station, -50},
      {"STATION CH1", "12X 1", &TemReadingValues::station, 4000},
      {"CH1", "1", &TemReadingValues::station, 4000},
      {"LINE CH1", "100N 1", &TemReadingValues::line, 100},
      {"LINE CH1", "L1 1", &TemReadingValues::line, 9000},
      {"RAMP CH1", "250 1", &TemReadingValues::ramp, 0.25},
      {"RAMP CH1", "x 1", &TemReadingValues::ramp, 1},
      {"CUR CH1", "7.5 1", &TemReadingValues::tx_current, 7.5},
      {"CH1", "1", &TemReadingValues::tx_current, 1},
      {"NODEGAIN FREQ CH1", "4 25 1", &TemReadingValues::node_gain, 4},
      {"NODEGAIN FREQ CH1", "4 25 1", &TemReadingValues::base_frequency, 25},
      {"EAST NORTH CH1", "500 x 1", &TemReadingValues::northing, kTemMissingValue},
      {"EAST CH1", "500 1", &TemReadingValues::northing, kTemMissingValue},
      {"EAST CH1", "500 1", &TemReadingValues::topography, kTemMissingValue},
      {"EAST ELEV CH1", "500 12.5 1", &TemReadingValues::topography, 12.5},
      {"RADALT CH1", "* 1", &TemReadingValues::altitude, kTemMissingValue},
      {"H-SEP V-SEP CH1", "30 -5 1", &TemReadingValues::vertical_separation, -5},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(std::string(c.columns) + " / " + c.line);
    ASSERT_EQ(tem_line(c.columns, c.line), 1);
    EXPECT_DOUBLE_EQ(s.tem_line_values.*c.field, c.expected);
  }

  const std::pair<const char*, int32_t> events[] = {{"2.5", 2}, {"3.5", 4}, {"-0.5", 0}, {"x", 0}};
  for (const auto& [token, event] : events) {
    ASSERT_EQ(tem_line("EVENT STACKS CH1", std::string(token) + " 6.5 1"), 1);
    EXPECT_EQ(s.tem_line_values.event, event) << token;
  }
  EXPECT_EQ(s.tem_line_values.stacks, 6);
  ASSERT_EQ(tem_line("FLAGS CH1", "U1 1"), 1);
  EXPECT_EQ(s.tem_line_values.flags, "U1");
  ASSERT_EQ(tem_line("CH1", "1"), 1);
  EXPECT_EQ(s.tem_line_values.flags, "");
  EXPECT_TRUE(shown_texts().empty());
}

TEST_F(TemColumnsTest, RolesWithoutAColumnKeepThePreviousLine) {
  TemImportState& s = tem_import_state();
  ASSERT_EQ(tem_line("EAST NORTH ELEV RADALT ROLL CH1", "500 700 30 45 2 1"), 1);
  ASSERT_EQ(tem_line("STATION CH1", "10 1"), 1);
  EXPECT_EQ(s.tem_line_values.easting, 500);
  EXPECT_EQ(s.tem_line_values.northing, 700);
  EXPECT_EQ(s.tem_line_values.topography, 30);
  EXPECT_EQ(s.tem_line_values.altitude, 45);
  EXPECT_EQ(s.tem_line_values.roll, 2);
}

TEST_F(TemColumnsTest, ChannelValuesFromTheirOwnColumns) {
  struct DecayCase {
    const char* columns;
    const char* line;
    std::vector<float> decay;  // channels 1 to the channel count
  };
  const float null = kTemNullValue;
  const DecayCase cases[] = {
      {"ST CH1 CH2 CH3", "1 5 * 1.5e-3", {5, null, 0.0015f}},
      {"ST CH1 CH2 CH3", "1 5,,7", {5, null, 7}},
      {"ST CH1 CH2 CH3", "1 5", {5, null, null}},
      {"CH3 CH1 ST CH2", "30 10 1 20", {10, 20, 30}},
      {"ST CH1 CH3", "1 10 30", {10, null, 30}},
      {"CH0 CH1 CH2", "0.5 1.5 2.5", {1.5f, 2.5f}},
  };
  TemImportState& s = tem_import_state();
  for (const DecayCase& c : cases) {
    SCOPED_TRACE(std::string(c.columns) + " / " + c.line);
    // Values of a line before must not reach a channel without a column.
    s.tem_line_decay.fill(99);
    ASSERT_EQ(tem_line(c.columns, c.line), static_cast<int32_t>(c.decay.size()));
    for (size_t ch = 1; ch <= c.decay.size(); ++ch)
      EXPECT_EQ(s.tem_line_decay[ch], c.decay[ch - 1]) << "channel " << ch;
  }
  // Channel 19 of CH0..CH19 is set like every other.
  std::string columns, line;
  for (int ch = 0; ch <= 19; ++ch) {
    columns += "CH" + std::to_string(ch) + " ";
    line += std::to_string(ch * 10) + " ";
  }
  ASSERT_EQ(tem_line(columns, line), 19);
  EXPECT_EQ(s.tem_line_decay[19], 190.0f);
  EXPECT_EQ(s.tem_line_decay[1], 10.0f);
}

TEST_F(TemColumnsTest, ComponentFilter) {
  TemImportState& s = tem_import_state();
  s.component_filter = "Z";
  EXPECT_EQ(tem_line("COMPONENT CH1", "z 1"), 1);
  EXPECT_EQ(tem_line("COMPONENT CH1", "X 1"), 0);
  EXPECT_EQ(tem_line("COMPONENT CH1", "Z 1"), 1);
  EXPECT_EQ(s.tem_components, (std::vector<std::string>{"z", "X"}));
}

TEST_F(TemColumnsTest, TooManyValuesEndTheLineWithAMessage) {
  std::string line;
  for (int i = 0; i < 513; ++i) line += "1 ";
  EXPECT_EQ(tem_line("CH1", line), -1);
  ASSERT_EQ(shown_texts().size(), 1u);
  EXPECT_TRUE(shown_texts()[0].starts_with("An error occured while reading the EM data"));
}

TEST_F(TemColumnsTest, PackedDegrees) {
  const std::pair<double, double> cases[] = {
      {11530.0, 115.5}, {-3145.5, -31.758333333},  {0.0, 0.0},
      {-30.0, -0.5},    {9959.9999, 99.999998333},
  };
  for (const auto& [packed, degrees] : cases)
    EXPECT_NEAR(unpack_packed_degrees(packed), degrees, 1e-8) << packed;
}

}  // namespace
}  // namespace orvex::import::testing
