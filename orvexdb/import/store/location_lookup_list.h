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

// Fills the program's reading index from the open readings recordset (components are
// read when the readings hold more than one); nothing without that recordset.
void build_reading_index();

}  // namespace orvex::import
