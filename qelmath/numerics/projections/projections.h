// Grid (easting, northing) and geographic (longitude, latitude) conversion for the
// projections of a projection-parameter block.
#pragma once

#include <cstdint>
#include <span>

#include "numerics/projections/ellipsoids.h"

namespace qel {

// Statuses of the conversions.
constexpr int32_t kConvertDone = 0;
constexpr int32_t kConvertRefused = 1;      // ll2en: point, zone or system not convertible
constexpr int32_t kConvertNoFootpoint = 3;  // en2ll: transverse Mercator did not converge

// Degrees in, metres out; outputs are written only when the status is 0.
int32_t ll2en(double lon, double lat, int32_t zone, double& easting, double& northing, ParamsIn p);
int32_t en2ll(double easting, double northing, int32_t zone, double& lon, double& lat, ParamsIn p);

// Point by point along a line, in place. A point that does not convert is stored as
// the library's blank (-1.0E32) in both arrays, so it cannot pass for a coordinate.
void ll2en_line(std::span<double> x, std::span<double> y, int32_t zone, ParamsIn p);
void en2ll_line(std::span<double> x, std::span<double> y, int32_t zone, ParamsIn p);
void ll2en_line(std::span<float> x, std::span<float> y, int32_t zone, ParamsIn p);
void en2ll_line(std::span<float> x, std::span<float> y, int32_t zone, ParamsIn p);

}  // namespace qel
