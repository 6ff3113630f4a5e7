#include <QLocale>

#include "text/text_basics.h"
#include "util/dates/date_text.h"
#include "util/dates/day_count.h"
#include "util/dates/instrument_date.h"
#include "util/numbers/locale_numbers.h"
#include "util/numbers/number_format.h"
#include "util/numbers/number_text.h"
#include "../support/machine_locale.h"
#include "../support/util_test_support.h"

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace orvex::util;
using orvex::util::testing::UtilTest;

namespace {

class UtilDates : public UtilTest {};
class UtilNumbers : public UtilTest {};

double day(int y, int m, int d) { return double(day_number(y, m, d)); }

TEST(UtilDayCount, DayNumbersCountFrom30December1899) {
  EXPECT_EQ(day_number(1899, 12, 30), 0);
  EXPECT_EQ(day_number(1900, 1, 1), 2);
  EXPECT_EQ(day_number(1970, 1, 1), 25569);
  EXPECT_EQ(day_number(2024, 2, 29), 45351);
  EXPECT_EQ(day_number(2003, 4, 31), day_number(2003, 5, 1));  // runs on
  EXPECT_EQ(day_number(2003, 13, 1), day_number(2004, 1, 1));
  const DateParts p = date_parts(date_value(45351, (13 * 3600 + 4 * 60 + 5) / 86400.0));
  EXPECT_EQ((std::vector<int>{p.year, p.month, p.day, p.hour, p.minute, p.second}),
            (std::vector<int>{2024, 2, 29, 13, 4, 5}));
  // Before day 0 the time still counts forwards from the day: -1.25 is 29 Dec 06:00.
  EXPECT_DOUBLE_EQ(date_value(-1, 0.25), -1.25);
  const DateParts q = date_parts(-1.25);
  EXPECT_EQ((std::vector<int>{q.year, q.month, q.day, q.hour}),
            (std::vector<int>{1899, 12, 29, 6}));
}

TEST_F(UtilDates, DdmmyyDates) {
  struct Case {
    std::string text;
    int32_t status;
    double date;
  };
  const std::vector<Case> cases = {
      {"311299", 0, day(1999, 12, 31)},
      {"010150", 0, day(1950, 1, 1)},
      {"150649", 0, day(2049, 6, 15)},
      {"310403", 0, day(2003, 5, 1)},  // 31 April runs into May
      {"000103", -1, -5},              // day 00 rejected
      {"321203", -1, -5},
      {"011303", -1, -5},
      {"01x203", -1, -5},
      {"0101", -1, -5},                  // no year
      {"301299", 0, day(1999, 12, 30)},  // an ordinary date, not a "no date" mark
  };
  for (const Case& c : cases) {
    double date = -5;
    int32_t status = 99;
    parse_ddmmyy_date(c.text, date, status);
    EXPECT_EQ(status, c.status) << c.text;
    EXPECT_EQ(date, c.date) << c.text;
  }
}

TEST_F(UtilDates, DateAndTimeTexts) {
  const double minute = 60.0 / 86400.0;
  struct Case {
    std::string date, time;
    int32_t mode;
    std::string dsep, tsep;
    int32_t status;
    double value;
  };
  const std::vector<Case> cases = {
      {"20240229", "", 0, "", "", 0, day(2024, 2, 29)},
      {"290224", "", 1, "", "", 0, day(2024, 2, 29)},
      {"240229", "", 0, "", "", 0, day(2024, 2, 29)},
      {"29022024", "", 1, "", "", 0, day(2024, 2, 29)},
      {"2024-02-29", "", 0, "-", "", 0, day(2024, 2, 29)},
      {"29/2/99", "", 1, "/", "", 0, day(1999, 2, 29)},  // runs on into March
      {"2024-13-01", "", 0, "-", "", -1, 0},
      {"2024-1x-01", "", 0, "-", "", -1, 0},
      {"2024-02", "", 0, "-", "", -1, 0},
      {"2024-02-00", "", 0, "-", "", -1, 0},
      {"20240229", "23:59:60", 0, "", ":", 0, day(2024, 2, 29) + 1440 * minute},
      {"20240229", "23:59", 0, "", ":", 0, day(2024, 2, 29) + 1439 * minute},
      {"20240229", "133005", 0, "", "", 0,
       day(2024, 2, 29) + (13 * 60 + 30) * minute + 5 / 86400.0},
      {"", "1230", 0, "", "", 0, (12 * 60 + 30) * minute},
      {"20240229", "24:00", 0, "", ":", -1, 0},
      {"20240229", "12:60", 0, "", ":", -1, 0},
      {"20240229", "1:2:3:4", 0, "", ":", -1, 0},
      {"  ", "  ", 0, "", "", -1, 0},
  };
  for (const Case& c : cases) {
    int32_t status = 99;
    const double v = parse_date_time(c.date, c.time, c.mode, c.dsep, c.tsep, status);
    EXPECT_EQ(status, c.status) << c.date << " " << c.time;
    EXPECT_NEAR(v, c.value, 1e-9) << c.date << " " << c.time;
  }
}

// A date that no order mode splits is read as instruments write it, the same under
// every locale a user's machine may have: the day and month in the order the text shows,
// else month first; the month's English name; the ISO form with "T".
TEST_F(UtilDates, DatesReadAlikeWhateverTheLocale) {
  const double second = 1 / 86400.0;
  const struct {
    const char *date, *time;
    int32_t mode;
    int32_t status;
    double value;
  } cases[] = {
      {"12/05/2003", "", order_as_shown, 0, day(2003, 12, 5)},
      {"29/02/2024", "", order_as_shown, 0, day(2024, 2, 29)},
      {"01/03/2024", "", 0, 0, day(2024, 1, 3)},  // not 6 or 8 characters
      {"01/03/2024", "", 1, 0, day(2024, 1, 3)},
      {"12 May 2003", "", order_as_shown, 0, day(2003, 5, 12)},
      {"12-may-2003", "", order_as_shown, 0, day(2003, 5, 12)},
      {"May 12, 2003", "", order_as_shown, 0, day(2003, 5, 12)},
      {"2003-05-12", "", order_as_shown, 0, day(2003, 5, 12)},
      {"12/05/03", "", order_as_shown, 0, day(2003, 12, 5)},
      {"", "7:05:30 pm", 0, 0, (19 * 3600 + 5 * 60 + 30) * second},
      {"", "7:05:30 PM", 0, 0, (19 * 3600 + 5 * 60 + 30) * second},
      {"12/05/2003", "10:15:30", order_as_shown, 0,
       day(2003, 12, 5) + (10 * 3600 + 15 * 60 + 30) * second},
      {"31/02/2020", "", order_as_shown, -1, 0},
      {"2020-13-45", "", order_as_shown, -1, 0},
      {"not a date", "", order_as_shown, -1, 0},
      {"Mai 12, 2003", "", order_as_shown, -1, 0},  // the German month name is no English one
  };
  for (const char* name : {"C", "en_US", "en_GB", "de_DE"}) {
    SCOPED_TRACE(name);
    const orvex::testing::MachineLocale machine(name);
    for (const auto& c : cases) {
      int32_t status = 99;
      const double v = parse_date_time(c.date, c.time, c.mode, "", "", status);
      EXPECT_EQ(status, c.status) << c.date << " " << c.time;
      EXPECT_NEAR(v, c.value, 1e-9) << c.date << " " << c.time;
    }
    EXPECT_NEAR(instrument_date_time("2022-02-13T10:19:23").value_or(0),
                day(2022, 2, 13) + (10 * 3600 + 19 * 60 + 23) * second, 1e-9);
    // A year written in four digits is the year written, not one widened to 20xx.
    EXPECT_EQ(instrument_date_time("1/1/0001"), day(1, 1, 1));
    // A month's last day is in the calendar, the day after it is not: leap years by the
    // Gregorian rule, the centuries too.
    for (const auto& [text, value] :
         std::initializer_list<std::pair<const char*, double>>{{"29/02/2000", day(2000, 2, 29)},
                                                               {"29/02/2024", day(2024, 2, 29)},
                                                               {"0004-02-29", day(4, 2, 29)},
                                                               {"30/04/2021", day(2021, 4, 30)},
                                                               {"31/12/2021", day(2021, 12, 31)},
                                                               {"31/01/2021", day(2021, 1, 31)}})
      EXPECT_EQ(instrument_date_time(text), value) << text;
    for (const char* text : {"29/02/1900", "29/02/2023", "2100-02-29", "31/04/2021", "31/06/2021",
                             "32/01/2021", "2021-11-31"})
      EXPECT_EQ(instrument_date_time(text), std::nullopt) << text;
  }
}

// The dates of one file are read alike: the first that shows its order settles it, a later
// one showing the other order contradicts the file, an impossible date settles nothing.
// A date read both ways before any has shown the order asks the look-ahead once; without
// an answer it is read month first and counted.
TEST_F(UtilDates, OneFileReadsItsDatesInOneOrder) {
  using Outcome = FileDateOrder::Outcome;
  using O = DayMonthOrder;
  struct Expect {
    Outcome outcome;
    double value;
  };
  const Expect kUnreadable{Outcome::unreadable, 0}, kContradicts{Outcome::contradicts, 0};
  const auto read = [](double v) { return Expect{Outcome::read, v}; };
  const struct {
    const char* what;
    std::vector<std::string> texts;
    std::optional<O> look_ahead;  // none: the file has no look-ahead
    std::vector<Expect> expected;
    int32_t assumed;
    int32_t looks;
  } cases[] = {
      {"assumed month first, then contradicted",
       {"05/06/2022", "06/13/2022", "13/06/2022", "07/06/2022"},
       std::nullopt,
       {read(day(2022, 5, 6)), read(day(2022, 6, 13)), kContradicts, read(day(2022, 7, 6))},
       2,
       0},
      {"the look-ahead finds day first",
       {"05/06/2022", "06/06/2022", "06/13/2022", "13/06/2022"},
       O::day_first,
       {read(day(2022, 6, 5)), read(day(2022, 6, 6)), kContradicts, read(day(2022, 6, 13))},
       0,
       1},
      {"the look-ahead finds nothing",
       {"05/06/2022", "06/05/2022"},
       O::unknown,
       {read(day(2022, 5, 6)), read(day(2022, 6, 5))},
       2,
       1},
      {"the first date shows day first",
       {"13/06/2022", "05/06/2022", "06/13/2022"},
       O::month_first,
       {read(day(2022, 6, 13)), read(day(2022, 6, 5)), kContradicts},
       0,
       0},
      {"an impossible date settles nothing",
       {"31/02/2020", "02/13/2020", "2020-13-45", "text", ""},
       O::day_first,
       {kUnreadable, read(day(2020, 2, 13)), kUnreadable, kUnreadable, kUnreadable},
       0,
       0},
      {"a date whose time cannot be read settles nothing",
       {"11/19/2021 13:00 PM", "19/11/2021"},
       std::nullopt,
       {kUnreadable, read(day(2021, 11, 19))},
       0,
       0},
      {"year first and ISO dates have no order to settle",
       {"2022-02-13T10:19:23", "2022/02/03", "03/02/2022"},
       O::day_first,
       {read(day(2022, 2, 13) + (10 * 3600 + 19 * 60 + 23) / 86400.0), read(day(2022, 2, 3)),
        read(day(2022, 2, 3))},
       0,
       1},
      {"a date equal both ways needs no order",
       {"05/05/2022", "06/13/2022"},
       O::day_first,
       {read(day(2022, 5, 5)), read(day(2022, 6, 13))},
       0,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int32_t looks = 0;
    FileDateOrder dates;
    if (c.look_ahead)
      dates = FileDateOrder([&looks, order = *c.look_ahead] {
        ++looks;
        return order;
      });
    ASSERT_EQ(c.texts.size(), c.expected.size());
    for (std::size_t i = 0; i < c.texts.size(); ++i) {
      const FileDateOrder::Reading r = dates.read(c.texts[i]);
      EXPECT_EQ(r.outcome, c.expected[i].outcome) << c.texts[i];
      EXPECT_NEAR(r.value, c.expected[i].value, 1e-9) << c.texts[i];
    }
    EXPECT_EQ(dates.assumed_count(), c.assumed);
    EXPECT_EQ(looks, c.looks);
  }
}

// The rows of a file repeat a date. A text read again at once reads as a fresh reading of
// it does from where the first left the file's dates (the same text with a blank before it
// is read anew): the same outcome and value, the same order, the same count of dates read
// month first, and the look-ahead asked as often. So does a text read again after another.
TEST_F(UtilDates, ADateReadAgainReadsAsAFreshReadingOfIt) {
  using O = DayMonthOrder;
  const struct {
    const char* what;
    std::vector<std::string> texts;
    std::optional<O> look_ahead;
  } cases[] = {
      {"assumed month first, then contradicted",
       {"05/06/2022", "06/13/2022", "13/06/2022", "07/06/2022"},
       std::nullopt},
      {"the look-ahead finds day first", {"05/06/2022", "06/13/2022", "13/06/2022"}, O::day_first},
      {"the look-ahead finds nothing", {"05/06/2022", "06/05/2022"}, O::unknown},
      {"the first date shows day first", {"13/06/2022", "05/06/2022", "06/13/2022"}, std::nullopt},
      {"unreadable dates and texts",
       {"31/02/2020", "2020-13-45", "text", "", "02/13/2020"},
       O::day_first},
      {"a date read both ways whose time cannot be read",
       {"05/06/2022 25:00", "05/06/2022", "06/05/2022 10:00 PM"},
       std::nullopt},
      {"year first, ISO and named months",
       {"2022-02-13T10:19:23", "2014-09-21 20:41:47", "12 May 2003", "03/02/2022"},
       O::day_first},
  };
  struct Run {
    std::vector<FileDateOrder::Reading> readings;
    std::vector<O> orders;
    std::vector<int32_t> assumed;
    int32_t looks = 0;
  };
  // Each text twice, the second time as `again` writes it, and the first text once more.
  const auto run = [](const std::vector<std::string>& texts, std::optional<O> look_ahead,
                      const std::function<std::string(const std::string&)>& again) {
    Run out;
    FileDateOrder dates;
    if (look_ahead)
      dates = FileDateOrder([&out, order = *look_ahead] {
        ++out.looks;
        return order;
      });
    std::vector<std::string> sequence;
    for (const std::string& t : texts) {
      sequence.push_back(t);
      sequence.push_back(again(t));
    }
    sequence.push_back(again(texts.front()));
    for (const std::string& t : sequence) {
      out.readings.push_back(dates.read(t));
      out.orders.push_back(dates.order());
      out.assumed.push_back(dates.assumed_count());
    }
    return out;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Run repeated = run(c.texts, c.look_ahead, [](const std::string& t) { return t; });
    const Run fresh = run(c.texts, c.look_ahead, [](const std::string& t) { return " " + t; });
    ASSERT_EQ(repeated.readings.size(), fresh.readings.size());
    for (std::size_t i = 0; i < fresh.readings.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(repeated.readings[i].outcome, fresh.readings[i].outcome);
      EXPECT_EQ(repeated.readings[i].value, fresh.readings[i].value);
      EXPECT_EQ(repeated.orders[i], fresh.orders[i]);
      EXPECT_EQ(repeated.assumed[i], fresh.assumed[i]);
    }
    EXPECT_EQ(repeated.looks, fresh.looks);
  }
}

TEST_F(UtilDates, UnixTime) {
  EXPECT_EQ(unix_time(day(1970, 1, 2)), 86400);
  EXPECT_EQ(unix_time(day(1970, 1, 1)), 0);
  EXPECT_EQ(unix_time(day(2024, 2, 29) + 0.5), 1709208000);
  EXPECT_EQ(unix_time(day(1969, 12, 31) + 0.75), -21600);
  EXPECT_THROW(unix_time(day(2040, 1, 1)), std::overflow_error);
}

TEST_F(UtilNumbers, NumericTestTakesAPointUnderEveryLocaleAndTheReaderFollowsNone) {
  struct Case {
    std::string text;
    bool c_numeric;
    bool de_numeric;
    double leading;
  };
  const std::vector<Case> cases = {
      {"12.5", true, true, 12.5},  // a file's number reads alike under a comma locale
      {"1,5", false, true, 1},
      {" -3e2 ", true, true, -300},
      {"1,000", true, true, 1},
      {"+7", true, true, 7},
      // blanks inside are skipped by the reader
      {"12 34", false, false, 1234},
      {"1\t2.5x", false, false, 12.5},
      {"abc", false, false, 0},
      {"", false, false, 0},
      {"-.5", true, true, -0.5},
      {"2D3", false, false, 2000},
      {"5e", false, false, 5},
  };
  for (const Case& c : cases) {
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(is_numeric(c.text), c.c_numeric) << c.text;
    EXPECT_EQ(leading_number(c.text), c.leading) << c.text;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(is_numeric(c.text), c.de_numeric) << c.text;
    EXPECT_EQ(leading_number(c.text), c.leading) << c.text;
  }
}

TEST_F(UtilNumbers, ANumberWithAPointKeepsItsValueUnderACommaLocale) {
  struct Case {
    std::string text;
    double value;
  };
  // A station "1.234" in a file must not become 1234 for a German user, while the
  // user's own "12,5" and "1.234,5" still read as the user means them.
  const std::vector<Case> cases = {
      {"1.234", 1.234}, {"12.5", 12.5}, {"12,5", 12.5}, {"1.234,5", 1234.5}, {"-2.5e3", -2500}};
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  for (const Case& c : cases) {
    const auto v = locale_number(c.text);
    ASSERT_TRUE(v.has_value()) << c.text;
    EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
  }
  QLocale::setDefault(QLocale::c());
  EXPECT_DOUBLE_EQ(locale_number("1,234").value_or(0), 1234);  // grouping under the C locale
}

TEST_F(UtilNumbers, FormatNumber) {
  EXPECT_EQ(format_number(2.5, 3, true), "2.5");
  EXPECT_EQ(format_number(3, 3, true), "3.0");
  EXPECT_EQ(format_number(100, 0, true), "100");
  EXPECT_EQ(format_number(2.5, 3, false), "2.500");
  EXPECT_EQ(format_number(2.5, 0, false), "3");  // halves away from zero
  EXPECT_EQ(format_number(1.005, 2, false), "1.01");
  EXPECT_EQ(format_number(-0.0004, 3, false), "0.000");
  EXPECT_EQ(format_number(-12.25, 1, false), "-12.3");
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(format_number(2.5, 3, true), "2,5");
  EXPECT_EQ(format_number(3, 2, true), "3,0");
}

TEST_F(UtilNumbers, FormatPatterns) {
  struct Case {
    double value;
    std::string pattern;
    std::string text;
  };
  const std::vector<Case> cases = {
      {1234.5678, "0.00", "1234.57"},
      {1234.5678, "#,##0.0", "1,234.6"},
      {1234567, "#,##0", "1,234,567"},
      {0.5, "#0.000", "0.500"},
      {0.25, "0%", "25%"},
      {12345.678, "0.00E+00", "1.23E+04"},
      {0.000123, "0.0E-0", "1.2E-4"},
      {9.996, "0.00E+00", "1.00E+01"},
      {-5, "0;(0)", "(5)"},
      {0, "0;-0;\"zero\"", "zero"},
      {7, "\"n=\"0\" m\"", "n=7 m"},
      {2, "0.##", "2."},
      {2.5, "0.##", "2.5"},
      {-3.14159, "0.000", "-3.142"},
      {1e-40, "0", "0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(format_pattern(c.value, c.pattern), c.text) << c.value << " " << c.pattern;
}

TEST_F(UtilNumbers, MissingValuesCoordinatesAndYesNo) {
  EXPECT_EQ(format_if_valid(-1.1e30, "0.00"), "");
  EXPECT_EQ(format_if_valid(-1e30, "0.00"), "-1000000000000000000000000000000.00");
  EXPECT_EQ(format_if_valid(3.14159, "0.00"), "3.14");

  struct Case {
    std::string text;
    double value;
  };
  for (const Case& c : std::vector<Case>{{"12.5S", -12.5},
                                         {"12.5w", -12.5},
                                         {"12.5N", 12.5},
                                         {"12.5E", 12.5},
                                         {" 45.25 ", 45.25},
                                         {"", -99999},
                                         {"   ", -99999},
                                         {"abcS", 0},
                                         {"-7W", 7}})
    EXPECT_EQ(parse_coordinate_value(c.text), c.value) << c.text;

  EXPECT_EQ(kestrine::text::yes_no_text(-1), "Yes");
  EXPECT_EQ(kestrine::text::yes_no_text(1), "Yes");
  EXPECT_EQ(kestrine::text::yes_no_text(0), "No");
}

}  // namespace
