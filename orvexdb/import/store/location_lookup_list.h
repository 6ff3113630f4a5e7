// Filling an electrode-location index in one pass from a recordset of reading rows or
// inversion location-table rows, with its by-coordinates and by-lines orders.
#pragma once

#include "db/readings/electrode_location_index.h"

#include "dao/dao.h"

#include <cstdint>
#include <string>

namespace orvex::import {

struct LocationListSource {
  std::string key_column;         // "ReadingID", or "ID" of a location table
  std::string second_key_column;  // "Owner", or empty
  bool read_components = false;
  bool map_coordinates = false;
  // A location table of an export, which a single row cannot fill (it is refused with a
  // message); a readings source of any size is valid.
  bool location_table = false;
  // The array type of the readings the list is for, and the electrode options that
  // put a pole's second electrode at its first.
  std::string array_type_name;
  int16_t tx_infinite = 0;
  int32_t fixed_rx_electrode = 0;
};

// Replaces the index by the rows of `rows`, in recordset order. status is set to -1 on
// failure (shown) and left as it was on success; entry_count always counts the entries
// held in both orders.
void build_location_lookup_list(kestrine::dao::Recordset& rows, const LocationListSource& source,
                                db::ElectrodeLocationIndex& index, int32_t& status);

// Makes the program's reading index the readings stored now, from the open readings
// recordset (components are read when they hold more than one); nothing without that
// recordset. The index is filled when first needed (searched_reading_index,
// reading_index_before_edit): until then it holds only the readings added to it since,
// and most imports never search it.
void build_reading_index();

// The program's reading index as a build when build_reading_index was called, followed
// by every reading added to it since, would hold it: filled from the readings stored
// then (the ReadingIDs up to the highest one then, which no reading stored since can
// have) where it was not yet.
db::ElectrodeLocationIndex& searched_reading_index();

// Called before a reading stored before the index was made is written again: the index
// is filled from those readings while they still hold what it would have read.
void reading_index_before_edit();

// Called when the readings stored before may have changed as a whole (the upkeep ending
// an import): an index not yet filled is made the readings stored now, as a new
// build_reading_index would make it.
void reading_index_after_upkeep();

// Forgets the readings the index was to be filled from (the index itself is the
// database layer's to reset).
void reset_reading_index_fill();

}  // namespace orvex::import
