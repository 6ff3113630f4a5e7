// A copy made by SELECT ... INTO on a read-only file: the connection's own table, read as
// any other and changed by nothing, while the file stays byte for byte as it was.
#include "dao_test_support.h"

#include "support/file_bytes.h"

#include <algorithm>

namespace {

using dao_test::error_number;
using dao_test::flat;
using dao_test::SurveyFixture;
using kestrine::dao::Database;
using kestrine::dao::Recordset;
using kestrine::dao::RecordsetType;
using kestrine::dao::Value;

class DaoOwnTables : public SurveyFixture {
 protected:
  // The file with a copy of its own of node 3, as a program that has it open to change
  // leaves it; then opened read-only.
  void SetUp() override {
    SurveyFixture::SetUp();
    db_.Execute("SELECT * INTO [CurReading] FROM [Readings Data Table] WHERE Owner = 3");
    db_.Close();
    stored_ = kestrine::testing::file_bytes(path_);
    db_ = Database::Open(path_, true);
    ASSERT_TRUE(db_.ReadOnly());
  }
  int listed(const std::string& name) {
    kestrine::dao::TableDefs& defs = db_.GetTableDefs();
    defs.Refresh();
    int n = 0;
    for (int i = 0; i < defs.Count(); ++i) n += defs[i].Name() == name ? 1 : 0;
    return n;
  }
  std::string stored_;
};

TEST_F(DaoOwnTables, ACopyOnAReadOnlyFileReadsAsATableAndHidesTheFilesOfItsName) {
  EXPECT_FALSE(db_.HoldsOwnTable("CurReading"));
  db_.ExecuteKeyedCopy("SELECT * INTO [CurReading] FROM [Readings Data Table] WHERE Owner = 2;");
  EXPECT_EQ(db_.RecordsAffected(), 2);
  EXPECT_TRUE(db_.HoldsOwnTable("curreading"));
  EXPECT_FALSE(db_.HoldsOwnTable("Readings Data Table"));
  EXPECT_EQ(flat(db_, "SELECT ReadingID, TxLine, RxLine FROM [CurReading] ORDER BY ReadingID"),
            "1,Line A,Line A;2,LINE A,Line B");
  EXPECT_EQ(listed("CurReading"), 1);
  EXPECT_EQ(listed("Readings Data Table"), 1);
  // The columns keep the types and sizes of the file's, the copied counter a plain Long
  // that keys the rows.
  const kestrine::dao::FieldDefs fields = db_.GetTableDefs()("CurReading").Fields();
  EXPECT_EQ(fields("TxLine").type, kestrine::dao::JetType::Text);
  EXPECT_EQ(fields("TxLine").size, 32);
  EXPECT_EQ(fields("Gain").type, kestrine::dao::JetType::Single);
  EXPECT_EQ(fields("ReadingID").type, kestrine::dao::JetType::Long);
  EXPECT_EQ(fields("ReadingID").attributes, 0);
  EXPECT_TRUE(db_.IsRowKey("CurReading", "ReadingID"));
  for (RecordsetType type :
       {RecordsetType::Dynaset, RecordsetType::Snapshot, RecordsetType::ForwardOnly}) {
    SCOPED_TRACE(static_cast<int>(type));
    Recordset rs = db_.OpenRecordset("SELECT * FROM [CurReading] WHERE Gain = 2", type);
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_EQ(rs.Fields("C1").value().as_double(), 150);
    EXPECT_EQ(rs.Fields("C1ElectrodeID").value().as_long(), 3);
  }
  // A join of the copy with the file's tables, as the counts of a node read it.
  EXPECT_EQ(flat(db_,
                 "SELECT [Survey Structure].Name FROM [Survey Structure] INNER JOIN [CurReading] "
                 "ON [Survey Structure].ID = [CurReading].Owner WHERE [CurReading].Gain = 1"),
            "Line 100N");
  EXPECT_EQ(error_number([&] {
              db_.Execute("SELECT * INTO [CurReading] FROM [Readings Data Table] WHERE Owner = 3");
            }),
            kestrine::dao::err::TableExists);

  // Dropped, the name reaches the file's table again, which cannot be dropped.
  db_.Execute("DROP TABLE [CurReading]");
  EXPECT_FALSE(db_.HoldsOwnTable("CurReading"));
  EXPECT_EQ(flat(db_, "SELECT TxLine FROM [CurReading]"), "Line C");
  EXPECT_EQ(listed("CurReading"), 1);
  EXPECT_EQ(error_number([&] { db_.Execute("DROP TABLE [CurReading]"); }),
            kestrine::dao::err::ReadOnly);
  db_.ExecuteKeyedCopy("SELECT * INTO [CurReading] FROM [Readings Data Table] WHERE Owner = 9;");
  EXPECT_EQ(flat(db_, "SELECT TxLine FROM [CurReading]"), "Line D");
  db_.Close();
  EXPECT_TRUE(kestrine::testing::file_bytes(path_) == stored_);
  db_ = Database::Open(path_, true);
  EXPECT_EQ(flat(db_, "SELECT TxLine FROM [CurReading]"), "Line C") << "the copy went at the close";
}

TEST_F(DaoOwnTables, TheCopyOfAReadOnlyFileRefusesEveryChangeAsTheFileDoes) {
  db_.ExecuteKeyedCopy("SELECT * INTO [CurReading] FROM [Readings Data Table] WHERE Owner = 2;");
  const std::function<void()> writes[] = {
      [&] { db_.Execute("UPDATE [CurReading] SET Gain = 5"); },
      [&] { db_.Execute("DELETE * FROM [CurReading] WHERE Gain = 1"); },
      [&] { db_.Execute("INSERT INTO [CurReading] (Owner, TxLine) VALUES (2, 'x')"); },
      [&] {
        Recordset rs = db_.OpenRecordset("SELECT * FROM [CurReading]");
        rs.Edit();
        rs.Fields("TxLine") = Value("x");
        rs.Update();
      },
      [&] {
        Recordset rs = db_.OpenRecordset("CurReading");
        rs.AddNew();
        rs.Fields("TxLine") = Value("x");
        rs.Update();
      },
      [&] {
        kestrine::dao::RowInsert rows(db_, "CurReading", {"TxLine"});
        rows.set(0, Value("x"));
        rows.insert();
      },
  };
  for (size_t k = 0; k < std::size(writes); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(error_number(writes[k]), kestrine::dao::err::ReadOnly);
  }
  EXPECT_EQ(flat(db_, "SELECT ReadingID, TxLine, Gain FROM [CurReading] ORDER BY ReadingID"),
            "1,Line A,1;2,LINE A,2");
  db_.Close();
  EXPECT_TRUE(kestrine::testing::file_bytes(path_) == stored_);
}

}  // namespace
