// Long reads: a field read by reference reads what a copy reads, as long as the row it
// was read from is the recordset's current row.
#include <string>
#include <vector>

#include "dao_test_support.h"

namespace {

using dao_test::error_number;
using dao_test::rows;
using dao_test::SurveyFixture;
using kestrine::dao::Recordset;
using kestrine::dao::RecordsetType;
using kestrine::dao::Value;
namespace err = kestrine::dao::err;

using DaoFieldReads = SurveyFixture;

// Every field of the current row read both ways, as texts ("Null"; the error number
// where the read raises).
std::vector<std::string> both_ways(Recordset& rs) {
  std::vector<std::string> out;
  auto text = [](const Value& v) { return v.is_null() ? std::string("Null") : v.as_text(); };
  for (int i = 0; i < rs.FieldCount(); ++i) {
    std::string by_copy, by_ref;
    const int copy_error = error_number([&] { by_copy = text(rs.Fields(i).value()); });
    const int ref_error = error_number([&] { by_ref = text(rs.Fields(i).value_ref()); });
    EXPECT_EQ(copy_error, ref_error) << rs.Fields(i).name();
    EXPECT_EQ(by_copy, by_ref) << rs.Fields(i).name();
    out.push_back(copy_error ? "error " + std::to_string(copy_error) : by_copy);
  }
  return out;
}

TEST_F(DaoFieldReads, AReferenceReadsWhatACopyReadsInEveryKindOfRecordsetAndEdit) {
  const char* const source = "SELECT * FROM [Readings Data Table] ORDER BY P1 DESC";
  for (RecordsetType type :
       {RecordsetType::Dynaset, RecordsetType::ReadOnlyDynaset, RecordsetType::Snapshot}) {
    SCOPED_TRACE(static_cast<int>(type));
    Recordset rs = db_.OpenRecordset(source, type);
    std::vector<std::vector<std::string>> got;
    for (; !rs.IsEOF(); rs.MoveNext()) got.push_back(both_ways(rs));
    std::vector<std::vector<std::string>> expected = rows(db_, source);
    EXPECT_EQ(got, expected);
  }
  // During AddNew a field not set reads Null; during Edit the buffer, as set.
  Recordset rs = db_.OpenRecordset("SELECT * FROM [Readings Data Table] ORDER BY ReadingID");
  rs.AddNew();
  rs.Fields("TxLine") = Value("New");
  EXPECT_TRUE(rs.Fields("RxLine").value_ref().is_null());
  EXPECT_EQ(rs.Fields("TxLine").value_ref().as_text(), "New");
  both_ways(rs);
  rs.CancelUpdate();
  rs.MoveFirst();
  rs.Edit();
  rs.Fields("C1") = Value(123.5);
  EXPECT_EQ(rs.Fields("C1").value_ref().as_double(), 123.5);
  EXPECT_EQ(rs.Fields("P1").value_ref().as_double(), 200.0);
  both_ways(rs);
  rs.CancelUpdate();
}

TEST_F(DaoFieldReads, AReferenceHoldsItsRowUntilTheMoveAndRaisesWhereACopyRaises) {
  for (RecordsetType type : {RecordsetType::Dynaset, RecordsetType::ReadOnlyDynaset}) {
    SCOPED_TRACE(static_cast<int>(type));
    Recordset rs =
        db_.OpenRecordset("SELECT * FROM [Readings Data Table] ORDER BY ReadingID", type);
    // Held while other fields of the row are read, some for the first time (which
    // fetches the row again), and after each move the next row's value.
    std::vector<double> c1;
    for (; !rs.IsEOF(); rs.MoveNext()) {
      const Value& held = rs.Fields("C1").value_ref();
      const double before = held.as_double();
      (void)rs.Fields("PseudoDepth").value_ref();
      (void)rs.Fields("TxLine").value_ref();
      EXPECT_EQ(held.as_double(), before);
      c1.push_back(rs.Fields("C1").value_ref().as_double());
    }
    EXPECT_EQ(c1, (std::vector<double>{100, 150, 300, 500}));
    // A row deleted underneath the recordset, its field not read before: "Record is
    // deleted." both ways.
    rs.MoveFirst();
    db_.Execute("DELETE FROM [Readings Data Table] WHERE ReadingID = 1");
    EXPECT_EQ(error_number([&] { (void)rs.Fields("Gain").value_ref(); }), err::RecordDeleted);
    rs.MoveFirst();
    EXPECT_EQ(rs.Fields("ReadingID").value_ref().as_long(), 2);
    if (type == RecordsetType::Dynaset) {
      rs.Delete();
      EXPECT_EQ(error_number([&] { (void)rs.Fields("C1").value_ref(); }), err::RecordDeleted);
      EXPECT_EQ(error_number([&] { (void)rs.Fields("C1").value(); }), err::RecordDeleted);
    }
    db_.Execute("INSERT INTO [Readings Data Table] (ReadingID, Owner, C1) VALUES (1, 2, 100)");
    if (type == RecordsetType::Dynaset)
      db_.Execute(
          "INSERT INTO [Readings Data Table] (ReadingID, Owner, C1, P1) "
          "VALUES (2, 2, 150, 250)");
  }
  // An empty set has no current row either way.
  for (RecordsetType type :
       {RecordsetType::Dynaset, RecordsetType::ReadOnlyDynaset, RecordsetType::Snapshot}) {
    Recordset rs = db_.OpenRecordset("SELECT * FROM [Readings Data Table] WHERE Owner = 77", type);
    ASSERT_TRUE(rs.IsEOF());
    EXPECT_EQ(error_number([&] { (void)rs.Fields("C1").value_ref(); }), err::NoCurrentRecord);
    EXPECT_EQ(error_number([&] { (void)rs.Fields("C1").value(); }), err::NoCurrentRecord);
  }
}

// Inside a read transaction a read-only walk's first read on a row fetches the row
// whole; the row's other fields read as stored all the same, after writes too.
TEST_F(DaoFieldReads, AReadOnlyRowFetchedWholeInATransactionReadsAsStoredAfterWrites) {
  const char* const source = "SELECT * FROM [Readings Data Table] ORDER BY ReadingID";
  db_.BeginTrans();
  Recordset rs = db_.OpenRecordset(source, RecordsetType::ReadOnlyDynaset);
  std::vector<std::vector<std::string>> got;
  for (; !rs.IsEOF(); rs.MoveNext()) got.push_back(both_ways(rs));
  EXPECT_EQ(got, rows(db_, source));
  // A field first read after a write to its row reads the stored value.
  Recordset walk = db_.OpenRecordset(source, RecordsetType::ReadOnlyDynaset);
  EXPECT_EQ(walk.Fields("C1").value_ref().as_double(), 100.0);
  db_.Execute("UPDATE [Readings Data Table] SET P1 = 7, Gain = 3 WHERE ReadingID = 1");
  EXPECT_EQ(walk.Fields("P1").value_ref().as_double(), 7.0);
  EXPECT_EQ(walk.Fields("Gain").value().as_double(), 3.0);
  // Deleted before another field's first read: "Record is deleted.".
  walk.MoveNext();
  EXPECT_EQ(walk.Fields("C1").value_ref().as_double(), 150.0);
  db_.Execute("DELETE FROM [Readings Data Table] WHERE ReadingID = 2");
  EXPECT_EQ(error_number([&] { (void)walk.Fields("TxLine").value_ref(); }), err::RecordDeleted);
  walk.MoveFirst();
  EXPECT_EQ(walk.Fields("P1").value_ref().as_double(), 7.0);
  walk.MoveNext();
  EXPECT_EQ(walk.Fields("C1").value_ref().as_double(), 300.0);
  db_.Rollback();
}

// A walk forward reads its rows ahead into values it keeps from row to row: a text or a
// blob read into a value that held a longer one, another kind or a Null reads as the
// engine stores it, as a snapshot (each value made anew) reads it.
TEST_F(DaoFieldReads, TextsAndBlobsReadIntoKeptValuesReadAsStored) {
  db_.Execute("DELETE FROM [Readings Data Table]");
  using kestrine::dao::Bytes;
  const std::vector<std::pair<Value, Value>> cells = {
      {Value("a line name of 30 characters."), Value(Bytes(300, 7))},
      {Value(), Value()},
      {Value("1N"), Value(Bytes{1, 2, 3})},
      {Value(""), Value(Bytes{})},
      {Value("Line 200N"), Value(Bytes(40, 9))},
      {Value(), Value(Bytes(2, 0))},
  };
  Recordset add = db_.OpenRecordset("SELECT * FROM [Readings Data Table]");
  // Rows enough for the walk to read them ahead, in batches, into the same values.
  for (int round = 0; round < 60; ++round)
    for (const auto& [text, blob] : cells) {
      add.AddNew();
      add.Fields("Owner") = Value(round);
      add.Fields("TxLine") = text;
      add.Fields("ReadingData") = blob;
      add.Update();
    }
  add.Close();
  // The numbers and the other values alternate in the fields read: each goes to its own.
  const char* const source =
      "SELECT ReadingID, TxLine, Owner, ReadingData FROM [Readings Data Table]";
  // Inside a transaction, where the walk reads its rows ahead.
  auto read = [&](RecordsetType type) {
    std::vector<std::vector<Value>> got;
    db_.BeginTrans();
    {
      Recordset rs = db_.OpenRecordset(source, type);
      for (; !rs.IsEOF(); rs.MoveNext())
        got.push_back({rs.Fields(1).value(), rs.Fields(3).value(), rs.Fields(2).value(),
                       rs.Fields(0).value()});
    }
    db_.Rollback();
    return got;
  };
  const std::vector<std::vector<Value>> snapshot = read(RecordsetType::Snapshot);
  ASSERT_EQ(snapshot.size(), 60 * cells.size());
  for (size_t r = 0; r < snapshot.size(); ++r) {
    EXPECT_EQ(snapshot[r][0].kind(), cells[r % cells.size()].first.kind()) << r;
    EXPECT_EQ(snapshot[r][1].kind(), cells[r % cells.size()].second.kind()) << r;
    EXPECT_EQ(snapshot[r][2].as_long(), static_cast<int32_t>(r / cells.size())) << r;
  }
  for (RecordsetType type : {RecordsetType::Dynaset, RecordsetType::ReadOnlyDynaset}) {
    SCOPED_TRACE(static_cast<int>(type));
    const std::vector<std::vector<Value>> walked = read(type);
    ASSERT_EQ(walked.size(), snapshot.size());
    for (size_t r = 0; r < walked.size(); ++r)
      for (size_t f = 0; f < snapshot[r].size(); ++f) {
        EXPECT_EQ(walked[r][f].kind(), snapshot[r][f].kind()) << r << " " << f;
        EXPECT_TRUE(walked[r][f] == snapshot[r][f]) << r << " " << f;
      }
  }
}

}  // namespace
