#include "gridproc/fill/mipmap_levels.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "base/temp_names.h"
#include "gridops/cell_interpolation.h"
#include "gridproc/cell_values.h"

namespace qel::gridproc {

namespace fs = std::filesystem;

LevelFolder::~LevelFolder() {
  if (!folder_) return;
  std::error_code ec;
  fs::remove_all(*folder_, ec);
}

std::optional<fs::path> LevelFolder::file_for(int32_t level) {
  if (!folder_)
    folder_ = kestrine::base::make_unique_folder(kestrine::base::temp_folder(), "qel_mipmap_");
  if (!folder_) return std::nullopt;
  char name[32];
  std::snprintf(name, sizeof name, "mmap_level_%03d.grd", level);
  return *folder_ / name;
}

namespace {

int64_t row_offset(const Level& level, int32_t j) {
  return geosoft::element_position(level.ihdr[ih::SENSE], geosoft::HEADER_BYTES, 4, level.w,
                                   level.h, j + 1, 1) -
         1;
}

}  // namespace

bool Level::read_file_row(int32_t j, std::span<float> to) {
  if (!file.read_at(row_offset(*this, j), to.data(), to.size_bytes())) return false;
  std::transform(to.begin(), to.end(), to.begin(), sanitized);
  return true;
}

bool Level::write_file_row(int32_t j, std::span<const float> from) {
  return file.write_at(row_offset(*this, j), from.data(), from.size_bytes());
}

bool Level::sample(std::span<const double> x, std::span<const double> y, std::span<float> values) {
  int32_t logtype = 1;
  const auto n = static_cast<int32_t>(values.size());
  if (in_memory()) {
    // Cells in memory run from the south whatever the file's sense.
    Ihdr south = ihdr;
    south[ih::SENSE] = 1;
    return geo_cell_interpolation(1, {}, south, dhdr, all(), logtype, n, x, y, values) == 0;
  }
  // Every row written so far is already in the file: the writes are not buffered.
  return geo_cell_interpolation(0, file_name.string(), ihdr, dhdr, {}, logtype, n, x, y, values) ==
         0;
}

namespace {
void set_extent(Level& level) {
  level.ihdr[ih::NX] = level.w;
  level.ihdr[ih::NY] = level.h;
  level.dhdr[dh::X1] = level.dhdr[dh::X0] + (level.w - 1) * level.dhdr[dh::DX];
  level.dhdr[dh::Y1] = level.dhdr[dh::Y0] + (level.h - 1) * level.dhdr[dh::DY];
}
}  // namespace

void set_level_zero_geometry(Level& level, const Ihdr& ihdr, const Dhdr& dhdr, int32_t nx,
                             int32_t ny, int32_t ncol_off, int32_t nrow_off) {
  level.ihdr = ihdr;
  level.ihdr[ih::DATA_OFFSET] = static_cast<int32_t>(geosoft::HEADER_BYTES);
  level.ihdr[ih::ELEMENT_SIZE] = 4;
  level.dhdr = dhdr;
  level.w = nx;
  level.h = ny;
  level.dhdr[dh::X0] = dhdr[dh::X0] - ncol_off * dhdr[dh::DX];
  level.dhdr[dh::Y0] = dhdr[dh::Y0] - nrow_off * dhdr[dh::DY];
  set_extent(level);
}

void set_coarser_geometry(Level& level, const Level& below, LevelSize size) {
  level.ihdr = below.ihdr;
  level.dhdr = below.dhdr;
  level.w = size.w;
  level.h = size.h;
  level.dhdr[dh::DX] = 2 * below.dhdr[dh::DX];
  level.dhdr[dh::DY] = 2 * below.dhdr[dh::DY];
  set_extent(level);
}

geosoft::Header level_grid_header(const Level& level, float zmin, float zmax) {
  geosoft::Header h;
  h.es = 4;
  h.sf = 2;
  h.ne = level.w;
  h.nv = level.h;
  h.kx = level.ihdr[ih::SENSE];
  h.x0 = level.dhdr[dh::X0];
  h.y0 = level.dhdr[dh::Y0];
  h.de = level.dhdr[dh::DX];
  h.dv = level.dhdr[dh::DY];
  h.zmin = zmin;
  h.zmax = zmax;
  return h;
}

bool create_level_file(Level& level, const fs::path& path, float zmin, float zmax) {
  level.file_name = path;
  return level.file.open(path, ByteFile::Mode::Create) &&
         geosoft::write_header(level.file, level_grid_header(level, zmin, zmax));
}

}  // namespace qel::gridproc
