// What the reader of TEM processing files keeps from one call to the next: the inputs
// its callers set, the counts, the header keyword values, the time windows, the loop
// vertices, the column layout, the components met, and what a full read gives the EM
// import dialog, the decay preview, the import run and the use-flag update (every
// reading's values, its decay and the text of every line of the file).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orvex::import {

// A decay value the file does not give, and a coordinate or separation it does not give.
inline constexpr float kTemNullValue = -1e32f;
inline constexpr double kTemMissingValue = -99999;

// Limits of the file format; a file beyond one of them cannot be read.
inline constexpr int32_t kMaxTemColumns = 128;
inline constexpr int32_t kMaxTemChannel = 512;
inline constexpr int32_t kMaxTemTokens = 512;
inline constexpr int32_t kMaxTemWindows = 512;
inline constexpr int32_t kMaxTemComponents = 64;
inline constexpr int32_t kMaxTemVertex = 32;

// The header keyword values of the file being read. Values the file does not give keep
// those of the file read before, except easting and northing.
struct TemHeader {
  std::string project;
  std::string job_number;
  double date = 0;  // day count from 30 December 1899
  std::string configuration;
  std::string frequency_text;
  float gain = 0;
  float initial_delay = 0;
  float off_time = 0;
  float on_time = 0;
  float turn_off_time = 0;
  float turn_on_time = 0;
  std::string tx_model;
  float loop_area = 0;
  float loop_side = 0;
  float loop_side_x = 0;
  float loop_side_y = 0;
  float loop_centre_x = 0;
  float loop_centre_y = 0;
  int32_t max_vertex = 0;  // highest loop-vertex number of the file
  std::string instrument;
  float rx_area = 0;
  std::string loop_number;
  std::string line;
  std::string station;
  float easting = kTemNullValue;
  float northing = kTemNullValue;
  float elevation = 0;
  float collar_x = 0;
  float collar_y = 0;
  float collar_z = 0;
  float tx_current = 0;
  float dip = 0;
  float azimuth = 0;
  float depth = 0;
  float distance = 0;
  float delay = 0;
  float width = 0;
  std::string units;
};

// What a column of a data line gives. The first thirteen are the roles the user can
// assign a column to in the EM import dialog.
enum class TemRole : int32_t {
  component,
  line,
  station,
  easting,
  northing,
  topography,
  altitude,
  along_separation,
  offline_separation,
  vertical_separation,
  pitch,
  roll,
  tx_current,
  event,
  node_gain,
  ramp,
  stacks,
  flags,
  time,
  base_frequency,
};
inline constexpr int32_t kTemRoleCount = 20;
inline constexpr int32_t kTemChosenRoleCount = 13;

// One column of the column-names line. position is its 1-based token position; channel
// its channel number for a channel column, 0 for a named column.
struct TemColumnEntry {
  std::string name;
  int32_t position = 0;
  int32_t channel = 0;
};

// The values one data line gives (or keeps from the line before, for the roles the file
// has no column for).
struct TemReadingValues {
  std::string component;
  double station = 0;
  double line = 0;
  double easting = 0;
  double northing = 0;
  double topography = 0;
  double altitude = 0;
  double along_separation = 0;
  double offline_separation = 0;
  double vertical_separation = 0;
  double pitch = 0;
  double roll = 0;
  double tx_current = 1;
  int32_t event = 0;
  double node_gain = 1;
  double ramp = 1;
  int32_t stacks = 1;
  std::string flags;
  double time = 0;
  double base_frequency = 1;
};

// One reading of a full read.
struct TemReading : TemReadingValues {
  int32_t line_number = 0;  // the line count right after its data line was read
  int32_t use_flag = 1;     // the EM import dialog sets 0 for readings not to use
};

// The decay of every reading of a full read: reading r (from 1), channel c (from 1).
class TemDecayTable {
 public:
  // Every value 0.
  void resize(int32_t readings, int32_t channels);
  int32_t readings() const { return static_cast<int32_t>(rows_.size()); }
  int32_t channels() const { return channels_; }
  // Throws std::out_of_range outside the table.
  double at(int32_t reading, int32_t channel) const;
  // Grows the table when the reading or channel lies beyond it.
  void set(int32_t reading, int32_t channel, double value);

 private:
  int32_t channels_ = 0;
  std::vector<std::vector<double>> rows_;
};

struct TemImportState {
  // Set by the callers before open_tem_file.
  std::string tem_file_path;
  std::string component_filter;       // empty keeps every component
  int32_t tem_geographic_coords = 0;  // 1: the easting and northing columns hold DDDMM.mmm
  // The column position the user chose for each of the first thirteen roles; 0 none.
  std::array<int32_t, kTemChosenRoleCount> remembered_columns{};

  // Counts and status.
  int32_t tem_line_count = 0;
  int32_t tem_reading_count = 0;
  int32_t tem_channel_count = 0;
  int32_t tem_file_status = 0;  // -1 once the file proved not to be a valid data file
  std::string tem_channel_file;

  TemHeader tem_header;

  // Window i (from 1) at [i - 1], in ms; window i belongs to channel i.
  std::array<float, kMaxTemWindows> tem_window_centres{};
  std::array<float, kMaxTemWindows> tem_window_widths{};
  // Vertex 0 to 32 by axis X, Y, Z.
  std::array<std::array<float, 3>, kMaxTemVertex + 1> tem_loop_vertices{};

  // Windings of the transmitter loop, as the EM import run last took them.
  int32_t tem_loop_turns = 1;

  // Every component met while the EM import dialog is open, first spelling kept.
  std::vector<std::string> tem_components;
  // Channel columns first in line order, then the named columns in line order.
  std::vector<TemColumnEntry> tem_columns;
  // The token position each role is read from; 0 none.
  std::array<int32_t, kTemRoleCount> tem_role_columns{};

  // The data line being read: its values and its decay by channel number 0 to 512.
  TemReadingValues tem_line_values;
  std::array<float, kMaxTemChannel + 1> tem_line_decay{};

  // A full read: reading k at [k - 1], its decay in em_plot_point_values, and the text of
  // physical line k at [k - 1] (empty for the later lines of a continued line).
  std::vector<TemReading> tem_readings;
  TemDecayTable em_plot_point_values;
  std::vector<std::string> tem_file_lines;
  bool tem_keep_lines = false;  // while a full read stores the lines it reads
};

TemImportState& tem_import_state();
void reset_tem_import_state();

// The column a role is read from, 0 for none.
int32_t& tem_role_column(TemRole role);

}  // namespace orvex::import
