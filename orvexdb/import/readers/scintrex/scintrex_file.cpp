// Cutting a Scintrex file into blocks and groups: IPR-12 blocks open with the
// "S C I N T R E X" line and close their header with a "*" line; their groups close
// with a "*" line or the next block. IP-2 groups end with the line holding "LINE".
#include "import/readers/dump/dump_reader_checks.h"
#include "import/readers/dump/dump_reader_state.h"
#include "import/readers/dump/headered_block_file.h"
#include "import/readers/dump/reading_listing.h"
#include "import/readers/scintrex/scintrex_file_start.h"
#include "import/readers/scintrex/scintrex_readers.h"

#include "db/readings/reading_records_state.h"
#include "processing/processing_state.h"
#include "import/driver/import_file_types.h"
#include "import/import_state.h"

#include "prompt/prompt.h"

#include "base/text.h"

namespace orvex::import {

namespace {

constexpr std::string_view kBlockStart = "S C I N T R E X";

bool holds_x(const std::string& line) {
  return kestrine::base::ascii_upper(line).find('X') != std::string::npos;
}

// A line whose first character is "*" closes a group; "****" is a separator inside one.
bool closes_group(const std::string& line) {
  return !line.empty() && line.front() == '*' && kestrine::base::trim_blanks(line) != "****";
}

// Reads the groups of one IPR-12 block; false when the file is to end.
bool read_ipr12_groups(ReaderCall& call, HeaderedBlockFile& file, Ipr12Layout layout) {
  DumpReaderState& s = dump_reader_state();
  const size_t needed = layout == Ipr12Layout::ThreeLines ? 4 : 2;
  for (;;) {
    s.import_block_lines.clear();
    file.clear_pending_start();
    while (!file.at_end()) {
      const std::string line = file.read_line();
      if (HeaderedBlockFile::blank(line)) continue;
      if (line.find(kBlockStart) != std::string::npos) {
        file.set_pending_start(line);
        break;
      }
      if (closes_group(line)) {
        s.import_skip_reading = holds_x(line);
        break;
      }
      if (HeaderedBlockFile::holdable(line)) file.hold(line);
    }
    if (s.import_block_lines.size() < needed) {
      if (!s.import_block_lines.empty()) file.report_short_group();
      return !file.at_end() || file.start_pending();
    }
    const int32_t status = run_headered_decoder(call.action, false, [&](int32_t& line_index) {
      return decode_scintrex_data_block(layout, call, call.reading_counter, line_index);
    });
    if (status < 0) {
      show_store_error();
      call.status = -1;
      return false;
    }
    call.status = status;
    if (file.start_pending()) return true;
    if (file.at_end()) return false;
  }
}

void read_ipr12_blocks(ReaderCall& call, HeaderedBlockFile& file) {
  DumpReaderState& s = dump_reader_state();
  const BlockMarkers markers{kBlockStart,
                             [&s](const std::string& line) {
                               if (kestrine::base::trim_blanks(line).substr(0, 1) != "*")
                                 return false;
                               s.import_skip_reading = holds_x(line);
                               return true;
                             },
                             9};
  while (file.next_block(markers)) {
    Ipr12Layout layout{};
    const int32_t status = run_headered_decoder(call.action, true, [&](int32_t& line_index) {
      layout = decode_scintrex_header(line_index);
      return 0;
    });
    if (status < 0) {
      call.status = -1;
      return;
    }
    if (!read_ipr12_groups(call, file, layout)) return;
  }
}

void read_ip2_groups(ReaderCall& call, HeaderedBlockFile& file) {
  DumpReaderState& s = dump_reader_state();
  s.import_block_count = 1;
  while (!file.at_end()) {
    s.import_block_lines.clear();
    while (!file.at_end()) {
      const std::string line = file.read_line();
      if (HeaderedBlockFile::blank(line)) continue;
      if (closes_group(line)) {
        s.import_skip_reading = holds_x(line);
        break;
      }
      if (line.find("IP - 2  V2.1   PRINTER") != std::string::npos) continue;
      if (!HeaderedBlockFile::holdable(line)) continue;
      file.hold(line);
      if (line.find("LINE") != std::string::npos) {
        s.import_skip_reading = false;
        break;
      }
    }
    if (s.import_block_lines.empty()) continue;
    const int32_t status = run_headered_decoder(call.action, false, [&](int32_t& line_index) {
      return decode_ip2_line(call, call.reading_counter, line_index);
    });
    if (status < 0) {
      show_store_error();
      call.status = -2;
      return;
    }
  }
}

}  // namespace

void read_scintrex_file(ReaderCall& call) {
  start_time_domain_dump_file();
  // The first IPR-12 block with a usable on-time chooses the window set of the file.
  processing::current_window_set().NumWindows = -1;
  run_headered_file(call, "An error occurred while reading the Scintrex file: ",
                    [&call](HeaderedBlockFile& file) {
                      if (import_state().import_file_type == kFileTypeScintrexIp2)
                        read_ip2_groups(call, file);
                      else
                        read_ipr12_blocks(call, file);
                    });
}

}  // namespace orvex::import
