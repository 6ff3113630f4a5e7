// The inversion location tables: made again empty with their columns in order, under
// the trimmed name, with failures passed over only when the table was there before; rows
// added with their line names trimmed and numbered in order.
#include "../support/survey_db_test_support.h"

#include "export/inversion_locations_table.h"
#include "base/text.h"
#include "db/db_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex::output {
namespace {

class InversionLocationsTableTest : public db::testing::SurveyDbTest {
 protected:
  std::vector<std::string> columns(const std::string& table) {
    std::vector<std::string> names;
    auto rs = db().OpenRecordset("SELECT name FROM pragma_table_info(?) ORDER BY cid",
                                 {kestrine::dao::Value(table)});
    for (; !rs.IsEOF(); rs.MoveNext()) names.push_back(rs.Fields(0).value().as_text());
    return names;
  }
};

const std::vector<std::string> kLocationTableColumns = {
    "ID",  "TxLine", "RxLine", "Tx2Line", "Rx2Line", "DownholeDataType",
    "C1",  "C2",     "P1",     "P2",      "C1X",     "C1Y",
    "C1Z", "C2X",    "C2Y",    "C2Z",     "P1X",     "P1Y",
    "P1Z", "P2X",    "P2Y",    "P2Z"};

TEST_F(InversionLocationsTableTest, MadeAgainEmptyWithItsColumnsInOrder) {
  for (const std::string name : {"UBC3D Locations Table", "  RESINV3D Locations Table "}) {
    SCOPED_TRACE(name);
    const std::string table = std::string(kestrine::base::trim_blanks(name));
    create_inversion_locations_table(name);
    db().Execute("INSERT INTO [" + table + "] (TxLine, C1X) VALUES ('100N', 1.5)");
    create_inversion_locations_table(name);
    EXPECT_EQ(columns(table), kLocationTableColumns);
    EXPECT_EQ(row_count(table), 0);
    db().Execute("INSERT INTO [" + table + "] (TxLine, RxLine) VALUES ('100N', '200N')");
    db().Execute("INSERT INTO [" + table + "] (TxLine, RxLine) VALUES ('100N', '300N')");
    auto rs = db().OpenRecordset("SELECT ID FROM [" + table + "] ORDER BY ID");
    EXPECT_EQ(rs.Fields(0).value().as_long(), 1);
    rs.MoveNext();
    EXPECT_EQ(rs.Fields(0).value().as_long(), 2);
  }
  EXPECT_FALSE(db::has_table(db(), "  RESINV3D Locations Table "));
}

TEST_F(InversionLocationsTableTest, FailuresFollowWhetherTheTableWasThere) {
  create_inversion_locations_table("UBC3D Locations Table");

  // A name the statement cannot carry never reaches the database.
  db().Execute("CREATE TABLE [Guard] (ID LONG)");
  EXPECT_ANY_THROW(create_inversion_locations_table("Locations] (x LONG); DROP TABLE [Guard"));
  EXPECT_TRUE(db::has_table(db(), "Guard"));

  // A file that refuses changes: a table that was there is passed over, the caller goes
  // on; a table that was not there reaches the caller as a failed CREATE.
  db().Close();
  db() = kestrine::dao::Database::Open(file_, true);
  EXPECT_NO_THROW(create_inversion_locations_table("UBC3D Locations Table"));
  EXPECT_ANY_THROW(create_inversion_locations_table("RESINV3D Locations Table"));
  EXPECT_TRUE(db::has_table(db(), "UBC3D Locations Table"));
  EXPECT_FALSE(db::has_table(db(), "RESINV3D Locations Table"));
}

TEST_F(InversionLocationsTableTest, RowsAreAddedTrimmedAndNumberedInOrder) {
  create_inversion_locations_table("UBC3D Locations Table");
  {
    InversionLocationRows rows(" UBC3D Locations Table ");
    InversionLocationRow row;
    row.tx_line = " 100N ", row.rx_line = "200N", row.tx2_line = "", row.rx2_line = "300N  ";
    row.downhole_data_type = 3;
    row.stations = {1, 2, 3, 4};
    row.positions = {{{10, 11, 12}, {20, 21, 22}, {30, 31, 32}, {40, 41, 42.5}}};
    rows.add(row);
    row.tx_line = "050N";
    row.positions[3][2] = -7.25;
    rows.add(row);
  }
  auto rs = db().OpenRecordset(
      "SELECT ID, TxLine, RxLine, Tx2Line, Rx2Line, DownholeDataType, C1, P2, C1X, P2Z "
      "FROM [UBC3D Locations Table] ORDER BY ID");
  std::vector<std::string> rows;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    std::string text;
    for (int k = 0; k < 10; ++k) text += rs.Fields(k).value().as_text() + "|";
    rows.push_back(text);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"1|100N|200N||300N|3|1|4|10|42.5|",
                                            "2|050N|200N||300N|3|1|4|10|-7.25|"}));
  EXPECT_ANY_THROW(InversionLocationRows("Missing Locations Table"));
}

}  // namespace
}  // namespace orvex::output
