#include "qelgrid/projections/coordinate_systems/projection_constants.h"

#include "qelmath_calls/qelmath_calls.h"

namespace qelgrid::projections {

bool compute_projection_constants(int32_t& ellipsoid, int32_t projection, int32_t hemisphere,
                                  double longitude_of_origin, double latitude_of_origin,
                                  double standard_parallel_1, double standard_parallel_2,
                                  double false_easting, double false_northing, double scale_factor,
                                  double zone_width, std::array<double, 20>& constants) {
  const auto crdprm = kestrine::qelmath::qelmath_calls().CRDPRM;
  if (!crdprm) return false;
  crdprm(&ellipsoid, &projection, &hemisphere, &longitude_of_origin, &latitude_of_origin,
         &standard_parallel_1, &standard_parallel_2, &false_easting, &false_northing, &scale_factor,
         &zone_width, constants.data());
  return true;
}

}  // namespace qelgrid::projections
