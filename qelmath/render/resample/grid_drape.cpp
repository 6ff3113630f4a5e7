#include "render/resample/grid_drape.h"

#include <vector>

#include "common/byte_file.h"
#include "gridio/geosoft_grid.h"
#include "gridio/grid_output.h"
#include "gridops/resample_support.h"
#include "numerics/cubic_spline.h"

namespace qel {

namespace {

bool valid_profile(std::span<const double> px, std::span<const double> py) {
  if (px.size() < 2 || py.size() != px.size()) return false;
  for (size_t i = 1; i < px.size(); ++i)
    if (!(px[i] > px[i - 1])) return false;
  return true;
}

// The profile height at each output column, as a single real.
std::vector<float> profile_heights(const DrapeMesh& mesh, std::span<const double> px,
                                   std::span<const double> py) {
  std::vector<double> c(4 * px.size(), 0.0);
  for (size_t i = 0; i < py.size(); ++i) c[4 * i] = py[i];
  cubspl(px, c, kSplineNotAKnot, kSplineNotAKnot);
  std::vector<float> f(static_cast<size_t>(mesh.ne));
  for (int32_t j = 0; j < mesh.ne; ++j)
    f[static_cast<size_t>(j)] = static_cast<float>(cubval(px, c, mesh.x0 + j * mesh.de));
  return f;
}

}  // namespace

int32_t drape_grid(const std::string& infile, const std::string& out_name, const DrapeMesh& mesh,
                   std::span<const double> px, std::span<const double> py, double xshift,
                   double yshift) {
  if (infile.empty() || out_name.empty()) return -1;
  if (!valid_profile(px, py) || mesh.ne < 1 || mesh.nv < 1) return -1;
  const std::filesystem::path in = to_path(infile);
  const std::filesystem::path out = output_grid_name(out_name);
  if (same_file(in, out)) return -1;

  geosoft::Header h0;
  {
    ByteFile probe;
    if (!probe.open(in, ByteFile::Mode::Read) || !geosoft::read_header(probe, h0) ||
        !geosoft::header_is_plausible(h0) || h0.es == 1)
      return -1;
  }
  const int32_t es = h0.es == 2 ? 2 : 4;
  resample::GridNodes nodes;
  if (!nodes.open(in, es, h0.kx, h0.ne, h0.nv) || !nodes.load()) return -1;

  geosoft::Header h = h0;
  h.es = es;
  h.ne = mesh.ne, h.nv = mesh.nv, h.kx = mesh.kx;
  h.x0 = mesh.x0, h.y0 = mesh.y0, h.de = mesh.de, h.dv = mesh.dv;
  h.zvar = geosoft::ZVAR_WRITTEN;
  resample::RowWriter writer;
  if (!writer.create(out, h)) return -1;

  const std::vector<float> f = profile_heights(mesh, px, py);
  // The shifts move where the input is sampled, not where the profile is evaluated.
  const double x00 = h0.x0 - xshift, y00 = h0.y0 - yshift;
  std::vector<float> row(static_cast<size_t>(mesh.ne));
  for (int32_t r = 0; r < mesh.nv; ++r) {
    const double y = mesh.y0 + r * mesh.dv;
    for (int32_t j = 0; j < mesh.ne; ++j) {
      const double x = mesh.x0 + j * mesh.de;
      const double u = (x - x00) / h0.de;
      const double v = (y - f[static_cast<size_t>(j)] - y00) / h0.dv;
      row[static_cast<size_t>(j)] = resample::bilinear_value(nodes, u, v);
    }
    if (!writer.write_row(r, row)) return -1;
  }
  return writer.finish() ? 0 : -1;
}

}  // namespace qel
