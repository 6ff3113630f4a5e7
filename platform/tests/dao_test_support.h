#pragma once
// Shared fixture of the database layer's tests: a fresh file in a private folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dao/dao.h"
#include "support/scratch_folder.h"

namespace dao_test {

// Every field of every row as text ("Null" for Null), in recordset order; of a recordset
// of `type` where given.
inline std::vector<std::vector<std::string>> rows(
    kestrine::dao::Database& db, const std::string& sql,
    std::optional<kestrine::dao::RecordsetType> type = std::nullopt) {
  std::vector<std::vector<std::string>> out;
  kestrine::dao::Recordset rs = type ? db.OpenRecordset(sql, *type) : db.OpenRecordset(sql);
  while (!rs.IsEOF()) {
    std::vector<std::string> r;
    for (int i = 0; i < rs.FieldCount(); ++i) {
      kestrine::dao::Value v = rs.Fields(i).value();
      r.push_back(v.is_null() ? "Null" : v.as_text());
    }
    out.push_back(std::move(r));
    rs.MoveNext();
  }
  return out;
}

// Rows as one text: fields joined by ',', rows by ';'.
inline std::string flat(kestrine::dao::Database& db, const std::string& sql) {
  std::string s;
  for (const auto& r : rows(db, sql)) {
    if (!s.empty()) s += ";";
    for (size_t i = 0; i < r.size(); ++i) s += (i ? "," : "") + r[i];
  }
  return s;
}

inline int error_number(const std::function<void()>& f) {
  try {
    f();
  } catch (const kestrine::dao::Error& e) {
    return e.number();
  }
  return 0;
}

// A small survey: tree nodes and readings with the column kinds the system uses.
class SurveyFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_ / "survey.mdb";
    db_ = kestrine::dao::Database::Create(path_);
    db_.Execute(
        "CREATE TABLE [Survey Structure] (ID COUNTER, Name TEXT(255), Owner Long, UseData BIT, "
        "LineNumber SINGLE, Revised DATETIME)");
    db_.Execute(
        "CREATE UNIQUE INDEX [Survey Structure Index] ON [Survey Structure](ID,Name,Owner) WITH "
        "PRIMARY");
    db_.Execute(
        "CREATE TABLE [Readings Data Table] (ReadingID COUNTER, Owner LONG, TxLine Text(32), "
        "RxLine Text(32), C1 DOUBLE, P1 DOUBLE, Gain Single, PseudoDepth DOUBLE, UseReading BIT, "
        "C1ElectrodeID Long, ReadingData LONGBINARY)");
    db_.Execute(
        "CREATE UNIQUE INDEX [Readings Data Index] ON [Readings Data "
        "Table](ReadingID,Gain,RxLine,TxLine) WITH PRIMARY");
    const char* nodes[] = {"('Root', 0)", "('Line 100N', 1)", "('Line 200N', 1)",
                           "('Line 300N', 1)"};
    for (const char* n : nodes)
      db_.Execute(std::string("INSERT INTO [Survey Structure] (Name, Owner) VALUES ") + n);
    db_.Execute(
        "INSERT INTO [Readings Data Table] (Owner, TxLine, RxLine, C1, P1, Gain, PseudoDepth, "
        "UseReading, C1ElectrodeID) "
        "VALUES (2, 'Line A', 'Line A', 100, 200, 1, 12.2, Yes, Null)");
    db_.Execute(
        "INSERT INTO [Readings Data Table] (Owner, TxLine, RxLine, C1, P1, Gain, PseudoDepth, "
        "UseReading, C1ElectrodeID) "
        "VALUES (2, 'LINE A', 'Line B', 150, 250, 2, 7.5, Yes, 3)");
    db_.Execute(
        "INSERT INTO [Readings Data Table] (Owner, TxLine, RxLine, C1, P1, Gain, PseudoDepth, "
        "UseReading, C1ElectrodeID) "
        "VALUES (3, 'Line C', 'Line C', 300, 400, 1, 3.25, No, Null)");
    db_.Execute(
        "INSERT INTO [Readings Data Table] (Owner, TxLine, RxLine, C1, P1, Gain, PseudoDepth, "
        "UseReading, C1ElectrodeID) "
        "VALUES (9, 'Line D', 'Line D', 500, 600, 4, 1, Yes, 0)");
  }
  void TearDown() override { db_.Close(); }

  kestrine::testing::ScratchFolder scratch_{false, "dao-test-"};
  const std::filesystem::path& dir_ = scratch_.path();
  std::filesystem::path path_;
  kestrine::dao::Database db_;
};

}  // namespace dao_test
