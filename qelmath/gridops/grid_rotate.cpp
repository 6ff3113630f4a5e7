#include "gridops/grid_rotate.h"

#include <cmath>
#include <vector>

#include "common/byte_file.h"
#include "common/grid_header.h"
#include "common/work_memory.h"
#include "gridio/geosoft_grid.h"
#include "gridio/grid_format.h"
#include "gridio/grid_output.h"
#include "gridio/header_reader.h"
#include "gridops/cell_interpolation.h"
#include "gridops/resample_support.h"
#include "gridops/value_log_transform.h"

namespace qel {

namespace fs = std::filesystem;

namespace {

// The value of pi the gridding routines turn their angles with.
constexpr float kGriddingPi = 3.1415925f;

geosoft::Header lattice_header(const OutputLattice& g, int32_t es, int32_t sf, double zbase,
                               double zmult, float zmin, float zmax) {
  geosoft::Header h;
  h.es = es, h.sf = sf;
  h.ne = g.nx, h.nv = g.ny, h.kx = g.kx;
  h.x0 = g.x0, h.y0 = g.y0, h.de = g.de, h.dv = g.dv;
  // The input's stored values are interpolated as they are, so the output keeps the
  // base and multiplier that give them their meaning.
  h.zbase = zbase, h.zmult = zmult;
  h.prcs = 0;
  h.zmin = zmin, h.zmax = zmax;
  h.zmed = h.zmean = DUMMY_R4;
  return h;
}

// Runs the row loop: `row_values(us, vs, values)` interpolates one row of frame points.
template <typename RowValues>
int32_t write_rotated(const fs::path& out, const geosoft::Header& h, const OutputLattice& g,
                      const RotationFrame& frame, RowValues&& row_values) {
  const FrameMap map(frame);
  resample::RowWriter writer;
  if (!writer.create(out, h)) return rotate_status::kOutput;
  const auto nx = static_cast<size_t>(g.nx);
  std::vector<double> us(nx), vs(nx);
  std::vector<float> values(nx);
  for (int32_t i = 0; i < g.ny; ++i) {
    const double y = g.y0 + i * g.dv;
    for (size_t j = 0; j < nx; ++j) map.map(g.x0 + static_cast<double>(j) * g.de, y, us[j], vs[j]);
    if (!row_values(us, vs, values) || !writer.write_row(i, values)) return rotate_status::kOutput;
  }
  return writer.finish() ? 0 : rotate_status::kOutput;
}

bool usable_lattice(const OutputLattice& g) { return g.nx >= 1 && g.ny >= 1; }

// The input of the cubic-convolution path: its 4-byte cells in memory when the budget
// allows, else read by the interpolation from the file. Rows are stored from the south
// for sense 1 and from the north for every other sense, in memory as in the file.
struct CellInput {
  Ihdr ihdr{};
  std::unique_ptr<float[]> values;
  size_t count = 0;
};

int32_t load_cell_input(const fs::path& in, CellInput& input) {
  Ihdr& ih = input.ihdr;
  if (ih[ih::SENSE] != 1) ih[ih::SENSE] = -2;
  const int32_t nc = ih[ih::NX], nr = ih[ih::NY];
  if (nc < 1 || nr < 1 || ih[ih::DATA_OFFSET] < 0) return rotate_status::kUnreadable;
  ByteFile file;
  if (!file.open(in, ByteFile::Mode::Read)) return rotate_status::kMissing;
  input.count = static_cast<size_t>(nc) * static_cast<size_t>(nr);
  const int64_t bytes = static_cast<int64_t>(input.count) * 4;
  if (file.size() < ih[ih::DATA_OFFSET] + bytes) return rotate_status::kUnreadable;
  input.values = try_alloc_work<float>(input.count);
  if (input.values &&
      !file.read_at(ih[ih::DATA_OFFSET], input.values.get(), static_cast<size_t>(bytes)))
    return rotate_status::kUnreadable;
  return 0;
}

}  // namespace

FrameMap::FrameMap(const RotationFrame& f) : f_(f) {
  const float angle = f.theta * kGriddingPi / 180.0f;
  sin_ = std::sin(angle);
  cos_ = std::cos(angle);
}

void FrameMap::map(double x, double y, double& u, double& v) const {
  const double dx = x - f_.xc, dy = y - f_.yc;
  u = (cos_ * dx + sin_ * dy) / f_.su + f_.u0;
  v = (cos_ * dy - sin_ * dx) / f_.sv + f_.v0;
}

int32_t rotate_grid(const std::string& infile, const std::string& out_name,
                    const InputSpacing& spacing, const OutputLattice& lattice,
                    const RotationFrame& frame, int32_t transform, float zmin, float zmax) {
  gridio::GridHeader src;
  const int32_t status = gridio::read_grid_header(infile, src);
  if (status < 0) return status;
  const Ihdr& ih = src.ihdr;
  if (ih[ih::ELEMENT_SIZE] != 4) {
    // Only an uncompressed Geosoft grid can be read node by node from byte 513.
    if (ih[ih::FORMAT] != GRID_FORMAT_GEOSOFT || ih[ih::ELEMENT_SIZE] < 0)
      return rotate_status::kUnsupported;
    return rotate_grid_bilinear(infile, out_name, spacing, ih[ih::NX], ih[ih::NY], lattice, frame,
                                zmin, zmax);
  }
  if (!usable_lattice(lattice)) return rotate_status::kOutput;
  const fs::path in = to_path(infile), out = output_grid_name(out_name);
  if (same_file(in, out)) return rotate_status::kOutput;

  CellInput input;
  input.ihdr = ih;
  if (const int32_t s = load_cell_input(in, input); s != 0) return s;
  const bool from_memory = input.values != nullptr;
  const std::span<const float> grid(input.values.get(), from_memory ? input.count : 0);

  const geosoft::Header h = lattice_header(lattice, 4, ih[ih::NUMBER_TYPE], src.dhdr[dh::BASE],
                                           src.dhdr[dh::MULT], zmin, zmax);
  return write_rotated(out, h, lattice, frame, [&](auto& us, auto& vs, auto& values) {
    int32_t values_only = 1;
    const int32_t n = static_cast<int32_t>(us.size());
    if (geo_cell_interpolation(from_memory ? 1 : 0, infile, input.ihdr, src.dhdr, grid, values_only,
                               n, us, vs, values) != 0)
      return false;
    if (transform > 1)
      for (float& v : values) value_log_transform(transform, v, -1);
    return true;
  });
}

int32_t rotate_grid_bilinear(const std::string& infile, const std::string& out_name,
                             const InputSpacing& spacing, int32_t columns, int32_t rows,
                             const OutputLattice& lattice, const RotationFrame& frame, float zmin,
                             float zmax) {
  const fs::path in = to_path(infile), out = output_grid_name(out_name);
  geosoft::Header h0;
  {
    ByteFile probe;
    if (infile.empty() || !probe.open(in, ByteFile::Mode::Read)) return rotate_status::kMissing;
    // A header that fails the reader's check (a compressed grid among them) cannot be
    // read cell by cell.
    if (!geosoft::read_header(probe, h0) || !geosoft::header_is_plausible(h0))
      return rotate_status::kUnreadable;
  }
  const int32_t es = h0.es == 2 ? 2 : 4;
  resample::GridNodes nodes;
  if (!nodes.open(in, es, h0.kx, columns, rows)) return rotate_status::kUnreadable;
  if (!usable_lattice(lattice) || same_file(in, out)) return rotate_status::kOutput;
  if (!nodes.load()) return rotate_status::kUnreadable;
  if (!(spacing.du != 0.0) || !(spacing.dv != 0.0)) return rotate_status::kUnreadable;

  const geosoft::Header h = lattice_header(lattice, es, h0.sf, h0.zbase, h0.zmult, zmin, zmax);
  return write_rotated(out, h, lattice, frame, [&](auto& us, auto& vs, auto& values) {
    for (size_t j = 0; j < us.size(); ++j) {
      const double a = (us[j] - spacing.u1) / spacing.du;
      const double b = (vs[j] - spacing.v1) / spacing.dv;
      values[j] = resample::bilinear_value(nodes, a, b);
    }
    return true;
  });
}

}  // namespace qel
