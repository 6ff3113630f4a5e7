#include "mainwin/drillholes/drillhole_fields.h"

#include "util/numbers/locale_numbers.h"
#include "util/parsing/text_tokens.h"

#include <cmath>

namespace orvex::mainwin {

std::optional<double> numeric_field(std::string_view field) {
  if (!util::is_numeric(field)) return std::nullopt;
  const std::optional<double> value = util::locale_number(field);
  // Non-finite values count as missing, never spread into the tables.
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

std::optional<double> next_numeric_field(std::string& line) {
  return numeric_field(util::next_token(line));
}

double collar_hole_number(std::string_view hole) {
  if (hole.empty()) return 0;
  return util::round_half_even(util::leading_number(hole.substr(0, hole.size() - 1)));
}

double electrode_hole_number(std::string_view hole) { return util::leading_number(hole); }

kestrine::dao::RowEdit edit_or_add_row(kestrine::dao::Recordset& rs, std::string_view criteria,
                                       const std::vector<kestrine::dao::Value>& values) {
  rs.FindFirst(criteria, values);
  return rs.NoMatch() ? kestrine::dao::RowEdit::add(rs) : kestrine::dao::RowEdit::edit(rs);
}

}  // namespace orvex::mainwin
