#include "import/readers/columns/header/header_scan.h"

#include "util/parsing/text_fields.h"
#include "util/parsing/text_lines.h"
#include "util/parsing/text_tokens.h"

#include "base/text.h"

namespace orvex::import {

void stop_scan(std::string message) { throw ReaderStop(message); }

void fail_decoding() { throw HeaderDecodeFailure{}; }

bool HeaderScan::at_end() {
  if (file.fail()) return true;
  return file.peek() == std::char_traits<char>::eof();
}

std::string HeaderScan::read_uncounted() { return util::read_text_line(file); }

std::string HeaderScan::read_line() {
  std::string line = util::read_text_line(file);
  ++line_counter;
  return line;
}

std::string HeaderScan::read_trimmed_line() { return trimmed(read_line()); }

void HeaderScan::store(const std::string& line, bool strict) {
  if (line_counter < 1 || line_counter > kHeaderLineStore) {
    if (strict) fail_decoding();
    return;
  }
  header_lines[static_cast<size_t>(line_counter)] = line;
}

const std::string& HeaderScan::header_line(int32_t n) const {
  static const std::string none;
  if (n < 1 || n > kHeaderLineStore) return none;
  return header_lines[static_cast<size_t>(n)];
}

std::string HeaderScan::next_noncomment_line() {
  while (!at_end()) {
    std::string line = read_line();
    const std::string t = trimmed(line);
    if (!t.empty() && t.front() != '\\' && t.front() != '/' && t.front() != '#') return line;
  }
  return {};
}

std::string trimmed(std::string_view text) {
  return std::string(kestrine::base::trim_blanks(text));
}

bool holds(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

std::optional<std::string> value_after(std::string_view text, std::string_view key) {
  const size_t at = text.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  const size_t from = at + key.size() + 1;
  if (from >= text.size()) return std::string();
  return std::string(text.substr(from));
}

std::optional<std::string> first_token_after(std::string_view text, std::string_view key) {
  std::optional<std::string> value = value_after(text, key);
  if (!value) return std::nullopt;
  return first_token(*value);
}

std::string first_token(std::string text) {
  text = trimmed(text);
  return util::next_token(text);
}

std::string text_after(std::string_view text, char c) {
  const size_t at = text.find(c);
  if (at == std::string_view::npos) return std::string(text);
  return std::string(text.substr(at + 1));
}

std::vector<std::string> split_values(std::string text) {
  std::vector<std::string> values;
  text = trimmed(text);
  if (text.empty()) return values;
  int32_t count = 0;
  util::split_fields(count, text, "", values);
  values.resize(static_cast<size_t>(count));
  for (std::string& v : values) v = trimmed(v);
  return values;
}

std::optional<double> header_number(std::string_view text) { return file_number(text); }

float header_required(std::string_view text, std::string_view invalid) {
  return static_cast<float>(required_number(text, invalid));
}

float positive_number(std::string_view text, std::string_view invalid,
                      std::string_view not_positive) {
  const float v = static_cast<float>(required_number(text, invalid));
  if (!(v > 0)) stop_scan(std::string(not_positive) + std::string(text));
  return v;
}

float decoded_number(std::string_view text) {
  const std::optional<double> v = header_number(text);
  if (!v) fail_decoding();
  return static_cast<float>(*v);
}

}  // namespace orvex::import
