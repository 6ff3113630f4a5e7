// The frame of the instrument dumps made of headered blocks (Scintrex IPR-12 and
// Geoterrex): a block opens at a marker line, its header runs to a closing line, and
// data lines follow up to the next block. Lines of 4 characters or fewer are never held.
#pragma once

#include "import/driver/reader_call.h"

#include <functional>
#include <stdexcept>
#include <istream>
#include <string>
#include <string_view>

namespace orvex::import {

// The marker set of one format.
struct BlockMarkers {
  std::string_view block_start;                           // held anywhere in the first line
  std::function<bool(const std::string&)> closes_header;  // the line that ends the header
  size_t min_header_lines;                                // fewer: the block is unusable
};

// Ends the file with status -2 when a block would need a 65th held line.
class BlockTooLong : public std::runtime_error {
 public:
  explicit BlockTooLong(const std::string& message) : std::runtime_error(message) {}
};

class HeaderedBlockFile {
 public:
  static constexpr size_t kMaxBlockLines = 64;

  HeaderedBlockFile(ReaderCall& call, std::istream& in) : call_(call), in_(in) {}

  // The next line, counted.
  std::string read_line();
  bool at_end();

  // Finds the next block (a pending start line opens it at once) and collects its header
  // into the held lines. False when the file ends first: the block is not counted. A
  // short header is reported (a notice in the status box, a box unless importing) and
  // the search goes on with the next block.
  bool next_block(const BlockMarkers& markers);

  // Holds a line of the current group or header; throws BlockTooLong past 64 lines.
  void hold(const std::string& line);
  // Whether a line is long enough to be held.
  static bool holdable(const std::string& line);
  static bool blank(const std::string& line);

  // The box and the status-box notice of a block without enough data lines.
  void report_short_group();

  void set_pending_start(std::string line) {
    pending_ = true;
    pending_line_ = std::move(line);
  }
  void clear_pending_start() { pending_ = false; }
  bool start_pending() const { return pending_; }

  int32_t block_start_line() const { return block_start_line_; }

 private:
  std::string block_message(std::string_view what) const;

  ReaderCall& call_;
  std::istream& in_;
  bool pending_ = false;
  std::string pending_line_;
  int32_t block_start_line_ = 0;
};

// Runs one file of a headered-block format: the listing heading, then `read_blocks`.
// A block too long ends the file with status -2, any other error with the box that
// begins with `error_lead_in` and status -1. The listing is flushed at the end, and a
// file without a decoded reading or block ends with -1.
void run_headered_file(ReaderCall& call, std::string_view error_lead_in,
                       const std::function<void(HeaderedBlockFile&)>& read_blocks);

// Shows a box unless the action is an import; the notice goes to the status box always,
// so that a skipped block is never silent.
void report_skipped(int32_t action, const std::string& message);

// Runs a header (`header`) or group decoder; -2 when it stopped. A value it refuses
// goes to the status box, with a box naming the block and line unless importing; any
// other failure to a box whatever the action. `decode` keeps the line it reached.
int32_t run_headered_decoder(int32_t action, bool header,
                             const std::function<int32_t(int32_t&)>& decode);

// The box of a group or record that could not be decoded or stored, whatever the action.
void show_store_error();

}  // namespace orvex::import
