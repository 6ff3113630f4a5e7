// Cutting a GDP raw dump into numbered blocks: a block starts at an ID line (a 4- or
// 5-digit number) and runs to the next one.
#include "import/readers/dump/dump_reader_state.h"
#include "import/readers/dump/dump_reader_checks.h"
#include "import/readers/dump/reading_listing.h"
#include "import/readers/zonge/zonge_file.h"
#include "import/readers/zonge/zonge_gdp_block.h"
#include "import/readers/zonge/zonge_readers.h"

#include "util/numbers/number_format.h"
#include "util/parsing/text_lines.h"

#include "base/text.h"

#include <exception>
#include <istream>

namespace orvex::import {

namespace {

constexpr size_t kMaxBlockLines = 64;

std::string read_trimmed_line(std::istream& in) {
  std::string line = util::read_text_line(in);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

bool at_end(std::istream& in) { return in.peek() == std::char_traits<char>::eof(); }

bool empty_or_comment(const std::string& line) {
  return kestrine::base::trim_blanks(line).empty() || line.front() == '$';
}

bool numeric_of_length(std::string_view text, size_t length_of) {
  return (length_of == 4 || length_of == 5) && file_number(text).has_value();
}

// The first line of a block: its trimmed text is a number of 4 or 5 characters.
bool starts_block(const std::string& line) {
  const std::string_view trimmed = kestrine::base::trim_blanks(line);
  return numeric_of_length(trimmed, trimmed.size());
}

// A line inside a block that is the next block's ID: a number whose line, leading
// blanks included, is 4 or 5 characters long.
bool ends_block(const std::string& line) { return numeric_of_length(line, line.size()); }

std::string block_line_message(int32_t line_number, std::string_view what) {
  return "The block starting on line : " + message_number(line_number) + std::string(what);
}

// Reads the file's blocks; returns the message that ends the file, empty when none.
std::string read_blocks(ReaderCall& call, std::istream& in) {
  DumpReaderState& s = dump_reader_state();
  call.dates = util::FileDateOrder(gdp_date_look_ahead(in));
  bool block_id_pending = false;
  std::string line;
  int32_t first_line_number = 0;
  for (;;) {
    if (block_id_pending) {
      block_id_pending = false;
    } else {
      do {
        line = read_trimmed_line(in);
        ++call.line_counter;
      } while (empty_or_comment(line) && !at_end(in));
      if (at_end(in)) return {};
      first_line_number = call.line_counter;
    }
    ++s.import_zonge_block_count;
    if (!starts_block(line)) {
      call.status = -2;
      return block_line_message(first_line_number, " does not start with a valid ID");
    }
    s.import_block_lines.clear();
    bool ended_by_id = false;
    auto hold = [&](const std::string& text) {
      if (s.import_block_lines.size() == kMaxBlockLines) return false;
      s.import_block_lines.push_back(text);
      return true;
    };
    while (!at_end(in)) {
      if (!empty_or_comment(line) && !hold(line)) {
        call.status = -2;
        return block_line_message(first_line_number, " has more than 64 lines");
      }
      line = read_trimmed_line(in);
      ++call.line_counter;
      if (ends_block(line)) {
        block_id_pending = ended_by_id = true;
        first_line_number = call.line_counter;
        break;
      }
    }
    if (!ended_by_id && !empty_or_comment(line) && !ends_block(line) && !hold(line)) {
      call.status = -2;
      return block_line_message(first_line_number, " has more than 64 lines");
    }
    if (s.import_block_lines.empty()) return {};
    call.status = 0;
    std::string message;
    decode_zonge_block(call, message, call.reading_counter, call.status);
    if (call.status < 0)
      return "Error decoding block : " + message_number(s.import_zonge_block_count) +
             " at block ID : " + util::format_pattern(s.import_block_number, "0000") +
             " at line : " + message_number(-call.status);
    if (at_end(in) && !block_id_pending) return {};
  }
}

}  // namespace

void read_zonge_file(ReaderCall& call) {
  run_zonge_file(call, kListingHeading, [&call](std::istream& in) {
    std::string ending = read_blocks(call, in);
    call.dates.end_look_ahead();
    return ending;
  });
}

}  // namespace orvex::import
