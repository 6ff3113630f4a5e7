// The pieces every step of the structure upgrade is made of: a transaction that holds a
// step whole, columns appended through the table definition, statements kept as the
// current SQL before they run, and the column step itself (a trigger column, the columns
// it brings and the statements that fill them).
#pragma once

#include "dao/dao.h"

#include <initializer_list>
#include <string_view>
#include <vector>

namespace orvex::dbmaint {

// Rolls back unless committed, so that a failing step leaves nothing of itself behind
// and the next upgrade runs it again from its start.
using UpgradeTransaction = kestrine::dao::Transaction;

struct NewColumn {
  std::string_view name;
  kestrine::dao::JetType type;
  int size = 0;  // Text only
};

// A step keyed on one column: when the table lacks `trigger`, `columns` are appended in
// order, then `statements` run and then `then`, all in one transaction.
struct ColumnStep {
  std::string_view trigger;
  std::vector<NewColumn> columns;
  std::vector<std::string_view> statements;
  void (*then)(kestrine::dao::Database&) = nullptr;
};

// Whether the table (exact name) lacks the column (any letter case); a missing table
// lacks every column.
bool column_missing(kestrine::dao::Database& db, std::string_view table, std::string_view column);

// Appends the columns to the table's definition, one after the other.
void append_columns(kestrine::dao::Database& db, std::string_view table,
                    const std::vector<NewColumn>& columns);

// Runs the statement with bound values, keeping its text as the current SQL.
void execute_bound(kestrine::dao::Database& db, std::string_view sql,
                   const std::vector<kestrine::dao::Value>& params);

// Runs the step when its trigger is missing; returns whether it ran. Errors pass to the
// caller after the step's transaction has been rolled back.
bool run_column_step(kestrine::dao::Database& db, std::string_view table, const ColumnStep& step);

// A step of one column added by ALTER TABLE and set to `fill` in every row, through the
// program's column helper, whose failures are silent (the next upgrade tries again, as
// the column is still missing). Returns whether the column was missing.
bool run_altered_column_step(kestrine::dao::Database& db, std::string_view table,
                             std::string_view column, std::string_view type, std::string_view fill);

}  // namespace orvex::dbmaint
