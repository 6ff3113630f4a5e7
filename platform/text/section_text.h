// The sectioned text files of colour tables and colour scales: a "[palette]" section of
// three-line entries, and key=value lines ended by one key. Shared by the colour-table
// and histogram readers of the program and the controls.
#pragma once

#include "text/text_line_reader.h"

#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrine::text {

// The next line, trimmed.
std::string read_trimmed_line(std::istream& in);

// Reads lines until one, trimmed, is not empty; none when the file ends first.
std::optional<std::string> first_nonblank_line(std::istream& in);

// Reads lines until one, trimmed, equals `marker` exactly; false when the file ends first.
bool find_marker_line(std::istream& in, std::string_view marker);

// The text after the first "=" of the line (the whole line without one), trimmed.
std::string text_after_equals(std::string_view line);

// Reads "key=value" lines, handing each key and value to on_item, until the key
// `end_key` (exact letter case) comes; returns its value, none when the file ended
// first. The end key is accepted on the file's last line too.
template <typename OnItem>
std::optional<std::string> scan_definitions(std::istream& in, std::string_view end_key,
                                            OnItem on_item);

// The items of a list separated by `separator` (one item when it holds none).
std::vector<std::string> split_list(const std::string& text, char separator);

// One key and value of a definition line, none for a line without "=".
struct Definition {
  std::string key;
  std::string value;
};
std::optional<Definition> split_definition(const std::string& line);

template <typename OnItem>
std::optional<std::string> scan_definitions(std::istream& in, std::string_view end_key,
                                            OnItem on_item) {
  while (!at_end_of_text(in)) {
    const auto item = split_definition(read_trimmed_line(in));
    if (!item) continue;
    if (item->key == end_key) return item->value;
    on_item(item->key, item->value);
  }
  return std::nullopt;
}

}  // namespace kestrine::text
