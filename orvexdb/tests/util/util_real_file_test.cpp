// The line, field, number and date helpers on files an instrument's transfer software
// wrote: text exports (CR LF lines, blank- or tab-separated columns, dd.mm.yyyy and US
// dates) and a Res2dinv input file of the same readings.
#include "util/dates/date_text.h"
#include "util/dates/day_count.h"
#include "util/numbers/locale_numbers.h"
#include "util/parsing/text_fields.h"
#include "util/parsing/text_lines.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include "support/test_data.h"

using namespace orvex::util;

TEST(UtilRealFile, InstrumentTextExportReadsLineByLine) {
  const std::string path = kestrine::testing::testdata("iris-prosys/small_data.txt").string();
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << path;
  EXPECT_EQ(detect_line_ends(in), 0);  // CR LF file

  std::vector<std::string> lines;
  while (in.peek() != std::char_traits<char>::eof()) lines.push_back(read_text_line(in));
  ASSERT_EQ(lines.size(), 17u);
  EXPECT_EQ(lines[0].substr(0, 14), " El-array Spa.");

  // The platform line input gives the same lines for a CR-based file.
  in.clear();
  in.seekg(0);
  for (const std::string& expected : lines) EXPECT_EQ(read_line_unless_eof(in), expected);
  EXPECT_EQ(read_line_unless_eof(in), "");

  struct Expected {
    std::size_t line;
    double channel;
    int hour, minute, second;
  };
  for (const Expected& e : std::vector<Expected>{
           {1, 1, 9, 12, 33}, {9, 9, 9, 12, 33}, {10, 4, 10, 3, 59}, {16, 1, 10, 5, 1}}) {
    std::string line = lines[e.line];
    int32_t count = 0;
    std::vector<std::string> fields;
    split_fields(count, line, ",", fields);  // no comma: split at blanks
    ASSERT_EQ(count, 18) << lines[e.line];
    EXPECT_EQ(fields[0], "Mixed");
    EXPECT_EQ(leading_number(fields[std::size_t(count) - 3]), e.channel);
    int32_t status = 99;
    const double when = parse_date_time(fields[std::size_t(count) - 2],
                                        fields[std::size_t(count) - 1], 1, ".", ":", status);
    ASSERT_EQ(status, 0) << lines[e.line];
    const DateParts p = date_parts(when);
    EXPECT_EQ((std::vector<int>{p.year, p.month, p.day, p.hour, p.minute, p.second}),
              (std::vector<int>{2011, 8, 16, e.hour, e.minute, e.second}));
  }
}

namespace {

std::vector<std::string> file_lines(const std::string& name) {
  std::ifstream in(kestrine::testing::testdata("iris-prosys/" + name), std::ios::binary);
  std::vector<std::string> lines;
  while (in && in.peek() != std::char_traits<char>::eof()) lines.push_back(read_text_line(in));
  return lines;
}

// The user's locale for one test, the C locale again afterwards.
struct LocaleForTest {
  explicit LocaleForTest(const QLocale& locale) { QLocale::setDefault(locale); }
  ~LocaleForTest() { QLocale::setDefault(QLocale::c()); }
};

bool blank(const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; }

std::vector<std::string> fields_of(std::string line, int32_t count = 0) {
  std::vector<std::string> fields;
  split_fields(count, line, ",", fields);
  return fields;
}

}  // namespace

// The instrument software wrote the same readings as a Res2dinv input file: every data
// line must give the electrodes, resistance and chargeability of its line of the text
// export (A and B stand swapped, the resistance is Vp / In).
TEST(UtilRealFile, Res2dinvFileAgreesWithTheTextExport) {
  const auto dat = file_lines("small_data.Dat");
  const auto txt = file_lines("small_data.txt");
  ASSERT_EQ(dat.size(), 32u);
  ASSERT_EQ(txt.size(), 17u);
  EXPECT_EQ(fields_of(dat[11]), (std::vector<std::string>{"0.24", "2.0"}));
  EXPECT_EQ(fields_of(dat[9]), (std::vector<std::string>{"Chargeability"}));

  for (std::size_t r = 0; r < 16; ++r) {
    SCOPED_TRACE(dat[12 + r]);
    const auto d = fields_of(dat[12 + r]);
    const auto t = fields_of(txt[1 + r]);
    ASSERT_EQ(d.size(), 11u);
    ASSERT_EQ(t.size(), 18u);
    EXPECT_EQ(d[0], "4");  // four electrodes
    EXPECT_EQ((std::vector<std::string>{d[1], d[3], d[5], d[7]}),
              (std::vector<std::string>{t[5], t[4], t[6], t[7]}));
    const double resistance = leading_number(t[12]) / leading_number(t[13]);
    EXPECT_NEAR(leading_number(d[9]), resistance, 2e-5 + 1e-5 * std::fabs(resistance));
    EXPECT_EQ(leading_number(d[10]), leading_number(t[10]));
  }
  // The trailing lines hold the zeros that end the file.
  std::ifstream in(kestrine::testing::testdata("iris-prosys/small_data.Dat").string(),
                   std::ios::binary);
  std::string last;
  for (std::string line; !blank(line = read_nonblank_line(in));) last = line;
  EXPECT_EQ(last, "0");
}

// An IP survey exported with tabs and the locale's US date form "8/16/2011 9:12:33 AM":
// 990 readings in time order, all of one day.
TEST(UtilRealFile, TabSeparatedIpExportWithLocaleDates) {
  const LocaleForTest us(QLocale(QLocale::English, QLocale::UnitedStates));
  std::ifstream in(kestrine::testing::testdata("iris-prosys/ip_data_normal.txt").string(),
                   std::ios::binary);
  ASSERT_TRUE(in);
  EXPECT_EQ(detect_line_ends(in), 0);
  const auto header = fields_of(read_text_line(in));  // tabs read as blanks
  ASSERT_EQ(header.size(), 32u);
  EXPECT_EQ(header[0], "Spa.1");
  EXPECT_EQ(header[10], "M1");
  EXPECT_EQ(header[31], "Date");

  int readings = 0;
  double previous = 0;
  std::vector<double> times;
  // The file ends in a line holding a tab only.
  for (std::string line; !blank(line = read_nonblank_line(in));) {
    SCOPED_TRACE(line);
    const auto f = fields_of(line);
    ASSERT_EQ(f.size(), 34u);  // 31 numbers, then the date, the time and AM/PM
    for (std::size_t i = 0; i < 31; ++i) EXPECT_TRUE(is_numeric(f[i])) << f[i];
    EXPECT_EQ(f[30], "240");
    int32_t status = 99;
    const double when = parse_date_time(f[31], f[32] + " " + f[33], order_as_shown, "", "", status);
    ASSERT_EQ(status, 0);
    EXPECT_GE(when, previous);
    EXPECT_EQ(std::floor(when), double(day_number(2011, 8, 16)));
    previous = when;
    times.push_back(when);
    ++readings;

    // Read day first, the same text has no month 16.
    status = 99;
    EXPECT_EQ(parse_date_time(f[31], "", 1, "/", "", status), 0.0);
    EXPECT_EQ(status, -1);
  }
  EXPECT_EQ(readings, 990);
  ASSERT_FALSE(times.empty());
  const DateParts first = date_parts(times.front()), last = date_parts(times.back());
  EXPECT_EQ((std::vector<int>{first.hour, first.minute, first.second}),
            (std::vector<int>{9, 12, 33}));
  EXPECT_EQ((std::vector<int>{last.hour, last.minute, last.second}), (std::vector<int>{10, 5, 1}));
}
