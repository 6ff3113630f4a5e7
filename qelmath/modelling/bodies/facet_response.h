// Gravity, gravity gradients and induced magnetic field of a body given as a table of
// plane faces of 3 or 4 corners, each with its own density and susceptibility, summed
// over the faces in parallel and added to the caller's results.
#ifndef QELMATH_MODELLING_BODIES_FACET_RESPONSE_H
#define QELMATH_MODELLING_BODIES_FACET_RESPONSE_H

#include <cstdint>

namespace qel::bodies {

// Control word values and statuses.
inline constexpr int32_t kFacetDebugBelow = -1000;  // below: one thread, diagnostic files
inline constexpr int32_t kFacetTraceBelow = -2000;  // below: also the trace
inline constexpr int32_t kFacetNoStorage = -1;
inline constexpr int32_t kFacetBadCornerCount = -2;
inline constexpr int kFacetColumns = 15;

struct FacetCall {
  int32_t ncorn = 0;
  const double* vert = nullptr;  // (3, *): x, y, z
  int32_t nface = 0;
  const int32_t* faces = nullptr;  // (ncorn, nface)
  int32_t ioff = 0;                // added to every vertex number (1-based columns of vert)
  int32_t nprop = 0;               // nface: one susceptibility and density per face
  const float* susc = nullptr;
  const float* dens = nullptr;
  float fn = 0.0F, fe = 0.0F, fd = 0.0F;  // inducing field, north-east-down
  double dn = 0.0, de = 0.0, dd = 0.0;    // direction of column 1
  int32_t nobs = 0;
  const double* obs = nullptr;  // (nobs, 3)
  double* out = nullptr;        // (nobs, 15), added to
};

// Runs the call under the control word `ictl` and returns the status: 0, kFacetNoStorage
// (nothing added) or kFacetBadCornerCount (ncorn outside 3..4, nothing added). A debugging
// control word sets the calling thread's team size to one for later parallel regions
// and writes the arguments and gravity files into the current folder.
int32_t facet_response(const FacetCall& call, int32_t ictl);

}  // namespace qel::bodies

#endif
