// Small builders shared by the graph control's tests.
#pragma once

#include "qelplot/chart_engine.h"

#include <initializer_list>
#include <vector>

namespace qel::testing {

// A registration array from rows: code first, then the values of columns 1..C.
inline HostArray2D<double> rows_array(std::initializer_list<std::vector<double>> rows) {
  const int r = static_cast<int>(rows.size()) - 1;
  const int c = static_cast<int>(rows.begin()->size()) - 1;
  HostArray2D<double> a(0, r, 0, c);
  int i = 0;
  for (const auto& row : rows) {
    for (int j = 0; j <= c; ++j) a(i, j) = row[static_cast<std::size_t>(j)];
    ++i;
  }
  return a;
}

}  // namespace qel::testing
