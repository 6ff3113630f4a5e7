// What a dynaset keeps between calls (the row a move fetched, the fields it fetches,
// its prepared UPDATEs) and the schema knowledge kept inside a transaction must never
// show a row or a schema other than the one stored.
#include <functional>
#include <string>
#include <vector>

#include "dao_test_support.h"

namespace {

using dao_test::error_number;
using dao_test::flat;
using dao_test::rows;
using dao_test::SurveyFixture;
using kestrine::dao::Database;
using kestrine::dao::Recordset;
using kestrine::dao::RecordsetType;
using kestrine::dao::Value;

using DaoRowCaches = SurveyFixture;

const char* const kRow1 = "SELECT C1, P1 FROM [Readings Data Table] WHERE ReadingID = 1";

// Between a move onto reading 1 and an Edit of it, something changes (or changes and
// undoes) C1: the edit must start from C1 as stored, and its Update must not write back
// a C1 it did not set.
TEST_F(DaoRowCaches, AnEditStartsFromTheRowAsStoredWhateverHappenedSinceTheMove) {
  struct Case {
    const char* name;
    // Leaves `rs` on reading 1 with a transaction open or not, as the case says.
    std::function<void(Database& db, Recordset& rs)> before_edit;
    double c1;
  };
  auto first = [](Recordset& rs) {
    rs.MoveFirst();
    EXPECT_EQ(rs.Fields("ReadingID").value().as_long(), 1);
    rs.Fields("C1").value();
  };
  const Case cases[] = {
      {"another recordset's edit in the transaction",
       [&](Database& db, Recordset& rs) {
         db.BeginTrans();
         first(rs);
         Recordset other = db.OpenRecordset("SELECT * FROM [Readings Data Table]");
         other.Edit();
         other.Fields("C1") = Value(111.0);
         other.Update();
       },
       111},
      {"an Execute in the transaction",
       [&](Database& db, Recordset& rs) {
         db.BeginTrans();
         first(rs);
         db.Execute("UPDATE [Readings Data Table] SET C1 = 222 WHERE ReadingID = 1");
       },
       222},
      {"a change read and then rolled back to a savepoint",
       [&](Database& db, Recordset& rs) {
         db.BeginTrans();
         db.BeginTrans();
         db.Execute("UPDATE [Readings Data Table] SET C1 = 333 WHERE ReadingID = 1");
         first(rs);
         EXPECT_EQ(rs.Fields("C1").value().as_double(), 333.0);
         db.Rollback();
       },
       100},
      {"a change read and then rolled back with its transaction",
       [&](Database& db, Recordset& rs) {
         db.BeginTrans();
         db.Execute("UPDATE [Readings Data Table] SET C1 = 444 WHERE ReadingID = 1");
         first(rs);
         db.Rollback();
         db.BeginTrans();
       },
       100},
      {"another connection's write, outside a transaction",
       [&](Database& db, Recordset& rs) {
         first(rs);
         Database other = Database::Open(db.Name());
         other.Execute("UPDATE [Readings Data Table] SET C1 = 555 WHERE ReadingID = 1");
         other.Close();
       },
       555},
      {"another connection's write between two transactions",
       [&](Database& db, Recordset& rs) {
         db.BeginTrans();
         first(rs);
         db.CommitTrans();
         Database other = Database::Open(db.Name());
         other.Execute("UPDATE [Readings Data Table] SET C1 = 666 WHERE ReadingID = 1");
         other.Close();
         db.BeginTrans();
       },
       666},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db_.Execute("UPDATE [Readings Data Table] SET C1 = 100, P1 = 200 WHERE ReadingID = 1");
    Recordset rs = db_.OpenRecordset("SELECT * FROM [Readings Data Table]");
    c.before_edit(db_, rs);
    rs.Edit();
    EXPECT_EQ(rs.Fields("C1").value().as_double(), c.c1);
    rs.Fields("P1") = Value(9.0);
    rs.Update();
    EXPECT_EQ(rs.Fields("P1").value().as_double(), 9.0);
    EXPECT_EQ(rs.Fields("C1").value().as_double(), c.c1);
    while (error_number([&] { db_.CommitTrans(); }) == 0) {
    }
    EXPECT_EQ(flat(db_, kRow1), std::to_string(static_cast<int>(c.c1)) + ",9");
  }
}

// A writable dynaset fetches the fields it has been read by; whichever fields a row
// reads first, also during an edit, they are the row as stored.
TEST_F(DaoRowCaches, ADynasetReadsTheStoredRowHoweverItsFieldsAreMetFirst) {
  const char* source = "SELECT * FROM [Readings Data Table] ORDER BY C1 DESC";
  std::vector<std::vector<Value>> stored;
  {
    Recordset snap = db_.OpenRecordset(source, RecordsetType::Snapshot);
    for (; !snap.IsEOF(); snap.MoveNext()) {
      stored.emplace_back();
      for (int i = 0; i < snap.FieldCount(); ++i) stored.back().push_back(snap.Fields(i).value());
    }
  }
  ASSERT_EQ(stored.size(), 4u);
  Recordset rs = db_.OpenRecordset(source);
  const int n = rs.FieldCount();
  const auto at = [&](int row, int field) {
    return stored[static_cast<size_t>(row)][static_cast<size_t>(field)];
  };
  // Row 0 reads two fields; row 1 is edited, row 2 reads every field, row 3 one.
  EXPECT_EQ(rs.Fields(4).value(), at(0, 4));
  EXPECT_EQ(rs.Fields("TxLine").value(), at(0, 2));
  rs.MoveNext();
  // Another connection changes the row after the move: a field first read during the
  // edit reads it as stored now, a field set keeps what was set.
  Database other = Database::Open(path_);
  other.Execute("UPDATE [Readings Data Table] SET Gain = 8, P1 = 7 WHERE C1 = 300");
  other.Close();
  rs.Edit();
  rs.Fields("P1") = Value(5.0);
  EXPECT_EQ(rs.Fields("Gain").value().as_double(), 8.0);
  EXPECT_EQ(rs.Fields("P1").value().as_double(), 5.0);
  EXPECT_EQ(rs.Fields("TxLine").value(), at(1, 2));
  rs.Update();
  EXPECT_EQ(flat(db_, "SELECT Gain, P1 FROM [Readings Data Table] WHERE C1 = 300"), "8,5");
  EXPECT_EQ(rs.Fields("Gain").value().as_double(), 8.0);
  rs.MoveNext();
  for (int i = n - 1; i >= 0; --i) EXPECT_EQ(rs.Fields(i).value(), at(2, i)) << i;
  rs.MoveNext();
  EXPECT_EQ(rs.Fields(4).value(), at(3, 4));
  // A row deleted under a dynaset is reported when it is next read, not read as another.
  rs.MoveFirst();
  db_.Execute("DELETE FROM [Readings Data Table] WHERE C1 = 500");
  EXPECT_EQ(error_number([&] { rs.Edit(); }), kestrine::dao::err::RecordDeleted);
}

// The prepared UPDATEs of a dynaset's edits outlive schema changes and the trimming of
// the statement cache; a closed file refuses the edit.
TEST_F(DaoRowCaches, EditsStoreAfterSchemaChangesAndTrimsAndNotAfterTheClose) {
  Recordset rs = db_.OpenRecordset("SELECT * FROM [Readings Data Table]");
  auto edit = [&](double c1) {
    rs.MoveFirst();
    rs.Edit();
    rs.Fields("C1") = Value(c1);
    rs.Update();
    return flat(db_, kRow1);
  };
  EXPECT_EQ(edit(1), "1,200");
  db_.Execute("ALTER TABLE [Readings Data Table] ADD COLUMN Extra DOUBLE");
  EXPECT_EQ(edit(2), "2,200");
  db_.Execute("CREATE INDEX [C1 Index] ON [Readings Data Table](C1)");
  EXPECT_EQ(edit(3), "3,200");
  for (int i = 0; i < 450; ++i) rs.FindFirst("C1 = " + std::to_string(1000 + i));
  EXPECT_EQ(edit(4), "4,200");
  db_.Close();
  EXPECT_EQ(error_number([&] { rs.Edit(); }), kestrine::dao::err::ObjectClosed);
}

// Inside a transaction the schema is known without asking the engine again: a column
// added there is known at once, and forgotten when the transaction rolls back; a column
// another connection adds between transactions is known in the next.
TEST_F(DaoRowCaches, TheSchemaInsideATransactionFollowsItsChangesAndRollbacks) {
  db_.BeginTrans();
  EXPECT_EQ(db_.OpenRecordset("Readings Data Table").FieldCount(), 11);
  db_.Execute("ALTER TABLE [Readings Data Table] ADD COLUMN Extra SINGLE");
  db_.Execute("UPDATE [Readings Data Table] SET Extra = 0.1 WHERE ReadingID = 2");
  // The Single column compares at its own precision: the translation knows its type.
  db_.Execute("UPDATE [Readings Data Table] SET Owner = 7 WHERE Extra = 0.1");
  EXPECT_EQ(db_.RecordsAffected(), 1);
  EXPECT_EQ(db_.OpenRecordset("Readings Data Table").FieldCount(), 12);
  db_.Rollback();
  EXPECT_EQ(error_number([&] {
              db_.Execute("UPDATE [Readings Data Table] SET Extra = 1 WHERE ReadingID = 2");
            }),
            3061);
  db_.BeginTrans();
  EXPECT_EQ(db_.OpenRecordset("Readings Data Table").FieldCount(), 11);
  db_.CommitTrans();
  Database other = Database::Open(path_);
  other.Execute("ALTER TABLE [Readings Data Table] ADD COLUMN Later DOUBLE");
  other.Close();
  db_.BeginTrans();
  EXPECT_EQ(db_.OpenRecordset("Readings Data Table").FieldCount(), 12);
  db_.Execute("UPDATE [Readings Data Table] SET Later = 3 WHERE ReadingID = 1");
  db_.CommitTrans();
  EXPECT_EQ(flat(db_, "SELECT Later FROM [Readings Data Table] WHERE ReadingID = 1"), "3");
}

}  // namespace

// Inside a transaction a walk fetches the rows ahead of it in batches, on its own
// connection or, with the file held for writing, prefetched on side connections. Whatever
// happens between its moves (writes through a statement or another recordset, rollbacks,
// the transaction's end, jumps back and ahead, rows deleted underneath, another walk),
// each row it reaches reads as stored when it is reached, for both kinds of dynaset, and
// whether its order is the stored one, one close to it, a few such orders interleaved, or
// none; through its values or through the typed reads (through its fields or by index),
// which take a row's numbers without a value.
TEST_F(DaoRowCaches, AWalkInsideATransactionReadsEachRowAsStoredWhenItIsReached) {
  constexpr int kRows = 300;
  db_.Execute("CREATE TABLE [Walk] (ID COUNTER, K LONG, S LONG, V DOUBLE, T TEXT(20))");
  // The walk's order key S of the row stored i-th.
  struct Order {
    const char* name;
    int (*key)(int i);
  };
  const Order orders[] = {
      {"stored order", [](int i) { return i; }},
      {"each three stored rows reversed", [](int i) { return i / 3 * 3 + 2 - i % 3; }},
      {"four stored runs interleaved", [](int i) { return i % 75 * 10 + i / 75; }},
      {"scattered", [](int i) { return i * 37 % kRows; }},
  };
  auto fill = [&](const Order& order) {
    db_.Execute("DELETE FROM [Walk]");
    kestrine::dao::Transaction t(db_);
    for (int i = 0; i < kRows; ++i)
      db_.Execute("INSERT INTO [Walk] (K, S, V, T) VALUES (?, ?, ?, ?)",
                  {Value(i), Value(order.key(i)), Value(i * 0.5), Value("t" + std::to_string(i))});
    t.commit();
  };
  using Rows = std::vector<std::vector<std::string>>;
  bool typed = false;
  bool by_index = false;  // the recordset's typed reads by field index
  auto row = [&](Recordset& rs) {
    std::vector<std::string> r;
    if (!typed) {
      for (const char* f : {"ID", "K", "V", "T"}) r.push_back(rs.Fields(f).value().as_text());
      return r;
    }
    auto index_of = [&](const char* name) {
      for (int i = 0; i < rs.FieldCount(); ++i)
        if (rs.Fields(i).name() == name) return i;
      return -1;
    };
    std::int32_t whole = 0;
    for (const char* f : {"ID", "K"})
      r.push_back((by_index ? rs.ReadLong(index_of(f), whole) : rs.Fields(f).read_long(whole))
                      ? std::to_string(whole)
                      : "Null");
    double v = 0;
    r.push_back((by_index ? rs.ReadDouble(index_of("V"), v) : rs.Fields("V").read_double(v))
                    ? kestrine::dao::format_number(v)
                    : "Null");
    std::string t;
    r.push_back(rs.Fields("T").read_text(t) ? t : "Null");
    return r;
  };
  auto walk = [&](Recordset& rs, int n) {
    for (int i = 0; i < n && !rs.IsEOF(); ++i) {
      rs.MoveNext();
      if (!rs.IsEOF()) row(rs);
    }
  };
  auto other_connection = [&](const std::string& sql) {
    Database other = Database::Open(path_);
    other.Execute(sql);
    other.Close();
  };
  // Rows outside the recordset lie between its keys.
  const std::string where = "WHERE K MOD 7 <> 3";
  const std::string source = "SELECT * FROM [Walk] " + where + " ORDER BY S";
  // A case that moves leaves the recordset on a row fetched since; one that does not
  // leaves it on the row it held, whose values are those it had when it was fetched.
  struct Case {
    const char* name;
    std::function<void(Database& db, Recordset& rs)> between;
    bool moves = false;
  };
  const Case cases[] = {
      {"an Execute changing the rows ahead",
       [&](Database& db, Recordset&) {
         db.Execute("UPDATE [Walk] SET V = V + 1000, T = 'changed'");
       }},
      {"another recordset's edits of the rows ahead",
       [&](Database& db, Recordset& rs) {
         Recordset o = db.OpenRecordset("SELECT * FROM [Walk] WHERE K > ? ORDER BY K",
                                        {rs.Fields("K").value()});
         for (int i = 0; i < 20 && !o.IsEOF(); ++i, o.MoveNext()) {
           o.Edit();
           o.Fields("V") = Value(-1.0 * i);
           o.Update();
         }
       }},
      {"a change read ahead and rolled back to a savepoint",
       [&](Database& db, Recordset& rs) {
         db.BeginTrans();
         db.Execute("UPDATE [Walk] SET V = V + 2000");
         rs.MovePrevious();  // rows held from before the change are let go
         walk(rs, 12);       // far enough to fetch rows ahead under the change
         db.Rollback();
       }},
      {"a change read ahead and rolled back with its transaction, then another's write",
       [&](Database& db, Recordset& rs) {
         db.Execute("UPDATE [Walk] SET V = V + 3000");
         rs.MovePrevious();  // rows held from before the change are let go
         walk(rs, 12);       // far enough to fetch rows ahead under the change
         db.Rollback();
         other_connection("UPDATE [Walk] SET T = 'other'");
       }},
      {"the transaction's end and another connection's write",
       [&](Database& db, Recordset&) {
         db.CommitTrans();
         other_connection("UPDATE [Walk] SET V = V * 2");
       }},
      {"moving back over rows read ahead, with a change between",
       [&](Database& db, Recordset& rs) {
         db.Execute("UPDATE [Walk] SET V = V - 1");
         for (int i = 0; i < 5; ++i) rs.MovePrevious();
       },
       true},
      {"a bookmark back after a change",
       [&](Database& db, Recordset& rs) {
         const kestrine::dao::Bookmark b = rs.GetBookmark();
         walk(rs, 6);
         db.Execute("UPDATE [Walk] SET T = 'back'");
         rs.SetBookmark(b);
       },
       true},
      {"a FindFirst onto a row ahead after a change",
       [&](Database& db, Recordset& rs) {
         db.Execute("UPDATE [Walk] SET V = 7");
         rs.FindFirst("K = 200");
         EXPECT_FALSE(rs.NoMatch());
       },
       true},
      {"rows ahead deleted by an Execute",
       [&](Database& db, Recordset& rs) {
         db.Execute("DELETE FROM [Walk] WHERE K > ? AND K < ? + 60 AND K MOD 3 = 0",
                    {rs.Fields("K").value(), rs.Fields("K").value()});
       }},
      {"rows ahead deleted by another connection between two transactions",
       [&](Database& db, Recordset& rs) {
         db.CommitTrans();
         other_connection("DELETE FROM [Walk] WHERE K > " + rs.Fields("K").value().as_text() +
                          " AND K MOD 2 = 1");
         db.BeginTrans();
       }},
      {"another connection's write inside the transaction",
       [&](Database&, Recordset&) { other_connection("UPDATE [Walk] SET V = -5, T = 'other'"); }},
      {"another walk of the same rows, then a change",
       [&](Database& db, Recordset&) {
         Recordset o = db.OpenRecordset(source, RecordsetType::ReadOnlyDynaset);
         for (int i = 0; i < 120 && !o.IsEOF(); ++i, o.MoveNext()) row(o);
         db.Execute("UPDATE [Walk] SET T = 'after the other walk' WHERE K MOD 2 = 0");
       }},
      {"another walk of the same rows, left half-way",
       [&](Database& db, Recordset&) {
         Recordset o = db.OpenRecordset(source, RecordsetType::ReadOnlyDynaset);
         for (int i = 0; i < 60 && !o.IsEOF(); ++i, o.MoveNext()) row(o);
       }},
  };
  for (const bool prefetched : {false, true}) {
    if (prefetched) {
      // Batches of a few rows, prefetched for a walk from its first moves on.
      db_.Hold(kestrine::dao::DatabaseLock::for_writing(path_));
      kestrine::dao::layer_state().walk_prefetch = {.after = 4, .least = 8, .batch = 16};
    }
    for (const Order& order : orders)
      for (RecordsetType type : {RecordsetType::ReadOnlyDynaset, RecordsetType::Dynaset}) {
        for (const Case& c : cases)
          for (const int reads : {0, 1, 2}) {
            typed = reads > 0;
            by_index = reads == 2;
            SCOPED_TRACE(std::string(c.name) +
                         (type == RecordsetType::Dynaset ? ", writable, " : ", read-only, ") +
                         order.name +
                         (by_index ? ", typed reads by index"
                                   : (typed ? ", typed reads" : ", value reads")) +
                         (prefetched ? ", rows prefetched" : ""));
            fill(order);
            Recordset rs = db_.OpenRecordset(source, type);
            db_.BeginTrans();
            const long long taken = kestrine::dao::layer_state().rows_taken_prefetched;
            row(rs);
            walk(rs, 50);  // well into the rows fetched ahead
            // Only the file's writer has rows prefetched for its walks.
            EXPECT_EQ(kestrine::dao::layer_state().rows_taken_prefetched > taken, prefetched);
            c.between(db_, rs);
            ASSERT_FALSE(rs.IsEOF());
            const Rows expected = rows(db_, "SELECT ID, K, V, T FROM [Walk] " + where + " AND S " +
                                                (c.moves ? ">=" : ">") + " " +
                                                rs.Fields("S").value().as_text() + " ORDER BY S");
            Rows got;
            if (!c.moves) rs.MoveNext();
            for (; !rs.IsEOF(); rs.MoveNext()) got.push_back(row(rs));
            EXPECT_EQ(got, expected);
            while (error_number([&] { db_.Rollback(); }) == 0) {
            }
          }
      }
  }
}
