// Graticule line intervals and where graticule lines meet the map window's edges.
#pragma once

#include <cstdint>
#include <span>

#include "numerics/projections/ellipsoids.h"

namespace qel {

// The map window: eastings of the left and right edges, northings of the bottom and
// top edges, then the longitudes and latitudes that belong to those edges.
constexpr int kMapWindowCount = 8;
using MapWindow = std::span<const double, kMapWindowCount>;

struct GraticuleLines {
  double interval;
  double first;
  double last;
  bool lines_set;  // false: the range was too small to draw; first and last untouched
};

// Chooses the interval (0 or |interval| < 0.01 asks for an automatic one, a negative
// one is a map length in cm) and the first and last line values of x1..x2 at 1:scale.
GraticuleLines setgrt(double interval, double x1, double x2, float scale);

// Each refines the caller's two start values so that the converted coordinate meets
// the two window targets; tolerance is in the map units of the window's edges.
void clcest(MapWindow w, float tolerance, int32_t zone, ParamsIn p, double northing,
            double& easting1, double& easting2);
void clcnth(MapWindow w, float tolerance, int32_t zone, ParamsIn p, double easting,
            double& northing1, double& northing2);
void clclat(MapWindow w, float tolerance, int32_t zone, ParamsIn p, double lon, double& lat1,
            double& lat2);
void clclon(MapWindow w, float tolerance, int32_t zone, ParamsIn p, double lat, double& lon1,
            double& lon2);

}  // namespace qel
