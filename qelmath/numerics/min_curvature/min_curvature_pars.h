// The optional parameter file of the minimum-curvature gridding ("minc_pars.dat" in the
// current folder): a hidden input that replaces the caller's grid geometry and radius.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace qel::minc {

struct GridPars {
  double x0 = 0, y0 = 0, dx = 0, dy = 0;
  int32_t nx = 0, ny = 0;
  float radius = 0;
};

// Reads the file's four free-format reads (seven values, a text line, two and four whole
// numbers); nullopt when a read finds too few values or one of the wrong kind.
std::optional<GridPars> read_grid_pars(const std::filesystem::path& path);

}  // namespace qel::minc
