#include "gridio/grid_writers.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "common/byte_file.h"
#include "common/dummy_values.h"
#include "common/work_memory.h"
#include "gridio/geosoft_grid.h"
#include "gridio/grid_output.h"

namespace qel {

namespace {

constexpr float kRealInitMin = 1.0E32f, kRealInitMax = -1.0E32f;
constexpr float kShortInitMin = 1.0E30f, kShortInitMax = -1.0E30f;

geosoft::Header header_for(const GridPlacement& g, int32_t es, int32_t sf, int32_t kx) {
  geosoft::Header h;
  h.es = es, h.sf = sf, h.ne = g.ne, h.nv = g.nv, h.kx = kx;
  h.x0 = g.x0, h.y0 = g.y0, h.de = g.de, h.dv = g.dv;
  h.zbase = 0.0, h.zmult = 1.0, h.prcs = 0;
  return h;
}

// Index in an array (or a stored block) of the value of grid row r, column c (0-based,
// row 0 southern) for a 16-bit layout code.
size_t short_index(int32_t layout, int32_t ne, int32_t nv, int32_t r, int32_t c) {
  switch (layout) {
    case 1:
      return static_cast<size_t>(r) * ne + c;
    case -1:
      return static_cast<size_t>(c) * nv + r;
    case 2:
      return static_cast<size_t>(c) * nv + (nv - 1 - r);
    default:
      return static_cast<size_t>(nv - 1 - r) * ne + c;
  }
}

bool column_layout(int32_t layout) { return layout == -1 || layout == 2; }

}  // namespace

float back_transform(float v, int32_t transform) {
  if (transform == 2) return std::pow(LOG_BASE, v);
  if (transform == 3) {
    if (v > 1.0f) return std::pow(LOG_BASE, v - 1.0f);
    if (v < -1.0f) return -std::pow(LOG_BASE, -v - 1.0f);
  }
  return v;
}

int32_t back_transform_i2(int32_t v, int32_t transform) {
  auto power = [](int32_t n) { return std::pow(static_cast<double>(LOG_BASE), n); };
  double r = v;
  if (transform == 2) r = std::trunc(power(v));
  if (transform == 3) {
    if (v > 1) r = std::trunc(power(v - 1));
    if (v < -1) r = -std::trunc(power(-v - 1));
  }
  // Results beyond 16 bits are held at the largest values that are not the dummy.
  if (!(r <= 32767.0)) r = 32767.0;
  if (r < -32766.0) r = -32766.0;
  return static_cast<int32_t>(r);
}

int32_t write_real_grid(const std::string& name, int32_t mode, std::span<const float> values,
                        const GridPlacement& g, int32_t kx, float dummy, int32_t transform,
                        float constant, ValueRange& range) {
  range = {kRealInitMin, kRealInitMax};
  if (name.size() < 3 || g.ne < 1 || g.nv < 1) return -1;
  const auto ne = static_cast<size_t>(g.ne);
  const size_t cells = ne * static_cast<size_t>(g.nv);

  ByteFile* unit = nullptr;
  const bool from_arrays = mode == SOURCE_ROWS_SOUTH_FIRST || mode == SOURCE_ROWS_NORTH_FIRST;
  if (mode != SOURCE_CONSTANT && !from_arrays) unit = UnitTable::instance().get(mode);
  if (mode != SOURCE_CONSTANT && unit == nullptr && values.size() < cells) return -1;

  NewGridFile out;
  if (!out.create(name)) return -1;
  geosoft::Header h = header_for(g, 4, 2, kx == 1 ? 1 : -2);
  h.zmin = kRealInitMin, h.zmax = kRealInitMax;
  if (!geosoft::write_header(out.file(), h)) return -1;

  const float tolerance = static_cast<float>(dummy_tolerance(dummy));
  float zmin = kRealInitMin, zmax = kRealInitMax;
  std::vector<float> row(ne);
  int64_t unit_pos = 0;  // the unit's file is read from its first byte on
  for (int32_t r = 0; r < g.nv; ++r) {
    if (mode == SOURCE_CONSTANT) {
      std::fill(row.begin(), row.end(), constant);
    } else if (unit != nullptr) {
      if (!unit->read_at(unit_pos, row.data(), ne * sizeof(float))) return -1;
      unit_pos += static_cast<int64_t>(ne * sizeof(float));
    } else if (mode == SOURCE_ROWS_SOUTH_FIRST || mode == SOURCE_ROWS_NORTH_FIRST) {
      const size_t src = mode == SOURCE_ROWS_SOUTH_FIRST ? r : g.nv - 1 - r;
      std::copy_n(values.begin() + static_cast<ptrdiff_t>(src * ne), ne, row.begin());
    } else {
      for (size_t c = 0; c < ne; ++c) row[c] = values[c * g.nv + r];
    }
    for (float& v : row) {
      // Values that are not numbers are missing values too.
      if (!std::isfinite(v) || std::fabs(v - dummy) < tolerance) {
        v = DUMMY_R4;
        continue;
      }
      if (mode == SOURCE_CONSTANT) continue;
      v = back_transform(v, transform);
      if (!std::isfinite(v)) {
        v = DUMMY_R4;
      } else if (v > -1.0E30f) {
        zmin = std::min(zmin, v);
        zmax = std::max(zmax, v);
      }
    }
    const int64_t at =
        geosoft::element_position(h.kx, geosoft::HEADER_BYTES, 4, g.ne, g.nv, r + 1, 1) - 1;
    if (!out.file().write_at(at, row.data(), ne * sizeof(float))) return -1;
  }
  if (unit != nullptr) unit->seek(unit_pos);
  if (mode == SOURCE_CONSTANT && std::isfinite(constant) &&
      !(std::fabs(constant - dummy) < tolerance) && constant > -1.0E30f)
    zmin = zmax = constant;
  if (!geosoft::write_range(out.file(), zmin, zmax)) return -1;
  out.keep();
  range = {zmin, zmax};
  return 0;
}

int32_t write_short_grid(const std::string& name, int32_t mode, int32_t layout,
                         std::span<const int16_t> rows, std::span<const int16_t> columns,
                         int64_t offset, const GridPlacement& g, int16_t dummy, int32_t transform,
                         ValueRange& range) {
  range = {kShortInitMin, kShortInitMax};
  ByteFile* unit = nullptr;
  if (mode != 0 && mode != -1) {
    unit = UnitTable::instance().get(mode);
    if (unit == nullptr) return -1;
  }
  if (g.ne < 1 || g.nv < 1) return -1;
  const auto ne = static_cast<size_t>(g.ne);
  const size_t cells = ne * static_cast<size_t>(g.nv);
  const std::span<const int16_t> array = column_layout(layout) ? columns : rows;
  if (mode == 0 && array.size() < cells) return -1;

  // A unit's values are held whole when the memory is there, else read when needed.
  std::unique_ptr<int16_t[]> work;
  if (unit != nullptr) {
    work = try_alloc_work<int16_t>(cells);
    if (work && !unit->read_at(offset, work.get(), cells * sizeof(int16_t))) return -1;
  }

  NewGridFile out;
  if (!out.create(output_grid_name(name))) return -1;
  const geosoft::Header h = header_for(g, 2, 1, 1);
  // Integer grids keep 4-byte integer statistics; none until the rows are written.
  if (!geosoft::write_header(out.file(), h) ||
      !geosoft::write_integer_statistics(out.file(), std::nullopt, geosoft::DUMMY_I2))
    return -1;

  std::optional<std::pair<int32_t, int32_t>> seen;
  std::vector<int16_t> row(ne);
  for (int32_t r = 0; r < g.nv; ++r) {
    if (mode == -1) {
      std::fill(row.begin(), row.end(), dummy);
    } else if (unit == nullptr || work) {
      const int16_t* src = unit ? work.get() : array.data();
      for (int32_t c = 0; c < g.ne; ++c) row[c] = src[short_index(layout, g.ne, g.nv, r, c)];
    } else if (!column_layout(layout)) {
      const int64_t at = offset + 2 * static_cast<int64_t>(short_index(layout, g.ne, g.nv, r, 0));
      if (!unit->read_at(at, row.data(), ne * sizeof(int16_t))) return -1;
    } else {
      for (int32_t c = 0; c < g.ne; ++c) {
        const int64_t at = offset + 2 * static_cast<int64_t>(short_index(layout, g.ne, g.nv, r, c));
        if (!unit->read_at(at, &row[c], sizeof(int16_t))) return -1;
      }
    }
    for (int16_t& v : row) {
      if (mode == -1 || v == dummy) {
        v = geosoft::DUMMY_I2;
        continue;
      }
      const int32_t t = back_transform_i2(v, transform);
      v = static_cast<int16_t>(t);
      if (t == geosoft::DUMMY_I2) continue;  // reads back as a missing value
      seen =
          seen ? std::pair{std::min(seen->first, t), std::max(seen->second, t)} : std::pair{t, t};
    }
    const int64_t at = geosoft::HEADER_BYTES + 2 * static_cast<int64_t>(ne) * r;
    if (!out.file().write_at(at, row.data(), ne * sizeof(int16_t))) return -1;
  }
  if (!geosoft::write_integer_statistics(out.file(), seen, geosoft::DUMMY_I2)) return -1;
  out.keep();
  if (seen) range = {static_cast<float>(seen->first), static_cast<float>(seen->second)};
  return 0;
}

}  // namespace qel
