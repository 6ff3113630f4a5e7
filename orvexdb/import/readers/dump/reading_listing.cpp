#include "import/readers/dump/reading_listing.h"

#include "import/driver/reader_display.h"
#include "import/readers/dump/dump_reader_state.h"
#include "util/numbers/number_text.h"
#include "util/numbers/print_numbers.h"
#include "util/parsing/text_fields.h"

#include "text/text_basics.h"

#include <cmath>

namespace orvex::import {

namespace {
constexpr std::size_t kListingFlushSize = 4096;
// Past this the pane starts afresh instead of growing.
constexpr std::size_t kPaneLimit = 256000;

std::string field(double value, int32_t decimals, int32_t width,
                  const util::DisplaySeparators& separators) {
  return kestrine::text::listing_column(util::format_number(value, decimals, separators), width);
}
}  // namespace

const std::string_view kListingHeading =
    "     Tx_line    Tx2_line     Rx_line    Rx2_line        c1        c2        p1        p2"
    "        Vp       TxI      AppRes       Mx\r\n";

namespace {

// The columns of a listing line after its four line labels: the value, its decimals and
// its width.
struct NumberColumn {
  double value;
  int32_t decimals;
  int32_t width;
};
std::array<NumberColumn, 8> number_columns(const ListedReading& r, int32_t mx_width) {
  return {{{r.stations[0], 1, 10},
           {r.stations[1], 1, 10},
           {r.stations[2], 1, 10},
           {r.stations[3], 1, 10},
           {r.primary_voltage, 4, 10},
           {r.current, 1, 10},
           {r.resistivity, 1, 12},
           {r.mx, 2, mx_width}}};
}
constexpr int32_t kLineColumnWidth = 12;

// The size listing_column gives the text in that width.
std::size_t column_size(std::string_view text, int32_t width) {
  const std::size_t chars = kestrine::text::char_count(text);
  return chars < std::size_t(width) ? text.size() + (std::size_t(width) - chars) : text.size() + 1;
}

// The size of a number's column. A number whose text is surely shorter than its column
// (a sign, its whole digits, the separator and the decimals) is padded to the width and
// not written; any other is written to be measured.
std::size_t number_column_size(const NumberColumn& c, const util::DisplaySeparators& separators) {
  const int32_t whole_digits = c.width - c.decimals - 3;
  double limit = 1;
  for (int32_t i = 0; i < whole_digits; ++i) limit *= 10;
  // Rounded to its decimals the value stays below the power of ten: at most that many
  // whole digits.
  if (c.decimals > 0 && whole_digits > 0 && std::fabs(c.value) < limit - 1) {
    const bool separator_continues =
        (static_cast<unsigned char>(separators.decimal) & 0xC0) == 0x80;
    return std::size_t(c.width) + (separator_continues ? 1 : 0);
  }
  return field(c.value, c.decimals, c.width, separators).size();
}

}  // namespace

ListedReading listed_reading(const db::ReadingWithTexts& r) {
  ListedReading listed;
  listed.lines = {r.TxLine, r.Tx2Line, r.RxLine, r.Rx2Line};
  listed.stations = {r.C1, r.C2, r.P1, r.P2};
  listed.primary_voltage = r.PrimaryVoltage;
  listed.current = r.TransmitterCurrent;
  listed.resistivity = r.ApparentResistivity;
  listed.mx = r.Mx;
  return listed;
}

std::string listing_line(const ListedReading& r, int32_t mx_width) {
  std::string line;
  // The locale's separators once for the line's eight numbers.
  const util::DisplaySeparators separators = util::display_separators();
  for (const std::string& label : r.lines)
    line += kestrine::text::listing_column(label, kLineColumnWidth);
  for (const NumberColumn& c : number_columns(r, mx_width))
    line += field(c.value, c.decimals, c.width, separators);
  line += "\r\n";
  return line;
}

std::string listing_line(const db::ReadingWithTexts& r, int32_t mx_width) {
  return listing_line(listed_reading(r), mx_width);
}

std::size_t listing_line_size(const ListedReading& r, int32_t mx_width,
                              const util::DisplaySeparators& separators) {
  std::size_t size = 2;  // CR LF
  for (const std::string& label : r.lines) size += column_size(label, kLineColumnWidth);
  for (const NumberColumn& c : number_columns(r, mx_width))
    size += number_column_size(c, separators);
  return size;
}

HeldListing::HeldListing(int32_t mx_width)
    : mx_width_(mx_width), separators_(util::display_separators()) {}

void HeldListing::add(const db::ReadingWithTexts& reading) {
  if (!holding_) {
    // From the pane and the pending listing as they stand.
    holding_ = true;
    pane_starts_afresh_ = false;
    pane_size_ = reader_pane_size();
    std::string& pending = dump_reader_state().import_listing_text;
    pending_size_ = pending.size();
    if (!pending.empty()) {
      pending_entries_.push_back({false, std::move(pending), {}});
      pending.clear();
    }
  }
  Entry entry{true, {}, listed_reading(reading)};
  pending_size_ += listing_line_size(entry.reading, mx_width_, separators_);
  pending_entries_.push_back(std::move(entry));
  if (pending_size_ > kListingFlushSize) flush();
}

// As flush_listing: the pane past its limit starts afresh with the pending listing.
void HeldListing::flush() {
  if (pane_size_ > kPaneLimit) {
    pane_starts_afresh_ = true;
    pane_entries_ = std::move(pending_entries_);
    pane_size_ = pending_size_;
  } else {
    for (Entry& e : pending_entries_) pane_entries_.push_back(std::move(e));
    pane_size_ += pending_size_;
  }
  pending_entries_.clear();
  pending_size_ = 0;
}

std::string HeldListing::written(const std::vector<Entry>& entries, int32_t mx_width) {
  std::string text;
  for (const Entry& e : entries) text += e.is_reading ? listing_line(e.reading, mx_width) : e.text;
  return text;
}

void HeldListing::sync() {
  if (!holding_) return;
  if (pane_starts_afresh_)
    replace_reader_pane(written(pane_entries_, mx_width_));
  else
    append_to_reader_pane(written(pane_entries_, mx_width_));
  dump_reader_state().import_listing_text = written(pending_entries_, mx_width_);
  pane_entries_.clear();
  pending_entries_.clear();
  holding_ = false;
}

bool lists_reading(const ReaderChoices& choices) {
  const std::size_t shown = choices.shown_listing_characters;
  if (shown == 0) return true;
  DumpReaderState& s = dump_reader_state();
  if (s.listing_full) return false;
  if (reader_pane_size() + s.import_listing_text.size() < shown) return true;
  s.listing_full = true;
  add_to_listing("The listing stops here; Scan File lists every reading of the file.\r\n");
  return false;
}

void add_to_listing(std::string_view text) {
  std::string& pending = dump_reader_state().import_listing_text;
  pending += text;
  if (pending.size() > kListingFlushSize) flush_listing();
}

void append_to_pane(std::string_view text) {
  if (reader_pane_size() > kPaneLimit)
    replace_reader_pane(text);
  else
    append_to_reader_pane(text);
}

void flush_listing(PaneFlush mode) {
  std::string& pending = dump_reader_state().import_listing_text;
  if (mode == PaneFlush::Append)
    append_to_reader_pane(pending);
  else
    append_to_pane(pending);
  pending.clear();
}

void write_status_line(std::string_view text) {
  flush_listing();
  append_to_pane(text);
}

std::string message_number(double value) { return util::plain_number_text(value); }

}  // namespace orvex::import
