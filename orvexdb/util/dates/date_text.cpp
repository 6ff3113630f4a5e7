#include "util/dates/date_text.h"

#include "util/dates/day_count.h"
#include "util/dates/instrument_date.h"
#include "util/numbers/locale_numbers.h"
#include "text/text_basics.h"

#include <QLocale>
#include <QRegularExpression>
#include <QString>
#include <QTime>

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvex::util {

using namespace kestrine::text;

namespace {

// A part that must pass the numeric test, rounded to a whole number in the range.
std::optional<int64_t> whole_number(std::string_view part, double lowest, double highest) {
  const auto v = locale_number(part);
  if (!v) return std::nullopt;
  const double r = round_half_even(*v);
  if (!std::isfinite(r) || r < lowest || r > highest) return std::nullopt;
  return int64_t(r);
}

std::string_view chars(std::string_view s, std::size_t from, std::size_t n) {
  const std::string_view head = first_chars(s, from);
  return first_chars(s.substr(head.size()), n);
}

std::vector<std::string_view> split(std::string_view s, std::string_view separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const auto at = s.find(separator, start);
    if (at == std::string_view::npos) {
      parts.push_back(s.substr(start));
      return parts;
    }
    parts.push_back(s.substr(start, at - start));
    start = at + separator.size();
  }
}

QString qtext(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

QString without_zone(QString format) {
  return format.remove(QRegularExpression(QStringLiteral("\\s*t+"))).trimmed();
}

struct Ymd {
  int64_t year, month, day;
};

// A date that is not split by its order mode: read as instruments write it, the same
// whatever the machine's locale (day and month in the order the text shows, else month
// first). Its year is already whole.
std::optional<Ymd> recognised_date(std::string_view text) {
  const auto value = instrument_date_time(text);
  if (!value) return std::nullopt;
  const DateParts p = date_parts(std::floor(*value));
  return Ymd{p.year, p.month, p.day};
}

struct Hms {
  int64_t hour, minute, second;
};

// A time of the C locale's forms: the machine's own names for AM and PM would read a
// file one way here and another way elsewhere.
std::optional<Hms> recognised_time(std::string_view text) {
  const QLocale c = QLocale::c();
  const QString t = qtext(text).trimmed();
  std::vector<QString> formats = {without_zone(c.timeFormat(QLocale::LongFormat)),
                                  without_zone(c.timeFormat(QLocale::ShortFormat))};
  for (const char* f : {"H:mm:ss", "H:mm", "h:mm:ss AP", "h:mm AP", "h AP"})
    formats.emplace_back(QString::fromLatin1(f));
  for (const QString& format : formats) {
    const QTime time = c.toTime(t, format);
    if (time.isValid()) return Hms{time.hour(), time.minute(), time.second()};
  }
  return std::nullopt;
}

constexpr double int16_low = std::numeric_limits<int16_t>::min();
constexpr double int16_high = std::numeric_limits<int16_t>::max();
constexpr double whole_low = -1e15;
constexpr double whole_high = 1e15;

}  // namespace

void parse_ddmmyy_date(std::string_view text, double& date, int32_t& status) {
  const auto day = whole_number(chars(text, 0, 2), whole_low, whole_high);
  const auto month = whole_number(chars(text, 2, 2), whole_low, whole_high);
  const auto year = whole_number(chars(text, 4, 2), whole_low, whole_high);
  if (!day || !month || !year || *day == 0 || *day > 31 || *month == 0 || *month > 12 ||
      *year > 99) {
    status = -1;
    return;
  }
  const int64_t full_year = 1900 + *year + (*year < 50 ? 100 : 0);
  date = double(day_number(full_year, *month, *day));
  status = 0;
}

double parse_date_time(std::string_view date_text, std::string_view time_text, int32_t order_mode,
                       std::string_view date_separator, std::string_view time_separator,
                       int32_t& status) {
  status = -1;
  const std::string d = trim(date_text);
  const std::string t = trim(time_text);
  if (d.empty() && t.empty()) return 0.0;
  const bool ymd = order_mode == order_year_month_day;

  int64_t day_count = 0;
  if (!d.empty()) {
    std::string_view ys, ms, ds;
    std::optional<Ymd> recognised;
    const std::size_t length = char_count(d);
    if (order_mode == order_as_shown) {
      if (!(recognised = recognised_date(d))) return 0.0;
    } else if (!date_separator.empty() && d.find(date_separator) != std::string::npos) {
      const auto parts = split(d, date_separator);
      if (parts.size() != 3) return 0.0;
      ys = parts[ymd ? 0 : 2];
      ms = parts[1];
      ds = parts[ymd ? 2 : 0];
    } else if (length == 8) {
      ys = ymd ? chars(d, 0, 4) : chars(d, 4, 4);
      ms = ymd ? chars(d, 4, 2) : chars(d, 2, 2);
      ds = ymd ? chars(d, 6, 2) : chars(d, 0, 2);
    } else if (length != 6) {
      if (!(recognised = recognised_date(d))) return 0.0;
    } else {
      ys = ymd ? chars(d, 0, 2) : chars(d, 4, 2);
      ms = chars(d, 2, 2);
      ds = ymd ? chars(d, 4, 2) : chars(d, 0, 2);
    }
    Ymd v{};
    if (recognised) {
      v = *recognised;
    } else {
      const auto y = whole_number(ys, whole_low, whole_high);
      const auto m = whole_number(ms, whole_low, whole_high);
      const auto dd = whole_number(ds, whole_low, whole_high);
      if (!y || !m || !dd) return 0.0;
      v = {*y, *m, *dd};
    }
    if (!recognised) {
      if (v.year < 50)
        v.year += 2000;
      else if (v.year <= 99)
        v.year += 1900;
    }
    if (v.month < 1 || v.month > 12 || v.day < 1 || v.day > 31) return 0.0;
    day_count = day_number(v.year, v.month, v.day);
  }

  if (t.empty()) {
    status = 0;
    return double(day_count);
  }

  std::optional<Hms> hms;
  const std::size_t length = char_count(t);
  std::string_view hs, ns, ss;
  bool split_parts = true;
  if (!time_separator.empty() && t.find(time_separator) != std::string::npos) {
    const auto parts = split(t, time_separator);
    if (parts.size() != 2 && parts.size() != 3) return 0.0;
    hs = parts[0];
    ns = parts[1];
    ss = parts.size() == 3 ? parts[2] : std::string_view("0");
  } else if (length == 6 || length == 4) {
    hs = chars(t, 0, 2);
    ns = chars(t, 2, 2);
    ss = length == 6 ? chars(t, 4, 2) : std::string_view("0");
  } else {
    split_parts = false;
    if (!(hms = recognised_time(t))) return 0.0;
  }
  if (split_parts) {
    const auto h = whole_number(hs, int16_low, int16_high);
    const auto n = whole_number(ns, int16_low, int16_high);
    const auto s = whole_number(ss, int16_low, int16_high);
    if (!h || !n || !s) return 0.0;
    hms = Hms{*h, *n, *s};
  }
  // A leap second (60) passes.
  if (hms->hour < 0 || hms->hour > 23 || hms->minute < 0 || hms->minute > 59 || hms->second < 0 ||
      hms->second > 60)
    return 0.0;
  const double fraction = double(hms->hour * 3600 + hms->minute * 60 + hms->second) / 86400.0;
  status = 0;
  if (d.empty()) return fraction;
  return date_value(day_count, fraction);
}

int32_t unix_time(double date) {
  const auto epoch_ms =
      int64_t(std::llround(date_seconds(double(day_number(1970, 1, 1))) * 1000.0));
  const double ms = std::round(date_seconds(date) * 1000.0);
  if (!std::isfinite(ms) || std::fabs(ms) > 9e18)
    throw std::overflow_error("date beyond the range of seconds since 1970");
  const int64_t diff_ms = int64_t(ms) - epoch_ms;
  const int64_t seconds = diff_ms >= 0 ? diff_ms / 1000 : -((-diff_ms + 999) / 1000);
  if (seconds < std::numeric_limits<int32_t>::min() ||
      seconds > std::numeric_limits<int32_t>::max())
    throw std::overflow_error("date beyond the range of seconds since 1970");
  return int32_t(seconds);
}

std::string day_month_year_text(double date) {
  static constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const DateParts p = date_parts(date);
  const char* month = p.month >= 1 && p.month <= 12 ? kMonths[p.month - 1] : "";
  char text[48];
  std::snprintf(text, sizeof text, "%02d-%s-%04d", p.day, month, p.year);
  return text;
}

std::string month_name_year_text(double date) {
  static constexpr const char* kMonthNames[12] = {"January",   "February", "March",    "April",
                                                  "May",       "June",     "July",     "August",
                                                  "September", "October",  "November", "December"};
  const DateParts p = date_parts(date);
  const char* month = p.month >= 1 && p.month <= 12 ? kMonthNames[p.month - 1] : "";
  char text[48];
  std::snprintf(text, sizeof text, "%s, %04d", month, p.year);
  return text;
}

std::string hours_minutes_seconds_text(double date) {
  const DateParts p = date_parts(date);
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", p.hour, p.minute, p.second);
  return text;
}

std::string twelve_hour_time_text(double date) {
  const DateParts p = date_parts(date);
  const int hour = p.hour % 12 == 0 ? 12 : p.hour % 12;
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d %s", hour, p.minute, p.second,
                p.hour < 12 ? "AM" : "PM");
  return text;
}

std::string numeric_date_text(double date) {
  const DateParts p = date_parts(date);
  char text[40];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", p.day, p.month, p.year);
  return text;
}

std::string numeric_date_time_text(double date) {
  return numeric_date_text(date) + " " + hours_minutes_seconds_text(date);
}

std::string day_month_year_time_text(double date) {
  const DateParts p = date_parts(date);
  char time[32];
  std::snprintf(time, sizeof time, " %02d:%02d", p.hour, p.minute);
  return day_month_year_text(date) + time;
}

}  // namespace orvex::util
