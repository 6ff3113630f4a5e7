// One plane face's magnetic field and vertical gravity at a list of points, added into
// a five-column result: the face given by its corners (spherical-excess solid angle, the
// older near-edge rule, unscaled gravity), or one face of a vertex and face table (the
// facet kernel, scaled by magnetisation intensity and density) in double or single
// precision.
#pragma once

#include <cstdint>
#include <optional>

#include "modelling/bodies/facet_kernel.h"

namespace qel::bodies {

inline constexpr int kSingleFacetColumns = 5;
inline constexpr int32_t kSingleFacetTooManyCorners = -2;

// The spherical angle at corner b of a polygon seen from the origin, between the arcs
// towards a and c, for face normal n; sign is +1, -1 (the angle beyond π) or 0 when
// the angle is undefined (then 0).
struct VertexAngle {
  double angle = 0.0;
  double sign = 0.0;
};
VertexAngle facet_vertex_angle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& n);

// A face given by its corners: model frame (north, east, down) relative to the first
// point; cn, ce, cd hold ncorn + 1 entries (the last is overwritten with the first), the
// work arrays ncorn (they receive the edges). obs (nobs, 3) x, y, z; out (nobs, 5).
struct CornerFace {
  bool lmag = false, lgrav = false;
  float mn = 0, me = 0, md = 0;
  double dn = 0, de = 0, dd = 0;
  int32_t ncorn = 0;
  double *cn = nullptr, *ce = nullptr, *cd = nullptr;
  double *wkn = nullptr, *wke = nullptr, *wkd = nullptr;
  int32_t nobs = 0;
  const double* obs = nullptr;
  double* out = nullptr;
};
void corner_facet_response(const CornerFace& face);

// One face of a vertex and face table: corner k is column faces(k, iface) + ioff of
// vert (3, *). The vertex numbers are the caller's contract.
struct TableFace {
  float smag = 0, dens = 0;
  float un = 0, ue = 0, ud = 0;
  double dn = 0, de = 0, dd = 0;
  int32_t ncorn = 0;
  int32_t iface = 0;
  const int32_t* faces = nullptr;
  int32_t ioff = 0;
  int32_t nobs = 0;
};
// Adds the face's response at obs (nobs, 3) into out (nobs, 5). Returns the status to
// report: 0 at the normal end, kSingleFacetTooManyCorners (nothing added) for more than
// seven corners, or nothing for a face without normal or without magnetisation and
// density. The single-precision form reads and stores single precision and adds in
// double.
std::optional<int32_t> table_facet_response(const TableFace& face, const double* vert,
                                            const double* obs, double* out);
std::optional<int32_t> table_facet_response(const TableFace& face, const float* vert,
                                            const float* obs, float* out);

}  // namespace qel::bodies
