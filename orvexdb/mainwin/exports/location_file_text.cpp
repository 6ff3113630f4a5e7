#include "mainwin/exports/location_file_text.h"

#include "db/db_helpers.h"
#include "db/survey_database.h"
#include "util/dates/date_text.h"
#include "util/dates/day_count.h"
#include "util/numbers/number_format.h"
#include "util/parsing/text_fields.h"
#include "util/runtime/program_version.h"
#include "view/view_state.h"

#include "base/text.h"
#include "paths/path_names.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace orvex::mainwin {

namespace {

std::string two_digits(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

}  // namespace

std::string location_header_line(std::string_view kind_text) {
  const std::string name = std::string(
      kestrine::base::trim_blanks(kestrine::paths::file_name_of_path(db::survey_database().path)));
  return std::string(kind_text) + name + " (TarrowView  V" +
         std::to_string(util::program_version.major) + "." +
         two_digits(util::program_version.minor) + ") " + util::numeric_date_text(util::now_date());
}

std::string number_field(double value, std::string_view pattern, int32_t width) {
  return util::pad_left(util::format_pattern(value, pattern), width);
}

std::string number_or_star(bool present, double value, std::string_view pattern, int32_t width) {
  return present ? number_field(value, pattern, width) : star_field(width);
}

std::string star_field(int32_t width) { return util::pad_left("*", width); }

double field_value(std::string_view text) {
  const std::string_view t = kestrine::base::trim_blanks(text);
  double v = 0;
  std::from_chars(t.data(), t.data() + t.size(), v);
  return v;
}

double rounded_value(double value, std::string_view pattern) {
  return field_value(util::format_pattern(value, pattern));
}

std::string join_fields(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    line += fields[i];
  }
  return line;
}

bool has_number(const kestrine::dao::Value& v) {
  return !v.is_null() && v.is_numeric() && std::isfinite(v.as_double());
}

double number_or(const kestrine::dao::Value& v, double fallback) {
  return has_number(v) ? v.as_double() : fallback;
}

bool flag_set(const kestrine::dao::Value& v) { return has_number(v) && v.as_double() != 0; }

kestrine::dao::Recordset open_survey_kept(const std::string& sql,
                                          const std::vector<kestrine::dao::Value>& params) {
  return db::open_kept(db::survey_database().database, sql, params);
}

std::string display_selection_clause(int32_t restriction) {
  if (restriction != 1) return {};
  return view::view_state().display_where_clause;
}

}  // namespace orvex::mainwin
