// The distinct values of several columns of one table, read in one pass over its rows.
// A node's working copy is wide and long; reading it once instead of once per selection
// list matters at tens of thousands of readings.
#pragma once

#include "dao/dao.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::display {

class DistinctColumnValues {
 public:
  // Reads the distinct combinations of the columns' values once. The table's columns are
  // those a survey database makes (numbers, or text compared without regard to case).
  DistinctColumnValues(kestrine::dao::Database& database, std::string table,
                       std::vector<std::string> columns);

  // The column's values as "SELECT DISTINCT column FROM table [WHERE column>=0] ORDER BY
  // column" reads them: the same values, of the same kinds, in the same order. A column
  // whose stored values this pass cannot order as the engine does (text among numbers,
  // binary values, two texts that differ only in case) is read by that query.
  std::vector<kestrine::dao::Value> values(std::string_view column, bool non_negative = false);

  // The column's largest value as "SELECT MAX(column) FROM table" reads it (Null when the
  // table holds none), read by that query where values() would be.
  kestrine::dao::Value maximum(std::string_view column);

  // A condition "column = ?" with a text.
  struct TextEquals {
    std::string column;
    std::string text;
  };
  // The column's values as "SELECT DISTINCT column FROM table WHERE c1 = ? AND ... ORDER BY
  // column" reads them, when the pass holds the column and every condition's column
  // (all text); nullopt when only that query can tell.
  std::optional<std::vector<kestrine::dao::Value>> values_where(
      std::string_view column, const std::vector<TextEquals>& conditions);

  // Whether the pass holds the column's values (otherwise its query reads them).
  bool read_in_pass(std::string_view column) { return this->column(column).ordered; }
  bool holds(std::string_view column) const;

 private:
  struct Column {
    std::string name;
    // Each combination's values as stored and as the column's type reads them.
    std::vector<kestrine::dao::Value> rows_stored, rows_typed;
    // The stored values, each once, in the engine's order, with each one's value as the
    // column's type reads it; ordered false when the query must read the column.
    std::vector<kestrine::dao::Value> stored, typed;
    bool ordered = true;
  };
  Column& column(std::string_view name);
  // The distinct values of the rows of a column in the engine's order; false when two of
  // them are texts equal but for case.
  static bool distinct_in_order(const Column& c, std::vector<size_t> rows,
                                std::vector<kestrine::dao::Value>& stored,
                                std::vector<kestrine::dao::Value>& typed);
  std::vector<kestrine::dao::Value> query(const std::string& sql);

  kestrine::dao::Database& database_;
  std::string table_;
  std::vector<Column> columns_;
};

}  // namespace orvex::display
