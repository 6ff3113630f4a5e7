// Transforms built from several components of one forward transform (transform mode 1):
// the total gradient (106, with its vertical-integral option), the tilt family (109),
// the horizontal-gradient magnitude (110), the vertical integral of the total gradient
// (111 with its option) and VRMI (212). The components come from the derivative work
// grids and are combined into the padded work grid.
#pragma once

#include <array>
#include <cstdint>

#include "common/byte_file.h"
#include "transforms/fft/wavenumber_pass.h"
#include "transforms/working_grid.h"

namespace qel::transforms {

// Whether the code, with its options, is combined from component grids.
bool combined_code(int32_t code, const std::array<int32_t, 3>& iparams,
                   const std::array<float, 8>& rparams);

// The value a combined code gives a cell from its x, y and z components (32-bit).
float combined_value(int32_t code, int32_t option, float x, float y, float z);

struct CombinedPass {
  WavenumberPass* pass = nullptr;
  WorkingGrid input;
  float hf = 0.0f, lf = 0.0f;
  std::array<int32_t, 3> iparams{};
  std::array<float, 8> rparams{};
  // The component grids, left open for the field-component outputs of code 212.
  std::array<ByteFile, 3> grids;
  ByteFile spectrum;  // the saved or pre-filtered spectrum
};

// The spectrum the families reread: the transform file, or a copy pre-filtered in an
// anonymous scratch file (code 111 with its option, code 212 with a layer thickness).
bool open_saved_spectrum(WavenumberPass& p, const std::array<int32_t, 3>& iparams,
                         const std::array<float, 8>& rparams, ByteFile& spectrum);

// Pre-filters, component grids and their combination written back into the padded work
// grid (with the second pass of code 106's vertical-integral option). False when a work
// file fails.
bool combined_codes_pass(CombinedPass& c);

}  // namespace qel::transforms
