// Correction of a body's face surface densities for the body's own demagnetising field:
// a fixed-point iteration, first damped by a scale that is then lowered in steps to 1.
#ifndef QELMATH_MODELLING_BODIES_DEMAGNETISATION_H
#define QELMATH_MODELLING_BODIES_DEMAGNETISATION_H

#include <cstdint>
#include <span>
#include <vector>

#include "modelling/bodies/body_records.h"
#include "modelling/bodies/face_summation.h"

namespace qel::bodies {

// One pass of the schedule: its damping scale and the iterations it ran.
struct DemagPass {
  double scale = 1.0;
  int32_t iterations = 0;
};

// Corrects SIGMA of the faces of body b (0-based) with `niter` iterations per pass;
// susceptibility[j] is face j's susceptibility, used both for the field it takes up and
// for its own share, so the fixed point is SIGMA_j·(1 + k_j/2) = SIGMA0_j + k_j·n_j·B_j.
// Nothing is done when niter < 1. The passes run are appended to `passes` when given.
// False when the summation's per-thread slots cannot be had.
bool iterate_demagnetisation(int32_t niter, const BodyRecords& records, int b,
                             std::span<const double> susceptibility, SumSlots& slots,
                             std::vector<DemagPass>* passes = nullptr);

}  // namespace qel::bodies

#endif
