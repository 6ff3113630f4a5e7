// The body model shared by the magnetic and gravity body responses: bodies made of
// triangular faces over one vertex table, their properties, and the caller's arrays as
// they arrive at the exported entries (1-based numbers, column-major), read through
// 0-based accessors.
#ifndef QELMATH_MODELLING_BODIES_BODY_MODEL_H
#define QELMATH_MODELLING_BODIES_BODY_MODEL_H

#include <cstddef>
#include <cstdint>
#include <numbers>

namespace qel::bodies {

// Columns of a body's property row.
enum PropColumn : int {
  kSusceptibility = 0,    // SI
  kRemDeclination = 1,    // degrees
  kRemInclination = 2,    // degrees, positive points up
  kRemanenceOrRatio = 3,  // Jr (nT) when the susceptibility is 0, else the Koenigsberger ratio
  kDensity = 4,           // g/cm3
  kPropColumns = 5,
};

inline constexpr double kDegree = std::numbers::pi / 180;

struct BodyModel {
  int32_t nbody = 0;
  const float* prop = nullptr;   // (nbody, 5)
  const int32_t* idx = nullptr;  // (2, 0:nbody) cumulative vertex and face counts
  int32_t nvtot = 0;
  const double* vert = nullptr;  // (3, nvtot): x east, y north, z up
  int32_t nftot = 0;
  const int32_t* faces = nullptr;   // (3, nftot) vertex numbers
  int32_t ibase = 1;                // the number FACES gives the first vertex
  const float* facesusc = nullptr;  // (nftot) per-face susceptibility, FACET entries only

  float prop_of(int b, int column) const {
    return prop[static_cast<size_t>(b) + static_cast<size_t>(column) * nbody];
  }
  // Cumulative counts of bodies 0 … b-1 (b = 0 gives zeros).
  int32_t vertices_before(int b) const { return idx[2 * static_cast<size_t>(b)]; }
  int32_t faces_before(int b) const { return idx[2 * static_cast<size_t>(b) + 1]; }
  int32_t vertex_count(int b) const { return vertices_before(b + 1) - vertices_before(b); }
  int32_t face_count(int b) const { return faces_before(b + 1) - faces_before(b); }
  // 0-based vertex column of corner `corner` (0..2) of global face f (0-based).
  int64_t vertex_of(int32_t f, int corner) const {
    return int64_t{faces[3 * static_cast<size_t>(f) + corner]} - ibase;
  }
  const double* vertex(int64_t v) const { return vert + 3 * static_cast<size_t>(v); }
};

// The first observation point: every length is taken relative to it.
struct Origin {
  double x1 = 0.0;
  double y1 = 0.0;
  double z1 = 0.0;
};

// A direction or vector in the north-east-down frame.
struct Ned {
  double n = 0.0;
  double e = 0.0;
  double d = 0.0;
};

// The ambient field: strength F (nT) and its unit vector.
struct Ambient {
  double f = 0.0;
  Ned t;
};

// Unit vector of the ambient field from inclination and declination in degrees.
Ambient ambient_field(float field, float incl, float decl);

// A body's remanent magnetisation: strength Jr (nT) and its unit vector.
struct Remanence {
  double jr = 0.0;
  Ned r;
};

// Jr and its direction from row b of the properties: Jr = column 4 when the
// susceptibility is 0, else (Q·k, formed in single precision)·F.
Remanence remanence_of(const BodyModel& model, int b, double f);

}  // namespace qel::bodies

#endif
