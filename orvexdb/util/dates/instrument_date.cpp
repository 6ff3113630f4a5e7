#include "util/dates/instrument_date.h"

#include "util/dates/day_count.h"

#include "base/text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

namespace orvex::util {

namespace {

using kestrine::base::trim_white;

struct NumericDate {
  std::array<int64_t, 3> parts{};  // as written
  bool year_first = false;
  bool two_digit_year = false;
  std::string_view time;  // what follows the date, trimmed
};

std::optional<int64_t> whole_part(std::string_view text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  int64_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Three whole numbers apart at one separator, up to a blank (or, after a year-first date,
// an ISO "T") or the text's end.
std::optional<NumericDate> numeric_date(std::string_view raw) {
  const std::string_view text = trim_white(raw);
  std::size_t end = text.find(' ');
  std::size_t time_from = end == std::string_view::npos ? end : end + 1;
  if (const std::size_t t = text.find('T');
      t != std::string_view::npos && t < end && t > 4 &&
      std::string_view("-/").find(text[4]) != std::string_view::npos) {
    end = t;
    time_from = t + 1;
  }
  const std::string_view date = text.substr(0, end);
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
  d.two_digit_year = !d.year_first && texts[2].size() == 2;
  if (time_from != std::string_view::npos) {
    std::string_view time = trim_white(text.substr(time_from));
    // An ISO time in universal time is kept as written: the readings' times are local.
    if (end != std::string_view::npos && text[end] == 'T' && time.ends_with('Z'))
      time.remove_suffix(1);
    if (time.empty()) return std::nullopt;
    d.time = time;
  }
  return d;
}

// The day count of a calendar date; none for a month or day outside it (31 April), which
// the day count would run on into the next month.
std::optional<int64_t> calendar_day(int64_t year, int64_t month, int64_t day) {
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  // The month's length in the proleptic Gregorian calendar of the day count, without a
  // second day count: a date is read for every row of a file.
  static constexpr std::array<int64_t, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  if (day > kDays[static_cast<std::size_t>(month - 1)] + (month == 2 && leap ? 1 : 0))
    return std::nullopt;
  return day_number(year, month, day);
}

struct Ymd {
  int64_t year = 0, month = 0, day = 0;
};

Ymd in_order(const NumericDate& d, bool day_first) {
  if (d.year_first) return {d.parts[0], d.parts[1], d.parts[2]};
  Ymd v{d.parts[2], d.parts[day_first ? 1 : 0], d.parts[day_first ? 0 : 1]};
  if (d.two_digit_year) v.year += v.year < 50 ? 2000 : 1900;
  return v;
}

DayMonthOrder shown_order(const NumericDate& d) {
  if (d.year_first) return DayMonthOrder::unknown;
  DayMonthOrder shown = DayMonthOrder::unknown;
  if (d.parts[0] > 12 && d.parts[1] <= 12) shown = DayMonthOrder::day_first;
  if (d.parts[1] > 12 && d.parts[0] <= 12) shown = DayMonthOrder::month_first;
  if (shown == DayMonthOrder::unknown) return shown;
  // Only a date of the calendar shows its order: 31/02/2020 is no date at all.
  const Ymd v = in_order(d, shown == DayMonthOrder::day_first);
  return calendar_day(v.year, v.month, v.day) ? shown : DayMonthOrder::unknown;
}

// Day and month could change places and still give a date, another one.
bool reads_both_ways(const NumericDate& d) {
  return !d.year_first && d.parts[0] != d.parts[1] && d.parts[0] >= 1 && d.parts[0] <= 12 &&
         d.parts[1] >= 1 && d.parts[1] <= 12;
}

// h:mm or h:mm:ss, the seconds perhaps with a fraction, and AM or PM on the 12-hour
// clock: the fraction of the day.
std::optional<double> time_of_day(std::string_view text) {
  if (text.empty()) return 0.0;
  std::string_view clock = text;
  int32_t half = -1;  // -1 none, 0 AM, 1 PM
  if (const std::size_t blank = text.find(' '); blank != std::string_view::npos) {
    const std::string marker = kestrine::base::ascii_upper(trim_white(text.substr(blank + 1)));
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

// The date in the order `used`, its time too.
std::optional<double> numeric_value_in(const NumericDate& d, DayMonthOrder used) {
  const Ymd v = in_order(d, used == DayMonthOrder::day_first);
  const auto number = calendar_day(v.year, v.month, v.day);
  if (!number) return std::nullopt;
  const auto fraction = time_of_day(d.time);
  if (!fraction) return std::nullopt;
  return date_value(*number, *fraction);
}

std::optional<double> numeric_value(const NumericDate& d, DayMonthOrder order) {
  const DayMonthOrder shown = shown_order(d);
  return numeric_value_in(d, shown != DayMonthOrder::unknown ? shown : order);
}

// The month of an English name or its three-letter abbreviation, any letter case.
std::optional<int64_t> month_of_name(std::string_view word) {
  static constexpr std::array<std::string_view, 12> kNames = {
      "january", "february", "march",     "april",   "may",      "june",
      "july",    "august",   "september", "october", "november", "december"};
  const std::string w = kestrine::base::ascii_lower(word);
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (w == kNames[i] || (w.size() == 3 && kNames[i].starts_with(w))) return int64_t(i) + 1;
  return std::nullopt;
}

std::optional<int64_t> four_digit_year(std::string_view text) {
  if (text.size() != 4 || !std::all_of(text.begin(), text.end(), is_digit)) return std::nullopt;
  return whole_part(text);
}

// "12 May 2003", "12-May-2003", "12 September 2003", "May 12, 2003", each perhaps with a
// time.
std::optional<double> named_month_date(std::string_view raw) {
  std::string_view rest = trim_white(raw);
  const auto word = [&rest]() {
    const std::size_t blank = rest.find(' ');
    const std::string_view w = rest.substr(0, blank);
    rest = blank == std::string_view::npos ? std::string_view() : trim_white(rest.substr(blank));
    return w;
  };
  std::optional<int64_t> year, month, day;
  const std::string_view first = word();
  if (const std::size_t dash = first.find('-'); dash != std::string_view::npos) {
    const std::size_t dash2 = first.find('-', dash + 1);
    if (dash2 == std::string_view::npos) return std::nullopt;
    day = whole_part(first.substr(0, dash));
    month = month_of_name(first.substr(dash + 1, dash2 - dash - 1));
    year = four_digit_year(first.substr(dash2 + 1));
  } else if (const auto m = month_of_name(first)) {
    month = m;
    std::string_view d = word();
    if (!d.ends_with(',')) return std::nullopt;
    d.remove_suffix(1);
    day = whole_part(d);
    year = four_digit_year(word());
  } else {
    day = whole_part(first);
    month = month_of_name(word());
    year = four_digit_year(word());
  }
  if (!year || !month || !day) return std::nullopt;
  const auto number = calendar_day(*year, *month, *day);
  const auto fraction = time_of_day(rest);
  if (!number || !fraction) return std::nullopt;
  return date_value(*number, *fraction);
}

}  // namespace

DayMonthOrder shown_date_order(std::string_view text) {
  const auto d = numeric_date(text);
  return d ? shown_order(*d) : DayMonthOrder::unknown;
}

std::optional<double> instrument_date_time(std::string_view text, DayMonthOrder order) {
  if (const auto d = numeric_date(text)) return numeric_value(*d, order);
  return named_month_date(text);
}

FileDateOrder::Reading FileDateOrder::read(std::string_view text) {
  // Read again at once, a text meets the state its first reading left: an order it settled
  // is the one it shows, the look-ahead was asked already, and a date it read both ways
  // finds the order the first reading took. So it reads the same, changes nothing, and is
  // counted again where the first reading counted it.
  if (last_held_ && text == last_text_) {
    if (last_counted_) ++assumed_;
    return last_;
  }
  const int32_t assumed_before = assumed_;
  last_held_ = false;
  last_ = read_anew(text);
  last_text_.assign(text);
  last_held_ = true;
  last_counted_ = assumed_ != assumed_before;
  return last_;
}

FileDateOrder::Reading FileDateOrder::read_anew(std::string_view text) {
  const auto d = numeric_date(text);
  if (!d) {
    const auto value = named_month_date(text);
    return value ? Reading{Outcome::read, *value} : Reading{};
  }
  const DayMonthOrder shown = shown_order(*d);
  if (shown != DayMonthOrder::unknown) {
    if (order_ != DayMonthOrder::unknown && shown != order_) return {Outcome::contradicts, 0};
    // Only a date read whole (its time too) settles the file's order.
    const auto value = numeric_value_in(*d, shown);
    if (!value) return {};
    order_ = shown;
    return {Outcome::read, *value};
  }
  bool assumed = false;
  if (reads_both_ways(*d) && order_ == DayMonthOrder::unknown) {
    if (!looked_ahead_ && look_ahead_) order_ = look_ahead_();
    looked_ahead_ = true;
    assumed = order_ == DayMonthOrder::unknown;
  }
  // The date shows no order here: it is read in the file's (or the assumed) order.
  const auto value = numeric_value_in(*d, assumed ? DayMonthOrder::month_first : order_);
  if (!value) return {};
  if (assumed) {
    // From here the file's dates are month first: a later one that puts its day first
    // would contradict the dates already read.
    order_ = DayMonthOrder::month_first;
    assumed_month_first_ = true;
  }
  if (assumed_month_first_ && reads_both_ways(*d)) ++assumed_;
  return {Outcome::read, *value};
}

std::string assumed_date_order_text(int32_t count) {
  return std::to_string(count) + (count == 1 ? " date" : " dates") +
         " read month first (month/day/year, as in 11/19/2021), as the instruments write "
         "them: no date of the file shows whether its day or its month comes first";
}

}  // namespace orvex::util
