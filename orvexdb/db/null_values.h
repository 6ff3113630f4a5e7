// Markers for values a file or reading does not give.
#pragma once

namespace orvex::db {

inline constexpr double kNullValue = -99999.0;  // a number not given
inline constexpr double kNullData = -9999.0;    // a measured value not given
inline constexpr double kNullCoord = -1e32;     // an unset coordinate or decay value

}  // namespace orvex::db
