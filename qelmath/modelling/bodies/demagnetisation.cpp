#include "modelling/bodies/demagnetisation.h"

#include <algorithm>
#include <cmath>

namespace qel::bodies {

namespace {

// The largest |SIGMA| over the faces, only those with an area when `with_area_only`.
double largest_sigma(const BodyRecords& records, int b, int32_t nf, bool with_area_only) {
  double smax = 0.0;
  for (int32_t j = 0; j < nf; ++j) {
    const double* f = records.face(b, j);
    if (with_area_only && f[AREA2] == 0.0) continue;
    smax = std::max(smax, std::abs(f[SIGMA]));
  }
  return smax;
}

// SWORK of every face: its susceptibility times the normal field of the other faces at
// its centroid.
bool field_step(const BodyRecords& records, int b, std::span<const double> k, SumSlots& slots) {
  const auto nf = static_cast<int32_t>(k.size());
  for (int32_t j = 0; j < nf; ++j) {
    double* f = records.face(b, j);
    if (f[AREA2] == 0.0) {
      f[SWORK] = 0.0;
      continue;
    }
    BodyField field;
    if (!sum_body_faces(records, b, nf, j, f[CX], f[CY], f[CZ], slots, field)) return false;
    f[SWORK] = k[j] * (f[P] * field.north + f[Q] * field.east + f[R] * field.down);
  }
  return true;
}

// Doubles the scale until every face's correction is small beside its density (or, for
// faces of small density, beside a hundredth of the largest).
void choose_scale(const BodyRecords& records, int b, int32_t nf, double smax, double& s, int& d) {
  for (int32_t j = 0; j < nf; ++j) {
    const double* f = records.face(b, j);
    if (f[AREA2] == 0.0) continue;
    const double sigma = std::abs(f[SIGMA]);
    const double work = std::abs(f[SWORK]);
    const double limit = sigma > smax / 100.0 ? 0.5 * sigma : smax / 100.0;
    while (work / s > limit && std::isfinite(s)) {
      s *= 2.0;
      ++d;
    }
  }
}

// The next, lower scale once a pass at scale s > 1 has ended.
double lowered_scale(double s, int d) {
  if (d >= 2) return s / 2.0;
  if (d == 1) return 1.25;
  if (d == 0) return static_cast<double>(1.1F);
  return 1.0;
}

}  // namespace

bool iterate_demagnetisation(int32_t niter, const BodyRecords& records, int b,
                             std::span<const double> susceptibility, SumSlots& slots,
                             std::vector<DemagPass>* passes) {
  if (niter < 1) return true;
  const auto nf = static_cast<int32_t>(susceptibility.size());
  double smax = largest_sigma(records, b, nf, true);
  double s = 1.0;
  int d = 0;
  bool first = true;
  for (;;) {
    int32_t ran = 0;
    for (int32_t it = 1; it <= niter; ++it) {
      ran = it;
      if (!field_step(records, b, susceptibility, slots)) return false;
      if (first && it == 1) {
        choose_scale(records, b, nf, smax, s, d);
        first = false;
      }
      for (int32_t j = 0; j < nf; ++j) {
        double* f = records.face(b, j);
        if (f[AREA2] == 0.0) continue;
        const double k = susceptibility[j];
        f[SWORK] = (f[SWORK] / s + f[SIGMA0]) / (0.5 * k / s + 1.0);
      }
      for (int32_t j = 0; j < nf; ++j) {
        double* f = records.face(b, j);
        f[SIGMA] = f[SWORK];
      }
      const double smax_prev = smax;
      smax = largest_sigma(records, b, nf, false);
      if (s > 1.0 && std::abs(smax - smax_prev) < std::abs(smax_prev) / 100.0) break;
    }
    if (passes != nullptr) passes->push_back({s, ran});
    if (s <= 1.0) return true;
    s = lowered_scale(s, d);
    --d;
  }
}

}  // namespace qel::bodies
