// Component work grids of the in-memory transform: from one forward transform of the
// padded grid, the x and y derivatives (or the field components Tx and Ty) into two
// scratch grids and the vertical derivative (or Tz) into the transform array and, for
// Euler deconvolution and VRMI, a third scratch grid. Each grid is a Geosoft grid of the
// padded size, rows from the north, in an anonymous file that vanishes when closed.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/byte_file.h"
#include "transforms/transform_sizes.h"
#include "transforms/working_grid.h"

namespace qel::transforms {

// An anonymous scratch file in the temporary folder; false when none can be made.
bool open_anonymous_scratch(ByteFile& file, std::string_view prefix);

struct DerivativeGridRequest {
  TransformSizes sizes;
  WorkingGrid input;
  int32_t filter_code = 0;
  float hf = 0.0f;
  ByteFile* spectrum = nullptr;  // the forward transform from byte 513
  float* fft = nullptr;          // holds the forward transform on entry
};

// The field-component form: VRMI, and the tilt family from the field components.
bool field_component_form(int32_t code, int32_t iparam3);

// Fills grids[0] and [1], and [2] for codes 107 and 212; the third component stays in
// the transform array. Returns 0, or a negative status when a file fails.
int32_t FFT_DERIVATIVE_GRIDS(const DerivativeGridRequest& q, std::array<ByteFile, 3>& grids);

// Row j (1-based from the north) of a component grid.
bool read_component_row(ByteFile& grid, const TransformSizes& s, int32_t j, float* row);
bool write_component_row(ByteFile& grid, const TransformSizes& s, int32_t j, const float* row);

// Writes the real and imaginary parts of an l1 x l2 complex array as "<name>_real.grd"
// and "<name>_imag.grd", the zero frequency at row l2/2 + 1, column l1/2 + 1.
bool FFT_SPECTRUM_GRIDS(const std::string& name, int32_t l1, int32_t l2, int32_t column_offset,
                        int32_t row_offset, double x0, double y0, double dx, double dy,
                        const float* data);

}  // namespace qel::transforms
