// The import window's listing of the readings read: every value stands whole in its
// column with a blank before it, however wide it is.
#include "db/readings/reading_record.h"
#include "import/readers/dump/reading_listing.h"
#include "util/numbers/number_text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace orvex::import {
namespace {

std::vector<std::string> listed_columns(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> columns;
  for (std::string column; in >> column;) columns.push_back(column);
  return columns;
}

}  // namespace

TEST(ReadingListingTest, EveryValueStandsWholeWithABlankBeforeIt) {
  struct Case {
    const char* what;
    const char* line;
    double station, vp, current, resistivity, mx;
  };
  const Case cases[] = {
      {"values that fit their columns", "100N", 1.3, -141.868, 500, 12.5, 3.25},
      {"a Vp as wide as its column", "100N", 1.3, -1417.868, 500, 12.5, 3.25},
      {"values wider than their columns", "100N", 123456789.5, -12345678.9, 1234567.5, -100421712.5,
       -123456.78},
      {"a line label as wide as its column", "L123456789AB", 1.3, -1.5, 1, 2, 3},
  };
  const util::DisplaySeparators separators = util::display_separators();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db::ReadingWithTexts r;
    r.TxLine = r.Tx2Line = r.RxLine = r.Rx2Line = c.line;
    r.C1 = r.C2 = r.P1 = r.P2 = c.station;
    r.PrimaryVoltage = c.vp;
    r.TransmitterCurrent = c.current;
    r.ApparentResistivity = c.resistivity;
    r.Mx = c.mx;
    const std::string line = listing_line(r);
    const std::string station = util::format_number(c.station, 1, separators);
    std::vector<std::string> expected(4, c.line);
    expected.insert(expected.end(), 4, station);
    expected.push_back(util::format_number(c.vp, 4, separators));
    expected.push_back(util::format_number(c.current, 1, separators));
    expected.push_back(util::format_number(c.resistivity, 1, separators));
    expected.push_back(util::format_number(c.mx, 2, separators));
    EXPECT_EQ(listed_columns(line), expected) << line;
    EXPECT_TRUE(line.ends_with("\r\n"));
  }
  // Values that fit keep the columns of the heading.
  db::ReadingWithTexts r;
  r.TxLine = r.Tx2Line = r.RxLine = r.Rx2Line = "100N";
  r.PrimaryVoltage = -141.868;
  EXPECT_EQ(listing_line(r).size(), kListingHeading.size());
}

}  // namespace orvex::import
