#include "import/readers/reader_listing.h"

#include "import/import_window_state.h"
#include "import/readers/dump_reader_state.h"
#include "util/event_pump.h"
#include "util/locale_numbers.h"
#include "util/number_format.h"
#include "util/print_numbers.h"
#include "util/text_fields.h"

#include "prompt/prompt.h"

#include "base/numbers.h"
#include "base/text.h"

#include <cmath>
#include <exception>

namespace orvex::import {

namespace {
constexpr size_t kListingFlushSize = 4096;

std::string column(double value, std::string_view pattern, int32_t width) {
  return util::pad_left(util::format_pattern(value, pattern), width);
}
}  // namespace

void add_listing_text(std::string_view text) {
  std::string& listing = dump_reader_state().import_listing_text;
  listing += text;
  if (listing.size() > kListingFlushSize) flush_listing();
}

void flush_listing() {
  std::string& listing = dump_reader_state().import_listing_text;
  import_window_state().text_pane += listing;
  listing.clear();
}

void show_reader_message(std::string_view message) {
  flush_listing();
  std::string& pane = import_window_state().text_pane;
  pane += message;
  pane += "\r\n";
}

std::string reading_listing_line(const db::ReadingRecord& r) {
  std::string line;
  for (const std::string* label : {&r.TxLine, &r.Tx2Line, &r.RxLine, &r.Rx2Line})
    line += util::pad_left(*label, 12);
  for (double station : {r.C1, r.C2, r.P1, r.P2}) line += column(station, "0.0", 10);
  line += column(r.PrimaryVoltage, "0.0000", 10);
  line += column(r.TransmitterCurrent, "0.0", 10);
  line += column(r.ApparentResistivity, "0.0", 12);
  line += column(r.Mx, "0.00", 9);
  line += "\r\n";
  return line;
}

void show_reading_count(int32_t count) { import_window_state().count_box = std::to_string(count); }

std::string signed_number(double value) { return util::plain_number_text(value); }

std::optional<double> file_number(std::string_view text) {
  const std::string_view trimmed = kestrine::base::trim_blanks(text);
  if (trimmed.empty()) return std::nullopt;
  const std::optional<double> value = kestrine::base::parse_free_form_real(trimmed);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

int32_t whole_number(double value) { return static_cast<int32_t>(util::round_half_even(value)); }

double required_number(std::string_view text, std::string_view lead_in) {
  const std::optional<double> value = file_number(text);
  if (!value) throw ReaderStop(std::string(lead_in) + std::string(text));
  return *value;
}

std::string text_columns(const std::string& line, size_t first, size_t count) {
  if (first < 1 || first > line.size()) return {};
  return line.substr(first - 1, count);
}

std::string file_error_message(int32_t line_counter) {
  return line_counter < 1 ? std::string("An error occurred reading data from file")
                          : "An error occurred reading line : " + signed_number(line_counter);
}

void run_block_decoder(const std::function<int32_t()>& decode, int32_t block_count,
                       const std::function<double()>& line_being_decoded, std::string& message,
                       int32_t& status) {
  status = -1;
  try {
    status = decode();
  } catch (const ReaderStop& stop) {
    message = stop.what();
    show_reader_message(message);
    status = -1;
  } catch (const std::exception&) {
    flush_listing();
    kestrine::prompt::message_box("An error occurred decoding block " + signed_number(block_count) +
                                  " on line " + signed_number(line_being_decoded()) +
                                  "\nCheck that the correct receiver model has been selected");
    message.clear();
    status = -1;
  }
}

void finish_reader_file(const std::string& message) {
  flush_listing();
  if (!message.empty()) show_reader_message(message);
  util::yield_to_events();
}

}  // namespace orvex::import
