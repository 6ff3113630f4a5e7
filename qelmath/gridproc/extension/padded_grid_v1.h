// The first padded-grid builder for wavenumber-domain transforms: the input placed in a
// larger grid file, a plane fitted to the edge cells of its data optionally removed,
// every dummy cell filled, the border optionally tapered with a cosine ramp, and the
// plane recorded in the header (x slope in the ZMIN field, y slope in ZMAX, constant in
// the median field, the fit points' mean in the mean field, the trend option in the
// processing field).
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "common/byte_file.h"
#include "gridproc/detrend/grid_plane_fit.h"
#include "gridproc/extension/extension_grid.h"
#include "gridproc/extension/valid_run_scan.h"

namespace qel::gridproc {

// Statuses besides 0, -1 (fewer than five valid input cells) and ALLOCATION_FAILED.
constexpr int32_t PADDED_BAD_GEOMETRY = -2;  // the input, taper or work array does not fit
constexpr int32_t PADDED_FILE_FAILED = -3;
constexpr int32_t PADDED_OUTPUT_IS_INPUT = -4;

// The single-precision constant of the taper ramp: one unit in the last place below
// the single-precision value nearest pi.
constexpr uint32_t kTaperPiBits = 0x40490FDAu;

struct PaddedGridV1Request {
  int32_t kx = 1;          // storage sense: to the headers and the plane's y convention
  int32_t ne = 0, nv = 0;  // input columns and rows
  double x_west = 0.0, y_south = 0.0;
  double de = 0.0, dv = 0.0;
  int32_t itaper = 0;   // 1: taper the border
  int32_t nextend = 0;  // extension distance in cells: the fill's stages, the taper widths
  int32_t offx = 0, offy = 0;
  int32_t nex = 0, nvx = 0;  // padded columns and rows
  int32_t itrend = 0;        // 0 or 1: remove the plane, fill toward 0; 2 up: toward the mean
  std::filesystem::path output;
};

struct PaddedGridV1Result {
  // Unit the padded grid file is open on; the caller closes it on every return. -1 when
  // no file was opened (the output could not be created, or it names the input).
  int32_t iout = -1;
  float zmin = 0.0f, zmax = 0.0f, zmean = 0.0f;
  float a0 = 0.0f, ax = 0.0f, ay = 0.0f;
  // 0; -1 fewer than five valid input cells (the file holds its first header and the
  // padded rows written so far); PADDED_BAD_GEOMETRY, PADDED_FILE_FAILED and
  // PADDED_OUTPUT_IS_INPUT (nothing written after the first header, where there is one);
  // ALLOCATION_FAILED when no row buffer can be had, or, with the work done, when the
  // staged fill could not have its arrays and the row-buffer fill ran instead.
  int32_t status = 0;
};

// Column and row taper widths.
int32_t taper_width(int32_t offset, int32_t nextend);

// Weight k (1-based) of a raised-cosine ramp of `width` cells, in single precision:
// 0 at k = 1, rising to just below 1 at k = width.
float taper_weight(int32_t k, int32_t width);

// Values `work` must hold: max(ne, 5*nex, nex + row taper width). The routine refuses a
// shorter array; the C form of this routine carried no length, so its callers keep to it.
size_t padded_grid_work_size(const PaddedGridV1Request& request);

// `input` holds the input grid from byte 513; it is only read.
PaddedGridV1Result make_padded_grid_v1(ByteFile& input, const PaddedGridV1Request& request,
                                       std::span<float> work);

// Fits the plane to the edge cells of the data's runs (both ends of every row run, a
// one-cell run twice, and each run cell once more for every column run starting or
// ending in its row; rows with a single valid cell give no points) and, for a trend
// option of 0 or 1, removes it from the data. With more than four points `zmean`
// becomes their mean and the plane their fit; otherwise the plane is `zmean` with no
// slope. `buffer` holds a row of the grid. False when a streamed row cannot be read or
// written.
bool fit_remove_edge_plane(ExtensionGrid& grid, const RunScan& scan,
                           const PaddedGridV1Request& request, std::span<float> buffer,
                           Plane& plane, float& zmean);

}  // namespace qel::gridproc
