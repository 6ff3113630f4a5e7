#include "export/selection/reading_fields.h"

#include "base/text.h"

#include <optional>
#include <stdexcept>
#include <utility>

namespace orvex::output {

namespace {

using kestrine::dao::Recordset;
using kestrine::dao::Value;

// The column's text where the row has the column and a value in it.
std::optional<std::string> text_if_present(Recordset& rs, std::string_view column) {
  for (int i = 0; i < rs.FieldCount(); ++i) {
    kestrine::dao::Field f = rs.Fields(i);
    if (!kestrine::base::equal_ignoring_ascii_case(f.name(), column)) continue;
    const Value v = f.value();
    if (v.is_null()) return std::nullopt;
    return v.as_text();
  }
  return std::nullopt;
}

}  // namespace

std::string null_field_message(Recordset& rs, std::string_view column) {
  std::string lines;
  for (const auto& [name, label] :
       {std::pair{"RxLine", "Rx line "}, std::pair{"TxLine", "Tx line "}})
    if (const std::optional<std::string> t = text_if_present(rs, name))
      lines += (lines.empty() ? "" : ", ") + std::string(label) + *t;
  const std::optional<std::string> id = text_if_present(rs, "ReadingID");
  std::string row = id ? "Reading " + *id : std::string("A row");
  if (!lines.empty()) row += " (" + lines + ")";
  return row + " has no value in " + std::string(column);
}

Value required_field(Recordset& rs, const std::string& column) {
  Value v = rs.Fields(column).value();
  if (v.is_null()) throw std::runtime_error(null_field_message(rs, column));
  return v;
}

}  // namespace orvex::output
