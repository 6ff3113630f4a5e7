#include "import/readers/dump/dump_reader_checks.h"

#include "import/readers/dump/reading_listing.h"
#include "util/runtime/event_pump.h"
#include "util/numbers/locale_numbers.h"

#include "prompt/prompt.h"

#include "base/numbers.h"
#include "base/text.h"

#include <cmath>
#include <exception>

namespace orvex::import {

std::optional<double> file_number(std::string_view text) {
  const std::string_view trimmed = kestrine::base::trim_blanks(text);
  if (trimmed.empty()) return std::nullopt;
  const std::optional<double> value = kestrine::base::parse_free_form_real(trimmed);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

int32_t whole_number(double value) { return util::whole_long(value); }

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
                          : "An error occurred reading line : " + message_number(line_counter);
}

void run_block_decoder(const std::function<int32_t()>& decode, int32_t block_count,
                       const std::function<double()>& line_being_decoded, std::string& message,
                       int32_t& status) {
  status = -1;
  try {
    status = decode();
  } catch (const ReaderStop& stop) {
    message = stop.what();
    write_status_line(message + "\r\n");
    status = -1;
  } catch (const std::exception&) {
    flush_listing();
    kestrine::prompt::message_box("An error occurred decoding block " +
                                  message_number(block_count) + " on line " +
                                  message_number(line_being_decoded()) +
                                  "\nCheck that the correct receiver model has been selected");
    message.clear();
    status = -1;
  }
}

void finish_reader_file(const std::string& message) {
  flush_listing();
  if (!message.empty()) write_status_line(message + "\r\n");
  util::yield_to_events();
}

}  // namespace orvex::import
