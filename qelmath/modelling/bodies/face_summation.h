// Field and vertical gravity of one body at one point, summed over its faces in
// parallel: each face as a sheet of magnetic surface density and, through the
// divergence theorem, its share of the body's attraction, both as line integrals along
// the face's edges in the face-local frame.
#ifndef QELMATH_MODELLING_BODIES_FACE_SUMMATION_H
#define QELMATH_MODELLING_BODIES_FACE_SUMMATION_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <numbers>

#include "modelling/bodies/body_records.h"

namespace qel::bodies {

inline constexpr double kFourPi = 4 * std::numbers::pi;
inline constexpr double kHalfPi = std::numbers::pi / 2;
// The gravitational constant for g/cm3, metres and mGal, held in single precision.
inline constexpr double kGravityConstant = static_cast<double>(6.67e-3F);
// Bodies of fewer faces are summed without starting a thread team.
inline constexpr int32_t kParallelFaces = 256;
// Log terms above this come from a point on an edge and are dropped.
inline constexpr double kLogTermLimit = 1e9;

// The edge sums of one face for a point at (up, vp) in the face plane's frame and at
// normal distance w: SUMU, SUMV (in-plane field), SUMN (minus the solid angle) and SUMG
// (gravity line integral). Neither SIGMA, the density nor the rotation is applied.
struct FaceSums {
  double sumu = 0.0;
  double sumn = 0.0;
  double sumv = 0.0;
  double sumg = 0.0;
};
FaceSums face_edge_sums(const BodyRecords& records, int j, double up, double vp, double w);

// Field (down positive, in the unit of SIGMA) and vertical gravity (mGal, down
// positive).
struct BodyField {
  double north = 0.0;
  double east = 0.0;
  double down = 0.0;
  double grav = 0.0;
};

// The per-thread partial sums of the face loop: four arrays of one slot per thread the
// run time may use. A driver reserves them before it writes any result, so a shortage
// is reported before anything is half-done.
class SumSlots {
 public:
  // Room for `threads` slots; false when the work memory cannot be had.
  bool reserve(int threads);
  double* north() const { return data_.get(); }
  double* east() const { return data_.get() + capacity_; }
  double* down() const { return data_.get() + 2 * capacity_; }
  double* grav() const { return data_.get() + 3 * capacity_; }

 private:
  std::unique_ptr<double[]> data_;
  size_t capacity_ = 0;
};

// The largest team the run time would start for a parallel region now.
int max_team_size();

// Sums the faces 0 … nfaces-1 of body b (0-based) at the point offset (xoff east, yoff
// north, zoff up) from the origin, leaving out face `skip` (-1 for none). False, with
// zero outputs, when the slots cannot be obtained.
bool sum_body_faces(const BodyRecords& records, int b, int32_t nfaces, int skip, double xoff,
                    double yoff, double zoff, SumSlots& slots, BodyField& out);

}  // namespace qel::bodies

#endif
