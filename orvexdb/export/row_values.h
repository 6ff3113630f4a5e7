// Reading a selected row's columns where the writers give Null a value of their own.
#pragma once

#include "dao/dao.h"

#include <string>

namespace orvex::output {

// The column as a number, or null_value when it is Null.
inline double number_or(kestrine::dao::Recordset& rs, const std::string& column,
                        double null_value) {
  const kestrine::dao::Value v = rs.Fields(column).value();
  return v.is_null() ? null_value : v.as_double();
}

// The column as text, empty when it is Null.
inline std::string text_or_empty(kestrine::dao::Recordset& rs, const std::string& column) {
  const kestrine::dao::Value v = rs.Fields(column).value();
  return v.is_null() ? std::string() : v.as_text();
}

}  // namespace orvex::output
