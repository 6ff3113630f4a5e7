// The inversion location tables: made again empty with their columns in order, under
// the trimmed name, with failures passed over only when the table was there before.
#include "../support/survey_db_test_support.h"

#include "export/inversion_locations_table.h"
#include "export/output_window_state.h"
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

TEST_F(InversionLocationsTableTest,
       AnOpenRecordsetIsClosedAndFailuresFollowWhetherTheTableWasThere) {
  create_inversion_locations_table("UBC3D Locations Table");
  db::TableRecordset& locations = output_window_state().locations_recordset;
  locations.rs = db().OpenRecordset("SELECT * FROM [UBC3D Locations Table] ORDER BY TxLine,RxLine");
  locations.open = true;
  create_inversion_locations_table("UBC3D Locations Table");
  EXPECT_FALSE(locations.open);
  EXPECT_EQ(columns("UBC3D Locations Table"), kLocationTableColumns);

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

}  // namespace
}  // namespace orvex::output
