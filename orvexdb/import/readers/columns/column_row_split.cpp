#include "import/readers/columns/column_row_split.h"

#include "import/import_state.h"
#include "import/readers/columns/column_date_time_text.h"
#include "import/readers/columns/header/header_scan.h"
#include "util/parsing/text_fields.h"
#include "util/parsing/text_tokens.h"

#include "base/text.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace orvex::import {

namespace {

const ColumnHeaderFlags& flags() { return import_state().column_header_flags; }

std::vector<std::string> split_at_commas(std::string rest) {
  std::vector<std::string> values;
  for (rest = trimmed(rest); !rest.empty(); rest = trimmed(rest)) {
    const size_t comma = rest.find(',');
    values.push_back(trimmed(rest.substr(0, comma)));
    rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
  }
  return values;
}

std::vector<std::string> split_tokens(std::string rest, bool direction_letters) {
  std::vector<std::string> values;
  for (rest = trimmed(rest); !rest.empty(); rest = trimmed(rest)) {
    values.push_back(util::next_token(rest));
    rest = trimmed(rest);
    if (direction_letters && rest.size() >= 2 && rest[1] == ' ' &&
        (rest[0] == 'N' || rest[0] == 'S' || rest[0] == 'E' || rest[0] == 'W'))
      rest.erase(0, 2);
  }
  return values;
}

// The fields between blanks and tabs alone (a comma stays inside its field).
std::vector<std::string> split_at_blanks(std::string_view text) {
  std::vector<std::string> fields;
  size_t at = 0;
  while ((at = text.find_first_not_of(" \t", at)) != std::string_view::npos) {
    const size_t end = std::min(text.find_first_of(" \t", at), text.size());
    fields.emplace_back(text.substr(at, end - at));
    at = end;
  }
  return fields;
}

std::vector<std::string> split_line_fields(std::string text) {
  std::vector<std::string> fields;
  int32_t n = 0;
  util::split_fields(n, text, "", fields);
  fields.resize(static_cast<size_t>(n));
  return fields;
}

}  // namespace

std::vector<std::string> split_column_row(const std::string& line, bool rewrite_dates) {
  const ColumnHeaderFlags& f = flags();
  if (f.event_no_file) return split_at_commas(line);
  if (f.gdd_file || f.smartem24_file) return split_tokens(line, f.gdd_file);
  std::string text = line;
  if (f.vulcan_file && rewrite_dates) convert_date_time_text(text);
  // In a file whose columns stand apart at blanks, a comma in a row is a decimal comma
  // when the row's blanks give it exactly its columns: split at its commas it would put
  // pieces of values into the columns after them.
  const int32_t columns = import_state().column_mapping.column_count;
  if (f.names_apart_at_blanks && columns > 0 && text.find(',') != std::string::npos) {
    std::vector<std::string> at_blanks = split_at_blanks(text);
    if (at_blanks.size() == static_cast<size_t>(columns)) return at_blanks;
  }
  return split_line_fields(std::move(text));
}

int32_t split_column_row_into(const std::string& line, std::vector<std::string>& values,
                              int32_t most) {
  const ColumnHeaderFlags& f = flags();
  const auto too_many = [most] {
    throw std::length_error("The line holds more than " + std::to_string(most) + " values");
  };
  // As split_fields takes a line of commas: each part between them, blanks trimmed, the
  // blanks after a comma skipped (so a comma that ends the line starts no value).
  const bool in_place = !f.event_no_file && !f.gdd_file && !f.smartem24_file && !f.vulcan_file &&
                        !f.names_apart_at_blanks && line.find(',') != std::string::npos &&
                        line.find('"') == std::string::npos;
  // A line holds no more commas than characters: only a long one needs them counted.
  const auto fits = [&](std::size_t commas) {
    return commas < static_cast<std::size_t>(most) && commas + 1 < values.size();
  };
  if (in_place && (fits(line.size()) ||
                   fits(static_cast<std::size_t>(std::count(line.begin(), line.end(), ','))))) {
    // The unread rest starts at a value, its leading blanks skipped: of a value only the
    // blanks before its comma remain to be trimmed.
    std::string_view unread = kestrine::base::trim_blanks(line);
    const auto skip_blanks = [](std::string_view s) {
      while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
      return s;
    };
    int32_t count = 0;
    while (!unread.empty()) {
      const std::size_t at = unread.find(',');
      std::string_view field = unread;
      if (at == std::string_view::npos) {
        unread = {};
      } else {
        field = unread.substr(0, at);
        unread = skip_blanks(unread.substr(at + 1));
      }
      while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
      values[static_cast<std::size_t>(++count)].assign(field);
    }
    return count;
  }
  std::vector<std::string> split = split_column_row(line);
  if (split.size() > static_cast<std::size_t>(most)) too_many();
  if (split.size() >= values.size()) values.resize(split.size() + 1);
  int32_t count = 0;
  for (std::string& value : split) values[static_cast<std::size_t>(++count)] = std::move(value);
  return count;
}

std::vector<std::string> split_column_names(const std::string& line) {
  const ColumnHeaderFlags& f = flags();
  if (f.event_no_file) return split_at_commas(line);
  if (f.gdd_file || f.smartem24_file) return split_tokens(line, false);
  // Names such as "xA (m)" hold blanks: a line the rows split at commas splits there too.
  std::vector<std::string> names = split_line_fields(line);
  if (f.tdip_file)
    for (std::string& name : names)
      if (name.starts_with("Vs.mag")) name = "VS" + name.substr(6);
  return names;
}

}  // namespace orvex::import
