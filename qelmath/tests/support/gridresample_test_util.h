// Helpers for the resampling and fill tests: small grids from a formula, the values of a
// written grid by (column, row from the south), and the work budget held for one scope.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/work_memory.h"
#include "gridfile_test_util.h"

namespace resample_test {

namespace fs = std::filesystem;
using gridfile_test::read_bytes;

// The work budget for the life of the object; no limit again afterwards.
class Budget {
 public:
  explicit Budget(int64_t bytes) { qel::set_work_memory_budget(bytes); }
  ~Budget() { qel::set_work_memory_budget(-1); }
  Budget(const Budget&) = delete;
  Budget& operator=(const Budget&) = delete;
};

// A grid of 4-byte reals (or 2-byte integers) whose cell (c, r), r counted from the
// south, holds f(c, r); stored in the header's row order.
template <typename T>
void write_formula_grid(const fs::path& p, qel::geosoft::Header h,
                        const std::function<double(int, int)>& f) {
  std::vector<T> cells;
  for (int k = 0; k < h.nv; ++k) {
    const int r = h.kx == 1 ? k : h.nv - 1 - k;
    for (int c = 0; c < h.ne; ++c) cells.push_back(static_cast<T>(f(c, r)));
  }
  gridfile_test::write_grid<T>(p, h, cells);
}

// A written grid: its header and its cells by (column, row from the south).
struct Grid {
  qel::geosoft::Header h;
  std::vector<uint8_t> bytes;
  float at(int c, int r) const {
    const int k = h.kx == 1 ? r : h.nv - 1 - r;
    const size_t i = static_cast<size_t>(k) * static_cast<size_t>(h.ne) + static_cast<size_t>(c);
    if (h.es == 2) return gridfile_test::at<int16_t>(bytes, 512 + 2 * i);
    return gridfile_test::at<float>(bytes, 512 + 4 * i);
  }
};

inline Grid read_grid(const fs::path& p) {
  Grid g;
  g.bytes = read_bytes(p);
  qel::geosoft::HeaderBytes head{};
  if (g.bytes.size() >= head.size()) {
    std::copy_n(g.bytes.begin(), head.size(), head.begin());
    g.h = qel::geosoft::decode_header(head);
  }
  return g;
}

}  // namespace resample_test
