#include "gridops/grid_point_values.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "common/byte_file.h"
#include "gridio/geosoft_grid.h"
#include "gridio/grid_format.h"
#include "gridops/local_quadratic.h"

namespace qel {

namespace {

namespace lq = local_quadratic;

// An exact hit on the base cell: the single-precision 0.001 compared in double.
const double EXACT_HIT = static_cast<double>(0.001f);

// Base cell and offset along one axis: the cell one step back from the nearest one, cut
// toward zero, held to the grid.
template <typename Real>
void locate_axis(Real v, Real origin, Real step, int32_t count, int32_t& cell, double& offset) {
  const Real rel = v - origin;
  const Real q = (rel - step / Real(2)) / step;
  int32_t k = static_cast<int32_t>(q);  // the inside test bounds q
  k = std::min(k, count - 1);
  if (k < 1) k = 0;
  cell = k;
  offset = static_cast<double>((rel - static_cast<Real>(k) * step) / step);
}

template <typename Real>
std::optional<PointLocation> locate(Real x, Real y, const Ihdr& ihdr, const Dhdr& dhdr) {
  const int32_t nx = ihdr[ih::NX_OUT], ny = ihdr[ih::NY_OUT];
  const Real x0 = static_cast<Real>(dhdr[dh::OUT_X0]), x1 = static_cast<Real>(dhdr[dh::OUT_X1]);
  const Real y0 = static_cast<Real>(dhdr[dh::OUT_Y0]), y1 = static_cast<Real>(dhdr[dh::OUT_Y1]);
  const Real dx = static_cast<Real>(dhdr[dh::OUT_DX]), dy = static_cast<Real>(dhdr[dh::OUT_DY]);
  // A grid without cells or spacings has no point inside it.
  if (nx < 1 || ny < 1 || !(dx > 0) || !(dy > 0)) return std::nullopt;
  if (!(x0 - dx / 2 <= x && x <= x1 + dx / 2 && y0 - dy / 2 <= y && y <= y1 + dy / 2))
    return std::nullopt;
  // Extents that disagree with the cell counts could still put the point far away.
  const Real span_x = (x - x0) / dx, span_y = (y - y0) / dy;
  if (!(std::fabs(span_x) < Real(2.0e9)) || !(std::fabs(span_y) < Real(2.0e9))) return std::nullopt;
  PointLocation p{};
  locate_axis<Real>(x, x0, dx, nx, p.column, p.tx);
  locate_axis<Real>(y, y0, dy, ny, p.row, p.ty);
  return p;
}

// What differs between grids of reals and of 16-bit integers: how a stored cell enters
// the rule, and how a value is written out.
template <typename T>
struct CellKind;

template <>
struct CellKind<float> {
  static constexpr float NO_VALUE = DUMMY_R4;
  static float widen(float v) { return v; }
  // An exact hit: the cell as stored, a dummy too; in log mode its log10 round trip.
  static float node(float v, bool log_mode) {
    if (!log_mode) return v;
    return lq::log_round_trip(v).value_or(NO_VALUE);
  }
  static float result(float v, bool log_mode) {
    return log_mode && v > -1.0E10f ? lq::power_of_ten(v) : v;
  }
};

template <>
struct CellKind<int16_t> {
  static constexpr int16_t NO_VALUE = lq::INT16_NO_VALUE;
  // Only cells below the no-value mark are dummies; -32767 itself takes part.
  static float widen(int16_t v) { return v < NO_VALUE ? DUMMY_R4 : static_cast<float>(v); }
  static int16_t node(float v, bool log_mode) { return lq::int16_node_value(v, log_mode); }
  static int16_t result(float v, bool log_mode) {
    const double w = static_cast<double>(v);
    return lq::int16_result(log_mode && v > -1.0E10f ? std::pow(10.0, w) : w);
  }
};

// Reads cells of the grid, from the caller's array or the working grid file, widened to
// the single-precision values the rule works on.
template <typename T>
class CellReader {
 public:
  using Kind = CellKind<T>;

  CellReader(const BasicPointGridSource<T>& src, const Ihdr& ihdr, ByteFile* file)
      : src_(src),
        file_(file),
        nx_(ihdr[ih::NX_OUT]),
        ny_(ihdr[ih::NY_OUT]),
        sense_(ihdr[ih::SENSE]),
        offset_(ihdr[ih::DATA_OFFSET]),
        es_(ihdr[ih::ELEMENT_SIZE]) {
    data_end_ = geosoft::HEADER_BYTES + int64_t{sizeof(T)} * nx_ * ny_;
  }

  // One cell; a read that fails gives the dummy.
  float cell(int32_t column, int32_t row) const {
    if (src_.in_memory) {
      // In memory only sense -2 stores the north row first.
      const int64_t stored = sense_ == -2 ? int64_t{ny_} - 1 - row : row;
      const auto i = static_cast<size_t>(stored * nx_ + column);
      return i < src_.grid.size() ? Kind::widen(src_.grid[i]) : DUMMY_R4;
    }
    T v;
    return file_->read_at(position(column, row), &v, sizeof v) ? Kind::widen(v) : DUMMY_R4;
  }

  // The nine cells of the block whose south-west cell is (column, row). False when a
  // block row lies outside the data area or cannot be read: the point then has no value.
  // Cells beyond a grid narrower than three cells are dummies.
  bool block(int32_t column, int32_t row, std::array<float, 9>& out) const {
    for (int k = 0; k < 3; ++k) {
      const int32_t r = row + k;
      float* dest = out.data() + 3 * k;
      if (r < 0 || r >= ny_) {
        std::fill(dest, dest + 3, DUMMY_R4);
        continue;
      }
      const bool whole = column >= 0 && column + 2 < nx_;
      if (src_.in_memory || !whole) {
        for (int c = 0; c < 3; ++c) {
          const int32_t col = column + c;
          T v;
          if (col < 0 || col >= nx_) {
            dest[c] = DUMMY_R4;
          } else if (src_.in_memory) {
            dest[c] = cell(col, r);
          } else if (read_in_data(position(col, r), &v, 1)) {
            dest[c] = Kind::widen(v);
          } else {
            return false;
          }
        }
        continue;
      }
      T run[3];
      if (!read_in_data(position(column, r), run, 3)) return false;
      std::transform(run, run + 3, dest, Kind::widen);
    }
    return true;
  }

 private:
  int64_t position(int32_t column, int32_t row) const {
    return geosoft::element_position(sense_, offset_, es_, nx_, ny_, row + 1, column + 1) - 1;
  }
  // Block rows are read only when they lie wholly within the data area the header of a
  // working grid announces.
  bool read_in_data(int64_t offset, T* dest, size_t elements) const {
    const auto bytes = static_cast<int64_t>(elements * sizeof(T));
    if (offset < geosoft::HEADER_BYTES || offset + bytes > data_end_) return false;
    return file_->read_at(offset, dest, static_cast<size_t>(bytes));
  }

  const BasicPointGridSource<T>& src_;
  ByteFile* file_;
  int32_t nx_, ny_, sense_, offset_, es_;
  int64_t data_end_;
};

// The block last loaded at one place, kept while consecutive points fall into it.
template <typename T>
class KeptBlock {
 public:
  explicit KeptBlock(bool log_mode) : log_(log_mode) {}
  // The block whose south-west cell is (column, row); null when a row cannot be read
  // (nothing is kept then, so the next point tries afresh).
  const lq::Block* get(const CellReader<T>& reader, int32_t column, int32_t row) {
    if (!held_ || column != column_ || row != row_) {
      std::array<float, 9> raw;
      held_ = reader.block(column, row, raw);
      if (!held_) return nullptr;
      block_ = lq::make_block(raw, log_);
      column_ = column;
      row_ = row;
    }
    return &block_;
  }

 private:
  bool log_;
  bool held_ = false;
  int32_t column_ = 0, row_ = 0;
  lq::Block block_;
};

// The cell nearest to a point along one axis, from its base cell and its offset.
int32_t nearest_cell(int32_t base, double offset, int32_t count) {
  return std::clamp(base + static_cast<int32_t>(std::floor(offset + 0.5)), 0, count - 1);
}

template <typename T>
int32_t values_at_points(const BasicPointGridSource<T>& source, const Ihdr& ihdr, int32_t count,
                         const std::function<std::optional<PointLocation>(int32_t)>& locate,
                         std::span<T> values) {
  using Kind = CellKind<T>;
  if (!source.in_memory && source.file.empty()) return -1;
  const int64_t n = std::min<int64_t>(std::llabs(int64_t{count}), values.size());
  const bool log_mode = count < 0;
  std::fill(values.begin(), values.begin() + n, Kind::NO_VALUE);
  if (is_image_format(ihdr[ih::FORMAT])) return -1;

  ByteFile file;
  if (!source.in_memory) {
    // A file that cannot be opened is a failure, not a set of missing points.
    if (!file.open(to_path(std::string(source.file)), ByteFile::Mode::Read)) return -1;
  } else if (n < 1) {
    return 0;
  }
  const int32_t nx = ihdr[ih::NX_OUT], ny = ihdr[ih::NY_OUT];
  const CellReader<T> reader(source, ihdr, &file);
  KeptBlock<T> rule_block(log_mode), centred_block(log_mode);

  for (int64_t j = 0; j < n; ++j) {
    const auto where = locate(static_cast<int32_t>(j));
    if (!where) continue;
    if (std::abs(where->tx) + std::abs(where->ty) < EXACT_HIT) {
      values[j] = Kind::node(reader.cell(where->column, where->row), log_mode);
      continue;
    }

    // The rule's block centres on the base cell, which lies one cell south-west of the
    // cell nearest to the point. Whether the point has a value is the nearest cell's
    // matter, not the base cell's: callers take a missing value as "no data here" and
    // try another grid.
    const auto px = lq::place_axis(where->column, nx, where->tx);
    const auto py = lq::place_axis(where->row, ny, where->ty);
    const lq::Block* block = rule_block.get(reader, px.first, py.first);
    if (block == nullptr) continue;
    const int32_t near_column = nearest_cell(where->column, where->tx, nx);
    const int32_t near_row = nearest_cell(where->row, where->ty, ny);
    const int32_t bc = near_column - px.first, br = near_row - py.first;
    const bool near_valid = bc >= 0 && bc < 3 && br >= 0 && br < 3
                                ? block->ok(static_cast<lq::Cell>(3 * br + bc))
                                : !lq::is_dummy_cell(reader.cell(near_column, near_row));
    if (!near_valid) continue;

    if (const auto value = lq::value(*block, px.offset, py.offset)) {
      values[j] = Kind::result(*value, log_mode);
      continue;
    }
    // No rule of that block has all its cells: the block centred on the nearest cell
    // gives the value, down to that cell alone. Cells beyond the grid count as dummies.
    const lq::Block* centred = centred_block.get(reader, near_column - 1, near_row - 1);
    if (centred == nullptr) continue;
    const double t = static_cast<double>(where->column - near_column) + where->tx;
    const double u = static_cast<double>(where->row - near_row) + where->ty;
    const float value = lq::value(*centred, t, u).value_or(centred->value[lq::C]);
    values[j] = Kind::result(value, log_mode);
  }
  return 0;
}

}  // namespace

std::optional<PointLocation> locate_point(double x, double y, const Ihdr& ihdr, const Dhdr& dhdr) {
  return locate<double>(x, y, ihdr, dhdr);
}

std::optional<PointLocation> locate_point_single(float x, float y, const Ihdr& ihdr,
                                                 const Dhdr& dhdr) {
  return locate<float>(x, y, ihdr, dhdr);
}

int32_t grid_values_at_points(const PointGridSource& source, const Ihdr& ihdr, int32_t count,
                              const std::function<std::optional<PointLocation>(int32_t)>& locate,
                              std::span<float> values) {
  return values_at_points<float>(source, ihdr, count, locate, values);
}

int32_t grid_values_at_points(const PointGridSource& source, const Ihdr& ihdr, const Dhdr& dhdr,
                              int32_t count, std::span<const double> x, std::span<const double> y,
                              std::span<float> values) {
  return grid_values_at_points(
      source, ihdr, count, [&](int32_t j) { return locate_point(x[j], y[j], ihdr, dhdr); }, values);
}

int32_t grid_values_at_points_int16(const PointGridSource16& source, const Ihdr& ihdr,
                                    const Dhdr& dhdr, int32_t count, std::span<const double> x,
                                    std::span<const double> y, std::span<int16_t> values) {
  return values_at_points<int16_t>(
      source, ihdr, count, [&](int32_t j) { return locate_point(x[j], y[j], ihdr, dhdr); }, values);
}

}  // namespace qel
