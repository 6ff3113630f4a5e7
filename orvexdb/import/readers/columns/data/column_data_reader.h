// The second pass over a column or keyword text file: from the header marker found again,
// every data line decoded into current_reading and stored (an import) or listed (a scan
// or an export), with the header lines inside the data scanned again, the progress bar
// moved and the time taken reported in the import window's text pane.
#pragma once

#include "db/readings/reading_record.h"
#include "import/driver/reader_call.h"
#include "import/readers/columns/data/column_reading.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace orvex::import {

// Where the decoded readings and station positions go; the survey database's reading
// store and [Stations Table] unless a test records them.
struct ColumnReadingSinks {
  // store_data_record for the current import file with the given add-new and
  // window-message flags; status negative when the reading was not stored.
  std::function<void(int32_t& owner, int16_t add_new, int16_t window_messages,
                     db::ReadingWithTexts& reading, int32_t& status)>
      store_reading;
  // store_station_location, mode 0 (by line and station).
  std::function<void(std::string_view line, double station, double map_x, double map_y, double x,
                     double y, double z, int32_t& running_count)>
      store_location;
  ReadingClock clock = util::now_date;
  // An import runs in one bulk-write scope of the survey database.
  bool bulk_write = true;
};

ColumnReadingSinks survey_database_sinks();

// The reader entry (call.file open and rewound by the driver; call.status 0): sets
// line_counter, reading_counter and status (0 read to the end, -1 stopped).
void read_column_data_file(ReaderCall& call, const ColumnReadingSinks& sinks);
void read_column_data_file(ReaderCall& call);

}  // namespace orvex::import
