#include "display/image/display_histogram.h"

#include "display/image/display_grid_calls.h"
#include "imagefiles/histograms/histogram_file.h"
#include "util/numbers/locale_numbers.h"

#include <cmath>
#include <stdexcept>

namespace orvex::display {

void build_equalisation_table(double range_min, double range_max, std::span<int32_t> counts,
                              std::span<int32_t> table) {
  const size_t n = imagefiles::histogram_entries;
  if (counts.size() < n || table.size() < n)
    throw std::invalid_argument("A histogram needs 4096 counts and table entries.");
  counts[0] = 0;
  if (std::fabs(range_max - range_min) < 0.00001) {
    for (size_t i = 0; i < n; ++i) table[i] = static_cast<int32_t>(i + 1);
    return;
  }
  double total = 0;
  for (size_t i = 0; i < n; ++i) total += counts[i];
  const float factor = total > 32000 ? static_cast<float>(32000.0 / total) : 1.0f;
  table[0] = 0;
  for (size_t i = 1; i < n; ++i)
    table[i] = table[i - 1] +
               static_cast<int32_t>(util::round_half_even(counts[i] * static_cast<double>(factor)));
  const int32_t last = table[n - 1];
  if (last <= 0) return;
  for (size_t i = 0; i < n; ++i)
    table[i] = static_cast<int32_t>(util::round_half_even(
        static_cast<double>(static_cast<float>(table[i])) * 4095.0 / last + 1.0 + 0.0001));
}

void compute_display_histogram(const std::string& grid, GridHeader& h, float fraction,
                               std::span<int32_t> counts, std::span<int32_t> table,
                               float& bin_width, int32_t& status) {
  if (!(fraction > 0 && fraction <= 1)) fraction = 1;
  status = grid_histogram(grid, h, fraction, counts);
  if (status < 0) return;
  if (std::fabs(h.d(15) - h.d(14)) < 1e-6) h.d(15) += 0.01;
  bin_width = static_cast<float>((h.d(15) - h.d(14)) / 4095.0);
  build_equalisation_table(h.d(14), h.d(15), counts, table);
}

}  // namespace orvex::display
