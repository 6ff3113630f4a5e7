// The state of one header scan of a column file and the small readers its decoders
// share: the header line store, counted line reads, values after keys and the number
// tests. A decoder ends the scan by throwing: HeaderMessage with the reason, or
// HeaderDecodeFailure where a value cannot be decoded at all.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "import/readers/dump/dump_reader_checks.h"

namespace orvex::import {

inline constexpr int32_t kHeaderLineStore = 128;
inline constexpr int32_t kMarkerSearchStore = 32;
inline constexpr std::string_view kHeaderDecodeError = "Error decoding GEOSOFT header definitions";

struct HeaderDecodeFailure {};

[[noreturn]] void stop_scan(std::string message);
[[noreturn]] void fail_decoding();

struct HeaderScan {
  HeaderScan(std::istream& in, int32_t& counter, std::string& current)
      : file(in), line_counter(counter), current_line(current) {}

  std::istream& file;
  int32_t& line_counter;
  std::string& current_line;
  std::string marker;  // the marker line, upper-cased
  // Header lines 1 to 128 by the number the line counter gave them; entry 0 unused.
  std::vector<std::string> header_lines = std::vector<std::string>(kHeaderLineStore + 1);
  int32_t action = 0;
  // GDD: the array field of the first data line, trimmed and upper-cased.
  std::string gdd_array_field;
  // GDD: the windows line (the marker, as read) and the field-name line as rewritten.
  std::string gdd_windows_line;
  std::string gdd_field_names;
  // UNITS: the header line that names the array.
  int32_t units_array_line = 3;
  bool esf_keywords_read = false;

  bool at_end();
  // The next line as read, not counted.
  std::string read_uncounted();
  // The next line as read (not trimmed), counted.
  std::string read_line();
  // The next line, trimmed and counted.
  std::string read_trimmed_line();
  // Keeps the line as header line `line_counter`. Past the store a strict decoder fails;
  // otherwise the line is not kept.
  void store(const std::string& line, bool strict);
  const std::string& header_line(int32_t n) const;
  // The next line that is not blank and does not begin with "\", "/" or "#".
  std::string next_noncomment_line();
};

std::string trimmed(std::string_view text);
bool holds(std::string_view text, std::string_view part);
// The text after the first occurrence of the key and one separator character; none
// when the line lacks the key.
std::optional<std::string> value_after(std::string_view text, std::string_view key);
// The first token of that value.
std::optional<std::string> first_token_after(std::string_view text, std::string_view key);
std::string first_token(std::string text);
// Everything after the first occurrence of the character; the whole text without one.
std::string text_after(std::string_view text, char c);
// The text split at commas, or at blanks when it holds none; values from entry 0.
std::vector<std::string> split_values(std::string text);

// A number as the file readers take one ("." the decimal point, blanks around it).
std::optional<double> header_number(std::string_view text);
// The number, or the scan stops with the prefix followed by the text.
float header_required(std::string_view text, std::string_view invalid);
// The number when above 0, or the scan stops with the prefix followed by the text.
float positive_number(std::string_view text, std::string_view invalid,
                      std::string_view not_positive);
// A value read where the file gives no choice: anything but a number cannot be decoded.
float decoded_number(std::string_view text);

// A trimmed line after a UNITS marker that names the columns itself: it begins with
// C1_LINE or readingID, in any letter case.
bool units_column_names(const std::string& line);

}  // namespace orvex::import
