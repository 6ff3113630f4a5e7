// The description of one map coordinate system (a local grid or one of six map
// projections) with the constants the numerical library derives from it, its default
// values and its check; shared by the program and the grid viewer.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kestrine::coordinates {

// A value with a flag (-1 true, 0 false) that copies of the record carry along.
struct CoordinateParameter {
  double value = 0;
  int16_t flag = 0;
};

struct CoordinateSystemRecord {
  int16_t valid = -1;
  std::string name;
  int32_t projection = 0;  // 0 local grid .. 6 (see the projection list)
  int32_t ellipsoid = 1;   // 1 .. 23
  int32_t hemisphere = 2;  // 1 northern, 2 southern
  int32_t reserved_6 = 1;
  int16_t reserved_7 = 0;
  CoordinateParameter central_meridian;
  CoordinateParameter central_latitude;
  CoordinateParameter standard_parallel_1;  // -999 or less: not given
  CoordinateParameter standard_parallel_2;
  CoordinateParameter reserved_12;
  CoordinateParameter scale_factor{0.9996, -1};
  CoordinateParameter false_easting{500000, -1};
  CoordinateParameter false_northing{10000000, -1};
  CoordinateParameter reserved_16{6, 0};
  int32_t zone_number = 0;
  double zone_width = 6;
  int32_t epsg_number = 0;
  std::string ermapper_name;
  std::array<double, 20> constants{};  // constants[0] is constant 1
};

// Every field back to its default; constants 2 to 20 keep their values.
void clear_Qel_projection(CoordinateSystemRecord& record);

// Checks the record and, when it passes, derives its constants with the numerical
// library's CRDPRM through the bound table (kestrine::qelmath::qelmath_calls). status 0
// passed, -1 rejected (each rejection shows its message) or the library is not bound;
// valid is true only for a passed map projection.
void check_coordinate_system(CoordinateSystemRecord& record, int32_t& status);

}  // namespace kestrine::coordinates
