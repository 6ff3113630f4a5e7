// The readings table as a new file holds it.
#include "../support/db_schema_test_support.h"

#include "db/schema/readings_table_columns.h"
#include "db/schema/schema_creation.h"

#include <algorithm>

namespace orvex::db::testing {
namespace {

using kestrine::dao::JetType;
using kestrine::dao::Value;

class ReadingsTableTest : public SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    int32_t status = 0;
    create_db_tables(0, survey(), status);
    ASSERT_EQ(status, 0);
    db().GetTableDefs().Refresh();
  }
  kestrine::dao::FieldDefs fields() { return db().GetTableDefs()("Readings Data Table").Fields(); }
  int position(const std::string& name) {
    const auto f = fields();
    for (int i = 0; i < f.Count(); ++i)
      if (f[i].name == name) return i + 1;
    return -1;
  }
};

TEST_F(ReadingsTableTest, ColumnsStandInTheirOrderWithTheirTypes) {
  const auto f = fields();
  ASSERT_EQ(f.Count(), 139);
  const auto defs = readings_table_columns();
  for (int i = 0; i < f.Count(); ++i) EXPECT_EQ(f[i].name, defs[i].name) << i + 1;

  struct Case {
    const char* column;
    int position;
    JetType type;
    int size;  // texts only
  };
  const Case cases[] = {
      {"ReadingID", 1, JetType::Long, 0},
      {"UseReading", 4, JetType::Boolean, 0},
      {"ReadingDateTime", 10, JetType::Date, 0},
      {"Component", 13, JetType::Text, 16},
      {"Gain", 14, JetType::Single, 0},
      {"TxLine", 17, JetType::Text, 32},
      {"C1", 21, JetType::Double, 0},
      {"MapC1X", 50, JetType::Double, 0},
      {"MapC1Y", 51, JetType::Double, 0},
      {"MapC2X", 52, JetType::Double, 0},
      {"MapC2Y", 53, JetType::Double, 0},
      {"MapP1X", 54, JetType::Double, 0},
      {"MapP2X", 55, JetType::Double, 0},
      {"MapP1Y", 56, JetType::Double, 0},
      {"MapP2Y", 57, JetType::Double, 0},
      {"C1electrodeID", 61, JetType::Long, 0},
      {"TransmitterCurrent", 69, JetType::Single, 0},
      {"JobNumber", 100, JetType::Text, 64},
      {"Comments", 104, JetType::LongBinary, 0},
      {"ReadingData", 113, JetType::LongBinary, 0},
      {"RxAzimuth", 139, JetType::Single, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    ASSERT_EQ(position(c.column), c.position);
    const auto& def = f[c.position - 1];
    EXPECT_EQ(def.type, c.type);
    if (c.size > 0) {
      EXPECT_EQ(def.size, c.size);
    }
  }
  EXPECT_EQ(f[0].attributes & kestrine::dao::kAutoIncrField, kestrine::dao::kAutoIncrField);
}

TEST_F(ReadingsTableTest, ARowWithOnlyItsOwnerIsAcceptedAndNumbered) {
  db().Execute("INSERT INTO [Readings Data Table] (Owner, SurveyFileID) VALUES (?, ?)",
               {Value(9), Value(3)});
  db().Execute("INSERT INTO [Readings Data Table] (Owner, SurveyFileID) VALUES (?, ?)",
               {Value(9), Value(3)});
  auto rs = db().OpenRecordset("SELECT * FROM [Readings Data Table] ORDER BY ReadingID");
  EXPECT_EQ(rs.Fields("ReadingID").value().as_long(), 1);
  for (const char* f : {"SurveyType", "Gain", "RxLine", "TxLine", "PlotPoint", "Comments"})
    EXPECT_TRUE(rs.Fields(f).is_null()) << f;
  rs.MoveNext();
  EXPECT_EQ(rs.Fields("ReadingID").value().as_long(), 2);
}

TEST_F(ReadingsTableTest, TheWorkingCopyMatchesColumnForColumn) {
  db().Execute("INSERT INTO [Readings Data Table] (Owner, SurveyFileID, Gain) VALUES (4, 1, 2)");
  db().Execute("SELECT * INTO [CurReading] FROM [Readings Data Table] WHERE Owner = 4;");
  db().Execute("DELETE * FROM [Readings Data Table] WHERE Owner = 4");
  db().Execute("INSERT INTO [Readings Data Table] SELECT * FROM [CurReading];");
  auto rs = db().OpenRecordset("SELECT ReadingID, Gain FROM [Readings Data Table]");
  EXPECT_EQ(rs.Fields(0).value().as_long(), 1);
  EXPECT_EQ(rs.Fields(1).value().as_double(), 2.0);
}

TEST_F(ReadingsTableTest, ThePrimaryIndexIsOnTheSixKeyColumns) {
  bool uses_index = false;
  // Only the index holds all six, so reading them alone scans it.
  for (const auto& line :
       db().QueryPlan("SELECT ReadingID, SurveyType, Gain, RxLine, TxLine, PlotPoint FROM "
                      "[Readings Data Table] WHERE SurveyType = 1"))
    if (line.find("Readings Data Index") != std::string::npos) uses_index = true;
  EXPECT_TRUE(uses_index);
}

}  // namespace
}  // namespace orvex::db::testing
