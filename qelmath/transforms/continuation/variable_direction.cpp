#include "transforms/continuation/variable_direction.h"

#include <array>
#include <cmath>
#include <vector>

#include "common/work_memory.h"
#include "gridio/file_names.h"
#include "gridio/geosoft_grid.h"
#include "transforms/design/filter_parameters.h"
#include "transforms/design/filter_setup.h"
#include "transforms/design/operator_application.h"
#include "transforms/fft/fft_plans.h"
#include "transforms/transform_log.h"
#include "transforms/transform_names.h"
#include "transforms/filters/filter_code.h"

namespace qel::transforms {

namespace {

constexpr float kDummy = -1.0E32f;
constexpr float kValidLimit = -1.0E30f;
constexpr int32_t kRtpCode = FILTER_POLE_REDUCTION;
constexpr int32_t kFirstComponentCode = FILTER_FIELD_X;

// How a run is logged: the reduction's texts or the VRMI's.
struct PanelLogStyle {
  const char* inclination;
  const char* declination;
  const char* panel;
  bool centre_coordinates;
};
constexpr PanelLogStyle kRtpStyle{"incl grid: ", "decl grid: ", "eval grid: ", false};
constexpr PanelLogStyle kVrmiStyle{
    "Inclination grid: ", "Declination grid: ", "eval panel grid: ", true};

int32_t status_of(DirectionGridStatus s) {
  switch (s) {
    case DirectionGridStatus::Ok:
      return 0;
    case DirectionGridStatus::Missing:
      return kPanelsDirectionMissing;
    case DirectionGridStatus::NotFloat:
      return kPanelsDirectionNotFloat;
    case DirectionGridStatus::Short:
      return kPanelsDirectionShort;
    case DirectionGridStatus::NoMemory:
      return kPanelsNoMemory;
  }
  return kPanelsFileFailed;
}

geosoft::Header grid_header(const PanelRequest& q, int32_t sense) {
  geosoft::Header h;
  h.ne = q.ne;
  h.nv = q.nv;
  h.kx = sense;
  h.x0 = q.extents.x_west;
  h.y0 = q.extents.y_south;
  h.de = q.de;
  h.dv = q.dv;
  h.zmin = h.zmax = h.zmed = h.zmean = 0.0f;
  return h;
}

// Byte offset of grid row `row` (1-based from the south) in a grid of the request's size.
int64_t row_offset(const PanelRequest& q, int32_t sense, int32_t row) {
  return geosoft::element_position(sense, geosoft::HEADER_BYTES, 4, q.ne, q.nv, row, 1) - 1;
}

class PanelRun {
 public:
  PanelRun(const PanelRequest& q, const PanelLogStyle& style) : q_(q), style_(style) {}
  ~PanelRun() { delete_panels(); }
  PanelRun(const PanelRun&) = delete;
  PanelRun& operator=(const PanelRun&) = delete;

  int32_t prepare();
  // Every panel transformed with `code` and written; the forward transform is reloaded
  // after each panel unless `last_pass` and it is the last panel.
  int32_t transform_panels(int32_t code, bool log_panels, bool last_pass, float hf);
  // The blend of the panel grids into a grid named `path`; the mean of its valid cells.
  int32_t blend(const std::string& path, double* mean);
  void delete_panels();
  const std::string& base() const { return base_; }

 private:
  size_t index(int32_t i, int32_t j) const {
    return static_cast<size_t>((j + lattice_.e) * lattice_.columns() + (i + lattice_.d));
  }
  bool write_panel(int32_t i, int32_t j);
  bool open_panel_rows(int32_t q_panel);
  bool read_panel_rows(int32_t row, int32_t q_panel, float* block);

  const PanelRequest& q_;
  const PanelLogStyle& style_;
  std::string base_;
  PanelLattice lattice_;
  std::vector<std::string> names_;
  std::vector<std::array<float, 2>> directions_;  // inclination, declination per panel
  std::vector<ByteFile> files_;
  int32_t open_row_ = -1000000;
};

int32_t PanelRun::prepare() {
  base_ = output_base_name(q_.output);
  DirectionGrid incl, decl;
  const std::string incl_name = base_ + "_incl.grd", decl_name = base_ + "_decl.grd";
  q_.log->line(style_.inclination + incl_name);
  if (const int32_t s = status_of(read_direction_grid(incl_name, incl)); s != 0) return s;
  q_.log->line(style_.declination + decl_name);
  if (const int32_t s = status_of(read_direction_grid(decl_name, decl)); s != 0) return s;

  lattice_ = panel_lattice(filter_parameters().RPARAM[4], decl.columns(), decl.rows(), q_.extents);
  q_.log->line("Total X panels: " + int_field(lattice_.columns(), 6) +
               fixed_field(lattice_.sx, 14, 2));
  q_.log->line("Total Y panels: " + int_field(lattice_.rows(), 6) +
               fixed_field(lattice_.sy, 14, 2));
  // Panel names and drawing layers hold the indices in two digits.
  if (lattice_.d > kMaxPanelHalfCount || lattice_.e > kMaxPanelHalfCount) return kPanelsTooMany;

  // Every panel needs a direction: look them all up before any panel is computed.
  names_.resize(static_cast<size_t>(lattice_.count()));
  directions_.resize(names_.size());
  for (int32_t j = -lattice_.e; j <= lattice_.e; ++j)
    for (int32_t i = -lattice_.d; i <= lattice_.d; ++i) {
      auto& dir = directions_[index(i, j)];
      if (!direction_at(incl, lattice_.x(i), lattice_.y(j), dir[0]) ||
          !direction_at(decl, lattice_.x(i), lattice_.y(j), dir[1]))
        return kPanelsNoDirection;
      names_[index(i, j)] = base_ + panel_grid_suffix(i, j);
      delete_file(to_path(names_[index(i, j)]));
    }
  files_.resize(names_.size());
  if (!write_panels_dxf(base_ + "_panels.dxf", q_.extents, lattice_)) return kPanelsFileFailed;
  return 0;
}

bool PanelRun::write_panel(int32_t i, int32_t j) {
  ByteFile file;
  if (!file.open(to_path(names_[index(i, j)]), ByteFile::Mode::Create) ||
      !geosoft::write_header(file, grid_header(q_, -2)))
    return false;
  const TransformSizes& s = q_.sizes;
  std::vector<float> row(static_cast<size_t>(q_.ne));
  for (int32_t r = 1; r <= q_.nv; ++r) {
    const float* z = q_.fft + 2 * (static_cast<size_t>(r + s.oy - 1) * static_cast<size_t>(s.nn1) +
                                   static_cast<size_t>(s.ox));
    for (int32_t c = 0; c < q_.ne; ++c) row[static_cast<size_t>(c)] = z[2 * static_cast<size_t>(c)];
    if (!file.write_at(geosoft::HEADER_BYTES + int64_t{r - 1} * 4 * q_.ne, row.data(),
                       row.size() * 4))
      return false;
  }
  return true;
}

int32_t PanelRun::transform_panels(int32_t code, bool log_panels, bool last_pass, float hf) {
  FilterParameters& f = filter_parameters();
  const TransformSizes& s = q_.sizes;
  const int32_t nn[2] = {s.nn1, s.nn2};
  for (int32_t j = -lattice_.e; j <= lattice_.e; ++j)
    for (int32_t i = -lattice_.d; i <= lattice_.d; ++i) {
      const auto& dir = directions_[index(i, j)];
      if (log_panels) {
        q_.log->line(style_.panel + names_[index(i, j)]);
        std::string line = "Incl,Decl: " + int_field(i, 2) + " " + int_field(j, 2);
        if (style_.centre_coordinates)
          line += fixed_field(lattice_.x(i), 10, 1) + fixed_field(lattice_.y(j), 10, 1);
        q_.log->line(line + fixed_field(dir[0], 9, 2) + fixed_field(dir[1], 9, 2));
      }
      // Field and magnetisation share the panel's direction: induced magnetisation.
      f.RPARAM[0] = f.RPARAM[2] = dir[1];
      f.RPARAM[1] = f.RPARAM[3] = dir[0];
      SET_MAGNETIC_DIRECTIONS();
      if (code != kRtpCode) f.HF_CUTOFF = hf;
      FFTRSP(1, s.nn1, s.nn2, s.nn1, code, q_.fft);
      fourn(q_.fft, 2, nn, -1);
      if (!write_panel(i, j)) return kPanelsFileFailed;
      const bool last = last_pass && i == lattice_.d && j == lattice_.e;
      if (!last && s.reals > 0 &&
          !q_.spectrum->read_at(geosoft::HEADER_BYTES, q_.fft, static_cast<size_t>(s.reals) * 4))
        return kPanelsFileFailed;
    }
  return 0;
}

// The panel grids of panel rows q - 1 .. q + 1 open, the others closed.
bool PanelRun::open_panel_rows(int32_t q_panel) {
  if (q_panel == open_row_) return true;
  for (int32_t j = -lattice_.e; j <= lattice_.e; ++j)
    for (int32_t i = -lattice_.d; i <= lattice_.d; ++i) {
      ByteFile& f = files_[index(i, j)];
      const bool needed = j >= q_panel - 1 && j <= q_panel + 1;
      if (!needed) {
        f.close();
      } else if (!f.is_open() && !f.open(to_path(names_[index(i, j)]), ByteFile::Mode::Read)) {
        return false;
      }
    }
  open_row_ = q_panel;
  return true;
}

// Row `row` (1-based from the north) of every panel in panel rows q - 1 .. q + 1.
bool PanelRun::read_panel_rows(int32_t row, int32_t q_panel, float* block) {
  const size_t n = static_cast<size_t>(q_.ne);
  for (int32_t dj = -1; dj <= 1; ++dj)
    for (int32_t i = -lattice_.d; i <= lattice_.d; ++i) {
      float* to = block + (static_cast<size_t>(dj + 1) * static_cast<size_t>(lattice_.columns()) +
                           static_cast<size_t>(i + lattice_.d)) *
                              n;
      if (!files_[index(i, q_panel + dj)].read_at(
              geosoft::HEADER_BYTES + int64_t{row - 1} * 4 * q_.ne, to, n * 4))
        return false;
    }
  return true;
}

int32_t PanelRun::blend(const std::string& path, double* mean) {
  const size_t n = static_cast<size_t>(q_.ne);
  auto block = try_alloc_work<float>(3 * static_cast<size_t>(lattice_.columns()) * n);
  auto input = try_alloc_work<float>(n);
  auto z = try_alloc_work<float>(n);
  if (!block || !input || !z) return kPanelsNoMemory;
  ByteFile out;
  if (!out.open(to_path(path), ByteFile::Mode::Create) ||
      !geosoft::write_header(out, grid_header(q_, q_.input_sense)))
    return kPanelsFileFailed;
  double sum = 0.0;
  int64_t count = 0;
  for (int32_t row = 1; row <= q_.nv; ++row) {
    const int32_t r = q_.nv - row + 1;  // from the south
    const PanelPosition py = panel_position(
        (q_.extents.y_south + (r - 1) * q_.dv - lattice_.yc) / lattice_.sy, lattice_.e);
    const double wy[3] = {lagrange_weight(-1, py.t), lagrange_weight(0, py.t),
                          lagrange_weight(1, py.t)};
    if (!q_.input->read_at(row_offset(q_, q_.input_sense, r), input.get(), n * 4) ||
        !open_panel_rows(py.panel) || !read_panel_rows(row, py.panel, block.get()))
      return kPanelsFileFailed;
    for (size_t k = 0; k < n; ++k) {
      z[k] = kDummy;
      if (!(input[k] > kDummy)) continue;
      const double x = q_.extents.x_west + static_cast<double>(k) * q_.de;
      const PanelPosition px = panel_position((x - lattice_.xc) / lattice_.sx, lattice_.d);
      for (int32_t dj = -1; dj <= 1; ++dj)
        for (int32_t di = -1; di <= 1; ++di) {
          const float value =
              block[(static_cast<size_t>(dj + 1) * static_cast<size_t>(lattice_.columns()) +
                     static_cast<size_t>(px.panel + di + lattice_.d)) *
                        n +
                    k];
          const double w = wy[dj + 1] * lagrange_weight(di, px.t);
          z[k] =
              z[k] > kDummy ? static_cast<float>(z[k] + w * value) : static_cast<float>(w * value);
        }
      if (z[k] > kValidLimit) {
        sum += z[k];
        ++count;
      }
    }
    if (!out.write_at(row_offset(q_, q_.input_sense, r), z.get(), n * 4)) return kPanelsFileFailed;
  }
  if (mean != nullptr) *mean = count > 0 ? sum / static_cast<double>(count) : 0.0;
  return 0;
}

void PanelRun::delete_panels() {
  for (ByteFile& f : files_) f.close();
  open_row_ = -1000000;
  for (const std::string& name : names_)
    if (!name.empty()) delete_file(to_path(name));
}

// The magnitude of the mean-removed components, cell by cell.
int32_t write_magnitude(const PanelRequest& q, const std::array<std::string, 3>& names,
                        const std::array<double, 3>& means) {
  std::array<ByteFile, 3> parts;
  for (size_t m = 0; m < 3; ++m)
    if (!parts[m].open(to_path(names[m]), ByteFile::Mode::Read)) return kPanelsFileFailed;
  ByteFile out;
  if (!out.open(to_path(q.output), ByteFile::Mode::Create) ||
      !geosoft::write_header(out, grid_header(q, q.input_sense)))
    return kPanelsFileFailed;
  const size_t n = static_cast<size_t>(q.ne);
  std::vector<float> rows(3 * n), result(n);
  for (int32_t r = 1; r <= q.nv; ++r) {
    const int64_t at = row_offset(q, q.input_sense, r);
    for (size_t m = 0; m < 3; ++m)
      if (!parts[m].read_at(at, rows.data() + m * n, n * 4)) return kPanelsFileFailed;
    for (size_t k = 0; k < n; ++k) {
      const float x = rows[k], y = rows[n + k], z = rows[2 * n + k];
      if (x > kValidLimit && y > kValidLimit && z > kValidLimit) {
        const double dx = x - means[0], dy = y - means[1], dz = z - means[2];
        result[k] = static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
      } else {
        result[k] = kDummy;
      }
    }
    if (!out.write_at(at, result.data(), n * 4)) return kPanelsFileFailed;
  }
  return 0;
}

bool request_usable(const PanelRequest& q) {
  return q.log != nullptr && q.fft != nullptr && q.spectrum != nullptr && q.input != nullptr &&
         q.ne > 0 && q.nv > 0;
}

}  // namespace

double lagrange_weight(int32_t k, double t) {
  if (k < 0) return -0.5 * t * (1.0 - t);
  if (k == 0) return (1.0 - t) * (1.0 + t);
  return 0.5 * t * (t + 1.0);
}

PanelPosition panel_position(double u, int32_t half_count) {
  PanelPosition p;
  p.panel = static_cast<int32_t>(u >= 0.0 ? std::trunc(u + 1.0) : std::trunc(u - 1.0));
  if (p.panel >= half_count)
    p.panel = half_count - 1;
  else if (p.panel <= -half_count)
    p.panel = -half_count + 1;
  p.t = u - p.panel;
  return p;
}

int32_t VARIABLE_RTP_BY_PANELS(const PanelRequest& q) {
  if (!request_usable(q)) return kPanelsFileFailed;
  PanelRun run(q, kRtpStyle);
  int32_t status = run.prepare();
  if (status == 0) status = run.transform_panels(kRtpCode, true, true, 0.0f);
  if (status == 0) status = run.blend(q.output, nullptr);
  run.delete_panels();
  if (status != 0) delete_file(to_path(q.output));
  return status;
}

int32_t VARIABLE_VRMI_BY_PANELS(const PanelRequest& q, float hf) {
  if (!request_usable(q)) return kPanelsFileFailed;
  PanelRun run(q, kVrmiStyle);
  int32_t status = run.prepare();
  const std::array<std::string, 3> names = {run.base() + "_Tx.grd", run.base() + "_Ty.grd",
                                            run.base() + "_Tz.grd"};
  std::array<double, 3> means{};
  for (int32_t m = 0; m < 3 && status == 0; ++m) {
    status = run.transform_panels(kFirstComponentCode + m, m == 0, m == 2, hf);
    if (status == 0)
      status = run.blend(names[static_cast<size_t>(m)], &means[static_cast<size_t>(m)]);
    run.delete_panels();
  }
  if (status == 0) status = write_magnitude(q, names, means);
  if (status != 0) {
    delete_file(to_path(q.output));
    for (const std::string& name : names)
      if (!run.base().empty()) delete_file(to_path(name));
  }
  return status;
}

}  // namespace qel::transforms
