// What the reading store keeps from call to call: the count of readings whose stations
// it recorded, the reused blob buffers, the hook through which it lets the user choose a
// node for an inversion datum that belongs to no stored reading, and what the readings of
// the file being imported hold that the file's summary names.
#pragma once

#include "geometry/elevation_triangulation.h"
#include "import/import_reasons.h"
#include "import/store/reading_store_rows.h"
#include "import/store/stored_plot_points.h"
#include "processing/window_sets/window_match.h"

#include "dao/dao.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvex::import {

// A line of the survey that took readings of the file beside those of other files.
struct MergedLine {
  std::string node_name;                 // "Line 0N"
  std::vector<std::string> other_files;  // as registered
};

// What the readings stored from the file being imported hold that its summary names.
struct StoredFileNotes {
  std::string file_name;  // the file's name, without its folder
  // The stored readings by the reasons they carried (import_reasons.h): stored with their
  // resistivity or the whole reading off, or with a value other than the file's.
  ReasonTally reasons;
  // The Mx window of the import (start and end, ms) that the file's one window, given no
  // times of its own, was stored over.
  std::optional<std::pair<float, float>> window_from_import_mx;
  // The receiver line labels of the file's readings settled so far, with the label
  // each is stored under: the same, or the one the user gave it.
  std::map<std::string, std::string> line_labels;
  std::vector<MergedLine> merged_lines;
  // The line nodes the file's readings went into, by owner and receiver line label.
  std::map<std::pair<int32_t, std::string>, int32_t> line_nodes;
  // The window sets the file's readings matched.
  processing::WindowSetMatches window_matches;
  // What placing the file's new readings before they are written keeps.
  NewReadingPlacement placement;
  // Where the readings view holds the columns of a new row.
  NewRowFields new_row_fields;
  // Whether the CSEM searches' index was made sure of for this file.
  bool csem_match_index = false;
  // Whether the other searches' index (owner, lines, C1) was made sure of for this file.
  bool reading_match_index = false;
  // Whether the stations' search index was made sure of for this file.
  bool station_line_index = false;
  // A Res2dinv or Res3dinv result filed as new readings: the ReadingID of the first
  // reading the file stored (0 before it), and the data of the file that were not
  // stored, each named in the text pane.
  int32_t first_own_reading_id = 0;
  // Whether no reading stored before the file's first has a lower ReadingID (the survey
  // held none then): the searches bounded by it then find nothing, and are not made.
  bool none_before_own = false;
  int32_t refused_data = 0;
};

struct ReadingStoreState {
  // Raised for every reading whose stations were recorded; import commands zero it
  // before an import and refresh the station views when it is above 0 afterwards.
  int32_t station_update_count = 0;
  kestrine::dao::Bytes decay_buffer;
  kestrine::dao::Bytes comment_buffer;
  // The file being imported; the driver starts it afresh with each file.
  StoredFileNotes file_notes;
  // The new readings of the import run placed as the upkeep ending it would place them.
  PlacedReadings placed;
  // The stations the scan of the column file at `scanned_stations_path` gathered, kept for
  // the import of that file that follows it (PredictedElevations).
  std::string scanned_stations_path;
  std::vector<geometry::StationValues> scanned_stations;
  // Whether imports foresee their new readings' plot-point elevations (a test compares
  // the rows stored both ways).
  bool foresee_elevations = true;
};

ReadingStoreState& reading_store_state();
void reset_reading_store_state();

}  // namespace orvex::import
