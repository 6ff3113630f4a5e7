// Seven-parameter (Helmert) transformation between two geodetic datums.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "numerics/projections/ellipsoids.h"

namespace qel {

constexpr int kDatumShiftCount = 17;
using DatumShift = std::span<double, kDatumShiftCount>;

// 0-based slots of the datum record.
namespace ds {
constexpr int DX = 0, DY = 1, DZ = 2;  // metres
constexpr int RX = 3, RY = 4, RZ = 5;  // arc-seconds
constexpr int PPM = 6;                 // scale difference
constexpr int SCALE = 7;               // 1 + ppm * 1e-6; 0 = not yet derived
constexpr int R11 = 8;                 // rotation matrix, row by row, 9 values
}  // namespace ds

struct DatumParameters {
  double dx, dy, dz, rx, ry, rz, ppm;
};

// Fills all 17 values of the record from the seven published parameters.
void define_datum(const DatumParameters& in, DatumShift out);

struct GeodeticPoint {
  double lon, lat, h;  // degrees, degrees, metres
};

// Moves a point from side 1 to side 2 (forward) or back (the exact inverse). Only the
// ellipsoid slots of the two parameter blocks are read. A record whose scale is 0 is
// derived in place first.
GeodeticPoint convert_datum(bool forward, const GeodeticPoint& from, ParamsIn side1, ParamsIn side2,
                            DatumShift shift);

}  // namespace qel
