#include "modelling/bodies/face_summation.h"

#include <omp.h>

#include <algorithm>
#include <cmath>

#include "common/work_memory.h"

namespace qel::bodies {

namespace {

double sgn(double x) { return x < 0.0 ? -1.0 : 1.0; }

// ln(Re − te), computed without cancellation when Re − te has rounded to zero or below.
double lambda(double re, double te, double eu, double ev, double c, double s, double w) {
  if (re - te > 0.0) return std::log(re - te);
  if (re + te > 0.0) {
    const double across = eu * c - ev * s;
    return std::log((w * w + across * across) / (te + re));
  }
  return 0.0;
}

double log_ratio(double ratio) { return ratio > 0.0 ? std::log(ratio) : 0.0; }

}  // namespace

FaceSums face_edge_sums(const BodyRecords& records, int j, double up, double vp, double w) {
  FaceSums sums;
  const double w2 = w * w;
  for (int k = 1; k <= 3; ++k) {
    const double* ea = records.edge(j, k - 1);
    const double* eb = records.edge(j, k);
    const double c = ea[EC];
    const double s = ea[ES];
    const double au = ea[EU] - up, av = ea[EV] - vp;
    const double bu = eb[EU] - up, bv = eb[EV] - vp;
    const double m = 0.5 * ((av + bv) * s - (au + bu) * c);
    const double ta = c * av + s * au;
    const double tb = c * bv + s * bu;
    const double ra = std::sqrt(w2 + au * au + av * av);
    const double rb = std::sqrt(w2 + bu * bu + bv * bv);

    double l = 0.0;
    if (w != 0.0) {
      l = lambda(ra, ta, au, av, c, s, w) - lambda(rb, tb, bu, bv, c, s, w);
    } else {
      double ratio = 0.0;
      if (m == 0.0 && ta > 0.0) {
        ratio = ra > 0.0 ? rb / ra : 0.0;
      } else {
        ratio = rb - tb == 0.0 ? 0.0 : (ra - ta) / (rb - tb);
      }
      l = log_ratio(ratio);
    }

    double t = 0.0;
    if (w != 0.0) {
      const double na = av * m + w2 * s;
      const double nb = bv * m + w2 * s;
      if (c != 0.0) {
        t = std::atan(na / (-ra * w * c)) - std::atan(nb / (-rb * w * c));
      } else {
        t = (sgn(na / (-ra * w)) - sgn(nb / (-rb * w))) * kHalfPi;
      }
    } else if (m != 0.0) {
      if (c != 0.0) {
        t = (sgn(av * m / (ra * c)) - sgn(bv * m / (rb * c))) * kHalfPi;
      } else {
        t = (sgn(av * m / ra) - sgn(bv * m / rb)) * kHalfPi;
      }
    }

    if (l > kLogTermLimit) l = 0.0;
    sums.sumn -= t;
    sums.sumg += w * t - m * l;
    sums.sumu -= c * l;
    sums.sumv += s * l;
  }
  return sums;
}

bool SumSlots::reserve(int threads) {
  const size_t wanted = static_cast<size_t>(std::max(threads, 1));
  if (wanted <= capacity_) return true;
  auto grown = try_alloc_work<double>(4 * wanted);
  if (!grown) return false;
  data_ = std::move(grown);
  capacity_ = wanted;
  return true;
}

int max_team_size() { return std::max(omp_get_max_threads(), 1); }

bool sum_body_faces(const BodyRecords& records, int b, int32_t nfaces, int skip, double xoff,
                    double yoff, double zoff, SumSlots& slots, BodyField& out) {
  out = BodyField{};
  const int threads = max_team_size();
  if (!slots.reserve(threads)) return false;
  double* sn_slot = slots.north();
  double* se_slot = slots.east();
  double* sd_slot = slots.down();
  double* sg_slot = slots.grav();
  std::fill(sn_slot, sn_slot + threads, 0.0);
  std::fill(se_slot, se_slot + threads, 0.0);
  std::fill(sd_slot, sd_slot + threads, 0.0);
  std::fill(sg_slot, sg_slot + threads, 0.0);

  const double xp = yoff;   // north
  const double yp = xoff;   // east
  const double dp = -zoff;  // down

  // Each thread adds only into the slot of its own number, one contiguous block of
  // faces each; the team is capped at the slot count. A small body is summed by the
  // calling thread alone: starting a team costs more than its faces.
#pragma omp parallel num_threads(threads) if (nfaces >= kParallelFaces) default(none) \
    firstprivate(xp, yp, dp) shared(records, b, nfaces, skip, sn_slot, se_slot, sd_slot, sg_slot)
  {
    const int t = omp_get_thread_num();
#pragma omp for schedule(static)
    for (int32_t j = 0; j < nfaces; ++j) {
      if (j == skip) continue;
      const double* f = records.face(b, j);
      if (!(f[AREA2] > 0.0)) continue;
      const double along = xp * f[CS] + yp * f[SN];
      const double up = xp * f[SN] - yp * f[CS];
      const double vp = -along * f[R] + dp * f[H];
      const double w = f[W0] - (along * f[H] + dp * f[R]);
      const FaceSums s = face_edge_sums(records, j, up, vp, w);
      const double hu = f[SIGMA] * s.sumu / kFourPi;
      const double hv = f[SIGMA] * s.sumv / kFourPi;
      const double hn = f[SIGMA] * s.sumn / kFourPi;
      const double g = kGravityConstant * f[RHO] * s.sumg;
      const double across = f[H] * hn - f[R] * hv;
      sn_slot[t] += across * f[CS] + f[SN] * hu;
      se_slot[t] += across * f[SN] - f[CS] * hu;
      sd_slot[t] += f[R] * hn + f[H] * hv;
      sg_slot[t] += f[R] * g;
    }
  }

  for (int t = 0; t < threads; ++t) {
    out.north += sn_slot[t];
    out.east += se_slot[t];
    out.down += sd_slot[t];
    out.grav += sg_slot[t];
  }
  return true;
}

}  // namespace qel::bodies
