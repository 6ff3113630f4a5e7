#include "import/definitions/name_list_file.h"

#include "util/numbers/locale_numbers.h"
#include "util/numbers/print_numbers.h"

#include "base/number_format.h"
#include "base/numbers.h"
#include "base/text.h"

#include <cmath>

namespace orvex::import {

namespace {

// The lines of the bytes; a line ends at CR LF, CR or LF, and a last line needs no end.
std::vector<std::string_view> text_lines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') continue;
    lines.push_back(bytes.substr(start, i - start));
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < bytes.size()) lines.push_back(bytes.substr(start));
  return lines;
}

std::vector<std::string_view> split_at_blanks(std::string_view text) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (size_t blank = text.find(' '); blank != std::string_view::npos;
       blank = text.find(' ', start)) {
    fields.push_back(text.substr(start, blank - start));
    start = blank + 1;
  }
  fields.push_back(text.substr(start));
  return fields;
}

NameList refused() {
  NameList list;
  list.outcome = NameList::Outcome::BadFormat;
  return list;
}

NameList broken_off(NameList list, std::string failure) {
  list.outcome = NameList::Outcome::Failed;
  list.failure = std::move(failure);
  return list;
}

}  // namespace

std::string name_list_text(const UserColumnDefinitions& definitions, int32_t count) {
  std::string text(kNameListHeader);
  text += "\r\n";
  text += kNameListCountLead;
  text += std::to_string(count);
  text += "\r\n";
  for (int32_t i = 1; i <= count && i <= kColumnSlots; ++i) {
    text += std::to_string(definitions.user_field_code[static_cast<size_t>(i)]);
    text += ' ';
    text += kestrine::base::shortest_float_text(definitions.user_scale[static_cast<size_t>(i)]);
    text += "\r\n";
  }
  return text;
}

NameList parse_name_list(std::string_view bytes) {
  const std::vector<std::string_view> lines = text_lines(bytes);
  if (lines.empty() || lines[0] != kNameListHeader) return refused();
  NameList list;
  if (lines.size() < 2) return broken_off(std::move(list), "the list ends before its count line");
  const std::string_view count_line = lines[1];
  if (count_line.size() < kNameListCountLead.size())
    return broken_off(std::move(list), "the count line is shorter than " +
                                           std::to_string(kNameListCountLead.size()) +
                                           " characters");
  const std::optional<double> count =
      util::read_plain_number(count_line.substr(kNameListCountLead.size()));
  if (!count) return refused();
  list.count = kestrine::base::round_half_even_to_int32(*count);
  if (list.count > kColumnSlots)
    return broken_off(std::move(list),
                      "the list names more than " + std::to_string(kColumnSlots) + " columns");
  for (int32_t i = 1; i <= list.count; ++i) {
    const size_t at = static_cast<size_t>(i) + 1;
    if (at >= lines.size())
      return broken_off(std::move(list), "the list ends after " + std::to_string(i - 1) +
                                             " of its " + std::to_string(list.count) + " entries");
    const std::string_view entry = kestrine::base::trim_blanks(lines[at]);
    if (entry.empty()) {
      list.entries.emplace_back();
      continue;
    }
    const std::vector<std::string_view> fields = split_at_blanks(entry);
    if (fields.size() < 2)
      return broken_off(std::move(list), "entry " + std::to_string(i) + " has no scale");
    // A code no field has cannot be shown or checked: the file is not a list of ours.
    const double code = kestrine::base::round_half_even(util::leading_number(fields[0]));
    if (!std::isfinite(code) || code < 0 || code > kColumnSlots) return refused();
    list.entries.push_back(NameListEntry{static_cast<ColumnFieldCode>(code),
                                         static_cast<float>(util::leading_number(fields[1]))});
  }
  return list;
}

void apply_name_list(const NameList& list, UserColumnDefinitions& definitions) {
  if (list.outcome == NameList::Outcome::BadFormat) return;
  for (size_t k = 0; k < list.entries.size(); ++k) {
    if (!list.entries[k]) continue;
    definitions.user_field_code[k + 1] = list.entries[k]->code;
    definitions.user_scale[k + 1] = list.entries[k]->scale;
  }
  if (list.outcome != NameList::Outcome::Read || list.count <= 0) return;
  for (int32_t i = list.count + 1; i <= kHeaderColumns; ++i) {
    definitions.user_field_code[static_cast<size_t>(i)] = 0;
    definitions.user_scale[static_cast<size_t>(i)] = 1.0f;
  }
}

}  // namespace orvex::import
