// The text pieces every location and pseudosection file shares: the header line, the
// fixed-width fields and the selection clause. Numbers are written with "." whatever
// the user's locale.
#pragma once

#include "dao/dao.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::mainwin {

// Kind text, the open database's file name, " (TarrowView  V<major>.<minor:00>) " and
// today's date as dd/mm/yyyy.
std::string location_header_line(std::string_view kind_text);

// The value by the pattern ("0.0", "0.00", ...) right-aligned in the width; a longer
// text keeps its first characters.
std::string number_field(double value, std::string_view pattern, int32_t width);
// The same, with an asterisk right-aligned in the width for a missing value.
std::string number_or_star(bool present, double value, std::string_view pattern, int32_t width);
// An asterisk right-aligned in the width.
std::string star_field(int32_t width);
// The number a field text stands for (its blanks ignored): searches compare with the
// value as the file shows it.
double field_value(std::string_view text);
// The value as the pattern writes it, read back: searches compare with the value as the
// file shows it.
double rounded_value(double value, std::string_view pattern);
// Fields joined by ",".
std::string join_fields(const std::vector<std::string>& fields);

// A number of the row, or nothing for Null.
bool has_number(const kestrine::dao::Value& v);
double number_or(const kestrine::dao::Value& v, double fallback);
// A yes/no column; Null counts as no.
bool flag_set(const kestrine::dao::Value& v);

// A dynaset on the open survey database, its statement kept as the current SQL.
kestrine::dao::Recordset open_survey_kept(const std::string& sql,
                                          const std::vector<kestrine::dao::Value>& params = {});

// The display selection of the "Current Node" entries: restriction 1 and a loaded
// display; the clause, empty when there is none.
std::string display_selection_clause(int32_t restriction);

}  // namespace orvex::mainwin
