// Columns of the current reading row as the export writers read them: a Null either
// has a stand-in value or, where the writer needs a number or a text, ends the run.
#pragma once

#include "dao/dao.h"

#include <stdexcept>
#include <string>

namespace orvex::output {

inline double field_number(kestrine::dao::Recordset& rs, const std::string& column,
                           double null_value) {
  const kestrine::dao::Value v = rs.Fields(column).value();
  return v.is_null() ? null_value : v.as_double();
}

inline std::string field_text(kestrine::dao::Recordset& rs, const std::string& column) {
  const kestrine::dao::Value v = rs.Fields(column).value();
  return v.is_null() ? std::string() : v.as_text();
}

// "Invalid use of Null (<column>)" for a Null.
inline double required_field_number(kestrine::dao::Recordset& rs, const std::string& column) {
  const kestrine::dao::Value v = rs.Fields(column).value();
  if (v.is_null()) throw std::runtime_error("Invalid use of Null (" + column + ")");
  return v.as_double();
}

inline std::string required_field_text(kestrine::dao::Recordset& rs, const std::string& column) {
  const kestrine::dao::Value v = rs.Fields(column).value();
  if (v.is_null()) throw std::runtime_error("Invalid use of Null (" + column + ")");
  return v.as_text();
}

}  // namespace orvex::output
