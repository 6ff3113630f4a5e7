#include "import/readers/columns/data/column_dates.h"

#include "db/readings/reading_records_state.h"
#include "import/import_state.h"
#include "import/readers/columns/data/column_row_state.h"
#include "import/readers/columns/data/numeric_field.h"
#include "util/dates/date_text.h"
#include "util/dates/day_count.h"
#include "util/dates/instrument_date.h"
#include "util/numbers/locale_numbers.h"

#include "base/text.h"

#include <optional>
#include <string>

namespace orvex::import {

namespace {

// A time with ":", or a date and a time split at a blank, read as instruments write them;
// a plain number is not taken for a time.
std::optional<double> time_in_text(std::string_view raw) {
  const std::string text(kestrine::base::trim_white(raw));
  if (text.empty() || util::is_numeric(text)) return std::nullopt;
  int32_t status = -1;
  const auto blank = text.find(' ');
  double value = 0;
  if (blank != std::string::npos) {
    value = util::parse_date_time(text.substr(0, blank), text.substr(blank + 1),
                                  util::order_as_shown, "", ":", status);
  } else if (text.find(':') != std::string::npos) {
    value = util::parse_date_time("", text, util::order_as_shown, "", ":", status);
  } else {
    value = util::parse_date_time(text, "", util::order_as_shown, "", "", status);
  }
  if (status != 0) return std::nullopt;
  return value;
}

// The marks a column file writes for a value it does not give.
// Asked of every dated row: compared in place, without an upper-case copy.
bool missing_mark(std::string_view text) {
  const std::string_view t = kestrine::base::trim_white(text);
  return t.empty() || t == "*" || kestrine::base::equal_ignoring_ascii_case(t, "TN");
}

constexpr std::size_t kSmartemDateLength = 23;
constexpr std::size_t kSmartemSeparatorAt = 8;  // the "_" between yyyymmdd and hhmmss

}  // namespace

void apply_date_column(int32_t column, std::string_view text, bool missing, double value,
                       double scale, int32_t& status, const ReadingClock& now) {
  db::ReadingWithTexts& r = db::current_reading();
  if (import_state().column_header_flags.smartem24_file) {
    if (text.size() == kSmartemDateLength && text.find('_') == kSmartemSeparatorAt) {
      r.DateTimeText = std::string(kestrine::base::trim_white(text));
      r.ReadingDateTime = util::parse_date_time(text.substr(0, 8), text.substr(9, 6),
                                                util::order_year_month_day, "", "", status);
      if (status == -1) r.ReadingDateTime = now();
    } else {
      r.ReadingDateTime = now();
    }
    return;
  }
  if (!missing) {
    r.ReadingDateTime = value * scale;  // a date value
    return;
  }
  if (missing_mark(text) || util::is_numeric(kestrine::base::trim_white(text))) {
    r.ReadingDateTime = now();
    return;
  }
  // The file's dates are read alike, in the order they show: the instrument's order, not
  // the one the locale of the importing machine would give.
  util::FileDateOrder row_alone;
  util::FileDateOrder& dates = import_state().column_header_values.file_dates != nullptr
                                   ? *import_state().column_header_values.file_dates
                                   : row_alone;
  const util::FileDateOrder::Reading date = dates.read(text);
  switch (date.outcome) {
    case util::FileDateOrder::Outcome::read:
      r.ReadingDateTime = date.value;
      return;
    case util::FileDateOrder::Outcome::contradicts:
      refuse_row_value(column, text,
                       dates.order() == util::DayMonthOrder::day_first
                           ? "which puts its month first where the file's dates put the day first"
                           : "which puts its day first where the file's dates put the month first");
    case util::FileDateOrder::Outcome::unreadable:
      break;
  }
  refuse_row_value(column, text, "which is not a date");
}

void apply_time_column(std::string_view text, double scale) {
  db::ReadingWithTexts& r = db::current_reading();
  if (const auto time = time_in_text(text)) {
    r.ReadingDateTime += *time;
    return;
  }
  bool missing = true;
  double v = 0;
  parse_numeric_field(text, missing, v);
  if (!missing) r.ReadingDateTime += v * scale;
}

}  // namespace orvex::import
