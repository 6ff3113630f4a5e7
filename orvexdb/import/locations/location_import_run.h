// The station-location import behind "Scan Data File", "Import Data" and "Get XY limits
// from database": the checks of the dialog's choices, the points of a column text file
// or a Geosoft database decoded and listed, matched against the StationList by line and
// station, map position or local position, and at the end of an Import the matched rows
// updated and the new ones added to [Stations Table] in one transaction, with an audit
// row and the saved choices.
#pragma once

#include "base/pair_hash.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvex::dbmaint {
struct StationList;
}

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

// The station list's entries in use, indexed for the run's matches: by their line
// (spelled as stored), each line's in list order, and for a match by map or local
// position by the square metre cell their position of that kind lies in. A point reads
// the entries of its line, or of the cells within 1 of it, not the whole list.
class StationListIndex {
 public:
  // Every entry of the list in use, for the run's match type.
  void index(const dbmaint::StationList& list, int32_t match_type);
  // The match type the entries were indexed for.
  int32_t match_type() const { return match_type_; }
  // The entries of the line, in list order; nullptr where it has none.
  const std::vector<int32_t>* of_line(const std::string& line) const;
  // The first entry in list order whose position lies less than 1 from (x, y) on both
  // axes; -1 where none does.
  int32_t first_within(const dbmaint::StationList& list, double x, double y) const;
  // The entry just appended at `at` (after every entry indexed).
  void add(const dbmaint::StationList& list, int32_t at);
  // The entry at `at` was at (x, y) before the point that matched it moved it.
  void moved(const dbmaint::StationList& list, int32_t at, double x, double y);

 private:
  using Cell = std::pair<int64_t, int64_t>;
  // The position the run matches on; the cell it lies in, where it has one.
  std::pair<double, double> position(const dbmaint::StationList& list, int32_t at) const;
  static std::optional<Cell> cell_of(double x, double y);
  void place(int32_t at, double x, double y);

  int32_t match_type_ = 0;
  std::unordered_map<std::string, std::vector<int32_t>> by_line_;
  // Each cell's entries in list order; an entry whose position is unset or too far out
  // for a cell is in none (no point a cell search serves can match it).
  std::unordered_map<Cell, std::vector<int32_t>, kestrine::base::PairHash> by_cell_;
};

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
  StationListIndex station_index_;
};

// Matches the point against the StationList and updates the entry it matches or adds
// one (location_record_count and location_update_count are the list's added and changed
// counts), by the match type `index` was made for. `index` indexes the list's entries in
// use, and follows the change.
void add_location_record(StationListIndex& index, const std::string& line_label, double station,
                         double map_x, double map_y, double local_x, double local_y,
                         double elevation);

// "Get XY limits from database": the extent of the stored map positions, in the frame of
// the file's values (before the current offset and scale), with one decimal.
void get_xy_limits(LocationImportDialog& dialog);

}  // namespace orvex::import
