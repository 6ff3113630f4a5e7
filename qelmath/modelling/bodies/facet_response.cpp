#include "modelling/bodies/facet_response.h"

#include <omp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "common/work_memory.h"
#include "modelling/bodies/facet_kernel.h"
#include "modelling/bodies/facet_diagnostics.h"
#include "modelling/bodies/facet_trace.h"

namespace qel::bodies {

namespace {

constexpr int kMaxCorners = 4;

// The partial sums of one thread: column-major (nobs, 15).
struct Slice {
  double* sums;
  int32_t nobs;
  double& at(int32_t i, int column) const {
    return sums[static_cast<size_t>(i) + static_cast<size_t>(column) * nobs];
  }
};

struct Corners {
  std::array<double, kMaxCorners> x{}, y{}, z{};
};

// The face being treated, for the trace.
struct FaceTrace {
  FacetTrace* trace = nullptr;
  FacetTrace::Face face;
  int thread = 1;
};

// One treatment of a face: its corners as they stand, density rho.
void treat_face(const FacetCall& call, const Corners& c, double s, double rho, double fn, double fe,
                double fd, const Slice& slice, bool& has_normal, const FaceTrace& ft) {
  Facet f;
  f.n = call.ncorn;
  for (int k = 0; k < f.n; ++k) f.p[k] = {c.y[k] - c.y[0], c.x[k] - c.x[0], -(c.z[k] - c.z[0])};
  has_normal = prepare_facet(f);
  FacetTrace* const trace = ft.trace;
  if (trace != nullptr) trace->face(ft.face, f);
  if (!has_normal) return;
  const Vec3& n = f.normal;
  const double sigma = s * (fn * n[0] + fe * n[1] + fd * n[2]);
  if (s != 0.0 && std::abs(sigma) < kNearEdge && rho == 0.0) {
    has_normal = false;  // a negligible pole density and no density: nothing to add
    return;
  }
  if (trace != nullptr) trace->pole_density(sigma);
  const double scale = kFacetGradient * rho;
  for (int32_t i = 0; i < call.nobs; ++i) {
    const double ox = call.obs[i], oy = call.obs[i + static_cast<size_t>(call.nobs)],
                 oz = call.obs[i + 2 * static_cast<size_t>(call.nobs)];
    const Vec3 q0 = {oy - c.y[0], ox - c.x[0], c.z[0] - oz};
    if (trace != nullptr) trace->point(q0);
    const FacetTerms t = facet_terms(f, q0, sigma, rho, facet_shift_unit(f, q0), nullptr, trace);
    slice.at(i, 0) += call.dn * t.h[0] + call.de * t.h[1] + call.dd * t.h[2];
    // A share that is not finite is left out alone; the sum of the other faces stands.
    if (std::isfinite(t.g)) {
      slice.at(i, 1) -= t.g;
    } else if (trace != nullptr) {
      trace->non_finite(ft.thread);
    }
    if (trace != nullptr) trace->gzz(slice.at(i, 10));
    slice.at(i, 2) += t.h[1];
    slice.at(i, 3) += t.h[0];
    slice.at(i, 4) -= t.h[2];
    slice.at(i, 5) += scale * t.t[3];   // EE
    slice.at(i, 6) += scale * t.t[1];   // NE
    slice.at(i, 7) += scale * t.t[4];   // ED
    slice.at(i, 8) += scale * t.t[0];   // NN
    slice.at(i, 9) += scale * t.t[2];   // ND
    slice.at(i, 10) += scale * t.t[5];  // DD
  }
}

void face_contribution(const FacetCall& call, int32_t j, int mode, double field_strength,
                       const Slice& slice, FacetTrace* trace) {
  const int32_t p = call.nprop == call.nface ? j : 0;
  const double s = static_cast<double>(call.susc[p]);
  double rho = static_cast<double>(call.dens[p]);
  if (rho == 0.0 && (field_strength < 1e-6 || s == 0.0)) return;

  Corners c;
  FaceTrace ft{trace, {j + 1, {}, {}}, omp_get_thread_num() + 1};
  int below = 0;
  for (int k = 0; k < call.ncorn; ++k) {
    const int64_t v = int64_t{call.faces[static_cast<size_t>(j) * call.ncorn + k]} + call.ioff - 1;
    const double* xyz = call.vert + 3 * static_cast<size_t>(v);
    c.x[k] = xyz[0];
    c.y[k] = xyz[1];
    c.z[k] = xyz[2];
    if (c.z[k] < 0.0) ++below;
    if (k < 3) {
      ft.face.vertices[k] = static_cast<int32_t>(v + 1);
      ft.face.given[k] = {xyz[0], xyz[1], xyz[2]};
    }
  }
  if (mode >= 1) {
    if (below == 0) return;
    for (int k = 0; k < call.ncorn; ++k)
      if (mode == 2 || c.z[k] > 0.0) c.z[k] = 0.0;
    if (mode == 3) rho = -rho;
  }
  const double fn = static_cast<double>(call.fn), fe = static_cast<double>(call.fe),
               fd = static_cast<double>(call.fd);
  bool treated = false;
  treat_face(call, c, s, rho, fn, fe, fd, slice, treated, ft);
  if (mode == 3 && treated) {
    // The whole face flattened, with the face's own density: added to the lowered
    // face's magnetics, its gravity less the lowered face's.
    for (int k = 0; k < call.ncorn; ++k) c.z[k] = 0.0;
    treat_face(call, c, s, -rho, fn, fe, fd, slice, treated, ft);
  }
}

}  // namespace

int32_t facet_response(const FacetCall& call, int32_t ictl) {
  if (call.ncorn < 3 || call.ncorn > kMaxCorners) return kFacetBadCornerCount;
  const bool debugging = ictl < kFacetDebugBelow;
  int mode = 0;
  int threads = 1;
  if (debugging) {
    omp_set_num_threads(1);
  } else {
    mode = std::max(ictl, 0);
    if (mode > 3) mode = 1;
    threads = std::max(omp_get_max_threads(), 1);
  }
  const int32_t file_number = debugging ? -ictl - 1000 : 0;
  if (debugging) write_facet_arguments(call, file_number);
  std::optional<FacetTrace> trace;
  if (ictl < kFacetTraceBelow) trace.emplace(facet_diagnostic_name(file_number, ""), ictl);
  FacetTrace* const tracing = trace ? &*trace : nullptr;

  const size_t nobs = static_cast<size_t>(std::max(call.nobs, 0));
  const size_t slice_size = nobs * kFacetColumns;
  if (slice_size != 0 && static_cast<size_t>(threads) > SIZE_MAX / sizeof(double) / slice_size)
    return kFacetNoStorage;
  auto partial = try_alloc_work<double>(static_cast<size_t>(threads) * slice_size + 1);
  if (!partial) return kFacetNoStorage;

  const float fs = std::sqrt(call.fn * call.fn + call.fe * call.fe + call.fd * call.fd);
  const double field_strength = static_cast<double>(fs);
  if (call.nobs > 0 && call.nface > 0) {
    double* base = partial.get();
#pragma omp parallel num_threads(threads) default(none) \
    shared(call, mode, field_strength, base, slice_size, tracing)
    {
      const Slice slice{base + static_cast<size_t>(omp_get_thread_num()) * slice_size, call.nobs};
#pragma omp for schedule(static)
      for (int32_t j = 0; j < call.nface; ++j)
        face_contribution(call, j, mode, field_strength, slice, tracing);
    }
    for (int column = 0; column < kFacetColumns; ++column)
      for (int32_t i = 0; i < call.nobs; ++i) {
        double& o = call.out[static_cast<size_t>(i) + static_cast<size_t>(column) * nobs];
        for (int t = 0; t < threads; ++t)
          o += partial[static_cast<size_t>(t) * slice_size + static_cast<size_t>(i) +
                       static_cast<size_t>(column) * nobs];
      }
  }
  if (tracing != nullptr) tracing->normal_end();
  if (debugging) write_facet_gravity(call, file_number);
  return 0;
}

}  // namespace qel::bodies
