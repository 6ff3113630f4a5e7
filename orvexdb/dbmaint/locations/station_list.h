// The stations of [Stations Table] in memory, as the station-location import matches its
// file against them and the electrode-location export lists them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::dbmaint {

struct StationEntry {
  int32_t ID = -1;      // the row's ID; -1 for an entry the import appends
  int32_t Changed = 0;  // 1 once the import has changed a loaded entry
  std::string SurveyLine;
  double Station = 0;
  double LocalX = 0;
  double LocalY = 0;
  double MapX = 0;
  double MapY = 0;
  double Elevation = 0;
};

// entries[0, count) are the loaded rows in line and station order; entries[count,
// count + added_count) stand for new rows. entries.size() is the capacity: it may be
// larger than the rows in use (rows without an ID take room but are not loaded).
struct StationList {
  int32_t count = 0;
  int32_t added_count = 0;
  int32_t changed_count = 0;
  std::vector<StationEntry> entries;

  int32_t capacity() const { return static_cast<int32_t>(entries.size()); }
};

StationList& station_list();
void reset_station_list();

// Copies the whole table, in SurveyLine, Station order, through a recordset of its own.
// An empty table leaves the capacity and entries as they were, with the counts 0. A
// failure is shown ("An error occurred while reading the station table: ") and the
// entries read before it stay counted.
void load_station_list();

// Appends a new entry (ID -1, Changed 0) after the loaded and added ones, growing the
// capacity by 512 when it is full; returns its index.
int32_t append_station_entry(StationList& list);

}  // namespace orvex::dbmaint
