// The channels of a Geosoft database as the reader takes them from the import's field
// list: each located channel locked, with a vector (and, for channels of several
// columns, an array) of its type, read line by line. Everything it takes is released
// when it goes, on every path.
#pragma once

#include "util/sources/field_list.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::import {

struct GdbChannel {
  int32_t entry = 0;    // its first field-list entry (1-based); 0: no entry
  int32_t entries = 0;  // its field-list entries, and so its values in a row
  int32_t columns = 1;  // from the field list; an array above 1
  int32_t symbol = 0;   // located when positive
  int32_t type = 0;
  int32_t vector = 0;
  int32_t array = 0;
  int32_t rows = 0;  // on the current line
};

class GdbChannelTable {
 public:
  // Finds, locks and prepares channels 1 to the channel number of the last entry.
  explicit GdbChannelTable(const util::ImportFieldList& fields);
  ~GdbChannelTable();
  GdbChannelTable(const GdbChannelTable&) = delete;
  GdbChannelTable& operator=(const GdbChannelTable&) = delete;

  // Reads every located channel on the line; the line's row count (its longest channel).
  int32_t read_line(int32_t line_symbol);
  // Appends the values of row k (from 1) of every channel; `put` takes each text.
  template <class Put>
  void append_row(int32_t k, Put&& put) {
    for (GdbChannel& c : channels_) append_channel_row(c, k, put);
  }

  // Unlocks and releases everything; each release is tried even when another fails.
  void release();

  const std::vector<GdbChannel>& channels() const { return channels_; }

 private:
  template <class Put>
  void append_channel_row(GdbChannel& c, int32_t k, Put& put);
  std::string value(const GdbChannel& c, int32_t index) const;
  void fetch_array_row(const GdbChannel& c, int32_t k) const;
  void prepare(const util::ImportFieldList& fields);

  std::vector<GdbChannel> channels_;  // channel i at i - 1
};

template <class Put>
void GdbChannelTable::append_channel_row(GdbChannel& c, int32_t k, Put& put) {
  if (c.entries == 0) return;
  if (c.symbol <= 0) {
    for (int32_t e = 0; e < c.entries; ++e) put(std::string("*"));
    return;
  }
  if (c.columns < 2) {
    put(value(c, k - 1));
    for (int32_t e = 1; e < c.entries; ++e) put(std::string("*"));
    return;
  }
  if (c.rows < k) {
    for (int32_t e = 0; e < c.entries; ++e) put(std::string("*"));
    return;
  }
  fetch_array_row(c, k);
  // One value per entry of the field list, so that the columns after it stay in place.
  for (int32_t e = 0; e < c.entries; ++e) put(e < c.columns ? value(c, e) : std::string("*"));
}

}  // namespace orvex::import
