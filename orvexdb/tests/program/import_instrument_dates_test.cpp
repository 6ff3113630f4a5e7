// The instrument's dates reach the survey as the instrument wrote them, whatever the
// locale of the machine that imports them: one order of day and month for a file, the
// one its dates show; a date given that cannot be read is counted, never replaced
// silently.
#include "../support/machine_locale.h"
#include "../support/real_import_test_support.h"

#include "import/window/import_window_state.h"
#include "util/dates/day_count.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex::import::testing {
namespace {

double date_at(int y, int m, int d, int hh, int mm, int ss) {
  return double(util::day_number(y, m, d)) + (hh * 3600 + mm * 60 + ss) / 86400.0;
}

class InstrumentDatesTest : public RealImportTest {
 protected:
  std::vector<double> stored_dates() {
    std::vector<double> dates;
    auto rs =
        db().OpenRecordset("SELECT ReadingDateTime FROM [Readings Data Table] ORDER BY ReadingID");
    for (; !rs.IsEOF(); rs.MoveNext()) dates.push_back(rs.Fields(0).value().as_double());
    return dates;
  }
};

// An ELREC text data record of that number, date and time, receiver at `rx`.
std::string elrec_record(int number, const std::string& when, int rx) {
  return "# " + std::to_string(number) + " " + when +
         "\r\nDIPOLE 3 x TX7\r\nDipole - Dipole\r\nVp=120.5 SP=2.5 I=500 Rc=1.2\r\n"
         "Rho=123.4 units M=12.3 SD=1.2%\r\nM1=10 M2=11 M3=12 M4=13 M5=14\r\n"
         "M6=15 M7=16 M8=17 M9=18 M10=19\r\n"
         "Nc=3 Tp=2 Mi=1000 Tm=240\r\n160 160 160 160 160\r\n160 160 160 160 160\r\nunused\r\n"
         "100 " +
         std::to_string(rx) + "\r\n50 100N\r\n";
}

// The header's date "12/05/2003" is the 12th of May in a file whose next record is dated
// 13/05/2003, under every locale; "31/02/2003" is no date: that reading keeps the time of
// the import and the end message counts it.
TEST_F(InstrumentDatesTest, ElrecTextDatesAreTheSameUnderEveryLocale) {
  const std::string file = "IRIS ELREC text data\r\n" +
                           elrec_record(1, "12/05/2003 10:22:33", 300) +
                           elrec_record(2, "13/05/2003 08:00:00", 350) +
                           elrec_record(3, "31/02/2003 09:00:00", 400);
  for (const char* locale : {"C", "en_US", "en_GB"}) {
    SCOPED_TRACE(locale);
    const orvex::testing::MachineLocale machine(locale);
    db().Execute("DELETE FROM [Readings Data Table]");
    prompt_->queue_input("ELREC uniform");
    const double before = util::now_date();
    import_own_file(std::string("elrec-") + locale + ".txt", file);
    const double after = util::now_date();
    const std::vector<double> stored = stored_dates();
    ASSERT_EQ(stored.size(), 3u) << summary();
    EXPECT_NEAR(stored[0], date_at(2003, 5, 12, 10, 22, 33), 0.5 / 86400);
    EXPECT_NEAR(stored[1], date_at(2003, 5, 13, 8, 0, 0), 0.5 / 86400);
    EXPECT_GE(stored[2], before - 1.0 / 86400);
    EXPECT_LE(stored[2], after + 1.0 / 86400);
    EXPECT_TRUE(summary().starts_with(
        "Number of records imported: 3\r\n1 reading has a date that cannot be read: stored "
        "with the date of the import\r\n"))
        << summary();
  }
}

// A column file's dates: the ISO form with "T" is read; a date given that is not in the
// calendar, or no date, refuses its row; a four-digit year is the year written; the first
// date that shows the order of day and month (06/13/2022) settles it for the file, so
// 05/06/2022 is the 6th of May, and 13/06/2022, which puts its day first, is refused.
TEST_F(InstrumentDatesTest, ColumnFileDatesAreReadInOneOrderOrRefused) {
  const std::vector<std::string> dates = {"05/06/2022 10:00:00", "06/13/2022 11:00:00",
                                          "2022-02-13T10:19:23", "1/1/0001",
                                          "31/02/2020",          "2020-13-45",
                                          "yesterday",           "13/06/2022 12:00:00"};
  std::string text = "Syscal Pro export\nLINE 0N\nEl-array,Spa.1,Spa.2,Spa.3,Spa.4,Rho,Vp,In,Date\n";
  for (std::size_t i = 0; i < dates.size(); ++i)
    text += "DD,0,10," + std::to_string(20 + 10 * i) + "," + std::to_string(30 + 10 * i) +
            ",58.25,12.75,250.5," + dates[i] + "\n";
  for (const char* locale : {"C", "en_US", "en_GB"}) {
    SCOPED_TRACE(locale);
    const orvex::testing::MachineLocale machine(locale);
    db().Execute("DELETE FROM [Readings Data Table]");
    prompt_->queue_input("Dated");
    import_own_file(std::string("dates-") + locale + ".csv", text);
    EXPECT_TRUE(summary().starts_with(
        "Number of records imported: 4, 4 rows refused: see the list"))
        << summary();
    const std::vector<double> stored = stored_dates();
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_NEAR(stored[0], date_at(2022, 5, 6, 10, 0, 0), 0.5 / 86400);
    EXPECT_NEAR(stored[1], date_at(2022, 6, 13, 11, 0, 0), 0.5 / 86400);
    EXPECT_NEAR(stored[2], date_at(2022, 2, 13, 10, 19, 23), 0.5 / 86400);
    EXPECT_NEAR(stored[3], date_at(1, 1, 1, 0, 0, 0), 0.5 / 86400);
    const std::string& pane = import_window_state().text_pane;
    for (const char* refusal :
         {"Line 8 refused: column 9 (Date) holds 31/02/2020, which is not a date",
          "Line 9 refused: column 9 (Date) holds 2020-13-45, which is not a date",
          "Line 10 refused: column 9 (Date) holds yesterday, which is not a date",
          "Line 11 refused: column 9 (Date) holds 13/06/2022 12:00:00, which puts its day first "
          "where the file's dates put the month first"})
      EXPECT_NE(pane.find(refusal), std::string::npos) << refusal << "\n" << pane;
  }
}

}  // namespace
}  // namespace orvex::import::testing
