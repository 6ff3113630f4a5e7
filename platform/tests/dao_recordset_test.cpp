// Dynaset behaviour the callers rely on: moves, finds, adds and edits, bookmarks,
// several recordsets on one table, values in the column's own type.
#include <cctype>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "dao/recordset/field_positions.h"
#include "dao_test_support.h"

namespace {

using dao_test::error_number;
using dao_test::flat;
using dao_test::SurveyFixture;
using kestrine::dao::Value;

using DaoRecordset = SurveyFixture;

TEST_F(DaoRecordset, EmptyRecordsetIsBothBofAndEof) {
  kestrine::dao::Recordset rs =
      db_.OpenRecordset("SELECT * FROM [Readings Data Table] WHERE Owner = 77");
  EXPECT_TRUE(rs.IsEOF());
  EXPECT_TRUE(rs.IsBOF());
  EXPECT_EQ(rs.RecordCount(), 0);
  EXPECT_EQ(error_number([&] { rs.MoveFirst(); }), 3021);
  EXPECT_EQ(error_number([&] { rs.Fields("Owner").value(); }), 3021);
}

TEST_F(DaoRecordset, MovesAndRecordCountInKeyOrder) {
  kestrine::dao::Recordset rs =
      db_.OpenRecordset("Readings Data Table");  // a table name opens the whole table
  EXPECT_EQ(kestrine::dao::layer_state().current_sql, "Readings Data Table");
  EXPECT_FALSE(rs.IsBOF());
  EXPECT_EQ(rs.Fields("readingid").value().as_long(), 1);
  rs.MoveLast();
  EXPECT_EQ(rs.RecordCount(), 4);
  EXPECT_EQ(rs.Fields("ReadingID").value().as_long(), 4);
  rs.MoveNext();
  EXPECT_TRUE(rs.IsEOF());
  EXPECT_EQ(error_number([&] { rs.MoveNext(); }), 3021);
  rs.MovePrevious();
  rs.MovePrevious();
  EXPECT_EQ(rs.Fields("ReadingID").value().as_long(), 3);
  EXPECT_EQ(error_number([&] { rs.Fields("NoSuchField"); }), 3265);
}

TEST_F(DaoRecordset, UnorderedSelectKeepsInsertionOrderWithoutCounter) {
  db_.Execute("CREATE TABLE [Stations Table] (ID LONG, SurveyLine TEXT(32), Station Double)");
  db_.Execute(
      "CREATE UNIQUE INDEX [Stations Table Index] ON [Stations Table](ID, SurveyLine, Station) "
      "WITH PRIMARY");
  for (int id : {5, 2, 9})
    db_.Execute("INSERT INTO [Stations Table] VALUES (?, 'L', 0)", {Value(id)});
  EXPECT_EQ(flat(db_, "SELECT ID FROM [Stations Table]"), "5;2;9");
  EXPECT_EQ(flat(db_, "SELECT ID FROM [Stations Table] WHERE ID > 1 AND SurveyLine = 'l'"),
            "5;2;9");
}

TEST_F(DaoRecordset, AddNewCounterLastModifiedAndRowsAddedAtTheEnd) {
  kestrine::dao::Recordset rs =
      db_.OpenRecordset("SELECT * FROM [Readings Data Table] ORDER BY C1 DESC");
  EXPECT_EQ(rs.Fields("C1").value().as_double(), 500);
  rs.AddNew();
  EXPECT_EQ(rs.Fields("ReadingID").value().as_long(), 5);  // known before Update
  EXPECT_EQ(error_number([&] { rs.Fields("ReadingID") = Value(99); }), 3164);
  rs.Fields("Owner") = Value(2);
  rs.Fields("TxLine") = Value("Line Z");
  rs.Fields("C1") = Value(1.0);
  rs.Update();
  EXPECT_EQ(rs.Fields("C1").value().as_double(), 500);  // the current row stays where it was
  rs.SetBookmark(rs.LastModified());
  EXPECT_EQ(rs.Fields("TxLine").value().as_text(), "Line Z");
  rs.AddNew();
  rs.Fields("TxLine") = Value("Line Y");
  rs.CancelUpdate();  // the counter value 6 is spent all the same
  rs.AddNew();
  rs.Fields("TxLine") = Value("Line X");
  rs.Update();
  // Rows this recordset added come after its own rows, in the order added.
  std::vector<std::string> lines;
  for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
    lines.push_back(rs.Fields("TxLine").value().as_text());
  EXPECT_EQ(lines,
            (std::vector<std::string>{"Line D", "Line C", "LINE A", "Line A", "Line Z", "Line X"}));
  EXPECT_EQ(rs.RecordCount(), 6);
  EXPECT_EQ(flat(db_, "SELECT ReadingID FROM [Readings Data Table] WHERE TxLine = 'line x'"), "7");
}

TEST_F(DaoRecordset, BufferValuesReadBackInTheColumnType) {
  kestrine::dao::Recordset rs = db_.OpenRecordset("SELECT * FROM [Readings Data Table]");
  rs.Edit();
  rs.Fields("Gain") = Value(1.1);
  EXPECT_EQ(rs.Fields("Gain").value().as_double(), static_cast<double>(1.1f));
  rs.Fields("UseReading") = Value(1);
  EXPECT_EQ(rs.Fields("UseReading").value().as_long(), -1);
  rs.Fields("Owner") = Value(2.5);  // rounds half to even
  EXPECT_EQ(rs.Fields("Owner").value().as_long(), 2);
  EXPECT_EQ(error_number([&] { rs.Fields("Owner") = Value(3e9); }), 6);
  EXPECT_EQ(error_number([&] { rs.Fields("TxLine") = Value(std::string(33, 'x')); }), 3163);
  rs.Fields("TxLine") = Value(std::string(32, 'x'));
  rs.Fields("C1ElectrodeID") = Value();
  kestrine::dao::Bytes blob = {1, 2, 0, 255};
  rs.Fields("ReadingData") = Value(blob);
  rs.Update();
  rs.MoveNext();
  rs.MoveFirst();
  EXPECT_EQ(rs.Fields("Gain").value().as_single(), 1.1f);
  EXPECT_TRUE(rs.Fields("C1ElectrodeID").is_null());
  EXPECT_EQ(rs.Fields("ReadingData").value().as_bytes(), blob);
  EXPECT_EQ(rs.Fields("TxLine").value().as_text().size(), 32u);
}

TEST_F(DaoRecordset, PendingEditIsAbandonedOnMoveAndOnFailedUpdate) {
  kestrine::dao::Recordset rs = db_.OpenRecordset("SELECT * FROM [Readings Data Table]");
  rs.Edit();
  rs.Fields("Owner") = Value(50);
  rs.MoveNext();
  EXPECT_EQ(rs.GetEditMode(), kestrine::dao::EditMode::None);
  EXPECT_EQ(error_number([&] { rs.Update(); }), 3020);
  EXPECT_EQ(flat(db_, "SELECT Count(*) FROM [Readings Data Table] WHERE Owner = 50"), "0");
  // A duplicate key fails the update, abandons the row and writes nothing.
  rs.AddNew();
  rs.Fields("Gain") = Value(1);
  rs.Fields("RxLine") = Value("x");
  rs.Update();
  rs.SetBookmark(rs.LastModified());
  rs.Edit();
  rs.Fields("TxLine") = Value("y");
  rs.Update();
  long count = rs.RecordCount();
  db_.Execute("CREATE TABLE [Keys] (K LONG)");
  db_.Execute("CREATE UNIQUE INDEX [Keys Index] ON [Keys](K) WITH PRIMARY");
  kestrine::dao::Recordset keys = db_.OpenRecordset("Keys");
  keys.AddNew();
  keys.Fields("K") = Value(1);
  keys.Update();
  keys.AddNew();
  keys.Fields("K") = Value(1);
  EXPECT_EQ(error_number([&] { keys.Update(); }), 3022);
  EXPECT_EQ(keys.GetEditMode(), kestrine::dao::EditMode::None);
  EXPECT_EQ(keys.RecordCount(), 1);
  EXPECT_EQ(rs.RecordCount(), count);
}

TEST_F(DaoRecordset, FindFirstNextLastAndNoMatch) {
  kestrine::dao::Recordset rs =
      db_.OpenRecordset("SELECT * FROM [Readings Data Table] ORDER BY PseudoDepth");
  rs.FindFirst("Owner = 2 AND TxLine = 'line a'");
  ASSERT_FALSE(rs.NoMatch());
  EXPECT_EQ(rs.Fields("ReadingID").value().as_long(), 2);  // PseudoDepth 7.5 before 12.2
  rs.FindNext("Owner = 2 AND TxLine = 'line a'");
  ASSERT_FALSE(rs.NoMatch());
  EXPECT_EQ(rs.Fields("ReadingID").value().as_long(), 1);
  rs.FindNext("Owner = 2 AND TxLine = 'line a'");
  EXPECT_TRUE(rs.NoMatch());
  EXPECT_EQ(rs.Fields("ReadingID").value().as_long(), 1);  // a failed find leaves the row
  rs.FindLast("ABS(C1 - 150.30) + ABS(P1 - 250.00) < 1");
  ASSERT_FALSE(rs.NoMatch());
  EXPECT_EQ(rs.Fields("ReadingID").value().as_long(), 2);
  rs.FindFirst("UseReading = No");
  EXPECT_EQ(rs.Fields("ReadingID").value().as_long(), 3);
}

TEST_F(DaoRecordset, FindWithApostrophesAndBoundValues) {
  db_.Execute("INSERT INTO [Survey Structure] (Name, Owner) VALUES ('Line O''Brien', 1)");
  kestrine::dao::Recordset rs =
      db_.OpenRecordset("SELECT * FROM [Survey Structure] ORDER BY Owner,Name");
  rs.FindFirst("Name = 'Line O''Brien' AND Owner = 1");
  ASSERT_FALSE(rs.NoMatch());
  EXPECT_EQ(rs.Fields("ID").value().as_long(), 5);
  rs.MoveFirst();
  rs.FindFirst("Name = ? AND Owner = ?", {Value("line o'brien"), Value(1)});
  ASSERT_FALSE(rs.NoMatch());
  EXPECT_EQ(rs.Fields("ID").value().as_long(), 5);
  // Outside text in a bound value is data, never criteria.
  rs.FindFirst("Name = ?", {Value("x' OR 'a'='a")});
  EXPECT_TRUE(rs.NoMatch());
}

TEST_F(DaoRecordset, FindOnSnapshotOfDistinctQuery) {
  kestrine::dao::Recordset rs =
      db_.OpenRecordset("SELECT DISTINCT Owner, TxLine FROM [Readings Data Table] ORDER BY Owner");
  EXPECT_FALSE(rs.Updatable());
  rs.FindFirst("TxLine = 'LINE C'");
  ASSERT_FALSE(rs.NoMatch());
  EXPECT_EQ(rs.Fields("Owner").value().as_long(), 3);
  EXPECT_EQ(error_number([&] { rs.Edit(); }), 3027);
  EXPECT_EQ(error_number([&] { rs.AddNew(); }), 3027);
}

TEST_F(DaoRecordset, TwoDynasetsOnOneTableSeeEachOthersChanges) {
  kestrine::dao::Recordset a = db_.OpenRecordset("SELECT * FROM [Readings Data Table]");
  kestrine::dao::Recordset b =
      db_.OpenRecordset("SELECT * FROM [Readings Data Table] WHERE Owner = 2");
  a.Edit();
  a.Fields("RxLine") = Value("Changed");
  a.Update();
  b.MoveFirst();
  EXPECT_EQ(b.Fields("RxLine").value().as_text(), "Changed");
  db_.Execute("UPDATE [Readings Data Table] SET Gain = 9 WHERE ReadingID = 2");
  b.MoveNext();
  EXPECT_EQ(b.Fields("Gain").value().as_double(), 9);
  // A row deleted underneath a recordset counts as gone.
  b.MoveFirst();
  a.MoveNext();
  a.Delete();
  EXPECT_EQ(error_number([&] { a.Fields("Owner").value(); }), 3167);
  a.MoveNext();
  EXPECT_EQ(a.Fields("ReadingID").value().as_long(), 3);
  b.MoveNext();
  EXPECT_TRUE(b.IsEOF());
  EXPECT_EQ(b.RecordCount(), 1);
}

TEST_F(DaoRecordset, DropTableWhileRecordsetsAreOpen) {
  db_.Execute("SELECT * INTO [CurReading] From [Readings Data Table] WHERE Owner = 2;");
  kestrine::dao::Recordset rs =
      db_.OpenRecordset("Select * FROM [CurReading] WHERE UseReading=Yes ORDER BY PseudoDepth,C1");
  rs.MoveLast();
  kestrine::dao::Recordset other = db_.OpenRecordset("SELECT * FROM [Readings Data Table]");
  EXPECT_NO_THROW(db_.Execute("DROP TABLE [CurReading]"));
  db_.GetTableDefs().Refresh();
  EXPECT_FALSE(db_.GetTableDefs().Contains("CurReading"));
  EXPECT_EQ(other.Fields("ReadingID").value().as_long(), 1);
}

TEST_F(DaoRecordset, JoinFieldsReachableByTableQualifiedName) {
  kestrine::dao::Recordset rs = db_.OpenRecordset(
      "SELECT * FROM [Readings Data Table] INNER JOIN [Survey Structure] ON [Readings Data "
      "Table].Owner = [Survey Structure].ID "
      "ORDER BY ReadingID");
  EXPECT_FALSE(rs.Updatable());
  EXPECT_EQ(rs.Fields("Survey Structure.Owner").value().as_long(), 1);
  EXPECT_EQ(rs.Fields("Readings Data Table.Owner").value().as_long(), 2);
  EXPECT_EQ(rs.Fields("Name").value().as_text(), "Line 100N");
  EXPECT_EQ(rs.RecordCount(), 3);
}

// Readers name fields row after row in an order of their own, in any letter case,
// qualified or not: each name must reach the field a first lookup of it reaches.
TEST_F(DaoRecordset, FieldsByNameReachTheSameFieldsHoweverOftenAndInWhateverOrder) {
  const char* source =
      "SELECT * FROM [Readings Data Table] INNER JOIN [Survey Structure] ON [Readings Data "
      "Table].Owner = [Survey Structure].ID ORDER BY ReadingID";
  const std::vector<std::pair<std::string, std::vector<std::string>>> tables = {
      {"Readings Data Table",
       {"ReadingID", "Owner", "TxLine", "RxLine", "C1", "P1", "Gain", "PseudoDepth", "UseReading",
        "C1ElectrodeID"}},
      {"Survey Structure", {"ID", "Name", "Owner", "UseData", "LineNumber"}}};
  std::vector<std::string> names;
  for (const auto& [table, fields] : tables)
    for (const std::string& f : fields) {
      std::string lower = f, upper = f;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      // Both tables hold an Owner: only its qualified names tell which is meant.
      if (f != "Owner")
        for (const std::string& n : {f, lower, upper}) names.push_back(n);
      for (const std::string& n : {table + "." + f, table + "." + lower}) names.push_back(n);
    }
  auto text = [](const kestrine::dao::Value& v) { return v.is_null() ? "Null" : v.as_text(); };
  // What a recordset that has looked up no name before gives, row by row.
  std::vector<std::vector<std::string>> expected;
  for (const std::string& n : names) {
    expected.emplace_back();
    for (int row = 0;; ++row) {
      kestrine::dao::Recordset fresh = db_.OpenRecordset(source);
      for (int k = 0; k < row && !fresh.IsEOF(); ++k) fresh.MoveNext();
      if (fresh.IsEOF()) break;
      expected.back().push_back(text(fresh.Fields(n).value()));
    }
  }
  ASSERT_EQ(expected[0].size(), 3u);
  kestrine::dao::Recordset rs = db_.OpenRecordset(source);
  for (int row = 0; !rs.IsEOF(); rs.MoveNext(), ++row)
    for (int pass = 0; pass < 3; ++pass)
      for (size_t k = 0; k < names.size(); ++k) {
        // Forward, backward and strided, so that no name follows the one before in the row.
        const size_t i = pass == 0 ? k : pass == 1 ? names.size() - 1 - k : (k * 7) % names.size();
        EXPECT_EQ(text(rs.Fields(names[i]).value()), expected[i][static_cast<size_t>(row)])
            << names[i] << ", row " << row << ", pass " << pass;
      }
}

TEST_F(DaoRecordset, DatesAreDayNumbers) {
  kestrine::dao::Recordset rs = db_.OpenRecordset("SELECT * FROM [Survey Structure] WHERE ID = 1");
  rs.Edit();
  rs.Fields("Revised") =
      kestrine::dao::Value::date(kestrine::dao::date_serial(2024, 12, 16, 13, 30));
  rs.Update();
  EXPECT_EQ(rs.Fields("Revised").value().kind(), kestrine::dao::ValueKind::Date);
  rs.Edit();
  rs.Fields("Revised") = Value("16-Dec-2024 13:30");
  rs.Update();
  EXPECT_DOUBLE_EQ(rs.Fields("Revised").value().as_double(), 45642.5625);
  EXPECT_EQ(flat(db_,
                 "SELECT ID FROM [Survey Structure] WHERE Revised > #16-Dec-2024# AND Revised < "
                 "#12/17/2024#"),
            "1");
  EXPECT_EQ(
      flat(db_, "SELECT Format(Revised, 'dd-mmm-yyyy hh:nn') FROM [Survey Structure] WHERE ID = 1"),
      "16-Dec-2024 13:30");
}

}  // namespace

namespace {

// Criteria built with literals give a new text on every call, as the reading store
// builds them; the layer must keep finding rows while it frees cached statements.
TEST_F(DaoRecordset, ManyDistinctCriteriaTexts) {
  kestrine::dao::Recordset rs =
      db_.OpenRecordset("SELECT * FROM [Survey Structure] ORDER BY Owner,Name");
  for (int i = 0; i < 1200; ++i) {
    rs.FindFirst("Name = 'Line " + std::to_string(i) + "N' AND Owner = 1");
    EXPECT_EQ(rs.NoMatch(), i != 100 && i != 200 && i != 300) << i;
  }
}

}  // namespace

namespace {

// A criteria text searched again is translated once, but for the table as it stands: a
// SINGLE column is compared in single precision, the same name made DOUBLE is not.
TEST_F(DaoRecordset, RepeatedCriteriaFollowTheTableAsItStands) {
  const double stored = static_cast<double>(0.1F);
  for (const char* type : {"SINGLE", "DOUBLE", "SINGLE"}) {
    db_.Execute(std::string("CREATE TABLE [Precision Table] (X ") + type + ")");
    db_.Execute("INSERT INTO [Precision Table] (X) VALUES (?)", {Value(stored)});
    kestrine::dao::Recordset rs = db_.OpenRecordset("SELECT * FROM [Precision Table]");
    for (int again = 0; again < 2; ++again) {
      rs.FindFirst("X = ?", {Value(0.1)});
      EXPECT_EQ(rs.NoMatch(), std::string(type) == "DOUBLE") << type << " " << again;
    }
    rs.Close();
    db_.Execute("DROP TABLE [Precision Table]");
  }
}

// Fields kept by position for a view's fields as they stand: each name takes the field of its
// own view, whichever views are asked in turn, and a view opened again is looked up afresh.
TEST_F(DaoRecordset, FieldsKeptByPositionAreThoseOfTheViewAskedForItsFieldsAsTheyStand) {
  db_.Execute("CREATE TABLE [Other Order] (P1 DOUBLE, Gain Single, C1 DOUBLE)");
  db_.Execute("INSERT INTO [Other Order] (P1, Gain, C1) VALUES (-2, -3, -1)");
  static constexpr const char* kNames[] = {"C1", "gain", "P1", "Missing"};
  kestrine::dao::FieldPositions positions(kNames);
  const auto read = [&](kestrine::dao::Recordset& rs) {
    std::string out;
    for (std::size_t k = 0; k < 3; ++k) {
      const kestrine::dao::Field field = positions(rs, k);
      out += field.name() + "=" + field.value().as_text() + " ";
    }
    out += std::to_string(error_number([&] { positions(rs, 3); }));
    return out;
  };
  const std::string readings = "C1=100 Gain=1 P1=200 3265";
  const std::string other = "C1=-1 Gain=-3 P1=-2 3265";
  kestrine::dao::Recordset a = db_.OpenRecordset("SELECT * FROM [Readings Data Table]");
  kestrine::dao::Recordset b = db_.OpenRecordset("SELECT * FROM [Other Order]");
  EXPECT_NE(a.FieldsId(), b.FieldsId());
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(read(a), readings);
    EXPECT_EQ(read(b), other);
  }
  // The same recordset object opened again on the other table.
  const std::uint64_t before = a.FieldsId();
  a = db_.OpenRecordset("SELECT * FROM [Other Order]");
  EXPECT_NE(a.FieldsId(), before);
  EXPECT_EQ(read(a), other);
  a.Close();
  EXPECT_EQ(error_number([&] { positions(a, 0); }), 3420);
}

}  // namespace
