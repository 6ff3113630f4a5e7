// Columns of the current reading row as the export writers read them: a Null either
// has a stand-in value or, where the writer needs a number or a text, ends the run with
// a message that names the reading and the column.
#pragma once

#include "dao/dao.h"

#include <string>
#include <string_view>

namespace orvex::output {

// "Reading 17 (Rx line 100N, Tx line 100N) has no value in PlotPointX": the row by the
// ReadingID and line labels it has (a row of a line query has no ReadingID).
std::string null_field_message(kestrine::dao::Recordset& rs, std::string_view column);

// The column's value; a Null raises std::runtime_error with null_field_message.
kestrine::dao::Value required_field(kestrine::dao::Recordset& rs, const std::string& column);

inline double field_number(kestrine::dao::Recordset& rs, const std::string& column,
                           double null_value) {
  const kestrine::dao::Value v = rs.Fields(column).value();
  return v.is_null() ? null_value : v.as_double();
}

inline std::string field_text(kestrine::dao::Recordset& rs, const std::string& column) {
  const kestrine::dao::Value v = rs.Fields(column).value();
  return v.is_null() ? std::string() : v.as_text();
}

inline double required_field_number(kestrine::dao::Recordset& rs, const std::string& column) {
  return required_field(rs, column).as_double();
}

inline std::string required_field_text(kestrine::dao::Recordset& rs, const std::string& column) {
  return required_field(rs, column).as_text();
}

}  // namespace orvex::output
