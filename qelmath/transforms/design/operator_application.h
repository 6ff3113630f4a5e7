// Application of a wavenumber operator to the two-dimensional Fourier coefficients of a
// padded grid (as the forward FOURN leaves them), with the optional radial power
// spectrum file of the coefficients before and after the operator.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qel::transforms {

// Multiplies each of the nx x ny coefficients (interleaved 32-bit pairs, first index
// fastest, rows `ld` complex values apart, wrap-around frequency order) in place by the
// operator that `code` and the filter parameter block select. `normalise` 1 first divides
// every coefficient by nx x ny. Codes without an operator leave the coefficients as
// they are. Code 208 leaves `DIR_COS` 1 and `DIR_SIN` 0 in the block; codes 312 to 314
// make the coefficients sum to 0. Writes the power spectrum file when bit 0 of
// `POWER_SPECTRUM_ON` is set.
void FFTRSP(int32_t normalise, int32_t nx, int32_t ny, int32_t ld, int32_t code,
            float* coefficients);

// A value of the power spectrum files: one blank, 12 characters, 6 significant digits.
std::string spectrum_value_field(double value);

// Wavenumber in cycles per cell of coefficient index j (1-based) of n along the first
// axis (carrying the minus sign) and the second axis.
double first_axis_wavenumber(int32_t j, int32_t n);
double second_axis_wavenumber(int32_t i, int32_t n);

// The power spectrum file the block names: prefix + "_" + filter name + ".dat", or
// "power_fft.dat" in the current folder without a prefix.
std::string power_spectrum_file_name();

}  // namespace qel::transforms
