// The minimum-curvature gridding run: argument checks, names and log, the optional
// parameter file, the working frame, the stages in order, the shift back to data units,
// the mask and the output (directly, or through the rotated write).
#include "numerics/min_curvature/min_curvature_driver.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "common/work_memory.h"
#include "gridio/grid_writers.h"
#include "gridio/text/fixed_fields.h"
#include "numerics/min_curvature/min_curvature_pars.h"
#include "numerics/rotated_grid_write.h"

namespace qel::minc {

namespace fs = std::filesystem;

namespace {

constexpr float kSinglePi = 3.1415925f;
constexpr int32_t kBadParameterFile = -4;

// The first failing check of the caller's geometry, or 0.
int32_t check_geometry(const MincRequest& r) {
  if (r.nx < 1) return -5;
  if (r.ny < 1) return -6;
  if (!(r.dx > 0)) return -7;
  if (!(r.dy > 0)) return -8;
  return 0;
}

// The log's base name: the grid file's name after its last folder separator, less its
// extension; empty for a name without a folder, or one starting with "~".
std::string log_base(const std::string& grid) {
  const auto slash = grid.find_last_of("\\/");
  if (slash == std::string::npos) return {};
  const size_t start = slash + 1;
  if (grid.size() < start + 4) return {};
  std::string base = grid.substr(start, grid.size() - 4 - start);
  if (base.empty() || base[0] == '~') return {};
  return base;
}

// The log beside the grid it is written for: "<base>_minc.log" in the grid's folder, or
// "minc.log" there when the grid's name gives no base (a name without a folder is in the
// current folder, as the grid is).
std::string log_name(const std::string& grid) {
  const std::string base = log_base(grid);
  const std::string name = base.empty() ? "minc.log" : base + "_minc.log";
  const auto slash = grid.find_last_of("\\/");
  return slash == std::string::npos ? name : grid.substr(0, slash + 1) + name;
}

std::string line_value(const std::string& label, const std::string& field) {
  return labelled(label, 16, field);
}

// Writes every parameter line the replaced values call for and replaces them.
void apply_pars(MincRequest& r, const GridPars& p, std::ostream& log) {
  auto real = [&](const char* label, double& value, double from_file) {
    if (std::fabs(value - from_file) > 0.1) {
      log << label << fixed_field(value, 12, 4) << fixed_field(from_file, 12, 4) << '\n';
      value = from_file;
    }
  };
  real(" x origin shifted ", r.x0, p.x0);
  real(" y origin shifted ", r.y0, p.y0);
  real(" x cell shifted ", r.dx, p.dx);
  real(" y cell shifted ", r.dy, p.dy);
  auto count = [&](const char* label, int32_t& value, int32_t from_file) {
    if (value != from_file) {
      log << label << int_field(value, 12) << int_field(from_file, 12) << '\n';
      value = from_file;
    }
  };
  count(" x cells shifted ", r.nx, p.nx);
  count(" y cells shifted ", r.ny, p.ny);
  if (std::fabs(r.radius - p.radius) > 0.1f) {
    log << " search shifted " << fixed_field(r.radius, 12, 4) << fixed_field(p.radius, 12, 4)
        << '\n';
    r.radius = p.radius;
  }
}

void log_parameters(const MincRequest& r, std::ostream& log) {
  log << line_value(" x origin ", fixed_field(r.x0, 12, 2)) << '\n'
      << line_value(" y origin ", fixed_field(r.y0, 12, 2)) << '\n'
      << line_value(" x cell size ", fixed_field(r.dx, 12, 4)) << '\n'
      << line_value(" y cell size ", fixed_field(r.dy, 12, 4)) << '\n'
      << line_value(" num columns  ", int_field(r.nx, 12)) << '\n'
      << line_value(" num rows ", int_field(r.ny, 12)) << '\n'
      << line_value(" z channel ", int_field(r.valcol, 12)) << '\n'
      << line_value(" max chan ", int_field(r.nval, 12)) << '\n'
      << line_value(" search radius ", fixed_field(r.radius, 12, 3)) << '\n'
      << labelled(" rotation angle ", 17, fixed_field(r.angle, 12, 3)) << '\n'
      << line_value(" null data ", exp_field(r.dummy, 12, 3)) << '\n';
}

// Writes n rows of `width` zero values of element type T.
template <typename T>
bool write_zero_rows(ByteFile& f, int32_t width, int32_t rows) {
  const std::vector<T> zeros(static_cast<size_t>(width));
  for (int32_t r = 0; r < rows; ++r)
    if (!f.write_at(int64_t{r} * width * 4, zeros.data(), zeros.size() * 4)) return false;
  return true;
}

// The data range in data units.
float to_data_units(float z, int32_t transform) { return back_transform(z, transform); }

int32_t run_stages(MincRequest& r, MincWorkState& w, std::ostream& log, MincResult& result) {
  const RecordLayout layout{r.xy_double, r.nval, r.valcol, r.dummy, r.transform};
  int32_t nx = r.nx, ny = r.ny;
  double xo = 0, yo = 0;
  const int32_t R = radius_cells(r.radius, r.dx, r.dy, r.nx, r.ny);
  if (is_rotated(w.phi)) {
    ByteFile data;
    if (!data.open(to_path(r.data_file), ByteFile::Mode::Read)) return kNoExtent;
    int32_t status = 0;
    const DataExtents e =
        data_extents(data, layout, w.phi, w.sin_phi, w.cos_phi, r.x0, r.y0, r.dx, r.dy, status);
    if (status < 0 || !e.usable()) return kNoExtent;
    // Stray points far off the caller's grid must not inflate the working grid.
    const FrameBox box = clip_to_footprint({e.umin, e.umax, e.vmin, e.vmax},
                                           MapGrid{r.x0, r.y0, r.dx, r.dy, r.nx, r.ny, r.roworder},
                                           w.sin_phi, w.cos_phi);
    if (!box.usable()) return kNoExtent;
    const double u0 = box.umin, u1 = box.umax, v0 = box.vmin, v1 = box.vmax;
    xo = u0, yo = v0;
    nx = static_cast<int32_t>(std::lround(u1 - u0)) + 1;
    ny = static_cast<int32_t>(std::lround(v1 - v0)) + 1;
  }
  set_frame(w, nx, ny, R);
  log << labelled(" Search radius (cells) ", 23, int_field(R, 5)) << '\n';

  if (!open_scratch(w.grid_file) || !write_zero_rows<float>(w.grid_file, nx, ny))
    return kNoNodeRecords;
  if (!open_scratch(w.mask_file) || !write_zero_rows<int32_t>(w.mask_file, w.MC, w.MR))
    return kNoNodeRecords;
  log << labelled(" Masking columns ", 18, int_field(w.MC, 10)) << '\n'
      << labelled(" Masking rows ", 18, int_field(w.MR, 10)) << '\n';

  int32_t status = plan_panels(w);
  if (status < 0) return status;
  log << line_value(" number tiers ", int_field(w.T, 12)) << '\n'
      << line_value(" sections/tier ", int_field(w.S, 12)) << '\n'
      << line_value(" columns/block ", int_field(w.C, 12)) << '\n'
      << line_value(" rows/block ", int_field(w.RB, 12)) << '\n'
      << line_value(" Panel Overlap ", int_field(w.V, 12)) << '\n';

  if (!open_scratch(w.bucket_file)) return kNoBucketBuffer;
  {
    ByteFile data;
    if (!data.open(to_path(r.data_file), ByteFile::Mode::Read)) return kNoData;
    w.ndata = 0;
    status = sort_data_to_panels(w, data, layout, 1.0, xo, yo);
    if (status < 0) return status;
  }
  result.zmin = to_data_units(w.zmin, r.transform);
  result.zmax = to_data_units(w.zmax, r.transform);
  log << line_value(" Number of data ", int_field(w.ndata, 12)) << '\n'
      << line_value(" Minimum value ", fixed_field(result.zmin, 12, 4)) << '\n'
      << line_value(" Maximum value ", fixed_field(result.zmax, 12, 4)) << '\n';

  status = solve_coarse_grid(w);
  if (status < 0) return status;
  status = solve_panels(w, log);
  if (status != 0) return status < 0 ? status : kNoStageStorage;
  w.bucket_file.close();

  // Back to data units, row by row in place.
  std::vector<float> row(static_cast<size_t>(nx));
  const size_t bytes = row.size() * 4;
  for (int32_t j = 0; j < ny; ++j) {
    const int64_t at = int64_t{j} * nx * 4;
    if (!w.grid_file.read_at(at, row.data(), bytes)) return kNoStageStorage;
    for (float& v : row) v += w.zmin - 1.0f;
    if (!w.grid_file.write_at(at, row.data(), bytes)) return kNoStageStorage;
  }
  if (R >= 2) {
    status = mask_grid(w, 1, log);
    if (status < 0) return status;
  }
  w.mask_file.close();

  // The output reads the finished grid back whole.
  auto grid = try_alloc_work<float>(static_cast<size_t>(nx) * ny);
  if (!grid) return kNoNodeRecords;
  if (!w.grid_file.read_at(0, grid.get(), static_cast<size_t>(nx) * ny * 4)) return kNoStageStorage;
  const std::span<const float> values(grid.get(), static_cast<size_t>(nx) * ny);
  ValueRange range{};
  if (is_rotated(w.phi)) {
    status = write_rotated_grid(r.grid_file, values, RotatedGrid{nx, ny, xo, yo, w.phi},
                                MapGrid{r.x0, r.y0, r.dx, r.dy, r.nx, r.ny, r.roworder}, r.dummy,
                                r.transform, range);
  } else {
    status = write_real_grid(r.grid_file, SOURCE_ROWS_SOUTH_FIRST, values,
                             GridPlacement{nx, ny, r.x0, r.y0, r.dx, r.dy}, r.roworder, r.dummy,
                             r.transform, 0.0f, range);
  }
  result.zmin = range.zmin;
  result.zmax = range.zmax;
  return status;
}

}  // namespace

float frame_angle(float angle) {
  float phi = std::fmod(-angle, 360.0f);
  if (phi > 180.0f) phi -= 180.0f;
  if (phi < -180.0f) phi += 180.0f;
  return phi;
}

FrameTurn frame_turn(float angle) {
  FrameTurn t;
  t.phi = frame_angle(angle);
  if (!is_rotated(t.phi)) return FrameTurn{};
  const float a = t.phi * kSinglePi / 180.0f;
  t.sin_phi = std::sin(a);
  t.cos_phi = std::cos(a);
  return t;
}

int32_t radius_cells(float radius, double dx, double dy, int32_t nx, int32_t ny) {
  auto r = static_cast<float>(radius / std::sqrt(dx * dx + dy * dy));
  if (radius > nx * dx || radius > ny * dy || r < 0.0f) r = 0.0f;
  return static_cast<int32_t>(std::trunc(r + 1.5f));
}

MincResult grid_min_curvature(MincRequest& r) {
  MincResult result;
  result.status = check_geometry(r);
  if (result.status == 0 && (r.nval < 1 || r.valcol < 1 || r.valcol > r.nval)) result.status = -9;
  if (result.status != 0) return result;

  std::error_code ec;
  const fs::path folder = fs::current_path(ec);
  if (r.grid_file.size() < 2) r.grid_file = "outfile.grd";
  if (r.data_file.empty()) {
    result.status = kNoExtent;
    return result;
  }
  std::ofstream log(to_path(log_name(r.grid_file)), std::ios::trunc | std::ios::binary);

  const fs::path pars = ec ? fs::path("minc_pars.dat") : folder / "minc_pars.dat";
  if (fs::exists(pars, ec)) {
    log << " read par file \n";
    const auto p = read_grid_pars(pars);
    if (!p) {
      result.status = kBadParameterFile;
      return result;
    }
    apply_pars(r, *p, log);
    // The file's values pass the same checks as the caller's.
    result.status = check_geometry(r);
    if (result.status != 0) return result;
  }
  log_parameters(r, log);

  MincWorkState w;
  w.NX = r.nx, w.NY = r.ny, w.x0 = r.x0, w.y0 = r.y0, w.dx = r.dx, w.dy = r.dy;
  w.dummy = r.dummy;
  w.max_sweeps = r.sweeps >= 32 ? r.sweeps : 512;
  w.h = 0;
  w.tolerance = 1.0e-4f;
  w.weighting = 10.0f;
  w.sweep_order = r.sweep_order;
  const FrameTurn turn = frame_turn(r.angle);
  w.phi = turn.phi, w.sin_phi = turn.sin_phi, w.cos_phi = turn.cos_phi;
  result.status = run_stages(r, w, log, result);
  return result;
}

}  // namespace qel::minc
