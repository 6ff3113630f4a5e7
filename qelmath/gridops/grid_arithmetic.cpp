#include "gridops/grid_arithmetic.h"

#include <cmath>
#include <vector>

#include "common/byte_file.h"
#include "common/grid_header.h"
#include "gridio/geosoft_grid.h"
#include "gridio/grid_output.h"

namespace qel {

namespace fs = std::filesystem;

namespace {

bool valid(float v) { return std::isfinite(v) && v > -1.0E30f; }

float plus_constant(float v, double constant) {
  // The constant's own "missing" test is against -1.0E30 as a single real.
  if (constant > static_cast<double>(-1.0E30f))
    return static_cast<float>(static_cast<double>(v) + constant);
  return v;
}

bool same_geometry(const geosoft::Header& a, const geosoft::Header& b) {
  if (a.kx != b.kx || a.ne != b.ne || a.nv != b.nv) return false;
  if (a.es != b.es || a.sf != b.sf) return false;
  const double origin_tol = static_cast<double>(0.01f);
  const double cell_tol = static_cast<double>(1.0E-5f);
  return std::fabs(a.x0 - b.x0) <= origin_tol && std::fabs(a.y0 - b.y0) <= origin_tol &&
         std::fabs(a.de - b.de) <= cell_tol && std::fabs(a.dv - b.dv) <= cell_tol;
}

}  // namespace

float combine_cells(int32_t op, double constant, float g1, float g2) {
  float r;
  switch (op) {
    case 1:
      if (!valid(g1) || !valid(g2)) return DUMMY_R4;
      r = plus_constant(g1 - g2, constant);
      break;
    case 2:
      if (!valid(g1) || !valid(g2)) return DUMMY_R4;
      r = g1 * g2;
      if (!(std::fabs(static_cast<double>(r)) < constant)) return DUMMY_R4;
      break;
    case 3:
      if (!valid(g1) || !valid(g2)) return DUMMY_R4;
      if (!(std::fabs(g2) > 0.0f) || !(std::fabs(static_cast<double>(g2)) > constant))
        return DUMMY_R4;
      r = g1 / g2;
      break;
    case 10:
      if (!valid(g1)) return DUMMY_R4;
      r = plus_constant(g1, constant);
      break;
    case 11:
      if (!valid(g2)) return DUMMY_R4;
      r = plus_constant(g2, constant);
      break;
    default:
      if (op >= 12 || !valid(g1) || !valid(g2)) return DUMMY_R4;
      r = plus_constant(g1 + g2, constant);
      break;
  }
  // An overflow is no value either.
  return std::isfinite(r) ? r : DUMMY_R4;
}

bool combine_grids(int32_t op, double constant, const fs::path& grid1, const fs::path& grid2,
                   const std::string& out_name) {
  const fs::path out = output_grid_name(out_name);
  if (same_file(out, grid1) || same_file(out, grid2)) return false;
  remove_stale_output(out);

  ByteFile f1, f2;
  if (!f1.open(grid1, ByteFile::Mode::Read) || !f2.open(grid2, ByteFile::Mode::Read)) return false;
  geosoft::Header h1, h2;
  if (!geosoft::read_header(f1, h1) || !geosoft::header_is_plausible(h1)) return false;
  if (!geosoft::read_header(f2, h2) || !geosoft::header_is_plausible(h2)) return false;
  if (!same_geometry(h1, h2)) return false;
  // Only 4-byte reals are combined: other elements would be taken for reals.
  if (h1.es != 4 || h1.sf != 2) return false;
  if (!geosoft::data_area_fits(f1, h1) || !geosoft::data_area_fits(f2, h2)) return false;

  geosoft::Header o = h1;
  o.zmin = o.zmax = o.zmed = o.zmean = DUMMY_R4;
  NewGridFile dst;
  if (!dst.create(out) || !geosoft::write_header(dst.file(), o)) return false;
  const size_t ne = static_cast<size_t>(h1.ne);
  std::vector<float> a(ne), b(ne), r(ne);
  for (int32_t k = 0; k < h1.nv; ++k) {
    const int64_t at = geosoft::file_row_offset(h1, k);
    if (!f1.read_at(at, a.data(), ne * 4) || !f2.read_at(at, b.data(), ne * 4)) return false;
    for (size_t c = 0; c < ne; ++c) r[c] = combine_cells(op, constant, a[c], b[c]);
    if (!dst.file().write_at(at, r.data(), ne * 4)) return false;
  }
  dst.keep();
  return true;
}

}  // namespace qel
