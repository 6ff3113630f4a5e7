// Plot points of every stored reading along the line, in local and in map coordinates,
// by the plot-point convention and the array type; then the n-levels and pseudodepths.
#pragma once

#include "db/readings/reading_write_back.h"
#include "dbmaint/locations/location_lookup.h"
#include "geometry/pseudosection/pseudodepth.h"

#include "base/text_number_map.h"
#include "dao/dao.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace orvex::import {

// Whether the receiver line runs the way of the transmitter line: the same last
// character of the two labels (exact; two empty labels agree).
bool same_direction_lines(std::string_view tx_line, std::string_view rx_line);

// Recomputes the plot points of all readings of the open database, sets survey_a_spacing
// to the smallest positive Dipole (100 without one) and fills Null dipoles with it, and
// ends with the n-levels and pseudodepths of all readings. A Null electrode coordinate
// is missing: a plot point formed from it is stored as Null. A reading whose other values
// cannot be read (a Null where a number or text is needed) is left as stored and logged;
// the first such reading is reported once, and the pass goes on. True when every reading
// was placed and the pass finished. With `compared_read_as_stored` (the caller found that
// the columns of compared_plot_point_columns() read as stored, db::reads_as_stored), a
// reading that already holds what the pass computes is recognised by its own reads.
// With `passed_over` (given only with `compared_read_as_stored`), the readings it names
// are left out of the walk where the survey's dipole spacing and the plot-point convention
// are the ones they were placed with (see PlacedReadings).
struct PassedOver;
bool update_database_plotpoints(bool compared_read_as_stored = false,
                                const PassedOver* passed_over = nullptr);

// The written columns whose stored values the pass can compare with its own reads.
const std::vector<std::string>& compared_plot_point_columns();

// The new readings of an import run placed wholly from their own rows (see
// place_new_reading), and what their placement took from elsewhere: the positions of
// their stations, the survey's dipole spacing and the plot-point convention. The upkeep
// ending the run finds each of them holding what it would write, unless one of those
// inputs has changed since (a station stored later, a smaller dipole), a reading was
// written again, or a step the run cannot follow touched them; so, where none has, it
// passes over them.
struct PlacedReadings {
  bool collecting = false;   // only a run that ends with the upkeep collects them
  bool broken = false;       // something the run cannot follow may have changed them
  std::vector<int32_t> ids;  // ascending, as the counter gives them
  std::unordered_set<int32_t> written_again;
  dbmaint::KnownPositions positions;
  // The elevation the placed electrodes of each line and station of `positions` hold (the
  // file's own where the placement kept it, else the position's); NaN where two differ.
  kestrine::base::TextNumberMap<double> held_elevations;
  // The spacing of the readings whose places depend on it (none while none does).
  std::optional<float> spacing;
  std::optional<int32_t> convention;
  bool mixed = false;  // placed with different spacings or conventions
  // New readings given an elevation from the stations of other lines, with their line.
  std::map<int32_t, std::string> surface_elevations;

  // An SQL condition on ReadingID that names every reading but the placed ones, and
  // always `first` and `last` (the first and last reading of the table, which the
  // upkeep's passes always walk), as ranges of IDs in ascending order; empty when none
  // is left out.
  std::string walked(int32_t first, int32_t last) const;
};

// What update_database_plotpoints may pass over.
struct PassedOver {
  std::string walked;            // PlacedReadings::walked
  std::optional<float> spacing;  // none where no place depended on it
  int32_t convention;
};

// What the placement of a file's new readings keeps from reading to reading.
struct NewReadingPlacement {
  dbmaint::NewReadingLocations locations;
  // The values computed for a reading, kept for the view they were made for.
  std::unique_ptr<db::ReadingWriteBack> values;
  // Where the view holds the columns the placement reads and writes, and the rules read.
  std::shared_ptr<const void> columns;
  std::unique_ptr<geometry::PseudodepthReads> reads;
  // The view they were found for, and its fields as they stood (Recordset::FieldsId).
  const kestrine::dao::Recordset* view = nullptr;
  std::uint64_t fields_id = 0;
  bool dipole_read = false;
  // The smallest positive Dipole of the survey and of the readings placed so far.
  std::optional<float> smallest_dipole;
};

// Gives the new reading in the readings view's added row (every column of its own set)
// the electrode positions, plot point, map plot point, n-level, pseudodepth and reading
// sense that the plot-point upkeep ending the import would write, so that the upkeep
// finds its row current and need not write it a second time. Only a reading whose
// values the upkeep computes from what its row holds now is placed (a surface reading of
// an array other than TEM, CSEM and RIP, with its stations and dipole set and no
// topography grids stored); where a later reading, stored station or the survey's
// smallest dipole gives the upkeep other values, the upkeep writes them as before. A
// reading that cannot be placed here is left as it was. A reading placed wholly from its
// row, whose every value the upkeep would write it now holds, is added to `placed` while
// it collects.
void place_new_reading(kestrine::dao::Database& db, kestrine::dao::Recordset& rs,
                       NewReadingPlacement& placement, int32_t reading_id, PlacedReadings& placed);

}  // namespace orvex::import
