// The transform set-up: checks the filter code and the driver's filter arguments, stores
// them in the filter parameter block (lengths in cells), and writes the filter's
// description lines to the transform log open on `LOG_HANDLE`.
#pragma once

#include <array>
#include <cstdint>

namespace qel::transforms {

// Statuses of the set-up; it writes its status only on failure.
inline constexpr int32_t kFilterCodeInvalid = -2001;
// A parameter that would make the transform run away or read past its tables.
inline constexpr int32_t kFilterParameterInvalid = -2002;
inline constexpr int32_t kDerivativeOrderInvalid = -2204;

// `extension_mode` is carried for the driver and not read. `status` is left as it is on
// success.
void SET_FILTER_PARAMETERS(int32_t code, int32_t window_width, int32_t extension_mode,
                           int32_t transform_mode, float hf, float lf, float azimuth,
                           const std::array<int32_t, 3>& iparams,
                           const std::array<float, 8>& rparams, double dx, double dy,
                           int32_t& status);

// Direction cosines of the inducing field and the magnetisation from RPARAM(1..4)
// (field declination, inclination, magnetisation declination, inclination; degrees,
// declinations from the grid's y axis). Vertical cosines are kept at least 0.01 in
// magnitude so the operators that divide by them stay finite.
void SET_MAGNETIC_DIRECTIONS();

}  // namespace qel::transforms
