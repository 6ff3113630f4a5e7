// The station-location import behind "Scan Data File", "Import Data" and "Get XY limits
// from database": the checks of the dialog's choices, the points of a column text file
// or a Geosoft database decoded and listed, matched against the StationList by line and
// station, map position or local position, and at the end of an Import the matched rows
// updated and the new ones added to [Stations Table] in one transaction, with an audit
// row and the saved choices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::import {

class LocationImportDialog;

// How points find their station: 0 by line and station, 1 by map position, 2 by local
// position.
inline constexpr int32_t kMatchLineStation = 0;
inline constexpr int32_t kMatchMapPosition = 1;
inline constexpr int32_t kMatchLocalPosition = 2;

// What decode_location_fields made of a point.
inline constexpr int32_t kPointAccepted = 0;
inline constexpr int32_t kPointSkipped = -1;
inline constexpr int32_t kRunStops = -2;

// The longest line label [Stations Table] holds.
inline constexpr std::size_t kLineLabelLength = 32;

class LocationImportRun {
 public:
  enum class Outcome {
    nothing,    // no file name: the button does nothing
    refused,    // a check failed; its message was shown
    stopped,    // a line could not be decoded, or the database could not be read
    completed,  // the closing message was shown
    failed      // the write-back failed and was rolled back; the error was shown
  };
  static constexpr int32_t kScan = 0;
  static constexpr int32_t kImport = 1;
  // The gathered listing moves to the listing box once it passes this length.
  static constexpr std::size_t kListingBatch = 16000;

  explicit LocationImportRun(LocationImportDialog& dialog) : d_(dialog) {}

  // A click of Command_import_xyz with its index (kScan or kImport).
  Outcome run(int32_t index);

  // Decodes a line text into line_label, line_value and line_direction_code; the text
  // comes back without its suffix and sign. status 0 on success, -1 on failure.
  void decode_line(std::string& text, int32_t& status);
  // Decodes the fields of one point (row_values[0] is field 1) into the point's values.
  void decode_location_fields(const std::vector<std::string>& row_values, int32_t& status);

  int32_t match_type() const { return match_type_; }
  int32_t point_count() const { return point_count_; }

 private:
  bool check();
  // Decodes a line field as read; a failure shows "Error decoding the line number: " with
  // the field and gives false (the run stops).
  bool take_line(const std::string& as_read);
  bool read_adjustments();
  void start();
  Outcome read_text_points();
  Outcome read_gdb_points();
  // A point's fields: 0 go on, kRunStops end the run.
  int32_t take_point(const std::vector<std::string>& row_values);
  void accept_point();
  void flush_listing();
  Outcome finish();
  void end_display();

  LocationImportDialog& d_;
  int32_t index_ = kScan;
  int32_t match_type_ = kMatchLineStation;
  int32_t highest_column_ = 0;
  int32_t point_count_ = 0;
  int32_t percent_shown_ = 0;
  std::string gathered_;
};

// Matches the point against the StationList and updates the entry it matches or adds
// one (location_record_count and location_update_count are the list's added and changed
// counts).
void add_location_record(int32_t match_type, const std::string& line_label, double station,
                         double map_x, double map_y, double local_x, double local_y,
                         double elevation);

// "Get XY limits from database": the extent of the stored map positions, in the frame of
// the file's values (before the current offset and scale), with one decimal.
void get_xy_limits(LocationImportDialog& dialog);

}  // namespace orvex::import
