#include "import/readers/columns/data/column_dates.h"

#include "db/readings/reading_records_state.h"
#include "import/import_state.h"
#include "import/readers/columns/data/numeric_field.h"
#include "util/dates/date_text.h"
#include "util/numbers/locale_numbers.h"

#include "base/text.h"

#include <optional>
#include <string>

namespace orvex::import {

namespace {

// A date, a time with ":", or a date and a time split at a blank, as the locale reads
// them; a plain number is not taken for a date.
std::optional<double> date_in_text(std::string_view raw) {
  const std::string text(kestrine::base::trim_white(raw));
  if (text.empty() || util::is_numeric(text)) return std::nullopt;
  int32_t status = -1;
  const auto blank = text.find(' ');
  double value = 0;
  if (blank != std::string::npos) {
    value = util::parse_date_time(text.substr(0, blank), text.substr(blank + 1), util::order_locale,
                                  "", ":", status);
  } else if (text.find(':') != std::string::npos) {
    value = util::parse_date_time("", text, util::order_locale, "", ":", status);
  } else {
    value = util::parse_date_time(text, "", util::order_locale, "", "", status);
  }
  if (status != 0) return std::nullopt;
  return value;
}

constexpr std::size_t kSmartemDateLength = 23;
constexpr std::size_t kSmartemSeparatorAt = 8;  // the "_" between yyyymmdd and hhmmss

}  // namespace

void apply_date_column(std::string_view text, double scale, int32_t& status,
                       const ReadingClock& now) {
  db::ReadingRecord& r = db::current_reading();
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
  if (const auto date = date_in_text(text)) {
    r.ReadingDateTime = *date;
    return;
  }
  bool missing = true;
  double v = 0;
  parse_numeric_field(text, missing, v);
  r.ReadingDateTime = missing ? now() : v * scale;
}

void apply_time_column(std::string_view text, double scale) {
  db::ReadingRecord& r = db::current_reading();
  if (const auto time = date_in_text(text)) {
    r.ReadingDateTime += *time;
    return;
  }
  bool missing = true;
  double v = 0;
  parse_numeric_field(text, missing, v);
  if (!missing) r.ReadingDateTime += v * scale;
}

}  // namespace orvex::import
