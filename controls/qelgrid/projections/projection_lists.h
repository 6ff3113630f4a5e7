// The grid viewer's kept lists: the named datum transforms, the coordinate systems and
// the user's order of them (the priority list). One set per process, kept in the
// settings store (projection_settings.h).
#pragma once

#include "qelmath_calls/coordinate_system.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qelgrid::projections {

// One seven-parameter transform between two geodetic datums: X' = s.M.X + D.
struct DatumTransformRecord {
  std::string name;  // the key in the list and in the settings
  std::string description;
  double dx = 0, dy = 0, dz = 0;  // translation, metres
  double rx = 0, ry = 0, rz = 0;  // rotations, arc-seconds
  double sc = 0;                  // scale change, parts per million
  // Element 1 at index 0: the seven values, the scale s, then M row by row (1..17).
  std::array<double, 32> parameters{};
};

struct DatumTransformList {
  // Positions 0 ("None") to the capacity; the transforms at 1..count, upper-cased names
  // ascending as they were inserted.
  std::vector<DatumTransformRecord> entries;
  int32_t count = 0;
  std::string file;  // the datum transform file; empty until a place is chosen
};

struct CoordinateSystemList {
  // Positions 1..count in the order they were added; position 0 is unused.
  std::vector<kestrine::coordinates::CoordinateSystemRecord> systems;
  int32_t count = 0;
  // The user's order: names at positions 1..priority_count.
  std::vector<std::string> priority;
  int32_t priority_count = 0;
  // The two-way map: system_at_priority[p] is the list position of the name at priority
  // p; priority_of_system[k] the priority position of system k, 0 when it has none.
  std::vector<int32_t> system_at_priority;
  std::vector<int32_t> priority_of_system;
};

DatumTransformList& datum_transforms();
CoordinateSystemList& coordinate_systems();
// Both lists back to empty.
void reset_projection_lists();

}  // namespace qelgrid::projections
