// A row of exactly the given columns inserted into a table of the survey database, for
// the tests that build their own readings or locations.
#pragma once

#include "dao/dao.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace orvex::db::testing {

using TableColumns = std::map<std::string, kestrine::dao::Value>;

// Inserts the row with bound values; returns the largest value of `id_column` after it
// (the new row's counter).
inline int32_t insert_table_row(kestrine::dao::Database& db, const std::string& table,
                                const TableColumns& columns, const std::string& id_column) {
  std::string list, marks;
  std::vector<kestrine::dao::Value> values;
  for (const auto& [name, value] : columns) {
    list += (list.empty() ? "" : ", ") + name;
    marks += marks.empty() ? "?" : ", ?";
    values.push_back(value);
  }
  db.Execute("INSERT INTO [" + table + "] (" + list + ") VALUES (" + marks + ")", values);
  auto rs = db.OpenRecordset("SELECT MAX(" + id_column + ") AS M FROM [" + table + "]");
  return rs.Fields("M").value().as_long();
}

}  // namespace orvex::db::testing
