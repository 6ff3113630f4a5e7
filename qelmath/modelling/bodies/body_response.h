// Magnetic anomaly and vertical gravity of closed bodies at observation points: the
// driver over bodies and points behind the seven body-response entries.
#ifndef QELMATH_MODELLING_BODIES_BODY_RESPONSE_H
#define QELMATH_MODELLING_BODIES_BODY_RESPONSE_H

#include <cstdint>

#include "modelling/bodies/body_model.h"
#include "modelling/bodies/body_records.h"

namespace qel::bodies {

// Statuses of the body responses (written only on failure).
inline constexpr int32_t kBodyNoFaces = -1;           // the bodies to size have no vertex or face
inline constexpr int32_t kBodyNoEdgeStorage = -1002;  // edge records cannot be had
inline constexpr int32_t kBodyNoFaceStorage = -1003;  // face records cannot be had
inline constexpr int32_t kBodyBadFaceTable =
    -1004;  // a vertex number or face range is out of bounds
inline constexpr int32_t kBodyStorageTooSmall = -1005;  // NFMAX below a computed body's face count
inline constexpr int32_t kBodyNoSumSlots = -1006;       // per-thread sums cannot be had

struct BodyCall {
  BodyModel model;
  int32_t ibody = 0;  // 1-based; below 1: every body
  int32_t niter = 0;  // demagnetisation iterations per pass; below 1: none
  float field = 0.0F;
  float incl = 0.0F;
  float decl = 0.0F;
  int32_t init = 1;  // 1: clear the results first; else add to them
  int32_t nobs = 0;
  const double* obs = nullptr;  // (nobs, 3): x, y, z
  double* result = nullptr;     // (nobs, 6)
  bool facet = false;           // induced part and self-term from each face's susceptibility

  bool computes(int b) const { return ibody < 1 || b + 1 == ibody; }
  bool selects_any() const { return ibody <= model.nbody; }
};

// The entries that obtain their own work storage. The calculation runs only when a body
// is selected, except for the FACET entry, which always runs it (clearing and the total
// field). Returns 0 or a status; on a status RESULT is untouched.
int32_t body_response(const BodyCall& call);

// The entries that take the caller's storage of nfmax faces per body.
int32_t body_response_in_storage(const BodyCall& call, const BodyRecords& records);

}  // namespace qel::bodies

#endif
