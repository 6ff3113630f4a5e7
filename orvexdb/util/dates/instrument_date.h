// Dates as instruments write them, read the same whatever the locale of the machine that
// imports them: the order of day and month is the one the file's dates show, never the
// one the machine's settings would give.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orvex::util {

// The order of day and month in a numeric date ("28/09/2017", "11/19/2021"), where a
// part above 12 shows it.
enum class DayMonthOrder : int8_t { unknown, day_first, month_first };

// The order a numeric date text shows ("28/09/2017 11:53:41": day first, "11/19/2021
// 3:34:59 PM": month first); unknown where both parts could be either, for a year-first
// date, for a date that is not a calendar date and for a text that is no numeric date.
DayMonthOrder shown_date_order(std::string_view text);

// A date and perhaps its time as a date value, whatever the locale:
// - numeric: day, month and year apart at "/", "-" or "." (a four-digit first part is the
//   year, then month and day); day and month in the order the text shows, else `order`,
//   else month first, as the instruments' software writes them (11/19/2021). Only a year
//   written in two digits is widened (below 50: 20xx, else 19xx): "1/1/0001" is year 1;
// - ISO 8601 with "T" before the time, "2022-02-13T10:19:23" (a trailing "Z" is taken as
//   written, without a zone shift);
// - the month by its English name or abbreviation: "12 May 2003", "12-May-2003",
//   "May 12, 2003".
// A time after a blank is h:mm or h:mm:ss (the seconds may hold a fraction), with AM or
// PM on the 12-hour clock. nullopt for any other text, or a date or time that is not in
// the calendar (31/02/2020, 2020-13-45, 24:00).
std::optional<double> instrument_date_time(std::string_view text,
                                           DayMonthOrder order = DayMonthOrder::unknown);

// The dates of one file, read alike: the first date that shows the order of its day and
// month settles it for the file, and a later date that shows the other order contradicts
// the file. A date that reads both ways before any date has shown the order asks the
// look-ahead (once a file) for the order the file's later dates show; where none does,
// it is read month first and counted.
class FileDateOrder {
 public:
  enum class Outcome : int8_t {
    read,         // value holds the date
    unreadable,   // no date, or not in the calendar
    contradicts,  // it shows the order opposite to the file's
  };
  struct Reading {
    Outcome outcome = Outcome::unreadable;
    double value = 0;
  };
  using LookAhead = std::function<DayMonthOrder()>;

  FileDateOrder() = default;
  explicit FileDateOrder(LookAhead look_ahead) : look_ahead_(std::move(look_ahead)) {}

  Reading read(std::string_view text);
  // The file has been read: what the look-ahead looked at may be gone.
  void end_look_ahead() { look_ahead_ = nullptr; }

  // The order the file's dates showed (or its look-ahead found); unknown while none has.
  DayMonthOrder order() const { return order_; }
  // Dates read month first because they read both ways and no date of the file showed
  // which comes first.
  int32_t assumed_count() const { return assumed_; }

 private:
  Reading read_anew(std::string_view text);

  DayMonthOrder order_ = DayMonthOrder::unknown;
  bool assumed_month_first_ = false;
  bool looked_ahead_ = false;
  int32_t assumed_ = 0;
  LookAhead look_ahead_;
  // The text read last, what it gave and whether it was counted: the rows of a file repeat
  // a date, and a text read again at once gives the same.
  std::string last_text_;
  Reading last_;
  bool last_held_ = false;
  bool last_counted_ = false;
};

// The words that tell the user how dates that read both ways were read, for a count of
// them: "3 readings dated month first (month/day/year, as in 11/19/2021): ...".
std::string assumed_date_order_text(int32_t count);

}  // namespace orvex::util
