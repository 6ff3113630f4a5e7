// Plot points and stored EM stations match when they differ by less than 0.1 from the
// plot point written with one decimal: the value that goes into the look-ups.
#pragma once

#include <cmath>

namespace orvex::eminv {

inline double em_station_key(double x) { return std::round(x * 10.0) / 10.0; }

}  // namespace orvex::eminv
