#include "modelling/bodies/body_response.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "common/work_memory.h"
#include "modelling/bodies/body_faces.h"
#include "modelling/bodies/demagnetisation.h"
#include "modelling/bodies/face_summation.h"

namespace qel::bodies {

namespace {

// Vertex numbers and face ranges of the bodies to be computed, against the table sizes,
// so that a bad table is refused before anything outside the caller's arrays is read.
bool face_table_is_sound(const BodyCall& call) {
  const BodyModel& m = call.model;
  for (int b = 0; b < m.nbody; ++b) {
    if (!call.computes(b)) continue;
    const int32_t first = m.faces_before(b), last = m.faces_before(b + 1);
    if (first < 0 || last < first || last > m.nftot) return false;
    for (int32_t f = first; f < last; ++f)
      for (int corner = 0; corner < 3; ++corner) {
        const int64_t v = m.vertex_of(f, corner);
        if (v < 0 || v >= m.nvtot) return false;
      }
  }
  return true;
}

// The face count of the largest body to be computed, by the allocating entries' rule;
// the vertex count likewise.
void size_bodies(const BodyCall& call, int32_t& nv, int32_t& nf) {
  const BodyModel& m = call.model;
  nv = 0;
  nf = 0;
  if (m.nbody == 1) {
    nv = m.vertex_count(0);
    nf = m.face_count(0);
  } else if (call.ibody >= 1 && call.ibody <= m.nbody) {
    nv = m.vertex_count(call.ibody - 1);
    nf = m.face_count(call.ibody - 1);
  } else {
    for (int b = 0; b < m.nbody; ++b) {
      nv = std::max(nv, m.vertex_count(b));
      nf = std::max(nf, m.face_count(b));
    }
  }
}

// Susceptibility of each face of body b: the body's own, or each face's in the FACET
// entries.
std::span<const double> face_susceptibilities(const BodyCall& call, int b, std::vector<double>& k) {
  const BodyModel& m = call.model;
  const int32_t nf = m.face_count(b);
  for (int32_t j = 0; j < nf; ++j)
    k[j] = call.facet ? static_cast<double>(m.facesusc[m.faces_before(b) + j])
                      : static_cast<double>(m.prop_of(b, kSusceptibility));
  return std::span<const double>(k.data(), static_cast<size_t>(nf));
}

double& result_at(const BodyCall& call, int32_t i, int column) {
  return call.result[static_cast<size_t>(i) + static_cast<size_t>(column) * call.nobs];
}

double obs_at(const BodyCall& call, int32_t i, int column) {
  return call.obs[static_cast<size_t>(i) + static_cast<size_t>(column) * call.nobs];
}

int32_t calculate(const BodyCall& call, const BodyRecords& records) {
  // With no point there is no origin and nothing to write.
  if (call.nobs < 1) return 0;
  // Everything the calculation needs is obtained before RESULT is touched.
  SumSlots slots;
  if (!slots.reserve(max_team_size())) return kBodyNoSumSlots;
  int32_t nf_max = 0;
  for (int b = 0; b < call.model.nbody; ++b)
    if (call.computes(b)) nf_max = std::max(nf_max, call.model.face_count(b));
  std::vector<double> k_store(static_cast<size_t>(nf_max));

  if (call.init == 1) {
    for (int column = 0; column < 6; ++column)
      for (int32_t i = 0; i < call.nobs; ++i) result_at(call, i, column) = 0.0;
  }
  const Ambient ambient = ambient_field(call.field, call.incl, call.decl);
  const Origin origin = {obs_at(call, 0, 0), obs_at(call, 0, 1), obs_at(call, 0, 2)};
  const BodyModel& m = call.model;
  for (int b = 0; b < m.nbody; ++b) {
    if (!call.computes(b)) continue;
    if (call.facet) {
      setup_facet_faces(m, b, ambient, remanence_of(m, b, ambient.f), origin, records);
    } else {
      setup_body_faces(m, b, ambient, origin, records);
    }
    const std::span<const double> k = face_susceptibilities(call, b, k_store);
    if (!iterate_demagnetisation(call.niter, records, b, k, slots)) return kBodyNoSumSlots;
    for (int32_t i = 0; i < call.nobs; ++i) {
      BodyField f;
      if (!sum_body_faces(records, b, m.face_count(b), -1, obs_at(call, i, 0) - origin.x1,
                          obs_at(call, i, 1) - origin.y1, obs_at(call, i, 2) - origin.z1, slots, f))
        return kBodyNoSumSlots;
      result_at(call, i, 2) += f.east;
      result_at(call, i, 3) += f.north;
      result_at(call, i, 4) += f.down;
      result_at(call, i, 5) += f.grav;
    }
  }

  // Total field from whatever the component columns now hold.
  const Ned& t = ambient.t;
  const double fa = ambient.f;
  for (int32_t i = 0; i < call.nobs; ++i) {
    const double be = result_at(call, i, 2), bn = result_at(call, i, 3), bd = result_at(call, i, 4);
    result_at(call, i, 1) = t.n * bn + t.e * be + t.d * bd;
    const double n = fa * t.n + bn, e = fa * t.e + be, d = fa * t.d + bd;
    result_at(call, i, 0) = std::sqrt(n * n + e * e + d * d) - fa;
  }
  return 0;
}

}  // namespace

int32_t body_response(const BodyCall& call) {
  int32_t nv = 0, nf = 0;
  size_bodies(call, nv, nf);
  if (nv < 1 || nf < 1) return kBodyNoFaces;
  if (!face_table_is_sound(call)) return kBodyBadFaceTable;
  auto edges = try_alloc_work<double>(BodyRecords::edge_storage(nf));
  if (!edges) return kBodyNoEdgeStorage;
  auto faces = try_alloc_work<double>(BodyRecords::face_storage(call.model.nbody, nf));
  if (!faces) return kBodyNoFaceStorage;  // the edge storage goes with `edges`
  if (!call.selects_any() && !call.facet) return 0;
  return calculate(call, {call.model.nbody, nf, faces.get(), edges.get()});
}

int32_t body_response_in_storage(const BodyCall& call, const BodyRecords& records) {
  const BodyModel& m = call.model;
  for (int b = 0; b < m.nbody; ++b)
    if (call.computes(b) && m.face_count(b) > records.nfmax) return kBodyStorageTooSmall;
  if (!face_table_is_sound(call)) return kBodyBadFaceTable;
  return calculate(call, records);
}

}  // namespace qel::bodies
