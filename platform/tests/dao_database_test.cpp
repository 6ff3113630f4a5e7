// Files, table definitions, transactions and the layer's own write batches.
#include <sqlite3.h>

#include <fstream>

#include "dao_test_support.h"

namespace {

using dao_test::error_number;
using dao_test::flat;
using dao_test::SurveyFixture;
using kestrine::dao::Value;

using DaoDatabase = SurveyFixture;

TEST_F(DaoDatabase, CreateAndOpenCheckTheFile) {
  EXPECT_EQ(error_number([&] { kestrine::dao::Database::Create(path_); }), 3204);
  EXPECT_EQ(error_number([&] { kestrine::dao::Database::Open(dir_ / "missing.mdb"); }), 3024);
  std::ofstream(dir_ / "text.mdb") << "this is not a database file at all, just some text\n";
  EXPECT_EQ(error_number([&] { kestrine::dao::Database::Open(dir_ / "text.mdb"); }), 3343);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "missing.mdb"));
}

TEST_F(DaoDatabase, TableDefsListFieldsAppendAndRename) {
  auto& defs = db_.GetTableDefs();
  defs.Refresh();
  ASSERT_EQ(defs.Count(), 2);  // the layer's own tables are not listed
  EXPECT_EQ(defs[0].Name(), "Survey Structure");
  kestrine::dao::FieldDefs f = defs("readings data table").Fields();
  EXPECT_EQ(f.Count(), 11);
  EXPECT_EQ(f("txline").type, kestrine::dao::JetType::Text);
  EXPECT_EQ(f("TxLine").size, 32);
  EXPECT_EQ(f[0].type, kestrine::dao::JetType::Long);
  EXPECT_EQ(f[0].attributes, kestrine::dao::kAutoIncrField);
  EXPECT_EQ(f("Owner").attributes, 0);
  f.Append(kestrine::dao::TableDef::CreateField("Component", kestrine::dao::JetType::Text, 16));
  f.Append(kestrine::dao::TableDef::CreateField("MapPlotPointZ", kestrine::dao::JetType::Double));
  EXPECT_EQ(
      error_number([&] {
        f.Append(kestrine::dao::TableDef::CreateField("component", kestrine::dao::JetType::Long));
      }),
      3191);
  db_.Execute("UPDATE [Readings Data Table] SET Component = 'Ex' WHERE Owner = 2");
  EXPECT_EQ(flat(db_, "SELECT ReadingID FROM [Readings Data Table] WHERE Component = 'EX'"), "1;2");
  EXPECT_EQ(error_number([&] {
              db_.Execute("UPDATE [Readings Data Table] SET Component = '12345678901234567'");
            }),
            3163);
  // Renaming onto a name in use fails; a free name works and keeps the types.
  EXPECT_EQ(error_number([&] { defs("Survey Structure").SetName("readings data table"); }), 3010);
  defs("Survey Structure").SetName("Old Structure");
  defs.Refresh();
  EXPECT_TRUE(defs.Contains("Old Structure"));
  EXPECT_EQ(defs("Old Structure").Fields()("LineNumber").type, kestrine::dao::JetType::Single);
  EXPECT_EQ(flat(db_, "SELECT Count(*) FROM [Old Structure]"), "4");
}

TEST_F(DaoDatabase, TransactionsRollBackAndCommit) {
  db_.BeginTrans();
  db_.Execute("DELETE * FROM [Readings Data Table] WHERE Owner = 2");
  kestrine::dao::Recordset rs = db_.OpenRecordset("Survey Structure");
  rs.AddNew();
  rs.Fields("Name") = Value("Temp");
  rs.Update();
  db_.Rollback();
  EXPECT_EQ(flat(db_, "SELECT Count(*) FROM [Readings Data Table]"), "4");
  EXPECT_EQ(flat(db_, "SELECT Count(*) FROM [Survey Structure] WHERE Name = 'Temp'"), "0");
  db_.BeginTrans();
  db_.Execute("DELETE * FROM [Readings Data Table] WHERE Owner = 2");
  db_.BeginTrans();  // nested: only the inner part is undone
  db_.Execute("DELETE * FROM [Readings Data Table] WHERE Owner = 3");
  db_.Rollback();
  db_.CommitTrans();
  EXPECT_EQ(flat(db_, "SELECT ReadingID FROM [Readings Data Table]"), "3;4");
  EXPECT_EQ(error_number([&] { db_.CommitTrans(); }), 3034);
}

// A transaction held by a scope: undone when the scope ends without commit, also when
// an error leaves it; kept once committed.
TEST_F(DaoDatabase, TransactionScopeRollsBackUnlessCommitted) {
  {
    kestrine::dao::Transaction t(db_);
    db_.Execute("DELETE * FROM [Readings Data Table] WHERE Owner = 2");
  }
  EXPECT_EQ(flat(db_, "SELECT Count(*) FROM [Readings Data Table]"), "4");
  EXPECT_THROW(
      {
        kestrine::dao::Transaction t(db_);
        db_.Execute("DELETE * FROM [Readings Data Table] WHERE Owner = 2");
        db_.Execute("DELETE * FROM [No Such Table]");
        t.commit();
      },
      kestrine::dao::Error);
  EXPECT_EQ(flat(db_, "SELECT Count(*) FROM [Readings Data Table]"), "4");
  {
    kestrine::dao::Transaction t(db_);
    db_.Execute("DELETE * FROM [Readings Data Table] WHERE Owner = 2");
    t.commit();
  }
  EXPECT_EQ(flat(db_, "SELECT ReadingID FROM [Readings Data Table]"), "3;4");
  EXPECT_EQ(error_number([&] { db_.CommitTrans(); }), 3034);
}

// Rows written through a recordset in a bulk scope are batched; another connection
// to the file in this process sees them once it reads.
TEST_F(DaoDatabase, BatchedWritesReachAnotherConnection) {
  kestrine::dao::Recordset rs = db_.OpenRecordset("SELECT * FROM [Readings Data Table]");
  kestrine::dao::BulkWrite scope(db_);
  for (int i = 0; i < 20; ++i) {
    rs.AddNew();
    rs.Fields("Owner") = Value(40);
    rs.Update();
  }
  kestrine::dao::Database second = kestrine::dao::Database::Open(path_);
  EXPECT_EQ(flat(second, "SELECT Count(*) FROM [Readings Data Table] WHERE Owner = 40"), "20");
  second.Execute("UPDATE [Readings Data Table] SET Owner = 41 WHERE Owner = 40");
  rs.MoveFirst();
  rs.FindFirst("Owner = 41");
  EXPECT_FALSE(rs.NoMatch());
  second.Close();
  rs.Close();
  db_.Close();
  kestrine::dao::Database reopened = kestrine::dao::Database::Open(path_);
  EXPECT_EQ(flat(reopened, "SELECT Count(*) FROM [Readings Data Table] WHERE Owner = 41"), "20");
}

// A table's row key is the one integer key its rows are stored by: the layer's counter,
// the counter a keyed copy keeps; not a plain copy's counter, a key of two columns, a key
// of another type, another column, or a name the file lacks.
TEST_F(DaoDatabase, ARowKeyIsTheOneIntegerKeyTheRowsAreStoredBy) {
  db_.ExecuteKeyedCopy("SELECT * INTO [Keyed] FROM [Readings Data Table]");
  db_.Execute("SELECT * INTO [Plain] FROM [Readings Data Table]");
  db_.Execute("CREATE TABLE [Pair] (A LONG, B LONG, CONSTRAINT K PRIMARY KEY (A, B))");
  db_.Execute("CREATE TABLE [Named] (Code TEXT(8), CONSTRAINT K PRIMARY KEY (Code))");
  const struct {
    const char* table;
    const char* column;
    bool key;
  } cases[] = {
      {"Readings Data Table", "ReadingID", true},
      {"readings data table", "readingid", true},
      {"Keyed", "ReadingID", true},
      {"Plain", "ReadingID", false},
      {"Pair", "A", false},
      {"Named", "Code", false},
      {"Readings Data Table", "Owner", false},
      {"Readings Data Table", "Missing", false},
      {"Missing", "ReadingID", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.table) + "." + c.column);
    EXPECT_EQ(db_.IsRowKey(c.table, c.column), c.key);
  }
}

// Rows written and not yet committed, which another connection reads the file without.
TEST_F(DaoDatabase, UncommittedWritesAreThoseOfAnOpenWriteOrBulkScope) {
  EXPECT_FALSE(db_.HoldsUncommittedWrites());
  db_.BeginTrans();
  EXPECT_EQ(flat(db_, "SELECT Count(*) FROM [Readings Data Table]"), "4");
  EXPECT_FALSE(db_.HoldsUncommittedWrites()) << "a transaction that only read";
  db_.Execute("DELETE * FROM [Readings Data Table] WHERE Owner = 2");
  EXPECT_TRUE(db_.HoldsUncommittedWrites());
  db_.CommitTrans();
  EXPECT_FALSE(db_.HoldsUncommittedWrites());
  {
    kestrine::dao::Recordset rs = db_.OpenRecordset("SELECT * FROM [Readings Data Table]");
    kestrine::dao::BulkWrite scope(db_);
    rs.AddNew();
    rs.Fields("Owner") = Value(40);
    rs.Update();
    EXPECT_TRUE(db_.HoldsUncommittedWrites());
    db_.Flush();
    EXPECT_FALSE(db_.HoldsUncommittedWrites());
  }
}

TEST_F(DaoDatabase, CompactWritesANewFileAndKeepsTheOriginal) {
  kestrine::dao::Recordset rs = db_.OpenRecordset("Readings Data Table");
  rs.AddNew();
  rs.Fields("TxLine") = Value("pending");
  kestrine::dao::BulkWrite scope(db_);
  rs.Update();  // still in the scope's batch: the compacted copy must hold it
  auto target = dir_ / "compact.mdb";
  kestrine::dao::Database::CompactDatabase(path_, target);
  EXPECT_EQ(error_number([&] { kestrine::dao::Database::CompactDatabase(path_, target); }), 3204);
  kestrine::dao::Database copy = kestrine::dao::Database::Open(target);
  EXPECT_EQ(flat(copy, "SELECT ReadingID FROM [Readings Data Table] WHERE TxLine = 'PENDING'"),
            "5");
  copy.GetTableDefs().Refresh();
  EXPECT_EQ(copy.GetTableDefs()("Survey Structure").Fields()("Revised").type,
            kestrine::dao::JetType::Date);
  EXPECT_EQ(flat(db_, "SELECT Count(*) FROM [Readings Data Table]"), "5");
}

TEST_F(DaoDatabase, CurrentSqlHoldsTheCallersTextAndClosedObjectsFail) {
  const char* sql = "SELECT * FROM [Readings Data Table] WHERE Owner = 2;";
  kestrine::dao::Recordset rs = db_.OpenRecordset(sql);
  EXPECT_EQ(kestrine::dao::layer_state().current_sql, sql);
  EXPECT_EQ(error_number([&] { db_.Execute("DELETE FROM [Nothing Here]"); }), 3078);
  EXPECT_EQ(kestrine::dao::layer_state().current_sql, "DELETE FROM [Nothing Here]");
  EXPECT_EQ(error_number([&] { db_.Execute("SELECT * FROM [Survey Structure]"); }), 3065);
  db_.Close();
  EXPECT_FALSE(rs.IsOpen());
  EXPECT_EQ(error_number([&] { rs.MoveNext(); }), 3420);
  EXPECT_EQ(error_number([&] { db_.Execute("DELETE FROM [Survey Structure]"); }), 3420);
}

}  // namespace

namespace {

std::string file_text(const std::filesystem::path& p) {
  std::string text(std::filesystem::file_size(p), '\0');
  std::ifstream in(p, std::ios::binary);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  return text;
}

// Dropping a table does not write its freed pages out again as zeros; rows deleted from a
// table that stays are overwritten as the engine is built to overwrite them, also after
// a drop.
TEST_F(DaoDatabase, ADroppedTableIsNotWrittenOutAgainAndDeletionsStayAsTheEngineMakesThem) {
  db_.Execute("CREATE TABLE Kept (Label TEXT(64))");
  db_.Execute("INSERT INTO Kept (Label) VALUES ('kept-row-7311')");
  db_.Execute("INSERT INTO Kept (Label) VALUES ('deleted-row-7312')");
  db_.Execute("CREATE TABLE Scratch (Label TEXT(255), Padding MEMO)");
  for (int i = 0; i < 40; ++i)
    db_.Execute("INSERT INTO Scratch (Label, Padding) VALUES (?, ?)",
                {Value("dropped-row-" + std::to_string(7400 + i)), Value(std::string(3000, 'p'))});
  db_.Close();
  kestrine::dao::Database::CheckpointFile(path_);
  db_ = kestrine::dao::Database::Open(path_);
  db_.Execute("DROP TABLE Scratch");
  db_.Execute("DELETE * FROM Kept WHERE Label = 'deleted-row-7312'");
  db_.Close();
  kestrine::dao::Database::CheckpointFile(path_);
  const std::string file = file_text(path_);
  EXPECT_NE(file.find("kept-row-7311"), std::string::npos);
  if (sqlite3_compileoption_used("SECURE_DELETE")) {
    EXPECT_EQ(file.find("deleted-row-7312"), std::string::npos);
    EXPECT_NE(file.find("dropped-row-"), std::string::npos);
  }
  db_ = kestrine::dao::Database::Open(path_);
  EXPECT_EQ(flat(db_, "SELECT Label FROM Kept"), "kept-row-7311");
}

}  // namespace
