// Cutting a Geoterrex file: blocks open at a "GEOTERREX" line, their header ends with the
// line that begins "DATE" in its first column, and records of two lines follow.
#include "import/readers/dump/dump_reader_state.h"
#include "import/readers/geoterrex/geoterrex_readers.h"
#include "import/readers/dump/headered_block_file.h"
#include "import/readers/dump/reading_listing.h"
#include "import/readers/scintrex/scintrex_file_start.h"

#include "db/readings/reading_records_state.h"
#include "import/import_options.h"
#include "processing/processing_state.h"

#include "base/text.h"

#include <vector>

namespace orvex::import {

namespace {

constexpr std::string_view kBlockStart = "GEOTERREX";
constexpr int32_t kWindows = 10;

void start_geoterrex_file() {
  start_time_domain_dump_file();
  db::ReadingWithTexts& r = db::current_reading();
  r.TxFreq = 2000;
  r.NumSamples = kWindows;
  r.ReadingData = db::DecayMatrix{};
  r.ReadingData.resize(kWindows);
  processing::TimeWindowSet& set = processing::current_window_set();
  set.NumWindows = kWindows;
  set.Windows.assign(kWindows, 0.0f);
  set.Widths.assign(kWindows, 0.0f);
}

bool closes_header(const std::string& line) {
  return kestrine::base::ascii_upper(line.substr(0, 4)) == "DATE";
}

// Reads the records of one block; false when the file is to end.
bool read_records(ReaderCall& call, HeaderedBlockFile& file) {
  DumpReaderState& s = dump_reader_state();
  for (;;) {
    s.import_block_lines.clear();
    file.clear_pending_start();
    while (!file.at_end() && s.import_block_lines.size() < 2) {
      const std::string line = file.read_line();
      if (HeaderedBlockFile::blank(line)) {
        if (s.import_block_lines.empty()) continue;
        break;
      }
      if (line.find(kBlockStart) != std::string::npos) {
        file.set_pending_start(line);
        break;
      }
      if (HeaderedBlockFile::holdable(line)) s.import_block_lines.push_back(line);
    }
    if (s.import_block_lines.size() < 2) {
      if (s.import_block_lines.size() == 1) file.report_short_group();
      return !file.at_end() || file.start_pending();
    }
    const auto& lines = s.import_block_lines;
    // The instrument's mark of a record it did not complete.
    if (lines[0].find("XXXX") != std::string::npos || lines[1].find("XXXX") != std::string::npos)
      continue;
    const int32_t status = run_headered_decoder(call.action, false, [&](int32_t& line_index) {
      return decode_geoterrex_record(call, call.reading_counter, line_index);
    });
    if (status < 0) {
      show_store_error();
      add_to_listing("\r\r" + lines[0] + "\r" + lines[1] + "\r");
      call.status = -1;
      return false;
    }
  }
}

void read_blocks(ReaderCall& call, HeaderedBlockFile& file) {
  const BlockMarkers markers{kBlockStart, closes_header, 10};
  while (file.next_block(markers)) {
    const int32_t status = run_headered_decoder(call.action, true, [](int32_t& line_index) {
      decode_geoterrex_header(line_index);
      return 0;
    });
    if (status < 0) {
      call.status = -1;
      return;
    }
    if (!read_records(call, file)) return;
  }
}

}  // namespace

void read_geoterrex_file(ReaderCall& call) {
  start_geoterrex_file();
  run_headered_file(call, "An error occurred while reading the geoterrex file: ",
                    [&call](HeaderedBlockFile& file) { read_blocks(call, file); });
}

}  // namespace orvex::import
