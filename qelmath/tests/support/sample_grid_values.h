// The published values of the sample grids in testdata/geosoft-grids (om_*.grd).
#pragma once

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "support/test_data.h"

namespace test_support {

constexpr int kSampleColumns = 50, kSampleRows = 49;

// om_expected.txt: 49 rows from the south, 50 values each from the west; NaN where the
// cell is a dummy ("nan" in the file).
inline std::vector<double> sample_grid_values() {
  std::ifstream in(kestrine::testing::testdata("geosoft-grids/om_expected.txt"));
  std::vector<double> v;
  std::string word;
  while (in >> word) v.push_back(word == "nan" ? std::nan("") : std::stod(word));
  return v;
}

// The same, one vector per row.
inline std::vector<std::vector<double>> sample_grid_rows() {
  const std::vector<double> v = sample_grid_values();
  std::vector<std::vector<double>> rows;
  for (size_t i = 0; i + kSampleColumns <= v.size(); i += kSampleColumns)
    rows.emplace_back(v.begin() + static_cast<std::ptrdiff_t>(i),
                      v.begin() + static_cast<std::ptrdiff_t>(i + kSampleColumns));
  return rows;
}

}  // namespace test_support
