// A stored window set for the output window's tests: one row of [Output Time Windows]
// written as the program writes it.
#pragma once

#include "dao/dao.h"
#include "processing/window_sets/window_rows.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::output::testing {

// Adds the set and returns its ID.
inline int32_t add_stored_window_set(kestrine::dao::Database& db, const std::string& name,
                                     float first_delay, float mx_start, float mx_end,
                                     std::vector<float> centres, std::vector<float> widths) {
  kestrine::dao::Recordset rs = db.OpenRecordset("SELECT * FROM [Output Time Windows]");
  processing::TimeWindowSet set;
  set.Name = name;
  set.FirstDelay = first_delay;
  set.MxStart = mx_start;
  set.MxEnd = mx_end;
  processing::set_windows(set, std::move(centres), std::move(widths));
  rs.AddNew();
  processing::write_window_row(rs, set);
  return rs.Fields("ID").value().as_long();
}

}  // namespace orvex::output::testing
