// Ellipsoids and the derived constants of a map coordinate system (the 20-value
// projection-parameter block every conversion reads).
#pragma once

#include <array>
#include <cstdint>
#include <numbers>
#include <span>

namespace qel {

constexpr int kProjectionParameterCount = 20;
using ProjectionParameters = std::array<double, kProjectionParameterCount>;
using ParamsIn = std::span<const double, kProjectionParameterCount>;
using ParamsOut = std::span<double, kProjectionParameterCount>;

// 0-based slots of the block (callers keep it 1-based).
namespace pp {
constexpr int CODE = 0;        // projection code as a double
constexpr int HEMISPHERE = 1;  // stored only; no conversion reads it
constexpr int LON0_DEG = 4;    // central meridian of zone 1, degrees (non-conic)
constexpr int ZONE_WIDTH = 5;  // degrees (non-conic)
constexpr int LAT0 = 6;        // latitude of origin, radians (non-conic)
constexpr int A = 7;           // semi-major axis
constexpr int B = 8;           // semi-minor axis
constexpr int E = 9;           // first eccentricity
constexpr int E2 = 10;         // e squared
constexpr int EP2 = 11;        // second eccentricity squared
constexpr int F = 12;          // flattening
constexpr int K0 = 13;         // central scale factor (non-conic)
constexpr int FE = 14;         // false easting
constexpr int FN = 15;         // false northing
constexpr int LAMBDA0 = 16;    // longitude of origin, radians (conics)
constexpr int N = 17;          // cone constant (conics)
constexpr int CONE = 18;       // F, C or G of the conic
constexpr int RHO0 = 19;       // radius of the latitude of origin (conics)
}  // namespace pp

// Projection codes of the main program's projection list.
namespace proj {
constexpr int LOCAL_GRID = 0;
constexpr int AMG = 1;
constexpr int UTM = 2;
constexpr int LAMBERT = 3;
constexpr int ALBERS = 4;
constexpr int EQUIDISTANT_CONIC = 5;
constexpr int WEB_MERCATOR = 6;
}  // namespace proj

// Degrees per radian as the conversions use it: 180 divided by pi.
constexpr double kDegPerRad = 180.0 / std::numbers::pi;

struct Ellipsoid {
  double a;      // semi-major axis, metres
  double inv_f;  // inverse flattening; 0 for a sphere
};

// The ellipsoid of a code; codes outside 2..23 give the values of code 1.
Ellipsoid ellipsoid_by_code(int32_t code);

// The user-facing description of a coordinate system.
struct CoordinateSystem {
  int32_t ellipsoid = 1;  // rewritten to 1 when outside 2..23
  int32_t projection = 0;
  int32_t hemisphere = 0;
  double lon0 = 0, lat0 = 0;            // degrees
  double parallel1 = 0, parallel2 = 0;  // degrees, in either order
  double false_easting = 0, false_northing = 0;
  double scale = 1;       // k0
  double zone_width = 0;  // degrees
};

// Derives the projection-parameter block in place. Slots a branch does not own keep
// what the caller held. A conic whose constants cannot be formed (a cone constant of
// 0 or non-finite values) gets projection code 0, which callers read as unusable.
void crdprm(CoordinateSystem& cs, ParamsOut p);

// Meridian arc length from the equator to latitude phi (radians).
double meridian_arc(double a, double e2, double phi);

// Pieces of the conic formulas shared by the parameter setup and the conversions.
double conic_m(double phi, double e2);             // cos phi / sqrt(1 - e2 sin^2)
double lambert_t(double phi, double e);            // conformal t(phi)
double albers_q(double phi, double e, double e2);  // authalic q(phi); 2 sin phi on a sphere

}  // namespace qel
