// The per-face, per-point term of a body bounded by plane polygonal faces: the face's
// solid angle and the line integrals of 1/r along its edges, combined into the face
// vector from which the field, the vertical gravity and the gravity gradients follow.
// A point on or very near an edge's line is moved off along the normal and the result
// extrapolated back.
#ifndef QELMATH_MODELLING_BODIES_FACET_KERNEL_H
#define QELMATH_MODELLING_BODIES_FACET_KERNEL_H

#include <array>
#include <cstdint>

namespace qel::bodies {

class FacetTrace;

// A vector in the north-east-down model frame.
using Vec3 = std::array<double, 3>;

// Single-precision constants of the facet family, widened.
inline constexpr double kFacetGravity = static_cast<double>(0.00667F);
inline constexpr double kFacetGradient = static_cast<double>(66.7F);
inline constexpr double kNearEdge = static_cast<double>(1e-6F);
inline constexpr double kZeroDenominator = static_cast<double>(1e-8F);
// Passes after which a point still near an edge is computed where it has got to.
inline constexpr int kMaxShiftPasses = 10;

// Solid angle of the triangle with corners at a, b, c from the point (the vectors from
// the point to the corners), times isign; beyond π in magnitude when seen from close by.
double triangle_solid_angle(const Vec3& a, const Vec3& b, const Vec3& c, int isign);

// The most corners a face of the face-table routines may have.
inline constexpr int kMaxFacetCorners = 7;

// A face of 3 to 7 corners in the model frame, relative to its first corner.
struct Facet {
  int n = 0;
  std::array<Vec3, kMaxFacetCorners + 1> p{};  // p[n] repeats p[0]
  std::array<Vec3, kMaxFacetCorners> e{};      // edges p[k+1] - p[k]
  std::array<double, kMaxFacetCorners> lsq{};
  std::array<double, kMaxFacetCorners> len{};
  Vec3 normal{};      // unit, outward for corners counter-clockwise from outside
  Vec3 normal_sum{};  // the fan's cross products before scaling to unit length
};

// Edges and normal of the face with corners p[0..n-1] (p[0] = 0). False when the face
// has no normal.
bool prepare_facet(Facet& facet);

// What a face adds at a point before density scaling: the field per unit pole density
// times σ, the vertical gravity (mGal for ρ in g/cm3) and the tensor n_a·G_b in the
// order NN, NE, ND, EE, ED, DD.
struct FacetTerms {
  Vec3 h{};
  double g = 0.0;
  std::array<double, 6> t{};
};

// Records the passes of a face term for tracing.
struct FacetPassLog {
  int passes = 0;             // passes begun
  bool extrapolated = false;  // the result was extrapolated from moved points
};

// The terms of `facet` at the point q0 (model frame, relative to its first corner) for
// pole density sigma and density rho. A point near an edge line moves along the normal
// by pass number times `shift_unit`.
// With `trace` every pass and edge is recorded.
FacetTerms facet_terms(const Facet& facet, const Vec3& q0, double sigma, double rho,
                       double shift_unit, FacetPassLog* log = nullptr, FacetTrace* trace = nullptr);

// The shift unit of the whole-body response: a thousandth of the largest of the point's
// distance from the first corner and the first two edges' lengths.
double facet_shift_unit(const Facet& facet, const Vec3& q0);

}  // namespace qel::bodies

#endif
