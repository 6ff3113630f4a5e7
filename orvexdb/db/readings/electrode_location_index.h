// The in-memory index of stored readings: by their eight local electrode coordinates and
// by component, line names and electrode positions along the lines. Entries are numbered
// from 1 in the order they were added; the two orders hold entry numbers. Entries are
// added at the end and sorted into the orders in one pass when next searched (or
// settled), which gives the orders that sorting each in as it came gives.
#pragma once

#include "db/readings/reading_record.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::db {

// The tolerance of the by-coordinates order, as adding and building sort entries in.
inline constexpr double kLocationOrderTolerance = 0.1;

// How entries are sorted into the by-coordinates order: as an added entry sinks
// (compare_location_coordinates) or as a built one does (precedes_by_coordinates).
enum class LocationSinking { Added, Built };

struct ElectrodeLocationIndex {
  // The first allocation; the arrays then grow by half their size or this, whichever is
  // more, so that adding n entries copies O(n) of them.
  static constexpr int32_t kGrowth = 1024;

  int32_t entry_count = 0;
  // The highest slot of every array (slot 0 holds no entry); 0 when never allocated.
  int32_t capacity = 0;
  // C1X, C1Y, C2X, C2Y, P1X, P1Y, P2X, P2Y.
  std::vector<std::array<double, 8>> electrode_coordinates;
  // TxLine, Tx2Line, RxLine, Rx2Line.
  std::vector<std::array<std::string, 4>> line_names;
  // C1, C2, P1, P2.
  std::vector<std::array<double, 4>> electrode_positions;
  std::vector<std::string> components;
  std::vector<int32_t> reading_ids;
  // The reading's Owner when the index was built with it; 0 otherwise.
  std::vector<int32_t> owner_ids;
  // Position 1..entry_count -> entry number.
  std::vector<int32_t> coordinate_order;
  std::vector<int32_t> line_order;
  // Positions 1..ordered_count of both orders are sorted; the entries after them wait
  // at their own positions, in the order they came, until settle_location_orders.
  int32_t ordered_count = 0;
  // Whether every two different values of one coordinate (all C1X, all C1Y, ...) lie
  // more than the tolerance apart, with the distinct values of each to tell: then the
  // tolerant comparisons order entries exactly as their values do, and a sort gives
  // what sorting in one at a time gives. Without it entries are sorted in one at a time.
  bool coordinates_apart = true;
  std::array<std::vector<double>, 8> distinct_coordinates;
  // Whether a coordinate value is one the tolerance does not change (near 1e15 or
  // beyond), at which the two rules below differ, and the rule the sorted positions
  // followed.
  bool tolerance_absorbed = false;
  LocationSinking ordered_by = LocationSinking::Added;
  // Whether no position is NaN, which no order can place.
  bool positions_ordered = true;

  // Every array with slots 0 to `highest`, contents dropped.
  void allocate(int32_t highest);
  // Every array with slots 0 to `highest`, contents kept.
  void grow_to(int32_t highest);
};

// The program-wide reading index, and the index of the inversion locations.
ElectrodeLocationIndex& reading_index();
ElectrodeLocationIndex& inversion_locations_index();
void reset_location_indexes();

// Adds the reading as a new entry at the end; the next search or settle sorts it into
// both orders. On failure (memory) shows the error, sets status to -1 and keeps the
// entries it had; status is otherwise left as it was.
void add_location_to_index(ElectrodeLocationIndex& index, const ReadingWithTexts& reading,
                           int32_t reading_id, int32_t& status);

// Sorts the entries after ordered_count into both orders, each behind the entries equal
// to it, exactly as sinking each from the back in turn by the rule would; afterwards
// both orders hold every entry (ordered_count == entry_count).
void settle_location_orders(ElectrodeLocationIndex& index,
                            LocationSinking sinking = LocationSinking::Added);

// The position in coordinate_order of an entry whose eight coordinates all lie within
// 0.1 of the given ones, or -1. Settles the orders first.
int32_t find_location_by_coordinates(ElectrodeLocationIndex& index,
                                     const std::array<double, 8>& coordinates);

// The position in line_order of an entry with the same component and line names (exact
// texts) whose four positions each lie within 2 of the given ones, or -1. Settles the
// orders first.
int32_t find_location_by_lines(ElectrodeLocationIndex& index, std::string_view component,
                               std::string_view tx_line, std::string_view tx2_line,
                               std::string_view rx_line, std::string_view rx2_line, double c1,
                               double c2, double p1, double p2);

// -1, 0 or 1 for entries a and b by their coordinates, values within the tolerance equal.
int32_t compare_location_coordinates(const ElectrodeLocationIndex& index, int32_t a, int32_t b,
                                     double tolerance);
// -1, 0 or 1 for entries a and b by component, line names and (within the tolerance)
// positions.
int32_t compare_location_lines(const ElectrodeLocationIndex& index, int32_t a, int32_t b,
                               double tolerance);

// Whether entry a belongs after entry b (false also for equal entries).
bool precedes_by_coordinates(const ElectrodeLocationIndex& index, int32_t a, int32_t b,
                             double tolerance);
bool precedes_by_lines(const ElectrodeLocationIndex& index, int32_t a, int32_t b);

}  // namespace orvex::db
