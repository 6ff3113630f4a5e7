// Snapshots against dynasets, saved queries beside the tables, and what the database
// says of its engine.
#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <functional>
#include <optional>
#include <span>

#include "dao_test_support.h"

namespace {

using dao_test::error_number;
using dao_test::flat;
using dao_test::SurveyFixture;
using kestrine::dao::RecordsetType;
using kestrine::dao::Value;
using kestrine::dao::ValueKind;

using DaoOpenTypes = SurveyFixture;

std::string column_of(kestrine::dao::Recordset& rs, const char* field) {
  std::string out;
  for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
    Value v = rs.Fields(field).value();
    out += (out.empty() ? "" : ";") + (v.is_null() ? std::string("Null") : v.as_text());
  }
  return out;
}

// Every change through a recordset that cannot change its rows fails as read-only.
void expect_every_change_refused(kestrine::dao::Recordset& rs) {
  const std::function<void()> changes[] = {
      [&] { rs.AddNew(); },
      [&] { rs.Edit(); },
      [&] { rs.Delete(); },
      [&] { rs.Fields("C1") = Value(1.0); },
  };
  for (const auto& change : changes) EXPECT_EQ(error_number(change), 3027);
}

TEST_F(DaoOpenTypes, SnapshotKeepsRowsAndValuesOfItsOpeningDynasetFollows) {
  const char* source = "SELECT * FROM [Readings Data Table] WHERE Owner = 2";
  kestrine::dao::Recordset snap = db_.OpenRecordset(source, RecordsetType::Snapshot);
  kestrine::dao::Recordset dyn = db_.OpenRecordset(source, RecordsetType::Dynaset);
  kestrine::dao::Recordset table_snap =
      db_.OpenRecordset("Readings Data Table", RecordsetType::Snapshot);
  EXPECT_FALSE(snap.Updatable());
  EXPECT_TRUE(dyn.Updatable());
  db_.Execute("UPDATE [Readings Data Table] SET C1 = 999 WHERE ReadingID = 1");
  db_.Execute("DELETE FROM [Readings Data Table] WHERE ReadingID = 2");
  db_.Execute("INSERT INTO [Readings Data Table] (Owner, C1) VALUES (2, 7)");
  EXPECT_EQ(column_of(snap, "C1"), "100;150");
  EXPECT_EQ(snap.RecordCount(), 2);
  EXPECT_EQ(column_of(dyn, "C1"), "999");  // values fetched anew, the deleted row gone
  EXPECT_EQ(column_of(table_snap, "ReadingID"), "1;2;3;4");
  // Requery reads the rows as they are now.
  snap.Requery();
  EXPECT_EQ(column_of(snap, "C1"), "999;7");
  // Find works on the fixed rows.
  table_snap.FindFirst("ReadingID = 2");
  EXPECT_FALSE(table_snap.NoMatch());
  EXPECT_EQ(table_snap.Fields("C1").value().as_double(), 150.0);
  EXPECT_EQ(table_snap.Fields("ReadingID").attributes(), kestrine::dao::kAutoIncrField);
}

TEST_F(DaoOpenTypes, SnapshotRefusesEveryChange) {
  kestrine::dao::Recordset snap = db_.OpenRecordset("Readings Data Table", RecordsetType::Snapshot);
  expect_every_change_refused(snap);
  EXPECT_EQ(flat(db_, "SELECT Count(*) FROM [Readings Data Table]"), "4");
}

// A read-only dynaset fetches only the fields read so far: whichever field a row reads
// first, and on whichever row, it must give the dynaset's value (Null, a Yes/No field
// without a value, bytes).
TEST_F(DaoOpenTypes, ReadOnlyDynasetReadsTheDynasetsValuesInAnyOrderOfFields) {
  db_.Execute("UPDATE [Readings Data Table] SET ReadingData = ? WHERE ReadingID = 3",
              {Value(kestrine::dao::Bytes{1, 0, 255, 7})});
  db_.Execute("UPDATE [Readings Data Table] SET UseReading = Null WHERE ReadingID = 2");
  const char* source = "SELECT * FROM [Readings Data Table] ORDER BY C1 DESC";
  std::vector<std::vector<Value>> expected;
  {
    kestrine::dao::Recordset dyn = db_.OpenRecordset(source, RecordsetType::Dynaset);
    for (; !dyn.IsEOF(); dyn.MoveNext()) {
      expected.emplace_back();
      for (int i = 0; i < dyn.FieldCount(); ++i) expected.back().push_back(dyn.Fields(i).value());
    }
  }
  ASSERT_EQ(expected.size(), 4u);
  const int n = static_cast<int>(expected[0].size());
  struct Case {
    const char* name;
    std::function<std::vector<int>(int row)> fields;  // what the row reads, in order
  };
  auto range = [](int from, int to, int step) {
    std::vector<int> v;
    for (int i = from; i != to; i += step) v.push_back(i);
    return v;
  };
  const Case cases[] = {
      {"every field in order", [&](int) { return range(0, n, 1); }},
      {"every field from the last", [&](int) { return range(n - 1, -1, -1); }},
      {"one field more a row, the new one first",
       [&](int row) {
         std::vector<int> v = range(std::min(row * 3 + 2, n - 1), -1, -1);
         return v;
       }},
      {"most fields met first on the last row",
       [&](int row) {
         return row < 3 ? std::vector<int>{4, 0} : range(0, n, 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kestrine::dao::Recordset ro = db_.OpenRecordset(source, RecordsetType::ReadOnlyDynaset);
    int row = 0;
    for (; !ro.IsEOF(); ro.MoveNext(), ++row) {
      ASSERT_LT(row, 4);
      for (int i : c.fields(row)) {
        SCOPED_TRACE("row " + std::to_string(row) + ", field " + std::to_string(i));
        EXPECT_EQ(ro.Fields(i).value(), expected[static_cast<size_t>(row)][static_cast<size_t>(i)]);
      }
      // By name as well, any letter case.
      EXPECT_EQ(ro.Fields("p1").value(), expected[static_cast<size_t>(row)][5]);
    }
    EXPECT_EQ(row, 4);
  }
}

// A dynaset ordered by plain columns, writable or read-only, puts its rows in order
// itself: the order is the engine's key query's (Nulls first, numbers, texts by their
// collation, DESC, ties by key), with and without criteria and bound values, also where
// the criteria read the rows in an index's order. Its bookmark keys are that order too.
TEST_F(DaoOpenTypes, DynasetsTakeTheEnginesOrderOfTheirRows) {
  db_.Execute("CREATE TABLE [Keys] (ID COUNTER, A DOUBLE, B LONG, T TEXT(10), D DATETIME)");
  db_.Execute("CREATE INDEX [Keys B] ON [Keys] (B)");
  const Value a_values[] = {Value(2.0),   Value(-1.5), Value(),       Value(0.0),       Value(-0.0),
                            Value(1e300), Value(2.0),  Value(-1e300), Value(0.1 + 0.2), Value(0.3)};
  const char* texts[] = {"b", "B", "a", nullptr, "", "ab"};
  for (int i = 0; i < 60; ++i)
    db_.Execute("INSERT INTO [Keys] (A, B, T, D) VALUES (?, ?, ?, ?)",
                {a_values[(i * 7) % 10], i % 9 == 4 ? Value() : Value((i * 5) % 4),
                 texts[i % 6] ? Value(texts[i % 6]) : Value(), Value::date(45000.0 + i % 3)});
  struct Case {
    const char* order;
    const char* criteria;
  };
  const Case cases[] = {
      {"A", ""},
      {"A DESC", ""},
      // Rows that come in order already.
      {"ID", ""},
      {"ID DESC", "WHERE B > ?"},
      {"A, B", ""},
      {"B DESC, A", ""},
      {"[Keys].A ASC, B DESC, D", ""},
      {"D DESC, A", "WHERE B > ?"},
      {"A DESC, B", "WHERE B >= ? AND A Is Not Null"},
      // Three order values, with many rows tied on all three (ties go by key), and four.
      {"D, B DESC, A", ""},
      {"B, D, A DESC", "WHERE B > ?"},
      {"D DESC, B, A, ID DESC", ""},
      // Texts, and terms that are not plain columns, are ordered by the engine.
      {"T, A", ""},
      {"A, T DESC", "WHERE B > ?"},
      {"B, Abs(A)", ""},
  };
  auto params_of = [](const std::string& source) {
    return source.find('?') != std::string::npos ? std::vector<Value>{Value(1)}
                                                 : std::vector<Value>{};
  };
  // The keys a walk meets, and the keys the recordset lists.
  auto walked = [&](const std::string& source, RecordsetType type) {
    kestrine::dao::Recordset rs = db_.OpenRecordset(source, type, params_of(source));
    const std::span<const std::int64_t> listed = rs.BookmarkKeys();
    std::vector<std::int64_t> keys(listed.begin(), listed.end()), met;
    for (; !rs.IsEOF(); rs.MoveNext()) met.push_back(rs.GetBookmark().key);
    EXPECT_EQ(keys, met);
    return met;
  };
  auto engine_order = [&](const std::string& criteria, const std::string& order) {
    const std::string source =
        "SELECT [Keys].rowid FROM [Keys] " + criteria + " ORDER BY " + order + ", [Keys].rowid";
    kestrine::dao::Recordset rs =
        db_.OpenRecordset(source, RecordsetType::Snapshot, params_of(source));
    std::vector<std::int64_t> keys;
    for (; !rs.IsEOF(); rs.MoveNext()) keys.push_back(rs.Fields(0).value().integer_unchecked());
    return keys;
  };
  for (const Case& c : cases) {
    const std::string source =
        std::string("SELECT * FROM [Keys] ") + c.criteria + " ORDER BY " + c.order;
    SCOPED_TRACE(source);
    const std::vector<std::int64_t> engine = engine_order(c.criteria, c.order);
    ASSERT_GT(engine.size(), 20u);
    EXPECT_EQ(walked(source, RecordsetType::Dynaset), engine);
    EXPECT_EQ(walked(source, RecordsetType::ReadOnlyDynaset), engine);
  }
  // A text where numbers stand, as a file made elsewhere may hold, is the engine's to order.
  db_.Close();
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &raw), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(raw, "UPDATE Keys SET A = 'x' WHERE ID = 7", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(raw);
  db_ = kestrine::dao::Database::Open(path_);
  for (const char* order : {"A", "B, A DESC"}) {
    const std::string source = std::string("SELECT * FROM [Keys] ORDER BY ") + order;
    SCOPED_TRACE(source);
    const std::vector<std::int64_t> engine = engine_order("", order);
    ASSERT_EQ(engine.size(), 60u);
    EXPECT_EQ(walked(source, RecordsetType::Dynaset), engine);
    EXPECT_EQ(walked(source, RecordsetType::ReadOnlyDynaset), engine);
  }
}

// A dynaset's bookmark keys follow what is done through it: a row added comes last, a
// row deleted goes, an edit of an order value keeps the row's place until the recordset
// is requeried; a snapshot lists none.
TEST_F(DaoOpenTypes, ADynasetsBookmarkKeysFollowItsEdits) {
  const char* source = "SELECT * FROM [Readings Data Table] ORDER BY C1 DESC";
  kestrine::dao::Recordset dyn = db_.OpenRecordset(source, RecordsetType::Dynaset);
  auto keys = [&] {
    const std::span<const std::int64_t> k = dyn.BookmarkKeys();
    std::string out;
    for (const std::int64_t key : k) out += (out.empty() ? "" : ";") + std::to_string(key);
    return out;
  };
  EXPECT_EQ(keys(), "4;3;2;1") << column_of(dyn, "C1");
  dyn.MoveFirst();
  dyn.Edit();
  dyn.Fields("C1") = Value(-5.0);
  dyn.Update();
  EXPECT_EQ(keys(), "4;3;2;1");
  dyn.AddNew();
  dyn.Fields("Owner") = Value(2);
  dyn.Fields("C1") = Value(1000.0);
  dyn.Update();
  EXPECT_EQ(keys(), "4;3;2;1;5");
  dyn.FindFirst("ReadingID = 2");
  dyn.Delete();
  EXPECT_EQ(keys(), "4;3;1;5");
  dyn.Requery();
  EXPECT_EQ(keys(), "5;3;1;4");
  kestrine::dao::Recordset snap = db_.OpenRecordset(source, RecordsetType::Snapshot);
  EXPECT_TRUE(snap.BookmarkKeys().empty());
}

// A forward-only recordset gives the rows and values a snapshot of the same source gives,
// in the same order, whichever fields each row reads and in whatever order; its
// bookmarks are the rows' keys, as a dynaset's.
TEST_F(DaoOpenTypes, ForwardOnlyReadsTheRowsAndValuesOfASnapshot) {
  db_.Execute("UPDATE [Readings Data Table] SET ReadingData = ? WHERE ReadingID = 3",
              {Value(kestrine::dao::Bytes{1, 0, 255, 7})});
  db_.Execute(
      "UPDATE [Readings Data Table] SET UseReading = Null, TxLine = Null WHERE ReadingID = 2");
  db_.Execute("INSERT INTO [Readings Data Table] (Owner, C1, P1) VALUES (2, 150, Null)");
  struct Case {
    const char* source;
    std::vector<Value> params;
  };
  const Case cases[] = {
      {"SELECT * FROM [Readings Data Table]", {}},
      {"SELECT * FROM [Readings Data Table] WHERE Owner = ? AND C1 > ?", {Value(2), Value(50.0)}},
      // Ties, Nulls and DESC are the engine's order.
      {"SELECT * FROM [Readings Data Table] ORDER BY C1 DESC, P1", {}},
      {"SELECT * FROM [Readings Data Table] ORDER BY P1", {}},
      {"SELECT TOP 3 * FROM [Readings Data Table] ORDER BY C1, ReadingID DESC", {}},
      {"SELECT ReadingID, C1 AS Current, UseReading, ReadingData FROM [Readings Data Table] "
       "WHERE TxLine Is Null OR C1 >= 150",
       {}},
      {"SELECT * FROM [Readings Data Table] WHERE Owner = 99", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    std::vector<std::vector<Value>> expected;
    std::vector<std::int64_t> expected_keys;
    {
      kestrine::dao::Recordset snap =
          db_.OpenRecordset(c.source, RecordsetType::Snapshot, c.params);
      for (; !snap.IsEOF(); snap.MoveNext()) {
        expected.emplace_back();
        for (int i = 0; i < snap.FieldCount(); ++i)
          expected.back().push_back(snap.Fields(i).value());
        expected_keys.push_back(snap.Fields("ReadingID").value().integer_unchecked());
      }
    }
    kestrine::dao::Recordset fwd =
        db_.OpenRecordset(c.source, RecordsetType::ForwardOnly, c.params);
    EXPECT_FALSE(fwd.Updatable());
    if (!expected.empty()) {
      ASSERT_EQ(fwd.FieldCount(), static_cast<int>(expected[0].size()));
    }
    size_t row = 0;
    for (; !fwd.IsEOF(); fwd.MoveNext(), ++row) {
      ASSERT_LT(row, expected.size());
      EXPECT_EQ(fwd.RecordCount(), static_cast<long>(row + 1));
      // (the counter is the row's key)
      EXPECT_EQ(fwd.GetBookmark().key, expected_keys[row]);
      const int n = fwd.FieldCount();
      // Even rows read every field from the last, odd rows every other field twice.
      for (int k = 0; k < n; ++k) {
        const int i = row % 2 == 0 ? n - 1 - k : (k * 2) % n;
        SCOPED_TRACE("row " + std::to_string(row) + ", field " + std::to_string(i));
        EXPECT_EQ(fwd.Fields(i).value(), expected[row][static_cast<size_t>(i)]);
        EXPECT_EQ(fwd.Fields(i).value(), expected[row][static_cast<size_t>(i)]);
      }
    }
    EXPECT_EQ(row, expected.size());
    EXPECT_EQ(fwd.RecordCount(), static_cast<long>(expected.size()));
  }
}

// A forward-only recordset moves only forward and changes nothing; it reads rows as they
// are stored when it opens, also rows an edit just wrote; a source that is not one table
// reads as a snapshot; a file closed under it is reported.
// What a read of one field gives: its text, "Null", or the error raised.
template <class Read>
std::string outcome(Read read) {
  try {
    return read();
  } catch (const kestrine::dao::Error& e) {
    return "error " + std::to_string(e.number());
  }
}

std::string number_text(double v) {
  char buf[40];
  const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
  return std::string(buf, end);
}

// Every read of the current row's field `i`, through the typed reads (by the recordset's
// index first, then through the field) or through the value.
std::vector<std::string> typed_reads(kestrine::dao::Recordset& rs, int i) {
  const kestrine::dao::Field f = rs.Fields(i);
  return {
      outcome([&] {
        double v = 0;
        return rs.ReadDouble(i, v) ? number_text(v) : "Null";
      }),
      outcome([&] {
        std::int32_t v = 0;
        return rs.ReadLong(i, v) ? std::to_string(v) : "Null";
      }),
      outcome([&] {
        bool v = false;
        return rs.ReadBool(i, v) ? std::string(v ? "true" : "false") : "Null";
      }),
      outcome([&] { return std::string(f.is_null() ? "Null" : "value"); }),
      outcome([&] {
        double v = 0;
        return f.read_double(v) ? number_text(v) : "Null";
      }),
      outcome([&] {
        std::int32_t v = 0;
        return f.read_long(v) ? std::to_string(v) : "Null";
      }),
      outcome([&] {
        bool v = false;
        return f.read_bool(v) ? std::string(v ? "true" : "false") : "Null";
      }),
      outcome([&] {
        std::string v = "left over";
        return f.read_text(v) ? "'" + v + "'" : "Null";
      }),
  };
}
std::vector<std::string> value_reads(kestrine::dao::Recordset& rs, int i) {
  const Value& v = rs.Fields(i).value_ref();
  const auto unless_null = [&](auto convert) {
    return outcome([&] { return v.is_null() ? std::string("Null") : convert(); });
  };
  return {
      unless_null([&] { return number_text(v.as_double()); }),
      unless_null([&] { return std::to_string(v.as_long()); }),
      unless_null([&] { return std::string(v.as_bool() ? "true" : "false"); }),
      std::string(v.is_null() ? "Null" : "value"),
      unless_null([&] { return number_text(v.as_double()); }),
      unless_null([&] { return std::to_string(v.as_long()); }),
      unless_null([&] { return std::string(v.as_bool() ? "true" : "false"); }),
      unless_null([&] { return "'" + v.as_text() + "'"; }),
  };
}

TEST_F(DaoOpenTypes, TypedReadsGiveWhatTheValueGivesForEveryStoredKind) {
  db_.Execute(
      "CREATE TABLE [Kinds] (ID COUNTER, F YESNO, J Byte, K Short, B Long, L Currency, C "
      "Single, D Double, G DateTime, H Text(20), M Memo, I LongBinary)");
  db_.Close();
  {
    // Values as files written elsewhere hold them: texts and bytes in number columns too.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &raw), SQLITE_OK);
    const char* stored[] = {
        "NULL",         "0",      "1",   "-2.5", "3.5",    "0.1",     "-0.0",  "1e10",
        "2147483647.5", "'12.5'", "'x'", "''",   "'True'", "'false'", "' 7 '", "X'31320033'"};
    // Each kind many times over, so that walks inside a transaction fetch rows ahead.
    for (int copy = 0; copy < 8; ++copy)
      for (const char* v : stored) {
        std::string sql = "INSERT INTO Kinds (F, J, K, B, L, C, D, G, H, M, I) VALUES (";
        for (int c = 0; c < 11; ++c) sql += std::string(c ? ", " : "") + v;
        ASSERT_EQ(sqlite3_exec(raw, (sql + ")").c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sql;
      }
    sqlite3_close(raw);
  }
  db_ = kestrine::dao::Database::Open(path_);
  // The snapshot's values are the measure of every kind's reads.
  using Reads = std::vector<std::vector<std::vector<std::string>>>;
  auto snapshot_reads = [&](const char* source) {
    Reads reads;
    kestrine::dao::Recordset snap = db_.OpenRecordset(source, RecordsetType::Snapshot);
    for (; !snap.IsEOF(); snap.MoveNext()) {
      auto& row = reads.emplace_back();
      for (int i = 0; i < snap.FieldCount(); ++i) row.push_back(value_reads(snap, i));
    }
    return reads;
  };
  const Reads expected = snapshot_reads("Kinds");
  ASSERT_EQ(expected.size(), 128u);
  // A Yes/No field is never Null; a text in a number column reads as the engine's number.
  EXPECT_EQ(expected[0][1][3], "value");
  EXPECT_EQ(expected[0][2][4], "Null");
  EXPECT_EQ(expected[8][7][5], "error 6");
  EXPECT_EQ(expected[9][7][4], "12.5");
  EXPECT_EQ(expected[10][9][4], "error 13");
  // What a walk reads of row r, in turn: every field typed, then by its value; every field
  // by its value, then typed; a field more each row, typed, then by its value (a dynaset
  // fetches each field it has not read before).
  enum class Reading { TypedFirst, ValueFirst, OneMoreEachRow };
  // A dynaset fetches rows by key outside a transaction and ahead of the walk inside one,
  // in the stored order or in another.
  struct Source {
    const char* text;
    bool in_transaction;
  };
  const Source sources[] = {{"Kinds", false},
                            {"Kinds", true},
                            {"SELECT * FROM Kinds ORDER BY ID DESC", true},
                            {"SELECT * FROM Kinds ORDER BY C, ID", true}};
  for (const Source& source : sources) {
    const bool ordered = std::string_view(source.text) != "Kinds";
    const Reads want = ordered ? snapshot_reads(source.text) : expected;
    ASSERT_EQ(want.size(), expected.size());
    for (const RecordsetType type : {RecordsetType::ForwardOnly, RecordsetType::Snapshot,
                                     RecordsetType::Dynaset, RecordsetType::ReadOnlyDynaset}) {
      if (ordered && type == RecordsetType::ForwardOnly) continue;  // the stored order only
      for (const Reading reading :
           {Reading::TypedFirst, Reading::ValueFirst, Reading::OneMoreEachRow}) {
        SCOPED_TRACE(::testing::Message()
                     << source.text << (source.in_transaction ? " in a transaction" : "")
                     << ", type " << static_cast<int>(type) << ", reading "
                     << static_cast<int>(reading));
        kestrine::dao::Recordset rs = db_.OpenRecordset(source.text, type);
        std::optional<kestrine::dao::Transaction> t;
        if (source.in_transaction) t.emplace(db_);
        size_t r = 0;
        for (; !rs.IsEOF(); rs.MoveNext(), ++r) {
          ASSERT_LT(r, want.size());
          const int n = reading == Reading::OneMoreEachRow
                            ? std::min(static_cast<int>(r) + 1, rs.FieldCount())
                            : rs.FieldCount();
          for (int i = 0; i < n; ++i) {
            SCOPED_TRACE(::testing::Message() << "row " << r << ", field " << rs.Fields(i).name());
            const auto& w = want[r][static_cast<size_t>(i)];
            if (reading == Reading::ValueFirst) {
              EXPECT_EQ(value_reads(rs, i), w);
              EXPECT_EQ(typed_reads(rs, i), w);
            } else {
              EXPECT_EQ(typed_reads(rs, i), w);
              EXPECT_EQ(value_reads(rs, i), w);
            }
          }
        }
        EXPECT_EQ(r, want.size());
        if (t) t->commit();
      }
    }
  }
  // A read by an index no field has, or of a closed recordset, raises as Fields() does.
  for (const RecordsetType type : {RecordsetType::ForwardOnly, RecordsetType::Snapshot,
                                   RecordsetType::Dynaset, RecordsetType::ReadOnlyDynaset}) {
    SCOPED_TRACE(static_cast<int>(type));
    kestrine::dao::Recordset rs = db_.OpenRecordset("Kinds", type);
    double v = 0;
    std::int32_t whole = 0;
    bool flag = false;
    for (const int i : {-1, rs.FieldCount()}) {
      EXPECT_EQ(outcome([&] { return std::string(rs.Fields(i).name()); }), "error 3265");
      EXPECT_EQ(outcome([&] { return std::to_string(rs.ReadDouble(i, v)); }), "error 3265");
      EXPECT_EQ(outcome([&] { return std::to_string(rs.ReadLong(i, whole)); }), "error 3265");
      EXPECT_EQ(outcome([&] { return std::to_string(rs.ReadBool(i, flag)); }), "error 3265");
    }
    rs.Close();
    EXPECT_EQ(outcome([&] { return std::to_string(rs.ReadDouble(0, v)); }), "error 3420");
  }
  // A forward-only row tells the kind each value is stored as, which the engine orders by.
  std::vector<std::vector<ValueKind>> stored;
  {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &raw), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT * FROM Kinds", -1, &s, nullptr), SQLITE_OK);
    while (sqlite3_step(s) == SQLITE_ROW) {
      auto& row = stored.emplace_back();
      for (int i = 0; i < sqlite3_column_count(s); ++i) {
        const int t = sqlite3_column_type(s, i);
        row.push_back(t == SQLITE_NULL      ? ValueKind::Null
                      : t == SQLITE_INTEGER ? ValueKind::Long
                      : t == SQLITE_FLOAT   ? ValueKind::Double
                      : t == SQLITE_TEXT    ? ValueKind::Text
                                            : ValueKind::Binary);
      }
    }
    sqlite3_finalize(s);
    sqlite3_close(raw);
  }
  ASSERT_EQ(stored.size(), expected.size());
  EXPECT_EQ(stored[10][7], ValueKind::Text);  // 'x' in a Double column
  // The kind and the number read together give each as read alone (a number only for the
  // number kinds), first on the row, and on a recordset that reads through values.
  for (const RecordsetType type : {RecordsetType::ForwardOnly, RecordsetType::Snapshot}) {
    kestrine::dao::Recordset rs = db_.OpenRecordset("Kinds", type);
    size_t r = 0;
    for (; !rs.IsEOF(); rs.MoveNext(), ++r) {
      ASSERT_LT(r, stored.size());
      for (int i = 0; i < rs.FieldCount(); ++i) {
        SCOPED_TRACE(::testing::Message() << "type " << static_cast<int>(type) << ", row " << r
                                          << ", field " << rs.Fields(i).name());
        const kestrine::dao::Field f = rs.Fields(i);
        double together = -7.25;
        ValueKind kind = ValueKind::Null;
        bool returned = false;
        const std::string got = outcome([&] {
          kind = f.read_stored_double(together);
          returned = true;
          return number_text(together);
        });
        const ValueKind alone = f.stored_kind();
        if (type == RecordsetType::ForwardOnly) {
          EXPECT_EQ(alone, stored[r][static_cast<size_t>(i)]);
        }
        if (alone == ValueKind::Long || alone == ValueKind::Double) {
          EXPECT_EQ(got, expected[r][static_cast<size_t>(i)][4]);
        } else {
          EXPECT_EQ(together, -7.25);
        }
        if (returned) {
          EXPECT_EQ(kind, alone);
        }
      }
    }
    EXPECT_EQ(r, stored.size());
  }
}

TEST_F(DaoOpenTypes, ForwardOnlyMovesOnlyForwardAndRefusesEveryChange) {
  {
    kestrine::dao::Recordset dyn =
        db_.OpenRecordset("SELECT * FROM [Readings Data Table] WHERE ReadingID = 2");
    dyn.Edit();
    dyn.Fields("C1") = Value(999.0);
    dyn.Update();
  }
  kestrine::dao::Recordset fwd =
      db_.OpenRecordset("SELECT * FROM [Readings Data Table]", RecordsetType::ForwardOnly);
  fwd.MoveFirst();  // still on its first row
  EXPECT_EQ(fwd.Fields("ReadingID").value().as_long(), 1);
  fwd.MoveNext();
  EXPECT_EQ(fwd.Fields("c1").value().as_double(), 999.0);
  EXPECT_EQ(fwd.Fields("Readings Data Table.C1").value().as_double(), 999.0);
  const std::function<void()> refused[] = {
      [&] { fwd.MoveFirst(); },         [&] { fwd.MoveLast(); },
      [&] { fwd.MovePrevious(); },      [&] { fwd.SetBookmark(fwd.GetBookmark()); },
      [&] { fwd.FindFirst("C1 > 0"); }, [&] { fwd.FindNext("C1 > 0"); },
      [&] { fwd.Requery(); },
  };
  for (const auto& move : refused) EXPECT_EQ(error_number(move), 3251);
  expect_every_change_refused(fwd);
  EXPECT_EQ(fwd.Fields("ReadingID").value().as_long(), 2);
  fwd.MoveNext();
  fwd.MoveNext();
  EXPECT_EQ(fwd.Fields("ReadingID").value().as_long(), 4);
  fwd.MoveNext();
  EXPECT_TRUE(fwd.IsEOF());
  EXPECT_EQ(fwd.RecordCount(), 4);
  EXPECT_EQ(error_number([&] { fwd.Fields("C1").value(); }), 3021);
  EXPECT_EQ(error_number([&] { fwd.MoveNext(); }), 3021);
  // Past its last row it holds nothing of the file: a table can be dropped.
  db_.Execute("SELECT * INTO [Copy] FROM [Readings Data Table]");
  {
    kestrine::dao::Recordset copy = db_.OpenRecordset("Copy", RecordsetType::ForwardOnly);
    while (!copy.IsEOF()) copy.MoveNext();
    db_.Execute("DROP TABLE [Copy]");
  }
  kestrine::dao::Recordset empty = db_.OpenRecordset(
      "SELECT * FROM [Readings Data Table] WHERE Owner = -1", RecordsetType::ForwardOnly);
  EXPECT_TRUE(empty.IsEOF());
  EXPECT_EQ(empty.RecordCount(), 0);
  EXPECT_EQ(error_number([&] { empty.MoveFirst(); }), 3021);
  kestrine::dao::Recordset lines = db_.OpenRecordset(
      "SELECT DISTINCT TxLine FROM [Readings Data Table]", RecordsetType::ForwardOnly);
  lines.MoveLast();
  EXPECT_EQ(lines.RecordCount(), 3);
  kestrine::dao::Recordset open_walk =
      db_.OpenRecordset("SELECT * FROM [Readings Data Table]", RecordsetType::ForwardOnly);
  db_.Close();
  EXPECT_EQ(error_number([&] { open_walk.MoveNext(); }), 3420);
}

// TOP n keeps the first n rows of the order in every kind of recordset.
TEST_F(DaoOpenTypes, TopKeepsTheFirstRowsOfTheOrderInEveryKind) {
  db_.Execute("CREATE TABLE [Ranked] (ID COUNTER, A DOUBLE)");
  for (const double a : {3.0, 1.0, 4.0, 1.5, 9.0, 2.6})
    db_.Execute("INSERT INTO [Ranked] (A) VALUES (?)", {Value(a)});
  for (const RecordsetType type :
       {RecordsetType::Dynaset, RecordsetType::ReadOnlyDynaset, RecordsetType::Snapshot}) {
    SCOPED_TRACE(static_cast<int>(type));
    kestrine::dao::Recordset top = db_.OpenRecordset(
        "SELECT TOP 3 * FROM [Ranked] WHERE A > ? ORDER BY A DESC", type, {Value(1.2)});
    EXPECT_EQ(column_of(top, "A"), "9;4;3");
    top.MoveLast();
    EXPECT_EQ(top.RecordCount(), 3);
  }
}

TEST_F(DaoOpenTypes, ReadOnlyDynasetFollowsTheTableAndRefusesEveryChange) {
  const char* source = "SELECT * FROM [Readings Data Table] WHERE Owner = 2";
  kestrine::dao::Recordset ro = db_.OpenRecordset(source, RecordsetType::ReadOnlyDynaset);
  EXPECT_FALSE(ro.Updatable());
  expect_every_change_refused(ro);
  EXPECT_EQ(ro.Fields("C1").value().as_double(), 100.0);
  // A row deleted before a field is first read is reported, not read as another's.
  db_.Execute("DELETE FROM [Readings Data Table] WHERE ReadingID = 1");
  EXPECT_EQ(error_number([&] { ro.Fields("P1").value(); }), 3167);
  // Rows are fetched as they are when reached, as in a dynaset.
  db_.Execute("UPDATE [Readings Data Table] SET C1 = 999, P1 = 5 WHERE ReadingID = 2");
  ro.MoveNext();
  ASSERT_FALSE(ro.IsEOF());
  EXPECT_EQ(ro.Fields("C1").value().as_double(), 999.0);
  EXPECT_EQ(ro.Fields("P1").value().as_double(), 5.0);
  EXPECT_EQ(column_of(ro, "TxLine"), "LINE A");
  // Bookmarks and finds move as in a dynaset.
  ro.FindFirst("C1 > 500");
  EXPECT_FALSE(ro.NoMatch());
  EXPECT_EQ(ro.Fields("ReadingID").value().as_long(), 2);
  // A source a dynaset cannot key reads as a snapshot.
  kestrine::dao::Recordset lines = db_.OpenRecordset(
      "SELECT DISTINCT TxLine FROM [Readings Data Table]", RecordsetType::ReadOnlyDynaset);
  EXPECT_FALSE(lines.Updatable());
  EXPECT_EQ(lines.RecordCount(), 3);  // text compares without case
}

TEST_F(DaoOpenTypes, SavedQueriesAreListedBesideTheTables) {
  db_.GetQueryDefs().Refresh();
  EXPECT_EQ(db_.GetQueryDefs().Count(), 0);  // files the program makes hold none
  db_.Close();
  {
    // A file made elsewhere with a saved query.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw,
                           "CREATE VIEW \"Line A Readings\" AS SELECT ReadingID, C1 FROM "
                           "\"Readings Data Table\" WHERE TxLine = 'Line A'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
  }
  db_ = kestrine::dao::Database::Open(path_);
  kestrine::dao::QueryDefs& queries = db_.GetQueryDefs();
  ASSERT_EQ(queries.Count(), 1);
  EXPECT_EQ(queries[0].name, "Line A Readings");
  EXPECT_NE(queries("line a readings").sql.find("WHERE TxLine = 'Line A'"), std::string::npos);
  EXPECT_EQ(error_number([&] { queries("Missing"); }), 3265);
  EXPECT_FALSE(db_.GetTableDefs().Contains("Line A Readings"));
  EXPECT_EQ(db_.GetTableDefs().Count(), 2);
  kestrine::dao::Recordset rs = db_.OpenRecordset("Line A Readings");
  EXPECT_FALSE(rs.Updatable());
  EXPECT_EQ(column_of(rs, "C1"), "100;150");  // text compares without case
}

TEST_F(DaoOpenTypes, DatabaseReportsItsEngineVersion) {
  EXPECT_EQ(db_.Version(), std::string("SQLite ") + sqlite3_libversion());
  db_.Close();
  EXPECT_EQ(error_number([&] { db_.Version(); }), 3420);
}

}  // namespace
