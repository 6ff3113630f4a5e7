#include "stitching/grid_stitch.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <span>

#include "base/temp_names.h"
#include "common/byte_file.h"
#include "common/work_memory.h"
#include "gridio/file_names.h"
#include "gridio/geosoft_grid.h"
#include "gridio/grid_output.h"
#include "gridio/header_reader.h"
#include "gridops/cell_interpolation.h"
#include "gridops/grid_clone.h"
#include "gridproc/fill/grid_fill.h"
#include "transforms/filters/filter_code.h"
#include "transforms/transform_driver.h"

namespace qel::stitch {

namespace fs = std::filesystem;

namespace {

constexpr int32_t kFailed = -1;
// Fewer overlap cells in the band, or fewer compared line points, cannot level the grids.
constexpr int32_t kMinimumOverlap = 10;
constexpr int32_t kMinimumSteps = 4;

// How the correction surface is smoothed by upward continuation.
constexpr int32_t kContinuationPadding = 11;
constexpr int32_t kContinuationWidth = 11;
constexpr int32_t kContinuationOptions = 2;  // keep the data; no trend plane removed
constexpr int32_t kInCoreFft = 1;

geosoft::Header real_header(int32_t ne, int32_t nv, double x0, double y0, double dx, double dy) {
  geosoft::Header h;
  h.es = 4, h.sf = 2, h.ne = ne, h.nv = nv, h.kx = 1;
  h.x0 = x0, h.y0 = y0, h.de = dx, h.dv = dy;
  h.zbase = 0.0, h.zmult = 1.0, h.prcs = 0;
  return h;
}

// Smallest and largest valid value of the cells written, as the real grid writer keeps
// them (1.0E32 / -1.0E32 when there is none).
struct RangeOfCells {
  float zmin = 1.0E32f, zmax = -1.0E32f;
  void add(std::span<const float> row) {
    for (float v : row)
      if (!is_dummy(v)) zmin = std::min(zmin, v), zmax = std::max(zmax, v);
  }
};

// A new work grid of 4-byte reals with a unique name in the temporary folder.
std::optional<RemoveOnExit> work_grid(std::string_view prefix) {
  auto made = kestrine::base::make_unique_file(temp_folder(), prefix, ".grd");
  if (!made) return std::nullopt;
  return RemoveOnExit(*made);
}

// Reads or writes all cells of a 4-byte real grid, rows from the south.
class WholeGrid {
 public:
  bool open(const fs::path& path, ByteFile::Mode mode, int32_t ne, int32_t nv) {
    return file_.open(path, mode) && geosoft::read_header(file_, h_) && h_.es == 4 && h_.ne == ne &&
           h_.nv == nv && geosoft::data_area_fits(file_, h_);
  }
  bool read(float* cells) {
    for (int32_t j = 0; j < h_.nv; ++j)
      if (!file_.read_at(offset(j), cells + row_start(j), row_bytes())) return false;
    return true;
  }
  bool write(const float* cells) {
    for (int32_t j = 0; j < h_.nv; ++j)
      if (!file_.write_at(offset(j), cells + row_start(j), row_bytes())) return false;
    return file_.flush();
  }

 private:
  int64_t offset(int32_t j) const {
    return geosoft::file_row_offset(h_, geosoft::file_row_of(h_.kx == 1 ? 1 : -2, h_.nv, j));
  }
  size_t row_start(int32_t j) const { return static_cast<size_t>(j) * static_cast<size_t>(h_.ne); }
  size_t row_bytes() const { return static_cast<size_t>(h_.ne) * sizeof(float); }
  ByteFile file_;
  geosoft::Header h_;
};

bool interpolate(const std::string& file, const Ihdr& ihdr, const Dhdr& dhdr,
                 std::span<const double> x, std::span<const double> y, std::span<float> values) {
  std::fill(values.begin(), values.end(), DUMMY_R4);
  if (values.empty()) return true;
  int32_t values_only = 1;
  return geo_cell_interpolation(0, file, ihdr, dhdr, {}, values_only,
                                static_cast<int32_t>(values.size()), x, y, values) == 0;
}

class StitchRun {
 public:
  explicit StitchRun(StitchRequest& q) : q_(q) {}
  int32_t run();

 private:
  bool valid_request() const;
  bool place_line();
  bool sample_window(const fs::path& path1, const fs::path& path2);
  bool level_along_line(const fs::path& fill1, const fs::path& fill2);
  bool load_window_grids(const fs::path& fill1, const fs::path& fill2);
  bool build_correction(const fs::path& fill1);
  bool write_output();
  size_t window_cells() const {
    return static_cast<size_t>(mw_.window.nw) * static_cast<size_t>(mw_.window.nh);
  }

  StitchRequest& q_;
  MeshWindow mw_;
  StitchLine line_;
  std::vector<LinePoint> samples_;
  std::unique_ptr<float[]> codes_, aw_, bw_;
  Levelling lev_;
  // The points where both filled grids have a value, with grid 1 - (grid 2 + s).
  std::vector<LinePoint> compared_;
  std::vector<float> mismatch_;
  // The third header: the filled window grid's, then the correction grid's.
  gridio::GridHeader third_;
  std::string correction_name_;
  // Outputs the call keeps only when it succeeds.
  RemoveOnExit table_out_, correction_out_;
};

bool StitchRun::valid_request() const {
  const Mesh& m = q_.mesh;
  if (q_.output.empty() || !(m.dx > 0.0) || !(m.dy > 0.0) || m.nx < 1 || m.ny < 1) return false;
  // The band's width divides every distance; a band of no width has no meaning.
  if (!(q_.feather > 0.0f)) return false;
  const fs::path out = to_path(q_.output);
  return !same_file(out, to_path(q_.grid1.file)) && !same_file(out, to_path(q_.grid2.file));
}

bool StitchRun::place_line() {
  const float reach = q_.feather + q_.margin;
  if (static_cast<double>(reach) / q_.mesh.dx < 2.0) return false;
  std::optional<Extent> levelled;
  if (q_.smoothing > 0.0f) {
    const Dhdr& d = q_.mode == 0 ? q_.grid1.dhdr : q_.grid2.dhdr;
    levelled = Extent{d[dh::X0], d[dh::X1], d[dh::Y0], d[dh::Y1]};
  }
  const auto placed = place_window(q_.x, q_.y, reach, q_.feather, q_.mesh, levelled);
  if (!placed) return false;
  mw_ = *placed;
  if (std::min(q_.x.size(), q_.y.size()) < 2) return false;

  const bool closed = close_line(q_.x, q_.y, q_.mesh.dx);
  line_ = measure_line(q_.x, q_.y, closed);
  if (resampling_steps(line_, q_.mesh.dx) < kMinimumSteps) return false;
  samples_ = resample_line(line_, q_.mesh.dx, mw_.window);
  codes_ = try_alloc_work<float>(window_cells());
  if (!codes_) return false;
  feather_codes(line_, q_.feather, q_.margin, mw_.window, q_.mesh.dx, q_.mesh.dy, codes_.get());
  return true;
}

// Grid 1 and grid 2 on the window, and the count of band cells where both have a value.
bool StitchRun::sample_window(const fs::path& path1, const fs::path& path2) {
  const Window& w = mw_.window;
  const geosoft::Header h = real_header(w.nw, w.nh, w.west, w.south, q_.mesh.dx, q_.mesh.dy);
  ByteFile f1, f2;
  if (!f1.open(path1, ByteFile::Mode::Create) || !f2.open(path2, ByteFile::Mode::Create) ||
      !geosoft::write_header(f1, h) || !geosoft::write_header(f2, h))
    return false;
  const auto nw = static_cast<size_t>(w.nw);
  std::vector<double> xs(nw), ys(nw);
  std::vector<float> a(nw), b(nw);
  for (size_t i = 0; i < nw; ++i) xs[i] = w.west + static_cast<double>(i) * q_.mesh.dx;
  RangeOfCells r1, r2;
  int64_t overlap = 0;
  for (int32_t j = 0; j < w.nh; ++j) {
    std::fill(ys.begin(), ys.end(), w.south + j * q_.mesh.dy);
    if (!interpolate(q_.grid1.file, q_.grid1.ihdr, q_.grid1.dhdr, xs, ys, a) ||
        !interpolate(q_.grid2.file, q_.grid2.ihdr, q_.grid2.dhdr, xs, ys, b))
      return false;
    const float* codes = codes_.get() + static_cast<size_t>(j) * nw;
    for (size_t i = 0; i < nw; ++i)
      if (!is_dummy(a[i]) && !is_dummy(b[i]) && codes[i] >= 0.0f) ++overlap;
    const int64_t at = geosoft::file_row_offset(h, j);
    if (!f1.write_at(at, a.data(), nw * sizeof(float)) ||
        !f2.write_at(at, b.data(), nw * sizeof(float)))
      return false;
    r1.add(a), r2.add(b);
  }
  return overlap >= kMinimumOverlap && geosoft::write_range(f1, r1.zmin, r1.zmax) &&
         geosoft::write_range(f2, r2.zmin, r2.zmax) && f1.flush() && f2.flush();
}

// The shift s along the line and the mismatch table.
bool StitchRun::level_along_line(const fs::path& fill1, const fs::path& fill2) {
  if (gridio::read_grid_header(fill1.string(), third_) < 0) return false;
  const size_t m = samples_.size();
  std::vector<double> xs(m), ys(m);
  for (size_t k = 0; k < m; ++k) xs[k] = samples_[k].x, ys[k] = samples_[k].y;
  std::vector<float> g1(m), g2(m);
  if (!interpolate(fill1.string(), third_.ihdr, third_.dhdr, xs, ys, g1) ||
      !interpolate(fill2.string(), third_.ihdr, third_.dhdr, xs, ys, g2))
    return false;
  double sum = 0.0;
  int64_t both = 0;
  for (size_t k = 0; k < m; ++k)
    if (!is_dummy(g1[k]) && !is_dummy(g2[k])) sum += static_cast<double>(g1[k]) - g2[k], ++both;
  lev_ = Levelling{q_.mode, both > 0 ? static_cast<float>(sum / static_cast<double>(both)) : 0.0f};

  std::vector<MismatchPoint> rows;
  for (size_t k = 0; k < m; ++k) {
    if (is_dummy(g1[k]) || is_dummy(g2[k])) continue;
    const float levelled = g2[k] + lev_.shift;
    rows.push_back({xs[k], ys[k], g1[k], levelled});
    compared_.push_back(samples_[k]);
    mismatch_.push_back(g1[k] - levelled);
  }
  if (rows.size() < static_cast<size_t>(kMinimumOverlap)) return false;

  const std::string text = mismatch_table(rows);
  const fs::path table = to_path(side_file_name(q_.base, kMismatchSuffix));
  std::ofstream out(table, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  table_out_ = RemoveOnExit(table);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  return !out.fail();
}

bool StitchRun::load_window_grids(const fs::path& fill1, const fs::path& fill2) {
  aw_ = try_alloc_work<float>(window_cells());
  bw_ = try_alloc_work<float>(window_cells());
  if (!aw_ || !bw_) return false;
  WholeGrid g1, g2;
  const int32_t nw = mw_.window.nw, nh = mw_.window.nh;
  return g1.open(fill1, ByteFile::Mode::Read, nw, nh) && g1.read(aw_.get()) &&
         g2.open(fill2, ByteFile::Mode::Read, nw, nh) && g2.read(bw_.get());
}

// The mismatch left after the shift, smoothed along the line, spread over the window by
// gap filling and smoothed again by upward continuation.
bool StitchRun::build_correction(const fs::path& fill1) {
  auto feather = work_grid("qel_stitch_feather_");
  auto feather_fill = work_grid("qel_stitch_feather_fill_");
  if (!feather || !feather_fill) return false;
  if (clone_grid(fill1.string(), feather->path().string(), CLONE_DUMMY) != 0) return false;

  const auto n = static_cast<int32_t>(compared_.size());
  const int32_t half = running_mean_half_width(q_.smoothing, q_.mesh.dx, n);
  const std::vector<float> smoothed = running_mean(mismatch_, half, line_.closed);
  const int32_t nc = third_.ihdr[ih::NX], nr = third_.ihdr[ih::NY];
  const size_t cells = static_cast<size_t>(nc) * static_cast<size_t>(nr);
  auto placed = try_alloc_work<float>(cells);
  WholeGrid grid;
  if (!placed || !grid.open(feather->path(), ByteFile::Mode::Update, nc, nr) ||
      !grid.read(placed.get()))
    return false;
  const Dhdr& d = third_.dhdr;
  for (size_t k = 0; k < compared_.size(); ++k) {
    const auto cell = [](double v, int32_t count) {
      return static_cast<int32_t>(std::clamp(std::trunc(v + 1.49999), 1.0, double(count))) - 1;
    };
    const int32_t i = cell((compared_[k].x - d[dh::X0]) / d[dh::DX], nc);
    const int32_t j = cell((compared_[k].y - d[dh::Y0]) / d[dh::DY], nr);
    placed[static_cast<size_t>(j) * static_cast<size_t>(nc) + static_cast<size_t>(i)] = smoothed[k];
  }
  if (!grid.write(placed.get())) return false;
  grid = WholeGrid{};

  if (gridproc::fill_grid_file(feather->path().string(), feather_fill->path(), 1, 0).status != 0)
    return false;
  feather->remove();

  correction_name_ = side_file_name(q_.base, kCorrectionSuffix);
  const fs::path correction = to_path(correction_name_);
  delete_file(correction);
  if (gridio::read_grid_header(feather_fill->path().string(), third_) < 0) return false;
  transforms::TransformRequest t;
  t.input = feather_fill->path().string();
  t.output = correction_name_;
  t.filter_index = transforms::FILTER_CONTINUATION;
  t.padding = kContinuationPadding;
  t.window_width = kContinuationWidth;
  t.option_digits = kContinuationOptions;
  t.transform_mode = kInCoreFft;
  t.rparams[0] = q_.smoothing;
  correction_out_ = RemoveOnExit(correction);
  if (transforms::run_transform(t, third_.ihdr, third_.dhdr).status != 0) return false;
  feather_fill->remove();
  return gridio::read_grid_header(correction_name_, third_) >= 0;
}

// The whole mesh, one row at a time, every value interpolated from the files.
bool StitchRun::write_output() {
  const Mesh& m = q_.mesh;
  NewGridFile out;
  if (!out.create(to_path(q_.output)) ||
      !geosoft::write_header(out.file(), real_header(m.nx, m.ny, m.x0, m.y0, m.dx, m.dy)))
    return false;
  const auto nx = static_cast<size_t>(m.nx);
  std::vector<double> xs(nx), ys(nx);
  std::vector<float> a(nx), b(nx), c(nx);
  for (size_t i = 0; i < nx; ++i) xs[i] = m.x0 + static_cast<double>(i) * m.dx;
  const bool corrected = q_.smoothing > 0.0f;
  const Window& w = mw_.window;
  RangeOfCells range;
  for (int32_t j = 1; j <= m.ny; ++j) {
    std::fill(ys.begin(), ys.end(), m.y0 + (j - 1) * m.dy);
    if (!interpolate(q_.grid1.file, q_.grid1.ihdr, q_.grid1.dhdr, xs, ys, a) ||
        !interpolate(q_.grid2.file, q_.grid2.ihdr, q_.grid2.dhdr, xs, ys, b) ||
        (corrected && !interpolate(correction_name_, third_.ihdr, third_.dhdr, xs, ys, c)))
      return false;
    const int32_t wj = j - mw_.row_first;  // 0-based window row
    const bool row_inside = j >= mw_.row_first && j <= mw_.row_last && wj < w.nh;
    for (size_t i = 0; i < nx; ++i) {
      CellInputs cell{a[i], b[i], corrected && !is_dummy(c[i]) ? c[i] : 0.0f};
      const int32_t wi = static_cast<int32_t>(i) + 1 - mw_.col_first;
      cell.inside = row_inside && wi >= 0 && wi <= mw_.col_last - mw_.col_first && wi < w.nw;
      if (cell.inside) {
        const size_t at = static_cast<size_t>(wj) * static_cast<size_t>(w.nw) + wi;
        cell.code = codes_[at], cell.aw = aw_[at], cell.bw = bw_[at];
      }
      a[i] = merge_cell(lev_, cell);
    }
    range.add(a);
    const int64_t at = geosoft::element_position(1, geosoft::HEADER_BYTES, 4, m.nx, m.ny, j, 1) - 1;
    if (!out.file().write_at(at, a.data(), nx * sizeof(float))) return false;
  }
  if (!geosoft::write_range(out.file(), range.zmin, range.zmax) || !out.file().flush())
    return false;
  out.keep();
  return true;
}

int32_t StitchRun::run() {
  if (!valid_request() || !place_line()) return kFailed;

  auto stitch1 = work_grid("qel_stitch1_"), stitch2 = work_grid("qel_stitch2_");
  auto fill1 = work_grid("qel_stitch_fill1_"), fill2 = work_grid("qel_stitch_fill2_");
  if (!stitch1 || !stitch2 || !fill1 || !fill2) return kFailed;
  if (!sample_window(stitch1->path(), stitch2->path())) return kFailed;
  // A failed gap fill would leave holes the levelling cannot see: the call fails.
  if (gridproc::fill_grid_file(stitch1->path().string(), fill1->path(), 1, 0).status != 0 ||
      gridproc::fill_grid_file(stitch2->path().string(), fill2->path(), 1, 0).status != 0)
    return kFailed;
  stitch1->remove(), stitch2->remove();

  if (!level_along_line(fill1->path(), fill2->path())) return kFailed;
  if (!load_window_grids(fill1->path(), fill2->path())) return kFailed;
  if (q_.smoothing > 0.0f && !build_correction(fill1->path())) return kFailed;
  fill1->remove(), fill2->remove();

  if (!write_output()) return kFailed;
  table_out_.release();
  correction_out_.release();
  return 0;
}

}  // namespace

int32_t stitch_grids(StitchRequest& q) { return StitchRun(q).run(); }

}  // namespace qel::stitch
