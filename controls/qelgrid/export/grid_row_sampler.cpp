#include "qelgrid/export/grid_row_sampler.h"

#include "qelmath_calls/qelmath_args.h"
#include "qelmath_calls/qelmath_calls.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qelgrid::gridexport {

namespace {

using kestrine::qelmath::qelmath_calls;

constexpr int32_t kUnbound = -1;
// A point this close to a cell centre, in cells, is on it (GRDVALD's own exact hit).
constexpr double kOnCentre = 0.001;
// Storage senses whose rows GRDRDL reads from the south, or from the north.
constexpr int32_t kRowsFromSouth = 1, kRowsFromNorth = -2;

// The cell index of a coordinate, when it lies on a cell centre of the axis.
std::optional<int32_t> centre_index(double v, double origin, double step, int32_t count) {
  if (!(step > 0) || count < 1) return std::nullopt;
  const double at = (v - origin) / step;
  const double index = std::round(at);
  if (!(std::fabs(at - index) < kOnCentre) || index < 0 || index >= count) return std::nullopt;
  return static_cast<int32_t>(index);
}

int32_t point_values(const std::string& work_grid, const viewer::GridIntegerHeader& ihdr,
                     const viewer::GridRealHeader& dhdr, std::span<const double> x,
                     std::span<const double> y, std::span<float> values) {
  const auto f = qelmath_calls().GRDVALD;
  if (!f) return kUnbound;
  const int32_t mode = 0, count = static_cast<int32_t>(values.size());
  const auto name = kestrine::qelmath::text_arg(work_grid);
  int32_t status = kUnbound;
  f(&mode, name.data, name.length, ihdr.data(), dhdr.data(), nullptr, &count, x.data(), y.data(),
    values.data(), &status);
  return status;
}

int32_t cell_values(const std::string& work_grid, const viewer::GridIntegerHeader& ihdr,
                    const viewer::GridRealHeader& dhdr, const CellCentreRow& cells,
                    std::span<float> values) {
  const auto& calls = qelmath_calls();
  if (!calls.FOPEN || !calls.GRDRDL || !calls.FCLOSE) return kUnbound;
  const int32_t rows = ihdr[14];
  const int32_t stored = ihdr[5] == kRowsFromNorth ? rows - cells.row : cells.row + 1;
  const auto name = kestrine::qelmath::text_arg(work_grid);
  const int32_t unit = calls.FOPEN(name.data, name.length, nullptr);
  if (unit < 0) return kUnbound;
  std::vector<float> row(static_cast<size_t>(ihdr[13]), -1.0E32f);
  int32_t status = kUnbound;
  calls.GRDRDL(&unit, ihdr.data(), dhdr.data(), &stored, row.data(), &status);
  calls.FCLOSE(&unit);
  if (status < 0) return status;
  for (size_t i = 0; i < values.size(); ++i) values[i] = row[static_cast<size_t>(cells.columns[i])];
  return 0;
}

}  // namespace

std::optional<CellCentreRow> cell_centre_row(const viewer::GridIntegerHeader& ihdr,
                                             const viewer::GridRealHeader& dhdr,
                                             std::span<const double> x, std::span<const double> y) {
  if (x.size() != y.size() || x.empty()) return std::nullopt;
  const auto row = centre_index(y[0], dhdr[18], dhdr[21], ihdr[14]);
  if (!row) return std::nullopt;
  CellCentreRow cells{*row, {}};
  cells.columns.reserve(x.size());
  for (size_t i = 0; i < x.size(); ++i) {
    const auto r = centre_index(y[i], dhdr[18], dhdr[21], ihdr[14]);
    const auto c = centre_index(x[i], dhdr[16], dhdr[20], ihdr[13]);
    if (!r || *r != *row || !c) return std::nullopt;
    cells.columns.push_back(*c);
  }
  return cells;
}

GridRowSampler library_row_sampler() {
  return [](const std::string& work_grid, const viewer::GridIntegerHeader& ihdr,
            const viewer::GridRealHeader& dhdr, std::span<const double> x,
            std::span<const double> y, std::span<float> values) -> int32_t {
    const size_t n = std::min({x.size(), y.size(), values.size()});
    if (n > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return kUnbound;
    x = x.first(n), y = y.first(n), values = values.first(n);
    std::fill(values.begin(), values.end(), -1.0E32f);
    const bool rows_readable = ihdr[5] == kRowsFromSouth || ihdr[5] == kRowsFromNorth;
    if (const auto cells = cell_centre_row(ihdr, dhdr, x, y); cells && rows_readable)
      return cell_values(work_grid, ihdr, dhdr, *cells, values);
    return point_values(work_grid, ihdr, dhdr, x, y, values);
  };
}

}  // namespace qelgrid::gridexport
