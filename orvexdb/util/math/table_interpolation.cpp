#include "util/math/table_interpolation.h"

#include "util/math/sorted_search.h"

#include <algorithm>
#include <cmath>

namespace orvex::util {

int32_t interpolate_table(std::span<const double> x_list, std::span<const double> first,
                          std::span<const double> second, std::span<const double> third, double x,
                          std::array<double, 3>& values) {
  const std::size_t n = std::min({x_list.size(), first.size(), second.size(), third.size()});
  if (n == 0 || x < x_list[0] || x > x_list[n - 1]) return -1;
  const std::span<const double> columns[3] = {first, second, third};

  int32_t i = -1;
  search_sorted_variants(x_list.first(n), x, i, 0);
  if (std::fabs(x - x_list[std::size_t(i)]) < 0.01) {
    for (int c = 0; c < 3; ++c) values[std::size_t(c)] = columns[c][std::size_t(i)];
    return 0;
  }
  if (i >= int32_t(n) - 1) i = int32_t(n) - 2;
  if (x < x_list[std::size_t(i)]) i -= 1;
  const auto k = std::size_t(i);
  const double d = std::max(x_list[k + 1] - x_list[k], 0.0001);
  for (int c = 0; c < 3; ++c)
    values[std::size_t(c)] =
        columns[c][k] + (x - x_list[k]) * (columns[c][k + 1] - columns[c][k]) / d;
  return 0;
}

}  // namespace orvex::util
