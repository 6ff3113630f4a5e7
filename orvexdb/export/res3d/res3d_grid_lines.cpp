#include "export/res3d/res3d_grid_lines.h"

#include "export/output_numbers.h"

#include <algorithm>
#include <string>

namespace orvex::output {

namespace {
constexpr int32_t kGridField = 12;
constexpr std::size_t kGridLineLength = 120;
}  // namespace

std::vector<double> padded_axis(const std::vector<double>& nodes, float padding, int32_t count) {
  const int32_t m = padding > 0 ? std::max(count, 0) : 0;
  std::vector<double> axis;
  if (nodes.empty()) return axis;
  for (int32_t i = m; i >= 1; --i) axis.push_back(nodes.front() - i * static_cast<double>(padding));
  axis.insert(axis.end(), nodes.begin(), nodes.end());
  for (int32_t i = 1; i <= m; ++i) axis.push_back(nodes.back() + i * static_cast<double>(padding));
  return axis;
}

void write_grid_line_block(OutputFile& out, const std::vector<double>& nodes, float padding,
                           int32_t count) {
  const int32_t m = padding > 0 ? std::max(count, 0) : 0;
  const std::vector<double> axis = padded_axis(nodes, padding, count);
  std::string line;
  for (std::size_t k = 0; k < axis.size(); ++k) {
    line += fitted_number_cell(axis[k], "0.0", kGridField, true);
    const bool node =
        k >= static_cast<std::size_t>(m) && k < static_cast<std::size_t>(m) + nodes.size();
    if (node && line.size() > kGridLineLength) {
      out.write_line(line);
      line.clear();
    }
  }
  out.write_line(line);
}

}  // namespace orvex::output
