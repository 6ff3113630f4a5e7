// Rows of [Readings Data Table] for the tests of the reading selection and the writers
// that select readings themselves.
#pragma once

#include "dao/dao.h"
#include "processing/decay/decay_matrix.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace orvex::output::testing {

using SelectionColumns = std::map<std::string, kestrine::dao::Value>;

// Three windows of one value: the chargeability over 15 to 25 ms is that value.
inline kestrine::dao::Bytes selection_decay(float mx) {
  processing::DecayMatrix m;
  m.resize(3);
  for (int32_t i = 1; i <= 3; ++i) {
    m.at(1, i) = 15.0f + 10.0f * static_cast<float>(i - 1);
    m.at(2, i) = 10.0f;
    for (int32_t c : {4, 5, 6}) m.at(c, i) = mx;
  }
  return processing::encode_decay(m);
}

// Inserts a reading with these columns; returns its ReadingID.
inline int32_t insert_selection_reading(kestrine::dao::Database& db, const SelectionColumns& columns) {
  std::string list, marks;
  std::vector<kestrine::dao::Value> values;
  for (const auto& [name, value] : columns) {
    list += (list.empty() ? "" : ", ") + name;
    marks += marks.empty() ? "?" : ", ?";
    values.push_back(value);
  }
  db.Execute("INSERT INTO [Readings Data Table] (" + list + ") VALUES (" + marks + ")", values);
  auto rs = db.OpenRecordset("SELECT MAX(ReadingID) AS M FROM [Readings Data Table]");
  return rs.Fields("M").value().as_long();
}

}  // namespace orvex::output::testing
