#include "text/text_fields.h"

#include "text/code_page.h"
#include "text/null_text.h"
#include "text/text_basics.h"
#include "text/text_tokens.h"

#include <stdexcept>

namespace kestrine::text {

void split_fields(int32_t& count, std::string& line, std::string_view delimiter,
                  std::vector<std::string>& fields) {
  const char delim = delimiter.empty() ? ',' : delimiter.front();
  fields.assign(std::size_t(std::max(count, 0)), std::string());
  const bool line_has_delimiter = line.find(delim) != std::string::npos;
  // The unread part of the line is a view of `rest`: taking a field moves the view,
  // where copying the rest of the line each time made a row's split quadratic.
  std::string rest = trim(line);
  std::string_view unread = rest;
  int32_t taken = 0;

  while (!unread.empty() && (count <= 0 || taken < count)) {
    std::string token;  // a field read by next_token
    std::string_view field;
    if (line_has_delimiter && unread.front() != '"') {
      const auto at = unread.find(delim);
      if (at == std::string_view::npos) {
        field = unread;
        unread = {};
      } else {
        field = unread.substr(0, at);
        unread = trim_blanks(unread.substr(at + 1));
      }
    } else {
      std::string tail(unread);
      token = next_token(tail);
      field = token;
      rest = std::move(tail);
      unread = rest;
    }
    // A quote at either end goes, as the blanks beside it do.
    if (!field.empty() && field.front() == '"') field.remove_prefix(1);
    if (!field.empty() && field.back() == '"') field.remove_suffix(1);
    if (std::size_t(taken) >= fields.size()) fields.resize(std::size_t(taken) + 1);
    fields[std::size_t(taken)].assign(trim_blanks(field));
    ++taken;
  }
  if (count <= 0) count = taken;
  line = trim(unread);
}

std::string next_definition_item(char separator, std::string& definition, std::string& value) {
  const std::string text = trim(definition);
  const auto sep = text.find(separator);
  if (sep == std::string::npos || sep == 0) {
    value.clear();
    definition.clear();
    return {};
  }
  std::string name = trim(std::string_view(text).substr(0, sep));
  if (sep + 1 == text.size()) {
    definition.clear();
    return {};
  }
  std::string rest = trim(std::string_view(text).substr(sep + 1));
  const char opening = rest.empty() ? '\0' : rest.front();
  if (opening == '"' || opening == '(') {
    const char closing = opening == '"' ? '"' : ')';
    const auto close = rest.find(closing, 1);
    if (close == std::string::npos) {
      definition.clear();
      return {};
    }
    value = trim(std::string_view(rest).substr(1, close - 1));
    definition = trim(std::string_view(rest).substr(close + 1));
    return name;
  }
  // A further item follows when another "=" is there, whatever the separator.
  if (rest.find('=') != std::string::npos) {
    value = next_token(rest);
    definition = rest;
    return name;
  }
  value = rest;
  definition.clear();
  return name;
}

std::string bytes_to_text(std::span<const uint8_t> bytes, int32_t n, int32_t& position) {
  if (n <= 0) return {};
  const std::size_t from = position < 0 ? 0 : std::size_t(position);
  if (from + std::size_t(n) > bytes.size())
    throw std::out_of_range("text beyond the end of the record");
  std::string raw(reinterpret_cast<const char*>(bytes.data() + from), std::size_t(n));
  cut_at_null(raw);
  if (position >= 0) position += n;
  return trim(utf8_from_cp1252(raw));
}

}  // namespace kestrine::text
