// Copies a single-precision Geosoft grid into an equal or larger grid and gives values
// to its dummy cells: interior holes only (mode 0) or, in any other mode, also the
// exterior, tapering toward a fill value.
#pragma once

#include <cstdint>
#include <filesystem>

#include "common/byte_file.h"

namespace qel::gridproc {

// Statuses besides 0 and the allocation failure code.
constexpr int32_t EXTEND_NO_VALID_CELL = -1;
constexpr int32_t EXTEND_BAD_GEOMETRY = -2;  // sizes or offsets do not place the input
constexpr int32_t EXTEND_FILE_FAILED = -3;   // a read or write failed
constexpr int32_t EXTEND_OUTPUT_IS_INPUT = -4;

struct ExtensionRequest {
  int32_t kx = 1;          // storage sense, passed to the output header
  int32_t ne = 0, nv = 0;  // input columns and rows
  double x_west = 0.0;     // x of the input's west column
  double y_south = 0.0;    // y of the input's south row
  double de = 0.0, dv = 0.0;
  int32_t npass = 0;         // sweep limit of the extension mode
  int32_t nex = 0, nvx = 0;  // output columns and rows
  int32_t offx = 0, offy = 0;
  int32_t mode = 0;  // 0 holes only, else extension
  std::filesystem::path output;
};

struct ExtensionResult {
  int32_t status = 0;
  float zmin = 0.0f, zmax = 0.0f;
  int32_t filled = 0;    // cells first given a value by the averaging sweeps
  bool filling = false;  // whether the sweeps ran
};

// `input` holds the input grid from byte 513. `zfill` below -1.0E30 is replaced by the
// mean of the valid input when filling takes place. No output file is left on failure.
ExtensionResult extend_grid(ByteFile& input, const ExtensionRequest& request, float& zfill);

}  // namespace qel::gridproc
