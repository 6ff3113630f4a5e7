#include "import/readers/dump/headered_block_file.h"

#include "import/import_state.h"
#include "import/readers/dump/dump_reader_checks.h"
#include "import/readers/dump/dump_reader_state.h"
#include "import/readers/dump/reading_listing.h"
#include "util/parsing/text_lines.h"

#include "prompt/prompt.h"

#include "base/text.h"

#include <exception>

namespace orvex::import {

std::string HeaderedBlockFile::read_line() {
  ++call_.line_counter;
  return util::read_text_line(in_);
}

bool HeaderedBlockFile::at_end() { return in_.peek() == std::char_traits<char>::eof(); }

bool HeaderedBlockFile::blank(const std::string& line) {
  return kestrine::base::trim_blanks(line).empty();
}

bool HeaderedBlockFile::holdable(const std::string& line) {
  return kestrine::base::trim_blanks(line).size() > 4;
}

void HeaderedBlockFile::hold(const std::string& line) {
  std::vector<std::string>& lines = dump_reader_state().import_block_lines;
  if (lines.size() == kMaxBlockLines) throw BlockTooLong(block_message(" has more than 64 lines"));
  lines.push_back(line);
}

std::string HeaderedBlockFile::block_message(std::string_view what) const {
  return "The block starting on line : " + message_number(block_start_line_) + std::string(what);
}

void HeaderedBlockFile::report_short_group() {
  report_skipped(call_.action, block_message(" does not have enough data lines"));
}

bool HeaderedBlockFile::next_block(const BlockMarkers& markers) {
  DumpReaderState& s = dump_reader_state();
  for (;;) {
    std::string first;
    if (pending_) {
      first = pending_line_;
      pending_ = false;
    } else {
      do {
        if (at_end()) return false;
        first = read_line();
      } while (blank(first) || first.find(markers.block_start) == std::string::npos);
    }
    ++s.import_block_count;
    block_start_line_ = call_.line_counter;
    s.import_block_lines.assign(1, first);
    bool closed = false;
    while (!closed && !at_end()) {
      const std::string line = read_line();
      if (blank(line)) continue;
      if (holdable(line)) hold(line);
      closed = markers.closes_header(line);
    }
    // A header that reaches the end of the file opens no block.
    if (at_end()) {
      s.import_block_lines.clear();
      --s.import_block_count;
      return false;
    }
    if (s.import_block_lines.size() >= markers.min_header_lines) return true;
    // An unusable header costs its block only; the next block is read as usual.
    report_skipped(call_.action, "Error decoding block : " + message_number(s.import_block_count) +
                                     " at block ID : " + message_number(0) + " " +
                                     "Not enough lines in the header block");
  }
}

namespace {
std::string held_line(int32_t index) {
  const auto& lines = dump_reader_state().import_block_lines;
  return index >= 1 && static_cast<size_t>(index) <= lines.size()
             ? lines[static_cast<size_t>(index - 1)]
             : std::string();
}
}  // namespace

// Runs a decoder; -2 when it stopped. A value it refuses goes to the status box, with a
// box naming the block and line unless importing; any other failure to a box whatever
// the action.
int32_t run_headered_decoder(int32_t action, bool header,
                             const std::function<int32_t(int32_t&)>& decode) {
  const int32_t block = dump_reader_state().import_block_count;
  int32_t line_index = 1;
  try {
    return decode(line_index);
  } catch (const ReaderStop& stop) {
    write_status_line(std::string(stop.what()) + "\r\n");
    if (action == kImport) return -2;
    if (header)
      kestrine::prompt::message_box("Error decoding block : " + message_number(block) +
                                    " at line : " + message_number(line_index));
    else
      kestrine::prompt::message_box(
          held_line(line_index), "An error occurred decoding block " + message_number(block) +
                                     " on line " + message_number(line_index) + "\r" + stop.what());
  } catch (const std::exception& e) {
    flush_listing();
    kestrine::prompt::message_box(held_line(line_index),
                                  "An error occurred decoding block " + message_number(block) +
                                      " on line " + message_number(line_index) + "\r" + e.what());
  }
  return -2;
}

void show_store_error() {
  kestrine::prompt::message_box("An error occured while storing block " +
                                message_number(dump_reader_state().import_block_count));
}

void report_skipped(int32_t action, const std::string& message) {
  write_status_line(message + "\r\n");
  if (action != kImport) kestrine::prompt::message_box(message);
}

void run_headered_file(ReaderCall& call, std::string_view error_lead_in,
                       const std::function<void(HeaderedBlockFile&)>& read_blocks) {
  DumpReaderState& s = dump_reader_state();
  call.status = -1;
  s.import_listing_text = std::string(kListingHeading);
  call.line_counter = 0;
  call.reading_counter = 0;
  try {
    if (call.file == nullptr) throw std::runtime_error("The file is not open");
    HeaderedBlockFile file(call, *call.file);
    call.status = 0;
    read_blocks(file);
  } catch (const BlockTooLong& too_long) {
    call.status = -2;
    if (call.action != kImport) kestrine::prompt::message_box(too_long.what());
    write_status_line(std::string(too_long.what()) + "\r\n");
  } catch (const std::exception& e) {
    kestrine::prompt::message_box(std::string(error_lead_in) + e.what());
    // A caught error is a failure of the file, whatever the blocks before it gave.
    call.status = -1;
  }
  flush_listing();
  if (call.reading_counter == 0 || s.import_block_count == 0) call.status = -1;
}

}  // namespace orvex::import
