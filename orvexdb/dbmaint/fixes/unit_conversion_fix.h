// The statements of the unit conversions of current, primary voltage and its spread.
#pragma once

#include <cstdint>
#include <string>

namespace orvex::dbmaint {

// The items whose statement is special: the Zonge SEM spread, and the Vp scaled by a
// typed multiplier.
inline constexpr int32_t kUnitConversionZongeSem = 3;
inline constexpr int32_t kUnitConversionScaleVp = 6;

// The statement of conversion `Index` (0 to 6) over the readings of the selection `sel`
// (a WHERE condition); `multiplier` is read by kUnitConversionScaleVp. Missing-value
// markers (a current not above 0, a voltage at or below -9990) are never converted into
// real-looking values, and a spread is divided only where it and the repeat count exist.
std::string unit_conversion_statement(int32_t Index, double multiplier, const std::string& sel);

}  // namespace orvex::dbmaint
