#include "numerics/triangulation/triangulate_driver.h"

#include <cmath>
#include <fstream>
#include <span>

#include "common/byte_file.h"
#include "common/work_memory.h"
#include "gridio/grid_writers.h"
#include "gridio/text/fixed_fields.h"
#include "numerics/min_curvature/min_curvature.h"
#include "numerics/triangulation/triangulation.h"

namespace qel {

namespace {

constexpr int32_t kNoWork = -1001;

// Appends lines to the log, each ended by CR LF; opened per block.
class TriangulationLog {
 public:
  explicit TriangulationLog(bool replace)
      : out_("trngl.log", std::ios::binary | (replace ? std::ios::trunc : std::ios::app)) {}
  TriangulationLog& line(const std::string& text) {
    out_ << text << "\r\n";
    return *this;
  }

 private:
  std::ofstream out_;
};

struct Extent {
  double x0, x1, y0, y1;
};

// Reads the usable points within the grid's extent, their values transformed; stores
// them when x is given (up to `capacity`). Returns the number accepted, or kNoWork when
// the read buffer cannot be had (a memory failure is not "too few points").
int32_t read_points(ByteFile& data, const minc::RecordLayout& layout, const Extent& e, double* x,
                    double* y, double* z, int32_t capacity, float& zlo, float& zhi) {
  minc::ScatteredRecords records(data, layout);
  if (!records.ok()) return kNoWork;
  minc::ScatteredPoint p;
  int32_t n = 0;
  while (records.next(p)) {
    if (p.x < e.x0 || p.x > e.x1 || p.y < e.y0 || p.y > e.y1) continue;
    const float v = minc::forward_transform(p.z, layout.transform);
    if (x != nullptr) {
      if (n >= capacity) break;
      x[n] = p.x, y[n] = p.y, z[n] = v;
      zlo = std::min(zlo, v);
      zhi = std::max(zhi, v);
    }
    ++n;
  }
  return n;
}

std::string xy_fields(const double* x, const double* y, int32_t k) {
  return fixed_field(x[k], 12, 4) + fixed_field(y[k], 12, 4);
}

bool left(const double* x, const double* y, int32_t a, int32_t b, int32_t c) {
  return tri::left_of_line(x[a], y[a], x[b], y[b], x[c], y[c]);
}

}  // namespace

TriangulateResult grid_by_triangulation(const TriangulateRequest& r) {
  TriangulateResult result;
  TriangulationLog(true)
      .line(" X origin " + fixed_field(r.x0, 12, 2))
      .line(" Y origin " + fixed_field(r.y0, 14, 2))
      .line(" X cell size " + fixed_field(r.dx, 12, 4))
      .line(" Y cell size " + fixed_field(r.dy, 12, 4))
      .line(" Num columns  " + int_field(r.nx, 6))
      .line(" Num rows  " + int_field(r.ny, 6))
      .line(" Z channel " + int_field(r.valcol, 6))
      .line(" Max channel " + int_field(r.nval, 6))
      .line(" null data " + fixed_field(r.dummy, 12, 3));

  const Extent extent{r.x0, r.x0 + static_cast<float>(r.nx - 1) * r.dx, r.y0,
                      r.y0 + static_cast<float>(r.ny - 1) * r.dy};
  ByteFile data;
  const bool opened = data.open(to_path(r.data_file), ByteFile::Mode::Read);
  TriangulationLog(false).line(" readbindata : " + r.data_file);
  const minc::RecordLayout layout{r.xy_double, std::max(r.nval, 0), r.valcol, r.dummy, r.transform};
  // A value column outside the record gives no usable point.
  const bool columns_ok = r.nval >= 1 && r.valcol >= 1 && r.valcol <= r.nval;
  float zlo = 1.0e32f, zhi = -1.0e32f;
  int32_t n = opened && columns_ok
                  ? read_points(data, layout, extent, nullptr, nullptr, nullptr, 0, zlo, zhi)
                  : 0;
  if (n == kNoWork) {
    result.status = kNoWork;
    return result;
  }
  TriangulationLog(false).line(" num data : " + int_field(n, 8));
  if (n < 3) {
    result.status = -1;
    return result;
  }

  const auto cap = static_cast<size_t>(n) + 32;
  auto x = try_alloc_work<double>(cap), y = try_alloc_work<double>(cap),
       z = try_alloc_work<double>(cap);
  const size_t lists_size = 24 * static_cast<size_t>(n);
  auto list = try_alloc_work<int32_t>(lists_size), lnext = try_alloc_work<int32_t>(lists_size),
       llast = try_alloc_work<int32_t>(lists_size);
  auto grid = try_alloc_work<float>(static_cast<size_t>(r.nx) * r.ny);
  if (!x || !y || !z || !list || !lnext || !llast || !grid) {
    result.status = kNoWork;
    return result;
  }
  n = read_points(data, layout, extent, x.get(), y.get(), z.get(), n, zlo, zhi);
  data.close();
  if (n == kNoWork) {
    result.status = kNoWork;
    return result;
  }
  TriangulationLog(false)
      .line(" num data : " + int_field(n, 8))
      .line(" zmin,zmax : " + fixed_field(zlo, 12, 4) + fixed_field(zhi, 12, 4));
  if (n < 3) {
    result.status = -1;
    return result;
  }

  double *px = x.get(), *py = y.get(), *pz = z.get();
  tri::reorder<double>(n, 3, pz, px, py, llast.get());
  if (left(px, py, 0, 1, 2) && left(px, py, 1, 0, 2)) {
    TriangulationLog(false)
        .line(" first point : " + xy_fields(px, py, 0))
        .line(" second point : " + xy_fields(px, py, 1))
        .line(" third point : " + xy_fields(px, py, 2));
    px[n] = px[0], py[n] = py[0], pz[n] = pz[0];
    for (int32_t k = 3; k < n; ++k) {
      if (left(px, py, k, 1, 2) && left(px, py, 1, k, 2)) continue;
      px[0] = px[k], py[0] = py[k], pz[0] = pz[k];
      px[k] = px[n], py[k] = py[n], pz[k] = pz[n];
      break;
    }
  }

  // Coinciding points are merged before the mesh is built, so every other point is
  // triangulated whatever its place in the value order.
  const tri::Lists lists{list.get(), lnext.get(), llast.get()};
  int32_t lnew = 0;
  const int32_t ier = tri::build_mesh<double>(n, px, py, pz, lists, lnew, true);
  if (ier != 0) {
    result.status = ier == tri::kNoWorkMemory ? kNoWork : -1;
    return result;
  }

  int32_t istart = 1;
  const tri::Nodes<double> nodes{px, py};
  const tri::ConstLists view(lists);
  for (int32_t j = 0; j < r.ny; ++j) {
    for (int32_t i = 0; i < r.nx; ++i) {
      const double gx = r.x0 + i * r.dx, gy = r.y0 + j * r.dy;
      double value = 0;
      const tri::Interpolated at =
          tri::interpolate<double>(n, gx, gy, nodes, pz, view, istart, value);
      float node = static_cast<float>(value);
      if (at.ier != 0) {
        node = r.dummy;
      } else if (r.blank_distance > 0) {
        const int32_t v[3] = {at.where.i1, at.where.i2, at.where.i3};
        bool far = true;
        for (int32_t k : v) {
          if (k == 0) continue;
          if (std::hypot(gx - px[k - 1], gy - py[k - 1]) < r.blank_distance) far = false;
        }
        if (far) node = r.dummy;
      }
      grid[static_cast<size_t>(j) * r.nx + i] = node;
    }
  }

  const std::string path = r.grid_file.size() < 2 ? std::string("outfile.grd") : r.grid_file;
  ValueRange range{};
  result.status =
      write_real_grid(path, SOURCE_ROWS_SOUTH_FIRST,
                      std::span<const float>(grid.get(), static_cast<size_t>(r.nx) * r.ny),
                      GridPlacement{r.nx, r.ny, r.x0, r.y0, r.dx, r.dy}, r.roworder, r.dummy,
                      r.transform, 0.0f, range);
  result.zmin = range.zmin;
  result.zmax = range.zmax;
  return result;
}

}  // namespace qel
