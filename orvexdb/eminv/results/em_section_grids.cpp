#include "eminv/results/em_section_grids.h"

#include "eminv/em_inversion_state.h"
#include "eminv/results/em_results_output.h"
#include "eminv/results/em_section_geometry.h"
#include "util/math/angles.h"
#include "util/numbers/print_zones.h"
#include "util/runtime/support_libraries.h"
#include "util/runtime/temp_files.h"

#include "base/numbers.h"
#include "base/replace_file.h"
#include "prompt/prompt.h"
#include "qelmath_calls/qelmath_calls.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvex::eminv {

namespace {

enum class Axis { Station, East, North };

const char* axis_letter(Axis axis) {
  return axis == Axis::East ? "E" : axis == Axis::North ? "N" : "";
}
const char* mask_suffix(Axis axis) {
  return axis == Axis::East    ? "_top_mask_east.dat"
         : axis == Axis::North ? "_top_mask_north.dat"
                               : "_top_mask_stat.dat";
}

float axis_value(const EmStationSummary& s, Axis axis) {
  return static_cast<float>(axis == Axis::East    ? s.east
                            : axis == Axis::North ? s.north
                                                  : s.station);
}

struct Kind {
  const char* part;
  const char* progress;
  const char* title;
  int32_t column;
  int32_t transform;
};
constexpr Kind kResistivity{"res", "Gridding resistivity data", " resistivity", 1, 2};
constexpr Kind kConductivity{"con", "Gridding NN conductivity data", " conductivity", 2, 2};
constexpr Kind kLogResistivity{"logres", "Gridding NN log resistivity data", " log resistivity", 3,
                               1};

// The library's file-name arguments: text and length.
int32_t name_length(const std::string& s) { return static_cast<int32_t>(s.size()); }

class SectionGridStage {
 public:
  SectionGridStage(const EmLineResults& results, EmOutputProgress* progress)
      : r_(results), defs_(em_inversion_state().output_definitions), progress_(progress) {}

  bool run();

 private:
  void axis_pass(Axis axis);
  void make_mask(Axis axis);
  void kind_pass(const Kind& kind, Axis axis, NearestNeighbourSection* nn, const std::string& work);
  void mask_grid(const std::string& file, int32_t columns, int32_t rows, float dx, float dz);
  void write_specification(const Kind& kind, const std::string& grid, const std::string& sct);
  void failed(const std::string& grid, const char* routine, int32_t status) {
    ok_ = false;
    kestrine::prompt::message_box("The grid " + grid + " could not be written (" + routine +
                                  " status " + std::to_string(status) + ")");
  }

  const EmLineResults& r_;
  const EMOutputDefinitions& defs_;
  EmOutputProgress* progress_;
  const kestrine::qelmath::QelmathCalls* calls_ = nullptr;
  SectionGeometry g_;
  std::vector<GriddedStation> gridded_;
  std::vector<double> edges_;
  int32_t edge_count_ = 0;
  bool square_ = false;
  float wx_ = 0, wz_ = 0;
  bool ok_ = true;
};

void SectionGridStage::make_mask(Axis axis) {
  edge_count_ = 0;
  const bool wanted =
      kestrine::base::round_half_even(defs_.MaxBasementThickness) != 0 || r_.dtm_min < r_.dtm_max;
  // Only gridded stations: one without results would pull the ground to 0.
  if (!wanted || gridded_.empty()) return;
  const std::size_t n = gridded_.size();
  std::vector<float> x(2 * n), y(2 * n);
  for (std::size_t i = 0; i < n; ++i) {
    x[i] = x[2 * n - 1 - i] = gridded_[i].x;
    y[i] = gridded_[i].ground;
    y[2 * n - 1 - i] = gridded_[i].mask_bottom;
  }
  const std::string mask_file = r_.prefix + mask_suffix(axis);
  std::string text;
  for (std::size_t i = 0; i < n; ++i)
    text += util::PrintZoneLine().single(x[i]).single(y[i]).str() + "\r\n";
  // Whole or not at all: the older mask stays when this one cannot be written.
  if (!kestrine::base::replace_file_contents(mask_file, text))
    throw std::runtime_error("cannot write " + mask_file);
  int32_t count = static_cast<int32_t>(2 * n);
  edges_.assign(5 * (2 * n + 1), 0.0);
  const float tolerance = 0;
  calls_->CNVPOL(&count, edges_.data(), x.data(), y.data(), &tolerance);
  if (count <= 0) {
    ok_ = false;
    kestrine::prompt::message_box("The mask of the " +
                                  std::string(axis == Axis::Station ? "station" : "coordinate") +
                                  " grids could not be made");
    return;
  }
  edge_count_ = count;
}

void SectionGridStage::mask_grid(const std::string& file, int32_t columns, int32_t rows, float dx,
                                 float dz) {
  if (edge_count_ <= 0) return;
  std::array<int32_t, 17> ihdr{};
  std::array<float, 22> shdr{};
  ihdr[5] = 1;
  ihdr[7] = columns;
  ihdr[8] = rows;
  shdr[0] = g_.x0;
  shdr[2] = g_.zbot;
  shdr[4] = dx;
  shdr[5] = dz;
  shdr[6] = em_grid_dummy;
  const int32_t mode = 1;
  const float tolerance = 0;
  int32_t status = 0;
  calls_->GRDMSKS(file.c_str(), name_length(file), ihdr.data(), shdr.data(), &mode, &edge_count_,
                  edges_.data(), &tolerance, &status);
  if (status != 0) failed(file, "GRDMSKS", status);
}

void SectionGridStage::write_specification(const Kind& kind, const std::string& grid,
                                           const std::string& sct) {
  SectionGridSpecification& section = em_inversion_state().section_grid;
  preset_section_grid_specification(section);
  section.StationFile = r_.profile_file;
  section.StationColumn = 2;
  section.EastColumn = 3;
  section.NorthColumn = 4;
  section.ElevationColumn = 5;
  // The bearing of the line, from the first to the last gridded station.
  const EmStationSummary& a = *gridded_.front().summary;
  const EmStationSummary& b = *gridded_.back().summary;
  double azimuth = 0;
  if (a.east != b.east || a.north != b.north)
    util::segment_azimuth(a.east, a.north, b.east, b.north, azimuth);
  section.Azimuth = static_cast<float>(azimuth);
  section.Title = r_.line + kind.title;
  section.GridFile = grid;
  section.OriginEast = r_.stations.front().east;
  section.OriginNorth = r_.stations.front().north;
  section.StartStation = g_.x0;
  section.EndStation = g_.x1;
  section.TopElevation = section.ReferenceElevation = g_.ztop;
  section.BottomElevation = g_.zbot;
  write_section_grid_specification(sct);
}

void SectionGridStage::kind_pass(const Kind& kind, Axis axis, NearestNeighbourSection* nn,
                                 const std::string& work) {
  if (progress_) progress_->append_line(kind.progress);
  const std::string base = r_.prefix + "_" + axis_letter(axis) + kind.part;
  const float dummy = em_grid_dummy;
  const int32_t orientation = 1;
  float zmin = 0, zmax = 0;
  if (nn && !gridded_.empty()) {
    const std::string file = base + "_NN.grd";
    std::filesystem::remove(file);
    const int32_t mode = 0, transform = 1;
    int32_t status = 0;
    calls_->GEOOUTS(file.c_str(), name_length(file), &mode, &g_.nx, &g_.nz, nn->cells().data(),
                    &orientation, &g_.x0, &g_.zbot, &g_.dx, &g_.dz, &dummy, &transform, &zmin,
                    &zmax, &status);
    if (status != 0) {
      failed(file, "GEOOUTS", status);
    } else {
      mask_grid(file, g_.nx, g_.nz, g_.dx, g_.dz);
      if (axis == Axis::Station) write_specification(kind, file, base + "_NN.sct");
    }
  }
  if (work.empty()) return;
  const std::string file = base + ".grd";
  std::filesystem::remove(file);
  float radius = 0, angle = 0;
  const int32_t values = 3;
  int32_t status = 0;
  int32_t nx = g_.nx, nz = g_.nz;
  const char* routine = "MINC";
  if (square_) {
    routine = "SPLN2G";
    int32_t wnx = nx, wnz = nz, sweeps = 25;
    float reserved = 0.1f, relax = 1.5f, smooth = 10.0f;
    calls_->SPLN2G(file.c_str(), name_length(file), &g_.x0, &g_.zbot, &g_.dx, &g_.dz, &nx, &nz,
                   &radius, work.c_str(), name_length(work), &kind.column, &dummy, &values,
                   &kind.transform, &orientation, &zmin, &zmax, &angle, &wx_, &wz_, &wnx, &wnz,
                   &reserved, &sweeps, &relax, &smooth, &status);
    nx = wnx;
    nz = wnz;
  } else {
    calls_->MINC(file.c_str(), name_length(file), &g_.x0, &g_.zbot, &g_.dx, &g_.dz, &nx, &nz,
                 &radius, work.c_str(), name_length(work), &kind.column, &dummy, &values,
                 &kind.transform, &orientation, &zmin, &zmax, &angle, &status);
  }
  if (status != 0) return failed(file, routine, status);
  mask_grid(file, nx, nz, square_ ? wx_ : g_.dx, square_ ? wz_ : g_.dz);
  if (axis == Axis::Station) write_specification(kind, file, base + ".sct");
}

void SectionGridStage::axis_pass(Axis axis) {
  const float lo = axis == Axis::East    ? r_.east_min
                   : axis == Axis::North ? r_.north_min
                                         : r_.station_min;
  const float hi = axis == Axis::East    ? r_.east_max
                   : axis == Axis::North ? r_.north_max
                                         : r_.station_max;
  set_horizontal_geometry(g_, defs_.XCellSize, lo, hi);
  wx_ = g_.dx;
  wz_ = g_.dz;
  square_ = defs_.SquareCells && g_.dz != g_.dx;
  if (square_) wx_ = wz_ = std::min(g_.dx, g_.dz);
  for (GriddedStation& s : gridded_) s.x = axis_value(*s.summary, axis);

  std::optional<NearestNeighbourSection> nn;
  if (defs_.NNGrids) {
    nn.emplace(g_, defs_.MaxDepth, defs_.MaxBasementThickness);
    for (GriddedStation& s : gridded_) nn->add_station(s);
    nn->finish();
  }
  // The minimum-curvature points, removed whatever way the stage ends.
  std::optional<kestrine::paths::ScopedTempFile> work;
  if (defs_.MinCurvatureGrids) {
    work.emplace("emlayer");
    std::ofstream out(work->path(), std::ios::binary | std::ios::trunc);
    for (GriddedStation& s : gridded_)
      add_curvature_points(out, s, defs_.MaxDepth, defs_.MaxBasementThickness);
    out.close();
    if (!out) throw std::runtime_error("cannot write the work file " + work->path());
  }
  make_mask(axis);
  NearestNeighbourSection* grid = nn ? &*nn : nullptr;
  const std::string work_path = work ? work->path() : std::string();
  EMOutputDefinitions& d = em_inversion_state().output_definitions;
  if (d.ResistivityGrids) kind_pass(kResistivity, axis, grid, work_path);
  if (d.ConductivityGrids()) {
    if (grid) grid->to_conductivity(d.ConductivityInMilliSiemens() ? 1000.0f : 1.0f);
    kind_pass(kConductivity, axis, grid, work_path);
  }
  if (d.LogResistivityGrids) {
    if (grid) grid->to_log_resistivity();
    kind_pass(kLogResistivity, axis, grid, work_path);
  }
}

bool SectionGridStage::run() {
  if (!util::load_qelmath()) throw std::runtime_error("the numerical library cannot be loaded");
  calls_ = &kestrine::qelmath::qelmath_calls();
  if (!calls_->GEOOUTS || !calls_->MINC || !calls_->SPLN2G || !calls_->CNVPOL || !calls_->GRDMSKS)
    throw std::runtime_error("the numerical library lacks a gridding routine");
  set_vertical_geometry(g_, defs_.ZCellSize, defs_.MaxDepth, r_.dtm_min, r_.dtm_max);
  for (const EmStationSummary& s : r_.stations) {
    if (!(s.misfit > 0)) continue;
    if (defs_.MaxError > 0 && static_cast<float>(s.misfit) > defs_.MaxError) continue;
    gridded_.push_back({0.0f, s.dtm <= -1e30 ? 0.0f : static_cast<float>(s.dtm), 0.0f, &s});
  }
  if (gridded_.empty()) {
    kestrine::prompt::message_box("There are no stations with results to grid");
    return false;
  }
  std::vector<Axis> axes;
  if (defs_.StationGrids) axes.push_back(Axis::Station);
  if (!defs_.StationGrids || defs_.CoordinateGrids)
    axes.push_back(r_.north_max - r_.north_min >= r_.east_max - r_.east_min ? Axis::North
                                                                            : Axis::East);
  for (Axis axis : axes) axis_pass(axis);
  return ok_;
}

}  // namespace

bool make_em_section_grids(const EmLineResults& results, EmOutputProgress* progress) {
  return SectionGridStage(results, progress).run();
}

}  // namespace orvex::eminv
