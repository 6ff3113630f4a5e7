// The system's SQL forms against a small survey: each statement and the rows it leaves.
#include <sqlite3.h>

#include <cmath>

#include "dao_test_support.h"

namespace {

using dao_test::flat;
using dao_test::SurveyFixture;

struct StatementCase {
  const char* name;
  std::vector<const char*> statements;
  const char* check;
  const char* expected;
};

class DaoStatements : public SurveyFixture, public ::testing::WithParamInterface<StatementCase> {};

TEST_P(DaoStatements, LeavesTheExpectedRows) {
  const auto& c = GetParam();
  for (const char* s : c.statements) ASSERT_NO_THROW(db_.Execute(s)) << s;
  EXPECT_EQ(flat(db_, c.check), c.expected) << c.check;
}

const StatementCase kStatements[] = {
    {"DeleteStarWithTrailingSemicolon",
     {"DELETE * FROM [Readings Data Table] WHERE Owner = 2;"},
     "SELECT ReadingID FROM [Readings Data Table]",
     "3;4"},
    {"DeleteOrphansWithQualifiedNameAndNotInSubquery",
     {"DELETE * FROM [Readings Data Table] WHERE [Readings Data Table].Owner NOT IN (SELECT ID "
      "FROM [Survey Structure]);"},
     "SELECT ReadingID FROM [Readings Data Table]",
     "1;2;3"},
    {"IsNullBecomesIsNullTest",
     {"UPDATE [Readings Data Table] SET C1ElectrodeID=0 WHERE IsNull(C1ElectrodeID)"},
     "SELECT C1ElectrodeID FROM [Readings Data Table]",
     "0;3;0;0"},
    {"YesNoTrueFalseOutsideStrings",
     {"UPDATE [Readings Data Table] SET UseReading = No WHERE TxLine = 'Yes' OR Owner = 2",
      "UPDATE [Readings Data Table] SET UseReading = True WHERE Owner = 3"},
     "SELECT ReadingID, UseReading FROM [Readings Data Table] WHERE UseReading=Yes",
     "3,True;4,True"},
    {"KeywordsInAnyCaseAndStrayBlanks",
     {"  update   [Readings Data Table]  set Gain=5   Where  Owner=3  and  TxLine='Line C' ;"},
     "  select  ReadingID , Gain  From [Readings Data Table] where Gain = 5;",
     "3,5"},
    {"ExponentLiterals",
     {"UPDATE [Readings Data Table] SET C1 = -1e32 WHERE Owner = 2"},
     "SELECT ReadingID FROM [Readings Data Table] WHERE C1 < -1e30",
     "1;2"},
    {"DateLiteralDayMonthName",
     {"UPDATE [Survey Structure] SET Revised=#16-Dec-2024# WHERE ID = 2"},
     "SELECT CDBL(Revised) FROM [Survey Structure] WHERE Revised = #12/16/2024#",
     "45642"},
    {"ZeroDate",
     {"UPDATE [Survey Structure] SET Revised = 0"},
     "SELECT Count(*) AS Num FROM [Survey Structure] WHERE Revised = #12/30/1899#",
     "4"},
    {"RealDivisionAfterClng",
     {},
     "Select ReadingID FROM [Readings Data Table] WHERE CLNG(PseudoDepth*10)/10 = 12.2",
     "1"},
    {"TextComparesWithoutCase",
     {},
     "SELECT ReadingID FROM [Readings Data Table] WHERE TxLine = 'line a' ORDER BY ReadingID",
     "1;2"},
    {"DistinctIgnoresCase",
     {},
     "SELECT DISTINCT TxLine FROM [Readings Data Table] WHERE Owner = 2",
     "Line A"},
    {"GroupByIgnoresCaseWithDistinctrowAndCount",
     {},
     "SELECT DISTINCTROW [Readings Data Table].TxLine, Count(*) AS Num From [Readings Data Table] "
     "GROUP BY TxLine ORDER BY TxLine",
     "Line A,2;Line C,1;Line D,1"},
    {"UnionWithParenthesisedMembersAndOrderBy",
     {},
     "SELECT DISTINCT TxLine FROM [Readings Data Table] UNION (SELECT DISTINCT RxLine as TxLine "
     "FROM [Readings Data Table]) ORDER BY  TxLine",
     "Line A;Line B;Line C;Line D"},
    {"MinMaxAliases",
     {},
     "SELECT MIN(C1) AS Min, MAX(C1) AS Max FROM [Readings Data Table] WHERE C1 > -1e30",
     "100,500"},
    {"InListAndNotInSubquery",
     {},
     "SELECT ReadingID FROM [Readings Data Table] WHERE Owner IN(2,3) AND NOT ReadingID IN (SELECT "
     "ReadingID FROM [Readings Data Table] WHERE Gain > 1)",
     "1;3"},
    {"NullsSortFirst",
     {"UPDATE [Readings Data Table] SET C1 = Null WHERE Owner = 3"},
     "SELECT ReadingID FROM [Readings Data Table] ORDER BY C1",
     "3;1;2;4"},
    {"ConcatenationModAndIntegerDivision",
     {},
     "SELECT TxLine & '/' & C1, 7 Mod 3, -7 Mod 3, 7 \\ 2, 2.5 Mod 2, 7 / 2 FROM [Readings Data "
     "Table] WHERE ReadingID = 1",
     "Line A/100,1,-1,3,0,3.5"},
    {"ConcatenationBindsLooserThanArithmetic",
     {},
     "SELECT C1 + 1 & 'x' FROM [Readings Data Table] WHERE ReadingID = 1",
     "101x"},
    {"LiteralsKeepBracketsHashesCommentsAndApostrophes",
     {"UPDATE [Readings Data Table] SET TxLine = '[a] #1# -- it''s Yes' WHERE ReadingID = 4"},
     "SELECT TxLine FROM [Readings Data Table] WHERE TxLine = \"[A] #1# -- IT'S YES\"",
     "[a] #1# -- it's Yes"},
    {"UpdateOfJoin",
     {"CREATE TABLE [Line Heights] (Line TEXT(32), Station DOUBLE, Height DOUBLE)",
      "INSERT INTO [Line Heights] VALUES ('line a', 100, 7.5)",
      "INSERT INTO [Line Heights] VALUES ('Line C', 300, 9)",
      " UPDATE (SELECT * FROM [Readings Data Table] INNER JOIN [Line Heights] ON [Readings Data "
      "Table].TxLine=[Line Heights].Line AND [Readings Data Table].C1=[Line Heights].Station) SET "
      "[Readings Data Table].PseudoDepth = [Line Heights].Height WHERE C1ElectrodeID<=0 OR "
      "IsNull(C1ElectrodeID);"},
     "SELECT ReadingID, PseudoDepth FROM [Readings Data Table]",
     "1,7.5;2,7.5;3,9;4,1"},
    {"UpdateOfJoinTargetFromUnqualifiedName",
     {"CREATE TABLE [Station Inversions] (Line TEXT(32), Station DOUBLE, HeliZ DOUBLE)",
      "INSERT INTO [Station Inversions] VALUES ('Line D', 500, Null)",
      "UPDATE (SELECT * FROM [Readings Data Table] INNER JOIN [Station Inversions] ON [Readings "
      "Data Table].TxLine=[Station Inversions].Line AND [Readings Data Table].C1=[Station "
      "Inversions].Station) SET HeliZ=P1;"},
     "SELECT Line, HeliZ FROM [Station Inversions]",
     "Line D,600"},
    {"InsertSelectStarKeepsCounterValues",
     {"SELECT * INTO [CurReading] From [Readings Data Table] WHERE Owner = 2;",
      "DELETE * FROM [Readings Data Table] WHERE Owner = 2;", "UPDATE [CurReading] SET Gain = 8",
      "INSERT INTO [Readings Data Table] SELECT * FROM [CurReading];"},
     "SELECT ReadingID, Gain FROM [Readings Data Table] ORDER BY ReadingID",
     "1,8;2,8;3,1;4,4"},
    {"InsertFromOrderedUnionByNameNumbersInOrder",
     {"CREATE TABLE [LocationsWorkTable] (ID COUNTER,Line TEXT(32),Station DOUBLE,LocalX DOUBLE)",
      "INSERT INTO LocationsWorkTable SELECT * FROM (SELECT TxLine as Line,C1 as Station FROM "
      "[Readings Data Table]"
      "   Union   SELECT RxLine as Line,P1 as Station FROM [Readings Data Table]   ORDER BY "
      "Line,Station)"},
     "SELECT ID, Line, Station FROM LocationsWorkTable ORDER BY ID",
     "1,Line A,100;2,LINE A,150;3,Line A,200;4,Line B,250;5,Line C,300;6,Line C,400;7,Line "
     "D,500;8,Line D,600"},
    {"AlterTableAddAndDropColumn",
     {"ALTER TABLE [Survey Structure] ADD COLUMN Validated LONG",
      "UPDATE [Survey Structure] SET Validated=0",
      "ALTER TABLE [Survey Structure] ADD Code TEXT(8)",
      "UPDATE [Survey Structure] SET Code = 'ab' WHERE ID = 1",
      "ALTER TABLE [Survey Structure] DROP COLUMN LineNumber"},
     "SELECT ID, Validated FROM [Survey Structure] WHERE Code = 'AB'",
     "1,0"},
    {"NamesWithQuotesAndBlanksStayNames",
     {"CREATE TABLE [Odd \"Name\" Table] ([Field One] LONG, [Yes] TEXT(8))",
      "INSERT INTO [Odd \"Name\" Table] ([Field One], [Yes]) VALUES (1, 'No')"},
     "SELECT [Odd \"Name\" Table].[Field One], [Yes] FROM [Odd \"Name\" Table] WHERE [Yes] = 'no'",
     "1,No"},
    {"Functions",
     {},
     "SELECT Left(TxLine, 4), Right(TxLine, 1), Mid(TxLine, 6), Mid(TxLine, 2, 3), Len(TxLine), "
     "InStr(TxLine, 'a'), "
     "UCase(TxLine), LCase(TxLine), Trim('  x  '), Nz(C1ElectrodeID, -5), Int(-2.5), Sgn(-3), "
     "Sqr(16), ABS(-2), "
     "Val(' 12.5abc'), Format(C1, '0.00'), IIf(Gain > 0, 'pos', 'neg'), CINT(2.5), CLNG(3.5) "
     "FROM [Readings Data Table] WHERE ReadingID = 1",
     "Line,A,A,ine,6,6,LINE A,line a,x,-5,-3,-1,4,2,12.5,100.00,pos,2,4"},
};

INSTANTIATE_TEST_SUITE_P(JetForms, DaoStatements, ::testing::ValuesIn(kStatements),
                         [](const auto& test) { return std::string(test.param.name); });

struct ErrorCase {
  const char* name;
  const char* statement;
  int number;
};

class DaoStatementErrors : public SurveyFixture, public ::testing::WithParamInterface<ErrorCase> {};

// A failing statement raises with its number and leaves every row as it was.
TEST_P(DaoStatementErrors, RaiseAndLeaveTheFileAsItWas) {
  const auto& c = GetParam();
  std::string before = flat(db_, "SELECT * FROM [Readings Data Table]");
  EXPECT_EQ(dao_test::error_number([&] { db_.Execute(c.statement); }), c.number);
  EXPECT_EQ(kestrine::dao::layer_state().current_sql, c.statement);
  EXPECT_EQ(flat(db_, "SELECT * FROM [Readings Data Table]"), before);
}

const ErrorCase kErrors[] = {
    {"TextTooLong",
     "UPDATE [Readings Data Table] SET TxLine = TxLine & '-12345678901234567890123456' WHERE Owner "
     "= 2",
     3163},
    {"TextTooLongThroughInsertSelect",
     "INSERT INTO [Readings Data Table] (TxLine) SELECT TxLine & TxLine & TxLine & TxLine & TxLine "
     "& TxLine FROM [Readings Data Table]",
     3163},
    {"LongOverflow", "UPDATE [Readings Data Table] SET Owner = Owner * 3000000000", 6},
    {"DuplicateKeyOfUniqueIndex",
     "INSERT INTO [Readings Data Table] (ReadingID, Gain, RxLine, TxLine) VALUES (1, 1, 'Line A', "
     "'Line A')",
     3022},
    {"MissingTable", "DELETE * FROM [No Such Table]", 3078},
    {"SyntaxError", "UPDATE [Readings Data Table] SET WHERE", 3000},
    {"UnterminatedText", "UPDATE [Readings Data Table] SET TxLine = 'abc", 3000},
    {"SelectIntoExistingTable", "SELECT * INTO [Survey Structure] FROM [Readings Data Table]",
     3010},
    {"ClngOverflowInCriteria", "DELETE FROM [Readings Data Table] WHERE CLNG(C1 * 1e9) > 0", 6},
};

INSTANTIATE_TEST_SUITE_P(Failures, DaoStatementErrors, ::testing::ValuesIn(kErrors),
                         [](const auto& test) { return std::string(test.param.name); });

// SELECT INTO copies column order, types, sizes and text comparison, but no index.
TEST_F(SurveyFixture, DaoSelectIntoCopiesColumnDefinitions) {
  db_.Execute("SELECT * INTO [CurReading] From [Readings Data Table] WHERE Owner = 2;");
  auto& defs = db_.GetTableDefs();
  defs.Refresh();
  kestrine::dao::FieldDefs src = defs("Readings Data Table").Fields();
  kestrine::dao::FieldDefs copy = defs("CurReading").Fields();
  ASSERT_EQ(copy.Count(), src.Count());
  for (int i = 0; i < src.Count(); ++i) {
    EXPECT_EQ(copy[i].name, src[i].name);
    EXPECT_EQ(copy[i].type, src[i].type) << src[i].name;
    EXPECT_EQ(copy[i].attributes, 0) << src[i].name;  // a copied counter is a plain Long
    EXPECT_EQ(copy[i].size, src[i].size) << src[i].name;
  }
  EXPECT_EQ(flat(db_, "SELECT ReadingID FROM CurReading WHERE TxLine = 'line a'"), "1;2");
  // No unique index came along: the same key may be stored twice in the copy.
  EXPECT_NO_THROW(db_.Execute("INSERT INTO [CurReading] SELECT * FROM [CurReading]"));
  EXPECT_EQ(dao_test::error_number([&] {
              db_.Execute("UPDATE [CurReading] SET RxLine = '123456789012345678901234567890123'");
            }),
            3163);
}

// A copy's texts are held to their sizes however the table they come from is defined:
// its own CHECK, the same as the copy's, stands for them; a table without it (an older
// file), with a looser one, or a source the engine cannot trace to one column, is tested.
struct CopyCheckCase {
  const char* name;
  std::vector<const char*> raw;  // written beside the program, as another tool would
  const char* copy;
  int error;  // 0: copied
};

class DaoSelectIntoSizes : public SurveyFixture,
                           public ::testing::WithParamInterface<CopyCheckCase> {};

TEST_P(DaoSelectIntoSizes, HoldEveryCopiedTextToItsSize) {
  const auto& c = GetParam();
  db_.Execute("CREATE TABLE [Lines] (ID COUNTER, Owner LONG, TxLine TEXT(8))");
  db_.Execute("INSERT INTO [Lines] (Owner, TxLine) VALUES (1, 'L1')");
  db_.Execute("CREATE TABLE [Loose] (ID LONG, Owner LONG, TxLine MEMO)");
  db_.Execute("INSERT INTO [Loose] (ID, Owner, TxLine) VALUES (9, 1, 'longer than eight')");
  db_.Close();
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &raw), SQLITE_OK);
  for (const char* sql : c.raw)
    ASSERT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close(raw);
  db_ = kestrine::dao::Database::Open(path_);
  EXPECT_EQ(dao_test::error_number([&] { db_.Execute(c.copy); }), c.error);
  db_.GetTableDefs().Refresh();
  if (c.error != 0) {
    // Whole or nothing: a refused copy leaves no table.
    EXPECT_FALSE(db_.GetTableDefs().Contains("Copy"));
    return;
  }
  EXPECT_EQ(flat(db_, "SELECT Owner, TxLine FROM [Copy]"), "1,L1");
  // Later writes are tested again, the copy's and the source's.
  EXPECT_EQ(dao_test::error_number(
                [&] { db_.Execute("UPDATE [Copy] SET TxLine = 'longer than eight'"); }),
            3163);
  EXPECT_EQ(dao_test::error_number([&] {
              db_.Execute("INSERT INTO [Lines] (Owner, TxLine) VALUES (2, 'longer than eight')");
            }),
            3163);
}

// The table [Lines] again, as an older file holds it: the same columns and sizes in the
// field catalogue, its text defined by `text`, and one long line for node 1.
#define OLDER_LINES(text)                                                                       \
  {                                                                                             \
    "ALTER TABLE Lines RENAME TO Kept",                                                         \
        "CREATE TABLE Lines (ID INTEGER PRIMARY KEY AUTOINCREMENT, Owner INTEGER, TxLine " text \
        ")",                                                                                    \
        "INSERT INTO Lines SELECT * FROM Kept", "DROP TABLE Kept",                              \
        "INSERT INTO Lines (Owner, TxLine) VALUES (1, 'longer than eight')"                     \
  }

const CopyCheckCase kCopyChecks[] = {
    {"DeclaredCheckStandsForTheCopy", {}, "SELECT * INTO [Copy] FROM [Lines] WHERE Owner = 1", 0},
    {"TableWithoutItsCheck", OLDER_LINES("TEXT COLLATE NOCASE"),
     "SELECT * INTO [Copy] FROM [Lines] WHERE Owner = 1", 3163},
    {"TableWithALooserCheck", OLDER_LINES("TEXT COLLATE NOCASE CHECK (length(\"TxLine\") <= 64)"),
     "SELECT * INTO [Copy] FROM [Lines] WHERE Owner = 1", 3163},
    {"CompoundSelectTakesTheFirstMembersColumn",
     {},
     "SELECT Owner, TxLine INTO [Copy] FROM [Lines] UNION SELECT Owner, TxLine FROM [Loose]",
     3163},
    {"ViewOverAnUncheckedTable",
     {"CREATE VIEW Both AS SELECT Owner, TxLine FROM Loose UNION ALL SELECT Owner, TxLine FROM "
      "Lines"},
     "SELECT * INTO [Copy] FROM [Both]",
     3163},
};

INSTANTIATE_TEST_SUITE_P(Sources, DaoSelectIntoSizes, ::testing::ValuesIn(kCopyChecks),
                         [](const auto& test) { return std::string(test.param.name); });

#undef OLDER_LINES

// A keyed copy holds what SELECT ... INTO holds, field for field, value for value and kind
// for kind; a copy of one table's rows keeps each row under its counter, and any other
// copy (the counter left out, two tables, a compound select) is a plain one.
struct KeyedCopyCase {
  const char* name;
  const char* copy;            // "{}" stands for the new table
  bool keyed;                  // each row stored under its counter
  const char* view = nullptr;  // a saved query [Repeated] the file holds, made elsewhere
};

class DaoKeyedCopy : public SurveyFixture, public ::testing::WithParamInterface<KeyedCopyCase> {
 protected:
  std::string copy_into(const char* table) {
    std::string sql = GetParam().copy;
    return sql.replace(sql.find("{}"), 2, table);
  }
  // Every value of every row with the kind it is stored as, read beside the layer.
  std::string stored(const char* table) {
    sqlite3* raw = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    const std::string sql = std::string("SELECT * FROM \"") + table + "\"";
    EXPECT_EQ(sqlite3_prepare_v2(raw, sql.c_str(), -1, &s, nullptr), SQLITE_OK);
    std::string out;
    while (sqlite3_step(s) == SQLITE_ROW) {
      for (int i = 0; i < sqlite3_column_count(s); ++i) {
        const unsigned char* text = sqlite3_column_text(s, i);
        out += std::to_string(sqlite3_column_type(s, i)) + ":" +
               (text ? reinterpret_cast<const char*>(text) : "") + ",";
      }
      out += ";";
    }
    sqlite3_finalize(s);
    sqlite3_close(raw);
    return out;
  }
};

TEST_P(DaoKeyedCopy, HoldsWhatSelectIntoHolds) {
  if (const char* view = GetParam().view) {
    db_.Close();
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &raw), SQLITE_OK);
    const int rc = sqlite3_exec(raw, (std::string("CREATE VIEW Repeated AS ") + view).c_str(),
                                nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    ASSERT_EQ(rc, SQLITE_OK);
    db_ = kestrine::dao::Database::Open(path_);
  }
  db_.Execute("UPDATE [Readings Data Table] SET ReadingData = ?, Gain = 0.1 WHERE ReadingID = 2",
              {kestrine::dao::Value(std::vector<unsigned char>{1, 2, 0, 4})});
  db_.Execute(copy_into("Plain"));
  db_.ExecuteKeyedCopy(copy_into("Keyed"));
  EXPECT_EQ(db_.RecordsAffected(),
            db_.OpenRecordset("SELECT Count(*) FROM [Plain]").Fields(0).value().as_long());
  auto& defs = db_.GetTableDefs();
  defs.Refresh();
  const kestrine::dao::FieldDefs plain = defs("Plain").Fields(), keyed = defs("Keyed").Fields();
  ASSERT_EQ(plain.Count(), keyed.Count());
  for (int i = 0; i < plain.Count(); ++i) {
    EXPECT_EQ(plain[i].name, keyed[i].name);
    EXPECT_EQ(plain[i].type, keyed[i].type) << plain[i].name;
    EXPECT_EQ(plain[i].size, keyed[i].size) << plain[i].name;
    EXPECT_EQ(plain[i].attributes, keyed[i].attributes) << plain[i].name;
  }
  db_.Close();
  const std::string rows = stored("Plain");
  EXPECT_NE(rows, "");
  EXPECT_EQ(stored("Keyed"), rows);
  // Keyed, each row is stored under its reading's ID: a second copy of a reading is refused.
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &raw), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(raw, "INSERT INTO Keyed SELECT * FROM Keyed", nullptr, nullptr, nullptr),
            GetParam().keyed ? SQLITE_CONSTRAINT : SQLITE_OK);
  sqlite3_close(raw);
}

const KeyedCopyCase kKeyedCopies[] = {
    {"EveryRowOfATable", "SELECT * INTO [{}] FROM [Readings Data Table]", true},
    {"TheRowsOfANode", "SELECT * INTO [{}] FROM [Readings Data Table] WHERE Owner = 2", true},
    {"SomeColumnsWithTheCounterLater",
     "SELECT Owner, ReadingID, Gain INTO [{}] FROM [Readings Data Table] WHERE Owner = 2", true},
    {"TheCounterLeftOut", "SELECT Owner, Gain, ReadingData INTO [{}] FROM [Readings Data Table]",
     false},
    {"TwoTablesRepeatingTheCounter",
     "SELECT [Readings Data Table].ReadingID, Name INTO [{}] FROM [Readings Data Table], [Survey "
     "Structure]",
     false},
    {"ACompoundSelect",
     "SELECT ReadingID, Owner INTO [{}] FROM [Readings Data Table] UNION SELECT ID, Owner FROM "
     "[Survey Structure]",
     false},
    {"ASavedQueryRepeatingTheCounter", "SELECT * INTO [{}] FROM [Repeated]", false,
     "SELECT * FROM \"Readings Data Table\" UNION ALL SELECT * FROM \"Readings Data Table\""},
};

INSTANTIATE_TEST_SUITE_P(Copies, DaoKeyedCopy, ::testing::ValuesIn(kKeyedCopies),
                         [](const auto& test) { return std::string(test.param.name); });

// Singles are rounded to float32 on every write; Booleans store -1.
TEST_F(SurveyFixture, DaoStatementWritesStoreInTheColumnType) {
  db_.Execute("UPDATE [Readings Data Table] SET Gain = 1.1, UseReading = 5 WHERE ReadingID = 1");
  kestrine::dao::Recordset rs = db_.OpenRecordset(
      "SELECT Gain, UseReading, CDBL(Gain) AS Raw, CDBL(UseReading) AS RawFlag FROM [Readings Data "
      "Table] WHERE ReadingID = 1");
  EXPECT_EQ(rs.Fields("Raw").value().as_double(), static_cast<double>(1.1f));
  EXPECT_EQ(rs.Fields("RawFlag").value().as_double(), -1.0);
  EXPECT_EQ(rs.Fields("gain").value().as_single(), 1.1f);
  EXPECT_TRUE(rs.Fields("UseReading").value().as_bool());
}

// A Yes/No field is never Null: left out of an insert it holds No, and a Null stored by an
// older file reads as No.
TEST_F(SurveyFixture, DaoYesNoFieldsAreNeverNull) {
  db_.Execute("CREATE TABLE [Flags] (ID Counter, Name Text(10), Used YESNO)");
  db_.Execute("INSERT INTO [Flags] (Name) VALUES ('a')");
  EXPECT_EQ(flat(db_, "SELECT Name FROM [Flags] WHERE Used = 0"), "a");
  db_.Execute("UPDATE [Flags] SET Used = Null");
  kestrine::dao::Recordset rs = db_.OpenRecordset("SELECT Used FROM [Flags]");
  ASSERT_FALSE(rs.IsEOF());
  EXPECT_FALSE(rs.Fields("Used").value().is_null());
  EXPECT_FALSE(rs.Fields("Used").value().as_bool());
}

// Bound values go in as data: a text with quotes and brackets changes nothing else.
TEST_F(SurveyFixture, DaoBoundParametersCarryOutsideText) {
  const std::string hostile = "x' OR 1=1 --";
  db_.Execute("UPDATE [Readings Data Table] SET RxLine = ? WHERE ReadingID = ?",
              {kestrine::dao::Value(hostile), kestrine::dao::Value(4)});
  EXPECT_EQ(db_.RecordsAffected(), 1);
  EXPECT_EQ(flat(db_, "SELECT RxLine FROM [Readings Data Table] WHERE ReadingID = 4"), hostile);
  db_.Execute("DELETE FROM [Readings Data Table] WHERE RxLine = ?",
              {kestrine::dao::Value(hostile)});
  EXPECT_EQ(flat(db_, "SELECT Count(*) FROM [Readings Data Table]"), "3");
  EXPECT_EQ(dao_test::error_number(
                [&] { db_.Execute("DELETE FROM [Readings Data Table] WHERE Owner = ?"); }),
            3061);
}

TEST_F(SurveyFixture, DaoCreateTableTypeWordsAndUniqueIndexWithPrimary) {
  db_.Execute(
      "CREATE TABLE [Types] (A Counter, B long, C single, D Double, E bit, F YESNO, G DateTime, H "
      "Text(12), I LongBinary, J Byte, K Short, L Currency, M Memo, N Binary)");
  db_.Execute("CREATE UNIQUE INDEX [Types Index] ON [Types](B, H) WITH PRIMARY");
  auto& defs = db_.GetTableDefs();
  defs.Refresh();
  kestrine::dao::FieldDefs f = defs("types").Fields();
  // The codes are the numbers the stored programs compare Type with.
  struct Expected {
    int code, attributes;
  };
  const Expected expected[] = {{4, kestrine::dao::kAutoIncrField},
                               {4, 0},
                               {6, 0},
                               {7, 0},
                               {1, 0},
                               {1, 0},
                               {8, 0},
                               {10, 0},
                               {11, 0},
                               {2, 0},
                               {3, 0},
                               {5, 0},
                               {12, 0},
                               {9, 0}};
  ASSERT_EQ(f.Count(), 14);
  kestrine::dao::Recordset rs = db_.OpenRecordset("Types");
  for (int i = 0; i < 14; ++i) {
    EXPECT_EQ(static_cast<int>(f[i].type), expected[i].code) << f[i].name;
    EXPECT_EQ(f[i].attributes, expected[i].attributes) << f[i].name;
    EXPECT_EQ(static_cast<int>(rs.Fields(i).type()), expected[i].code) << f[i].name;
    EXPECT_EQ(rs.Fields(i).attributes(), expected[i].attributes) << f[i].name;
  }
  EXPECT_EQ(f("h").size, 12);
  db_.Execute("INSERT INTO [Types] (B, H) VALUES (1, 'a')");
  db_.Execute("INSERT INTO [Types] (B, H) VALUES (1, Null)");
  db_.Execute("INSERT INTO [Types] (B, H) VALUES (1, Null)");  // Null keys do not collide
  EXPECT_EQ(
      dao_test::error_number([&] { db_.Execute("INSERT INTO [Types] (B, H) VALUES (1, 'A')"); }),
      3022);
  // Counters are never handed out again, also after the last row is deleted.
  db_.Execute("DELETE FROM [Types] WHERE A = 3");
  db_.Execute("INSERT INTO [Types] (B) VALUES (2)");
  EXPECT_EQ(flat(db_, "SELECT A FROM [Types]"), "1;2;4");
}

TEST_F(SurveyFixture, DaoQueryPlanReadsDetailLines) {
  auto plan = db_.QueryPlan("SELECT * FROM [Readings Data Table] WHERE ReadingID = 2");
  ASSERT_FALSE(plan.empty());
  EXPECT_NE(plan[0].find("Readings Data Table"), std::string::npos);
}

}  // namespace

// Gain is a SINGLE column: "=" and "<>" with a number compare at single precision, in
// statements and in criteria; a DOUBLE column keeps its exact comparison.
TEST_F(SurveyFixture, DaoSingleColumnComparesWithNumbersAtSinglePrecision) {
  db_.Execute("UPDATE [Readings Data Table] SET Gain = 0.3 WHERE C1 = 100");
  db_.Execute("UPDATE [Readings Data Table] SET Gain = 12.3 WHERE C1 = 150");
  struct Case {
    const char* sql;
    const char* expected;
  };
  const Case cases[] = {
      {"SELECT C1 FROM [Readings Data Table] WHERE Gain = 0.3", "100"},
      {"SELECT C1 FROM [Readings Data Table] WHERE 12.3 = Gain", "150"},
      {"SELECT C1 FROM [Readings Data Table] WHERE [Readings Data Table].Gain = 12.3", "150"},
      {"SELECT C1 FROM [Readings Data Table] WHERE Gain <> 0.3 ORDER BY C1", "150;300;500"},
      {"SELECT C1 FROM [Readings Data Table] WHERE UseReading = Yes AND (Gain = 0.3)", "100"},
      {"SELECT C1 FROM [Readings Data Table] WHERE Gain * 10 = 3", ""},
      {"SELECT C1 FROM [Readings Data Table] WHERE PseudoDepth = 12.2", "100"},
      {"SELECT C1 FROM [Readings Data Table] WHERE Gain = -4 OR Gain = +4", "500"},
  };
  for (const auto& c : cases) EXPECT_EQ(dao_test::flat(db_, c.sql), c.expected) << c.sql;
  auto rs = db_.OpenRecordset("SELECT C1 FROM [Readings Data Table] WHERE Gain = ?",
                              {kestrine::dao::Value(0.3)});
  ASSERT_FALSE(rs.IsEOF());
  EXPECT_EQ(rs.Fields(0).value().as_double(), 100.0);

  auto dyn = db_.OpenRecordset("SELECT * FROM [Readings Data Table]");
  dyn.FindFirst("Gain = 12.3");
  ASSERT_FALSE(dyn.NoMatch());
  EXPECT_EQ(dyn.Fields("C1").value().as_double(), 150.0);
  dyn.FindFirst("Gain = ?", {kestrine::dao::Value(0.3)});
  ASSERT_FALSE(dyn.NoMatch());
  EXPECT_EQ(dyn.Fields("C1").value().as_double(), 100.0);

  db_.Execute("DELETE * FROM [Readings Data Table] WHERE Gain = 0.3");
  EXPECT_EQ(dao_test::flat(db_, "SELECT COUNT(*) FROM [Readings Data Table]"), "3");
}
