// Copies a single-precision Geosoft grid into an equal or larger grid and gives values
// to its dummy cells: interior holes only (mode 0) or, in any other mode, also the
// exterior, tapering toward a fill value.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "common/byte_file.h"
#include "gridio/geosoft_grid.h"
#include "gridproc/extension/valid_run_scan.h"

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

// Whether the input's cells all land inside the output at the request's offsets.
bool placement_fits(const ExtensionRequest& request);
// Whether `output` names the file `input` was opened on.
bool same_file(const ByteFile& input, const std::filesystem::path& output);

// EXTEND_BAD_GEOMETRY when the input does not fit at the offsets, EXTEND_OUTPUT_IS_INPUT
// when the output names the input file, else 0.
int32_t refuse_placement(const ByteFile& input, const ExtensionRequest& request);

// The output grid's header before its statistics: 4-byte reals, the padded geometry
// with the origin moved by the offsets, processing field 0.
geosoft::Header placed_grid_header(const ExtensionRequest& request);

// Input row j (file order, 0-based); `sanitize` takes non-finite values as missing.
bool read_input_row(ByteFile& input, int32_t ne, int32_t j, std::span<float> to, bool sanitize);

// The output grid as the extension starts: whole in memory when it can be had (the input
// placed among dummies), else one row buffer with the grid living in the output file.
struct PlacedGrid {
  std::unique_ptr<float[]> cells;
  std::span<float> grid;
  bool in_memory = false;
  RunScan scan;
};

// Allocates, places the input (in memory) and scans it. 0, EXTEND_FILE_FAILED or
// ALLOCATION_FAILED (not even a row buffer).
int32_t place_and_scan(ByteFile& input, const ExtensionRequest& request, bool sanitize,
                       PlacedGrid& out);

// The streamed form of the copy: dummy rows first, then each input row at its place
// inside a dummy row. `row` holds one output row.
bool write_streamed_copy(ByteFile& input, ByteFile& out, const ExtensionRequest& request,
                         std::span<float> row, bool sanitize);

// `input` holds the input grid from byte 513. `zfill` below -1.0E30 is replaced by the
// mean of the valid input when filling takes place. No output file is left on failure.
ExtensionResult extend_grid(ByteFile& input, const ExtensionRequest& request, float& zfill);

}  // namespace qel::gridproc
