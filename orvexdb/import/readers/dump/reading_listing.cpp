#include "import/readers/dump/reading_listing.h"

#include "import/window/import_window_state.h"
#include "import/readers/dump/dump_reader_state.h"
#include "util/numbers/number_text.h"
#include "util/numbers/print_numbers.h"
#include "util/parsing/text_fields.h"

#include "text/text_basics.h"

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

std::string listing_line(const db::ReadingRecord& r, int32_t mx_width) {
  std::string line;
  // The locale's separators once for the line's eight numbers.
  const util::DisplaySeparators separators = util::display_separators();
  for (const std::string* label : {&r.TxLine, &r.Tx2Line, &r.RxLine, &r.Rx2Line})
    line += kestrine::text::listing_column(*label, 12);
  for (double station : {r.C1, r.C2, r.P1, r.P2}) line += field(station, 1, 10, separators);
  line += field(r.PrimaryVoltage, 4, 10, separators);
  line += field(r.TransmitterCurrent, 1, 10, separators);
  line += field(r.ApparentResistivity, 1, 12, separators);
  line += field(r.Mx, 2, mx_width, separators);
  line += "\r\n";
  return line;
}

bool lists_reading() {
  const std::size_t shown = import_window_state().shown_listing_characters;
  if (shown == 0) return true;
  DumpReaderState& s = dump_reader_state();
  if (s.listing_full) return false;
  if (import_window_state().text_pane.size() + s.import_listing_text.size() < shown) return true;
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
  std::string& pane = import_window_state().text_pane;
  if (pane.size() > kPaneLimit)
    pane.assign(text);
  else
    pane += text;
}

void flush_listing(PaneFlush mode) {
  std::string& pending = dump_reader_state().import_listing_text;
  if (mode == PaneFlush::Append)
    import_window_state().text_pane += pending;
  else
    append_to_pane(pending);
  pending.clear();
}

void write_status_line(std::string_view text) {
  flush_listing();
  append_to_pane(text);
}

void show_reading_count(int32_t count) { import_window_state().count_box = std::to_string(count); }

std::string message_number(double value) { return util::plain_number_text(value); }

}  // namespace orvex::import
