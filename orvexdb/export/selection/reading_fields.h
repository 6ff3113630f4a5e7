// Columns of the current reading row as the export writers read them: a Null either
// has a stand-in value or, where the writer needs a number or a text, ends the run with
// a message that names the reading and the column.
#pragma once

#include "dao/dao.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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

// The fields a loop reads row after row of one recordset: each name found once among its
// fields, then read by its position. A name the recordset lacks is looked up by name
// when it is read, so it raises as Fields(name) does.
class FieldPositions {
 public:
  FieldPositions() = default;
  FieldPositions(kestrine::dao::Recordset& rs, std::vector<std::string> names);

  kestrine::dao::Field field(std::size_t k) const;
  kestrine::dao::Value value(std::size_t k) const { return field(k).value(); }
  double number(std::size_t k, double null_value) const {
    const kestrine::dao::Value v = value(k);
    return v.is_null() ? null_value : v.as_double();
  }
  std::string text(std::size_t k) const {
    const kestrine::dao::Value v = value(k);
    return v.is_null() ? std::string() : v.as_text();
  }
  const std::string& name(std::size_t k) const { return names_.at(k); }

 private:
  kestrine::dao::Recordset* rs_ = nullptr;
  std::vector<std::string> names_;
  std::vector<int> positions_;
};

inline std::string required_field_text(kestrine::dao::Recordset& rs, const std::string& column) {
  return required_field(rs, column).as_text();
}

}  // namespace orvex::output
