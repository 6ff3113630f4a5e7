// Fills the dummy cells of a Geosoft grid file into a second file: every dummy cell
// through the level pyramid, or only the holes enclosed by valid cells through the
// grid extension.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace qel::gridproc {

// Status when the extension method cannot open the input.
constexpr int32_t FILL_INPUT_UNOPENED = -999;

struct GridFillResult {
  int32_t status = 0;
  float zmin = 0.0f, zmax = 0.0f;  // range of the filled grid
  int32_t filled = 0;
};

// `method` 0 fills interior holes only; any other value fills every dummy cell. An empty
// `output` rewrites the input in place (pyramid method only). `npass` is the extension's
// sweep limit, which its interior mode does not use.
GridFillResult fill_grid_file(std::string_view input, const std::filesystem::path& output,
                              int32_t method, int32_t npass);

}  // namespace qel::gridproc
