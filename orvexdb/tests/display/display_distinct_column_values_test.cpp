// The distinct values of a table's columns read in one pass, against the engine's own
// SELECT DISTINCT ... ORDER BY and MAX of each column.
#include "../support/util_test_support.h"

#include "display/selection/distinct_column_values.h"

#include "dao/dao.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex::display::testing {
namespace {

using kestrine::dao::Value;

std::string shown(const Value& v) {
  return std::to_string(static_cast<int>(v.kind())) + ":" + (v.is_null() ? "" : v.as_text());
}

std::vector<std::string> shown(const std::vector<Value>& values) {
  std::vector<std::string> out;
  for (const Value& v : values) out.push_back(shown(v));
  return out;
}

class DistinctColumnValuesTest : public util::testing::UtilTest {
 protected:
  void SetUp() override {
    UtilTest::SetUp();
    db_ = kestrine::dao::Database::Create(path("values.mdb"));
    db_.Execute(
        "CREATE TABLE [Copy] (ID COUNTER, N LONG, S SINGLE, D DOUBLE, X TEXT(16), Y TEXT(16))");
  }
  std::vector<Value> engine(const std::string& sql, const std::vector<Value>& params = {}) {
    auto rs = db_.OpenRecordset(sql, params);
    std::vector<Value> values;
    for (; !rs.IsEOF(); rs.MoveNext()) values.push_back(rs.Fields(0).value());
    return values;
  }
  kestrine::dao::Database db_;
};

TEST_F(DistinctColumnValuesTest, EachColumnReadsAsItsOwnDistinctQueryReadsIt) {
  struct Case {
    const char* what;
    std::vector<const char*> rows;  // the values of N, S, D, X as SQL literals
    std::string by_query = "";      // the columns the engine's query must read
  } cases[] = {
      {"an empty table", {}},
      {"numbers, Nulls, repeats and negatives, texts apart",
       {"3, 2.5, 10.25, 'a'", "NULL, NULL, NULL, NULL", "-1, -0.5, -2, 'B'", "3, 2.5, 10.25, 'c'",
        "0, 0, 0, ''", "2, 2.5, 10.35, 'd'"}},
      {"integers and reals of equal and near values",
       {"2, 2, 2, 'x'", "2.5, 2.0, 2.0, 'x'", "2, 1e20, 9007199254740993, 'x'",
        "-3, 0.1, 0.1000000000000001, 'x'"}},
      {"texts equal but for case", {"1, 1, 1, '1n'", "2, 2, 2, '1N'", "3, 3, 3, '2n'"}, "X"},
      {"numbers among texts", {"1, 1, 1, 5", "2, 2, 2, 'a'", "3, 3, 3, '10'"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    db_.Execute("DELETE FROM [Copy]");
    for (const char* row : k.rows)
      db_.Execute(std::string("INSERT INTO [Copy] (N, S, D, X) VALUES (") + row + ")");
    DistinctColumnValues pass(db_, "Copy", {"N", "S", "D", "X"});
    for (const std::string column : {"N", "S", "D", "X"}) {
      SCOPED_TRACE(column);
      EXPECT_EQ(pass.read_in_pass(column), k.by_query.find(column) == std::string::npos);
      EXPECT_EQ(shown(pass.values(column)),
                shown(engine("SELECT DISTINCT " + column + " FROM [Copy] ORDER BY " + column)));
      EXPECT_EQ(shown(pass.values(column, true)),
                shown(engine("SELECT DISTINCT " + column + " FROM [Copy] WHERE " + column +
                             ">=0 ORDER BY " + column)));
      EXPECT_EQ(shown(pass.maximum(column)),
                shown(engine("SELECT MAX(" + column + ") AS M FROM [Copy]").at(0)));
    }
  }
}

TEST_F(DistinctColumnValuesTest, AColumnUnderTextConditionsReadsAsItsQueryReadsIt) {
  for (const char* row : {"1, 'a', 'r2'", "2, 'a', 'r1'", "3, 'b', 'r1'", "4, 'a', NULL",
                          "5, NULL, 'r3'", "6, 'a', 'r2'", "7, 'b', 'R9'", "8, '', 'r4'"})
    db_.Execute(std::string("INSERT INTO [Copy] (N, X, Y) VALUES (") + row + ")");
  DistinctColumnValues pass(db_, "Copy", {"N", "X", "Y"});
  using Conditions = std::vector<DistinctColumnValues::TextEquals>;
  struct Case {
    const char* column;
    Conditions conditions;
  } cases[] = {
      {"Y", {{"X", "A"}}}, {"Y", {{"X", "a"}}},  {"Y", {{"X", "b"}}},
      {"Y", {{"X", "c"}}}, {"Y", {{"X", ""}}},   {"Y", {{"X", "a"}, {"Y", "R1"}}},
      {"N", {{"X", "a"}}}, {"X", {{"Y", "r1"}}}, {"Y", {}},
  };
  for (const Case& k : cases) {
    std::string sql = std::string("SELECT DISTINCT ") + k.column + " FROM [Copy]";
    std::vector<Value> params;
    for (const auto& condition : k.conditions) {
      sql += (params.empty() ? " WHERE " : " AND ") + condition.column + " = ?";
      params.emplace_back(condition.text);
    }
    SCOPED_TRACE(sql + " " + (params.empty() ? "" : params.front().as_text()));
    const auto values = pass.values_where(k.column, k.conditions);
    ASSERT_TRUE(values.has_value());
    EXPECT_EQ(shown(*values), shown(engine(sql + " ORDER BY " + k.column, params)));
  }
  // Conditions the pass cannot settle leave the answer to the query.
  EXPECT_FALSE(pass.values_where("D", {}).has_value());
  EXPECT_FALSE(pass.values_where("Y", {{"N", "1"}}).has_value());
  db_.Execute("INSERT INTO [Copy] (N, X, Y) VALUES (9, 'b', 'r2')");
  db_.Execute("INSERT INTO [Copy] (N, X, Y) VALUES (10, 'B', 'R2')");
  DistinctColumnValues cased(db_, "Copy", {"N", "X", "Y"});
  EXPECT_FALSE(cased.values_where("Y", {{"X", "a"}}).has_value());
  EXPECT_FALSE(cased.values_where("N", {{"X", "a"}}).has_value());
}

TEST_F(DistinctColumnValuesTest, AColumnNotAskedForIsRefusedAndAMissingOneFailsAsItsQuery) {
  db_.Execute("INSERT INTO [Copy] (N, X) VALUES (1, 'a')");
  DistinctColumnValues pass(db_, "Copy", {"N"});
  EXPECT_THROW(pass.values("X"), std::logic_error);
  // A table without one of the columns: every column is read by its own query.
  DistinctColumnValues lacking(db_, "Copy", {"N", "Missing"});
  EXPECT_FALSE(lacking.read_in_pass("N"));
  EXPECT_EQ(shown(lacking.values("N")), shown(engine("SELECT DISTINCT N FROM [Copy] ORDER BY N")));
  EXPECT_ANY_THROW(lacking.values("Missing"));
}

}  // namespace
}  // namespace orvex::display::testing
