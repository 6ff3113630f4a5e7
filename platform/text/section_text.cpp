#include "text/section_text.h"

#include "base/text.h"
#include "text/text_fields.h"
#include "text/text_line_reader.h"

namespace kestrine::text {

using kestrine::base::trim_white;

std::string read_trimmed_line(std::istream& in) {
  return std::string(trim_white(read_text_line(in)));
}

std::optional<std::string> first_nonblank_line(std::istream& in) {
  while (!at_end_of_text(in)) {
    std::string line = read_trimmed_line(in);
    if (!line.empty()) return line;
  }
  return std::nullopt;
}

bool find_marker_line(std::istream& in, std::string_view marker) {
  while (!at_end_of_text(in))
    if (read_trimmed_line(in) == marker) return true;
  return false;
}

std::string text_after_equals(std::string_view line) {
  const auto eq = line.find('=');
  if (eq != std::string_view::npos) line.remove_prefix(eq + 1);
  return std::string(trim_white(line));
}

std::vector<std::string> split_list(const std::string& text, char separator) {
  std::vector<std::string> items;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(separator, start);
    items.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return items;
    start = end + 1;
  }
}

std::optional<Definition> split_definition(const std::string& line) {
  if (line.find('=') == std::string::npos) return std::nullopt;
  std::string rest = line;
  Definition d;
  d.key = next_definition_item('=', rest, d.value);
  return d;
}

}  // namespace kestrine::text
