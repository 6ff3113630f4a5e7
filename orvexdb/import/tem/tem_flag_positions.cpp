#include "import/tem/tem_flag_positions.h"

#include "util/parsing/text_lines.h"

#include <map>
#include <string>

namespace orvex::import {

namespace {

constexpr std::size_t kNoByte = static_cast<std::size_t>(-1);

// A line as the reader sees it (printable characters, tabs as blanks) with the byte
// offset in the file of each character it keeps; kNoByte for a blank the reader adds.
struct MappedLine {
  std::string text;
  std::vector<std::size_t> bytes;

  void push(char c, std::size_t byte) {
    text.push_back(c);
    bytes.push_back(byte);
  }
  void append(const MappedLine& other) {
    text += other.text;
    bytes.insert(bytes.end(), other.bytes.begin(), other.bytes.end());
  }
  MappedLine trimmed() const {
    std::size_t b = 0, e = text.size();
    while (b < e && text[b] == ' ') ++b;
    while (e > b && text[e - 1] == ' ') --e;
    MappedLine t;
    t.text = text.substr(b, e - b);
    t.bytes.assign(bytes.begin() + static_cast<std::ptrdiff_t>(b),
                   bytes.begin() + static_cast<std::ptrdiff_t>(e));
    return t;
  }
};

// The physical lines of the bytes, ended as the shared line reader ends them: LF, CR
// LF, a lone CR, or the longest line it reads.
std::vector<MappedLine> physical_lines(std::string_view raw) {
  std::vector<MappedLine> lines;
  std::size_t i = 0;
  while (i < raw.size()) {
    MappedLine line;
    bool previous_cr = false;
    while (i < raw.size()) {
      const auto c = static_cast<unsigned char>(raw[i]);
      if (c == 10) {
        ++i;
        break;
      }
      if (previous_cr) break;  // a lone CR ended the line
      if (c >= 32 && c <= 126)
        line.push(static_cast<char>(c), i);
      else if (c == 9)
        line.push(' ', i);
      previous_cr = c == 13;
      ++i;
      if (line.text.size() == util::max_text_line) break;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

bool is_blank_or_tab(char c) { return c == ' ' || c == '\t'; }
bool is_field_mark(char c) { return c == ',' || c == ';' || c == '\''; }
bool is_separator(char c) { return is_blank_or_tab(c) || is_field_mark(c); }

struct TokenSpan {
  std::size_t begin = 0, end = 0;
};

// The tokens of a line, split as the shared tokeniser splits them (blank, tab, comma,
// semicolon and apostrophe separate; double quotes group), as spans of the line.
std::vector<TokenSpan> token_spans(const std::string& text) {
  std::vector<TokenSpan> spans;
  std::size_t end_of_text = text.size();
  while (end_of_text > 0 && text[end_of_text - 1] == ' ') --end_of_text;
  std::size_t p = 0;
  const auto skip_blanks = [&] {
    while (p < end_of_text && is_blank_or_tab(text[p])) ++p;
  };
  for (;;) {
    skip_blanks();
    if (p >= end_of_text) break;  // only blanks left: no further column
    TokenSpan t;
    for (;;) {
      skip_blanks();
      if (p >= end_of_text) {
        t = {p, p};
        break;
      }
      if (text[p] != '"') {
        t.begin = p;
        while (p < end_of_text && !is_separator(text[p])) ++p;
        t.end = p;
        break;
      }
      if (p + 1 >= end_of_text) {
        t = {end_of_text, end_of_text};
        p = end_of_text;
        break;
      }
      const std::size_t close = text.find('"', p + 1);
      if (close == std::string::npos || close >= end_of_text) {
        ++p;  // a lone opening quote is ignored
        continue;
      }
      t = {p + 1, close};
      p = close + 1;
      break;
    }
    while (t.begin < t.end && text[t.begin] == ' ') ++t.begin;
    while (t.end > t.begin && text[t.end - 1] == ' ') --t.end;
    spans.push_back(t);
    skip_blanks();
    if (p < end_of_text && is_field_mark(text[p])) ++p;
  }
  return spans;
}

}  // namespace

std::vector<std::optional<std::size_t>> locate_tem_flag_bytes(
    std::string_view raw, const std::vector<int32_t>& reading_line_numbers, int32_t flags_column) {
  std::vector<std::optional<std::size_t>> found(reading_line_numbers.size());
  if (flags_column < 1) return found;
  const std::vector<MappedLine> physical = physical_lines(raw);

  // The lines as the reader joins them, by the line count after each one.
  std::map<int32_t, MappedLine> joined;
  std::size_t k = 0;
  while (k < physical.size()) {
    MappedLine line;
    while (line.text.empty() && k < physical.size()) line = physical[k++].trimmed();
    while (!line.text.empty() && line.text.back() == '&' && k < physical.size()) {
      line.text.pop_back();
      line.bytes.pop_back();
      line.push(' ', kNoByte);
      line.append(physical[k++]);
    }
    if (!line.text.empty()) joined[static_cast<int32_t>(k)] = std::move(line);
  }

  for (std::size_t r = 0; r < reading_line_numbers.size(); ++r) {
    const auto it = joined.find(reading_line_numbers[r]);
    if (it == joined.end()) continue;
    const std::vector<TokenSpan> spans = token_spans(it->second.text);
    if (static_cast<std::size_t>(flags_column) > spans.size()) continue;
    const TokenSpan t = spans[static_cast<std::size_t>(flags_column) - 1];
    if (t.end == t.begin) continue;
    const std::size_t byte = it->second.bytes[t.end - 1];
    if (byte != kNoByte) found[r] = byte;
  }
  return found;
}

}  // namespace orvex::import
