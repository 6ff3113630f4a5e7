#include "import/readers/columns/data/column_dates.h"

#include "db/readings/reading_records_state.h"
#include "import/import_state.h"
#include "import/readers/columns/data/numeric_field.h"
#include "util/dates/date_text.h"
#include "util/dates/day_count.h"
#include "util/numbers/locale_numbers.h"

#include "base/text.h"

#include <array>
#include <charconv>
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

struct NumericDate {
  std::array<int64_t, 3> parts{};  // as written
  bool year_first = false;
  std::string_view time;  // what follows the date, trimmed
};

std::optional<int64_t> whole_part(std::string_view text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  int64_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

// Three whole numbers apart at one separator, up to a blank or the text's end.
std::optional<NumericDate> numeric_date(std::string_view raw) {
  const std::string_view text = kestrine::base::trim_white(raw);
  const std::size_t blank = text.find(' ');
  const std::string_view date = text.substr(0, blank);
  const std::size_t first = date.find_first_of("/-.");
  if (first == std::string_view::npos || first == 0) return std::nullopt;
  const char separator = date[first];
  const std::size_t second = date.find(separator, first + 1);
  if (second == std::string_view::npos ||
      date.find(separator, second + 1) != std::string_view::npos)
    return std::nullopt;
  NumericDate d;
  const std::array<std::string_view, 3> texts = {
      date.substr(0, first), date.substr(first + 1, second - first - 1), date.substr(second + 1)};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const auto v = whole_part(texts[i]);
    if (!v) return std::nullopt;
    d.parts[i] = *v;
  }
  d.year_first = texts[0].size() == 4;
  if (!d.year_first && texts[2].size() != 4 && texts[2].size() != 2) return std::nullopt;
  d.time = blank == std::string_view::npos ? std::string_view()
                                           : kestrine::base::trim_white(text.substr(blank + 1));
  return d;
}

DayMonthOrder shown_order(const NumericDate& d) {
  if (d.year_first) return DayMonthOrder::unknown;
  if (d.parts[0] > 12 && d.parts[1] <= 12) return DayMonthOrder::day_first;
  if (d.parts[1] > 12 && d.parts[0] <= 12) return DayMonthOrder::month_first;
  return DayMonthOrder::unknown;
}

// h:mm or h:mm:ss, the seconds perhaps with a fraction, and AM or PM on the 12-hour
// clock: the fraction of the day.
std::optional<double> time_of_day(std::string_view text) {
  if (text.empty()) return 0.0;
  std::string_view clock = text;
  int32_t half = -1;  // -1 none, 0 AM, 1 PM
  if (const std::size_t blank = text.find(' '); blank != std::string_view::npos) {
    const std::string marker =
        kestrine::base::ascii_upper(kestrine::base::trim_white(text.substr(blank + 1)));
    if (marker == "AM")
      half = 0;
    else if (marker == "PM")
      half = 1;
    else
      return std::nullopt;
    clock = text.substr(0, blank);
  }
  const std::size_t colon = clock.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::size_t colon2 = clock.find(':', colon + 1);
  const auto hour = whole_part(clock.substr(0, colon));
  const auto minute = whole_part(clock.substr(
      colon + 1, colon2 == std::string_view::npos ? std::string_view::npos : colon2 - colon - 1));
  double second = 0;
  if (colon2 != std::string_view::npos) {
    const std::string_view s = clock.substr(colon2 + 1);
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), second);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  }
  if (!hour || !minute || *minute > 59 || !(second >= 0 && second < 60)) return std::nullopt;
  int64_t h = *hour;
  if (half >= 0) {
    if (h < 1 || h > 12) return std::nullopt;
    h = h % 12 + (half == 1 ? 12 : 0);
  } else if (h > 23) {
    return std::nullopt;
  }
  return (static_cast<double>(h * 3600 + *minute * 60) + second) / 86400.0;
}

constexpr std::size_t kSmartemDateLength = 23;
constexpr std::size_t kSmartemSeparatorAt = 8;  // the "_" between yyyymmdd and hhmmss

}  // namespace

DayMonthOrder numeric_date_order(std::string_view text) {
  const auto d = numeric_date(text);
  return d ? shown_order(*d) : DayMonthOrder::unknown;
}

std::optional<double> numeric_date_time(std::string_view text, DayMonthOrder order) {
  const auto d = numeric_date(text);
  if (!d) return std::nullopt;
  int64_t year = 0, month = 0, day = 0;
  if (d->year_first) {
    year = d->parts[0];
    month = d->parts[1];
    day = d->parts[2];
  } else {
    const DayMonthOrder shown = shown_order(*d);
    const DayMonthOrder used = shown != DayMonthOrder::unknown ? shown : order;
    const bool day_first = used == DayMonthOrder::day_first;
    day = d->parts[day_first ? 0 : 1];
    month = d->parts[day_first ? 1 : 0];
    year = d->parts[2];
    if (year < 50)
      year += 2000;
    else if (year <= 99)
      year += 1900;
  }
  if (month < 1 || month > 12 || day < 1) return std::nullopt;
  // A day past the month's end, which the day count would run on into the next month.
  const int64_t number = util::day_number(year, month, day);
  if (number >= util::day_number(year, month + 1, 1)) return std::nullopt;
  const auto fraction = time_of_day(d->time);
  if (!fraction) return std::nullopt;
  return util::date_value(number, *fraction);
}

void apply_date_column(std::string_view text, double scale, int32_t& status,
                       const ReadingClock& now) {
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
  // The instrument's own numeric form first: the platform's reading of it would depend
  // on the locale of the machine that imports it, not on the one that wrote it.
  if (const auto date = numeric_date_time(text, import_state().column_header_values.date_order)) {
    r.ReadingDateTime = *date;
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
  db::ReadingWithTexts& r = db::current_reading();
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
