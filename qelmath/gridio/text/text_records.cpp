#include "gridio/text/text_records.h"

#include <charconv>
#include <stdexcept>

#include "gridio/text/number_editing.h"
#include "gridio/text/record_layout.h"

namespace qel::modelling {
namespace {

using Kind = RecordField::Kind;

[[noreturn]] void wrong_kind(const RecordField& field) {
  static const char* const names[] = {"I", "F", "E", "G", "A"};
  throw std::invalid_argument(std::string("value of the wrong kind for an ") +
                              names[static_cast<int>(field.kind)] + " field");
}

double real_of(const RecordField& field, const RecordValue& value) {
  if (const auto* d = std::get_if<double>(&value)) return *d;
  if (const auto* f = std::get_if<float>(&value)) return *f;
  wrong_kind(field);
}

std::string edit_value(const RecordField& field, const RecordValue& value, int32_t scale) {
  switch (field.kind) {
    case Kind::Integer:
      if (const auto* i = std::get_if<int64_t>(&value))
        return edit_integer(*i, field.width, field.digits);
      wrong_kind(field);
    case Kind::Fixed:
      return edit_fixed(real_of(field, value), field.width, field.digits, scale);
    case Kind::Exponent:
      return edit_exponent(real_of(field, value), field.width, field.digits, scale);
    case Kind::General:
      // An integer under G is written as under I.
      if (const auto* i = std::get_if<int64_t>(&value)) return edit_integer(*i, field.width);
      return edit_general(real_of(field, value), field.width, field.digits, scale);
    case Kind::Text:
      if (const auto* s = std::get_if<std::string>(&value))
        return field.width < 0 ? *s : edit_text(*s, field.width);
      wrong_kind(field);
    default:
      return {};
  }
}

template <typename T>
std::string shortest(T value) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

}  // namespace

std::vector<std::string> format_record(std::string_view layout,
                                       std::span<const RecordValue> values) {
  const std::vector<RecordField> fields = parse_record_layout(layout);
  bool any_value_field = false;
  for (const auto& f : fields) any_value_field = any_value_field || f.takes_value();
  if (!any_value_field && !values.empty())
    throw std::invalid_argument("values given for a layout without value fields");

  std::vector<std::string> lines(1);
  size_t next = 0;
  int32_t scale = 0;  // holds to the end of the write, across restarts
  for (size_t i = 0;; ++i) {
    if (i == fields.size()) {
      if (next == values.size()) break;
      lines.emplace_back();
      i = 0;
    }
    const RecordField& field = fields[i];
    if (field.takes_value()) {
      if (next == values.size()) break;
      lines.back() += edit_value(field, values[next++], scale);
      continue;
    }
    switch (field.kind) {
      case Kind::Blanks:
        lines.back().append(static_cast<size_t>(field.width), ' ');
        break;
      case Kind::LineEnd:
        lines.emplace_back();
        break;
      case Kind::Literal:
        lines.back() += field.text;
        break;
      case Kind::Scale:
        scale = field.width;
        break;
      default:
        break;
    }
  }
  return lines;
}

std::string free_form_record(std::span<const RecordValue> values) {
  std::string line;
  for (const RecordValue& v : values) {
    line += ' ';
    if (const auto* i = std::get_if<int64_t>(&v))
      line += std::to_string(*i);
    else if (const auto* f = std::get_if<float>(&v))
      line += shortest(*f);
    else if (const auto* d = std::get_if<double>(&v))
      line += shortest(*d);
    else
      line += std::get<std::string>(v);
  }
  return line.empty() ? std::string(" ") : line;
}

}  // namespace qel::modelling
