// The viewer's histogram as tables: the synthetic shapes that replace a grid's value
// counts, the cumulative table built from counts as the numerical library builds it, the
// bars of the histogram graph and the cumulative percentage the graph's read-out shows.
#pragma once

#include "qelplot/host_array.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace qelgrid::viewer {

// The histogram panel's Style list, by list position.
enum class HistogramStyle : int32_t {
  FromGrid = 0,
  Gaussian = 1,
  Uniform = 2,
  Log = 3,
  ReverseLog = 4
};
inline constexpr std::array<const char*, 5> histogram_style_names{"From Grid", "Gaussian",
                                                                  "Uniform", "Log", "Reverse Log"};

// The shape value of value bin i (1 to 4096) of a synthetic style, a whole number rounded
// with halves to even; 0 for FromGrid.
int32_t synthetic_shape_value(HistogramStyle style, int32_t i);

// The cumulative table of 4096 colour positions from 4096 counts: the counts of bins 2 to
// 4096 scaled down to 32000 in all when they hold more, summed in single precision and
// spread over 1 to 4096 (the first bin's count is left out, so entry 1 is 1; entry 4096 is
// 4096). All-zero counts give the identity.
std::vector<int32_t> cumulative_from_counts(const std::vector<int32_t>& counts);

// Both tables of a synthetic style: the shape values as the counts and their cumulative
// table.
void fill_synthetic_histogram(HistogramStyle style, std::vector<int32_t>& counts,
                              std::vector<int32_t>& cumulative);

// The bars the histogram graph shows for the bins box: 256 unless the text is a number of
// at least 32, which is rounded. The table has 4096 entries, so more bars only add empty
// ones; a count beyond histogram_graph_most_bins is taken as that many, so that a typed
// number cannot exhaust memory.
inline constexpr int32_t histogram_graph_default_bins = 256;
inline constexpr int32_t histogram_graph_most_bins = 65536;
int32_t histogram_graph_bins(std::string_view text);
// Whether the bins box asks for the graph to be drawn again: a number of at least 32.
bool histogram_bins_text_redraws(std::string_view text);

// The graph's data: one series, (0, 0) = 1 and (1, 0) = 0; for bar c = 1 to n, x from
// grmin (bar 1) to grmax (bar n) and y the per cent of cells between the table entries
// that bound the bar. ymax is the largest y (-1 for no bar).
struct HistogramGraphData {
  qel::HostArray2D<double> data;
  double ymax = -1;
};
HistogramGraphData histogram_graph_data(const std::vector<int32_t>& cumulative, double grmin,
                                        double grmax, int32_t n);

// The cumulative per cent at value x (the table entry of its bin, the bin clamped to 1 to
// 4096, x 100 / 4095); none when the bin width is not positive or grmin is not above
// -1e30.
std::optional<double> cumulative_percentage_at(double x, double grmin, float bin_width,
                                               const std::vector<int32_t>& cumulative);

}  // namespace qelgrid::viewer
