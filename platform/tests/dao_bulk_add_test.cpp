// Rows added one after another through a recordset, as the importers add them: counter
// numbers inside a transaction, and what one row leaves in the edit buffer for the next.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "dao_test_support.h"

namespace {

using dao_test::error_number;
using dao_test::flat;
using dao_test::SurveyFixture;
using kestrine::dao::Value;

using DaoBulkAdd = SurveyFixture;

long add_row(kestrine::dao::Recordset& rs, const char* tx_line, bool cancel = false) {
  rs.AddNew();
  long id = rs.Fields("ReadingID").value().as_long();
  rs.Fields("TxLine") = Value(tx_line);
  if (cancel)
    rs.CancelUpdate();
  else
    rs.Update();
  return id;
}

TEST_F(DaoBulkAdd, CounterNumbersInsideATransaction) {
  // The fixture holds readings 1 to 4.
  db_.BeginTrans();
  kestrine::dao::Recordset a = db_.OpenRecordset("Readings Data Table");
  kestrine::dao::Recordset b =
      db_.OpenRecordset("SELECT * FROM [Readings Data Table] WHERE Owner IS NULL");
  EXPECT_EQ(add_row(a, "a5"), 5);
  EXPECT_EQ(add_row(a, "cancelled", true), 6);  // spent all the same
  // A statement's own numbering comes after the numbers handed out.
  db_.Execute("INSERT INTO [Readings Data Table] (TxLine) VALUES ('exec7')");
  EXPECT_EQ(add_row(a, "a8"), 8);
  // Two recordsets on one table with rows pending at once never share a number.
  b.AddNew();
  EXPECT_EQ(b.Fields("ReadingID").value().as_long(), 9);
  EXPECT_EQ(add_row(a, "a10"), 10);
  b.Fields("TxLine") = Value("b9");
  b.Update();
  EXPECT_EQ(add_row(a, "cancelled", true), 11);
  db_.CommitTrans();
  a.Close();
  b.Close();
  EXPECT_EQ(flat(db_, "SELECT ReadingID, TxLine FROM [Readings Data Table] WHERE ReadingID > 4"),
            "5,a5;7,exec7;8,a8;9,b9;10,a10");

  // After a rollback the numbers it took are handed out again, also to statements.
  db_.BeginTrans();
  kestrine::dao::Recordset c = db_.OpenRecordset("Readings Data Table");
  EXPECT_EQ(add_row(c, "gone"), 12);
  EXPECT_EQ(add_row(c, "gone"), 13);
  db_.Rollback();
  EXPECT_EQ(add_row(c, "c12"), 12);  // outside a transaction: committed by itself
  db_.Execute("INSERT INTO [Readings Data Table] (TxLine) VALUES ('exec13')");
  c.Close();

  // The spent numbers are in the file, not only in this connection.
  db_.Close();
  db_ = kestrine::dao::Database::Open(path_);
  kestrine::dao::Recordset d = db_.OpenRecordset("Readings Data Table");
  EXPECT_EQ(add_row(d, "d14"), 14);
  d.Close();
  EXPECT_EQ(flat(db_, "SELECT ReadingID, TxLine FROM [Readings Data Table] WHERE ReadingID > 10"),
            "12,c12;13,exec13;14,d14");
}

TEST_F(DaoBulkAdd, EachNewRowStartsEmptyAndKeepsItsOwnValues) {
  kestrine::dao::Bytes samples(480, 7);
  const std::string with_nul("a\0b", 3);
  const std::string utf8_32 = std::string(30, 'x') + "\xC2\xB0\xC2\xB1";  // 32 characters, 34 bytes
  kestrine::dao::Recordset rs = db_.OpenRecordset("Readings Data Table");
  db_.BeginTrans();
  struct Row {
    Value tx_line, gain, data;
  };
  const std::vector<Row> written = {
      {Value("first"), Value(1.1), Value(samples)},
      {Value(), Value(), Value()},  // nothing set: Null, not what the row before held
      {Value(with_nul), Value(2.5f), Value(kestrine::dao::Bytes{})},
      {Value(utf8_32), Value(), Value(kestrine::dao::Bytes{1, 2, 3})},
  };
  for (const auto& row : written) {
    rs.AddNew();
    EXPECT_TRUE(rs.Fields("TxLine").is_null());
    if (!row.tx_line.is_null()) rs.Fields("TxLine") = row.tx_line;
    if (!row.gain.is_null()) rs.Fields("Gain") = row.gain;
    if (!row.data.is_null()) rs.Fields("ReadingData") = row.data;
    rs.Update();
  }
  // Values refused leave the row as it was.
  rs.AddNew();
  rs.Fields("TxLine") = Value("kept");
  EXPECT_EQ(
      error_number([&] { rs.Fields("TxLine") = Value(std::string(31, 'x') + "\xC2\xB0\xC2\xB1"); }),
      3163);
  EXPECT_EQ(error_number([&] { rs.Fields("Owner") = Value(static_cast<std::int64_t>(1) << 40); }),
            6);
  EXPECT_EQ(rs.Fields("TxLine").value().as_text(), "kept");
  EXPECT_TRUE(rs.Fields("Owner").is_null());
  rs.Update();
  db_.CommitTrans();

  std::vector<std::string> seen;
  for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
    if (rs.Fields("ReadingID").value().as_long() <= 4) continue;
    Value t = rs.Fields("TxLine"), g = rs.Fields("Gain"), d = rs.Fields("ReadingData");
    seen.push_back((t.is_null() ? "Null" : t.as_text()) + "|" +
                   (g.is_null() ? "Null" : g.as_text()) + "|" +
                   (d.is_null() ? "Null" : std::to_string(d.as_bytes().size())));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"first|1.1|480", "Null|Null|Null", with_nul + "|2.5|0",
                                            utf8_32 + "|Null|3", "kept|Null|Null"}));
  rs.MoveFirst();
  rs.FindFirst("ReadingID = 5");
  EXPECT_EQ(rs.Fields("ReadingData").value().as_bytes(), samples);
}

// A recordset keeps its INSERT prepared from row to row: whatever comes between two rows
// (schema changes, another recordset's rows, a rollback, the close), each row stores
// its own values, the fields it did not set Null, under the next counter number.
TEST_F(DaoBulkAdd, EachRowStoresWhatItSetWhateverCameBetweenTheRows) {
  struct Case {
    const char* what;
    std::function<void(kestrine::dao::Database&)> between;
    const char* stored;  // the rows after the fixture's four: ReadingID, TxLine, Gain, Owner
  };
  const Case cases[] = {
      {"a column added",
       [](auto& db) { db.Execute("ALTER TABLE [Readings Data Table] ADD COLUMN Extra DOUBLE"); },
       "5,r1,Null,Null;6,r2,Null,Null;7,r3,2.5,Null"},
      {"an index made",
       [](auto& db) { db.Execute("CREATE INDEX [By Gain] ON [Readings Data Table](Gain)"); },
       "5,r1,Null,Null;6,r2,Null,Null;7,r3,2.5,Null"},
      {"another recordset's row of other fields",
       [](auto& db) {
         kestrine::dao::Recordset other = db.OpenRecordset("Readings Data Table");
         other.AddNew();
         other.Fields("Owner") = Value(7);
         other.Fields("TxLine") = Value("other");
         other.Update();
       },
       "5,r1,Null,Null;6,other,Null,7;7,r2,Null,Null;8,r3,2.5,Null"},
      {"a row rolled back",
       [](auto& db) {
         db.BeginTrans();
         db.Execute("INSERT INTO [Readings Data Table] (TxLine, Gain) VALUES ('gone', 9)");
         db.Rollback();
       },
       "5,r1,Null,Null;6,r2,Null,Null;7,r3,2.5,Null"},
      {"a statement's row committed in a transaction",
       [](auto& db) {
         db.BeginTrans();
         db.Execute("INSERT INTO [Readings Data Table] (TxLine, Owner) VALUES ('exec', 3)");
         db.CommitTrans();
       },
       "5,r1,Null,Null;6,exec,Null,3;7,r2,Null,Null;8,r3,2.5,Null"},
      {"another recordset's row of the same fields",
       [](auto& db) {
         kestrine::dao::Recordset other =
             db.OpenRecordset("SELECT ReadingID, TxLine, Gain FROM [Readings Data Table]");
         other.AddNew();
         other.Fields("Gain") = Value(9.0f);
         other.Update();
       },
       "5,r1,Null,Null;6,Null,9,Null;7,r2,Null,Null;8,r3,2.5,Null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(path_.string() + end);
    SetUp();
    kestrine::dao::Recordset rs =
        db_.OpenRecordset("SELECT ReadingID, TxLine, Gain FROM [Readings Data Table]");
    // Gain left unset on the rows either side of what comes between, then set.
    const auto add = [&](const char* tx, std::optional<float> gain) {
      rs.AddNew();
      rs.Fields("TxLine") = Value(tx);
      if (gain) rs.Fields("Gain") = Value(*gain);
      rs.Update();
    };
    add("r1", std::nullopt);
    c.between(db_);
    add("r2", std::nullopt);
    add("r3", 2.5f);
    // The recordset shows the rows it added, in the order added.
    rs.MoveLast();
    EXPECT_EQ(rs.Fields("TxLine").value().as_text(), "r3");
    rs.MovePrevious();
    EXPECT_EQ(rs.Fields("TxLine").value().as_text(), "r2");
    rs.Close();
    EXPECT_EQ(flat(db_,
                   "SELECT ReadingID, TxLine, Gain, Owner FROM [Readings Data Table] WHERE "
                   "ReadingID > 4 ORDER BY ReadingID"),
              c.stored);
  }

  // After the close of its database a pending row is refused, and so is a new one.
  kestrine::dao::Recordset rs = db_.OpenRecordset("Readings Data Table");
  rs.AddNew();
  rs.Fields("TxLine") = Value("late");
  db_.Close();
  EXPECT_EQ(error_number([&] { rs.Update(); }), 3420);
  EXPECT_EQ(error_number([&] { rs.AddNew(); }), 3420);
  db_ = kestrine::dao::Database::Open(path_);
  EXPECT_EQ(flat(db_, "SELECT count(*) FROM [Readings Data Table] WHERE TxLine = 'late'"), "0");
}

// Row after row a recordset binds a number again only where it differs from the one its
// INSERT holds from its last row: whatever comes between two rows (a row insert of the
// same fields or another recordset's row, which bind that same statement; the cache of
// statements emptied, which prepares it again; a statement or a prepared write of the same
// INSERT in the system's SQL), each row stores the numbers it set.
TEST_F(DaoBulkAdd, EachRowStoresTheNumbersItSetWhateverBoundItsInsertBetweenTheRows) {
  // The INSERT a recordset of these fields makes, in the system's SQL.
  static constexpr const char* kSameInsert =
      "INSERT INTO [Readings Data Table] ([TxLine], [Gain], [ReadingID]) VALUES (?, ?, ?)";
  using Between = std::function<void()>;
  struct Case {
    const char* what;
    // Called before the first row; gives what comes between the first row and the second.
    std::function<Between(kestrine::dao::Database&)> make;
    const char* stored;  // the rows after the fixture's four: ReadingID, TxLine, Gain
  };
  const Case cases[] = {
      {"nothing", [](auto&) { return Between([] {}); }, "5,r1,2.5;6,r2,2.5;7,r3,2.5"},
      {"a statement of the same text",
       [](auto& db) {
         return Between([&db] { db.Execute(kSameInsert, {Value("exec"), Value(9.0), Value(50)}); });
       },
       "5,r1,2.5;50,exec,9;51,r2,2.5;52,r3,2.5"},
      {"a prepared write of the same text, prepared before the first row",
       [](auto& db) {
         auto write = std::make_shared<kestrine::dao::PreparedWrite>(db, kSameInsert);
         return Between([write] { write->run({Value("prepared"), Value(), Value(60)}); });
       },
       "5,r1,2.5;60,prepared,Null;61,r2,2.5;62,r3,2.5"},
      {"a row insert of the same fields",
       [](auto& db) {
         return Between([&db] {
           kestrine::dao::RowInsert insert(db, "Readings Data Table", {"TxLine", "Gain"});
           insert.set(0, std::string_view("inserted"));
           insert.set(1, 7.0);
           insert.insert();
         });
       },
       "5,r1,2.5;6,inserted,7;7,r2,2.5;8,r3,2.5"},
      {"another recordset's row of the same fields",
       [](auto& db) {
         return Between([&db] {
           kestrine::dao::Recordset other =
               db.OpenRecordset("SELECT TxLine, Gain, ReadingID FROM [Readings Data Table]");
           other.AddNew();
           other.Fields("TxLine") = Value("other");
           other.Update();
         });
       },
       "5,r1,2.5;6,other,Null;7,r2,2.5;8,r3,2.5"},
      {"the cache of statements emptied",
       [](auto& db) {
         return Between([&db] {
           for (int i = 0; i < 410; ++i)
             db.Execute("UPDATE [Readings Data Table] SET Owner = " + std::to_string(i) +
                        " WHERE ReadingID = 1");
         });
       },
       "5,r1,2.5;6,r2,2.5;7,r3,2.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(path_.string() + end);
    SetUp();
    const Between between = c.make(db_);
    kestrine::dao::Recordset rs =
        db_.OpenRecordset("SELECT TxLine, Gain, ReadingID FROM [Readings Data Table]");
    const auto add = [&](const char* tx) {
      rs.AddNew();
      rs.Fields("TxLine") = Value(tx);
      rs.Fields("Gain") = Value(2.5f);
      rs.Update();
    };
    add("r1");
    between();
    add("r2");
    add("r3");
    rs.Close();
    EXPECT_EQ(flat(db_,
                   "SELECT ReadingID, TxLine, Gain FROM [Readings Data Table] WHERE "
                   "ReadingID > 4 ORDER BY ReadingID"),
              c.stored);
  }
}

// Writers name fields in the same order row after row, and the lookup tries the field
// after the last one named first: a neighbour of the same length that differs in one
// character, or a name in another letter case, must still find its own field.
TEST(DaoFieldLookup, NeighboursOfOneLengthAndLetterCase) {
  kestrine::testing::ScratchFolder dir;
  kestrine::dao::Database db = kestrine::dao::Database::Create(dir.path() / "names.mdb");
  // Pairs of names of one length differing at the start, the middle or the end.
  const std::vector<std::string> names = {"A",
                                          "B",
                                          "Ab",
                                          "Ac",
                                          "Abc",
                                          "Xbc",
                                          "Abcd",
                                          "Abce",
                                          "Abcde",
                                          "Abcdf",
                                          "Station1",
                                          "Station2",
                                          "StationX9",
                                          "StationX8",
                                          "ChannelM1Decay",
                                          "ChannelM2Decay",
                                          "ChargeabilitySeq01",
                                          "ChargeabilitySeq02",
                                          "ResistivityApparentOhmM",
                                          "ResistivityApparentOhmN"};
  std::string create = "CREATE TABLE T (ID COUNTER";
  for (const auto& n : names) create += ", " + n + " LONG";
  db.Execute(create + ")");
  kestrine::dao::Recordset rs = db.OpenRecordset("T");
  struct Write {
    std::string name;  // as the caller writes it
    size_t field;      // the field it is
  };
  // Named in order, then each pair swapped (so each guess is the same-length twin), then
  // in other letter cases, and last in order again.
  std::vector<std::vector<Write>> rows(4);
  for (size_t i = 0; i < names.size(); ++i) {
    rows[0].push_back({names[i], i});
    rows[1].push_back({names[i ^ 1], i ^ 1});
    std::string other = names[i];
    for (char& c : other) c = (c >= 'a' && c <= 'z') ? c - 32 : (c >= 'A' && c <= 'Z') ? c + 32 : c;
    rows[2].push_back({other, i});
    rows[3].push_back({names[i], i});
  }
  for (size_t r = 0; r < rows.size(); ++r) {
    rs.AddNew();
    for (const Write& w : rows[r])
      rs.Fields(w.name) = Value(static_cast<int>(100 * (r + 1) + w.field));
    rs.Update();
  }
  rs.MoveFirst();
  for (size_t r = 0; r < rows.size(); ++r, rs.MoveNext())
    for (size_t i = 0; i < names.size(); ++i)
      EXPECT_EQ(rs.Fields(names[i]).value().as_long(), static_cast<int>(100 * (r + 1) + i))
          << "row " << r << ", field " << names[i];
  // A name of a neighbour's length that is no field at all is refused.
  rs.AddNew();
  rs.Fields("Abcd") = Value(1);
  EXPECT_EQ(error_number([&] { rs.Fields("Abcx") = Value(2); }), 3265);
}

}  // namespace
