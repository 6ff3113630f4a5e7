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
    db_.Execute("CREATE TABLE [Copy] (ID COUNTER, N LONG, S SINGLE, D DOUBLE, X TEXT(16))");
  }
  std::vector<Value> engine(const std::string& sql) {
    auto rs = db_.OpenRecordset(sql);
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

TEST_F(DistinctColumnValuesTest, AColumnNotReadIsRefused) {
  DistinctColumnValues pass(db_, "Copy", {"N"});
  EXPECT_THROW(pass.values("X"), std::logic_error);
}

}  // namespace
}  // namespace orvex::display::testing
