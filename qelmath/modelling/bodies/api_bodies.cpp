// Exported body-response routines: argument conversion around bodies/.
#include "common/abi.h"
#include "common/work_memory.h"
#include "modelling/bodies/body_response.h"
#include "qelmath/qel_bodies.h"

using namespace qel::bodies;

namespace {

BodyCall make_call(int32_t nbody, int32_t ibody, const float* prop, int32_t niter, float field,
                   float incl, float decl, const int32_t* idx, int32_t nvtot, const double* vert,
                   int32_t nftot, const int32_t* faces, int32_t ibase, const float* facesusc,
                   int32_t init, int32_t nobs, const double* obs, double* result, bool facet) {
  BodyCall call;
  call.model = {nbody, prop, idx, nvtot, vert, nftot, faces, ibase, facesusc};
  call.ibody = ibody;
  call.niter = niter;
  call.field = field;
  call.incl = incl;
  call.decl = decl;
  call.init = init;
  call.nobs = nobs;
  call.obs = obs;
  call.result = result;
  call.facet = facet;
  return call;
}

void report(int32_t* status, int32_t code) {
  if (code != 0) *status = code;
}

constexpr qel::FailureStatus kFailure = {kBodyNoEdgeStorage, -1};

}  // namespace

QEL_EXPORT void QELMAGNET(const int32_t* nbody, const int32_t* ibody, const float* prop,
                          const int32_t* niter, const float* field, const float* incl,
                          const float* decl, const int32_t* idx, const int32_t* nvtot,
                          const double* vert, const int32_t* nftot, const int32_t* faces,
                          const int32_t* ibase, const int32_t* init, const int32_t* nobs,
                          const double* obs, double* result, int32_t* status) {
  qel::guarded(status, kFailure, [&] {
    report(status, body_response(make_call(*nbody, *ibody, prop, *niter, *field, *incl, *decl, idx,
                                           *nvtot, vert, *nftot, faces, *ibase, nullptr, *init,
                                           *nobs, obs, result, false)));
  });
}

QEL_EXPORT void QELMAGNETCALC(const int32_t* nbody, const int32_t* ibody, const float* prop,
                              const int32_t* niter, const float* field, const float* incl,
                              const float* decl, const int32_t* idx, const int32_t* nvtot,
                              const double* vert, const int32_t* nftot, const int32_t* faces,
                              const int32_t* ibase, const int32_t* init, const int32_t* nobs,
                              const double* obs, double* result, const int32_t* nfmax,
                              double* work1, double* work2, int32_t* status) {
  qel::guarded(status, kFailure, [&] {
    report(status,
           body_response_in_storage(
               make_call(*nbody, *ibody, prop, *niter, *field, *incl, *decl, idx, *nvtot, vert,
                         *nftot, faces, *ibase, nullptr, *init, *nobs, obs, result, false),
               {*nbody, *nfmax, work1, work2}));
  });
}

QEL_EXPORT void QELMAGNETFACET(const int32_t* nbody, const int32_t* ibody, const float* prop,
                               const int32_t* niter, const float* field, const float* incl,
                               const float* decl, const int32_t* idx, const int32_t* nvtot,
                               const double* vert, const int32_t* nftot, const int32_t* faces,
                               const int32_t* ibase, const float* facesusc, const int32_t* init,
                               const int32_t* nobs, const double* obs, double* result,
                               int32_t* status) {
  qel::guarded(status, kFailure, [&] {
    report(status, body_response(make_call(*nbody, *ibody, prop, *niter, *field, *incl, *decl, idx,
                                           *nvtot, vert, *nftot, faces, *ibase, facesusc, *init,
                                           *nobs, obs, result, true)));
  });
}

QEL_EXPORT void QELMAGNETCALCFACET(const int32_t* nbody, const int32_t* ibody, const float* prop,
                                   const int32_t* niter, const float* field, const float* incl,
                                   const float* decl, const int32_t* idx, const int32_t* nvtot,
                                   const double* vert, const int32_t* nftot, const int32_t* faces,
                                   const int32_t* ibase, const float* facesusc, const int32_t* init,
                                   const int32_t* nobs, const double* obs, double* result,
                                   const int32_t* nfmax, double* work1, double* work2,
                                   int32_t* status) {
  qel::guarded(status, kFailure, [&] {
    report(status,
           body_response_in_storage(
               make_call(*nbody, *ibody, prop, *niter, *field, *incl, *decl, idx, *nvtot, vert,
                         *nftot, faces, *ibase, facesusc, *init, *nobs, obs, result, true),
               {*nbody, *nfmax, work1, work2}));
  });
}

QEL_EXPORT void QZMAGNET(const float* prop, const int32_t* niter, const float* field,
                         const float* incl, const float* decl, const int32_t* nv,
                         const double* vert, const int32_t* nf, const int32_t* faces,
                         const int32_t* ibase, const int32_t* init, const int32_t* nobs,
                         const double* obs, double* result, int32_t* status) {
  qel::guarded(status, kFailure, [&] {
    const int32_t idx[4] = {0, 0, *nv, *nf};
    report(status,
           body_response(make_call(1, 1, prop, *niter, *field, *incl, *decl, idx, *nv, vert, *nf,
                                   faces, *ibase, nullptr, *init, *nobs, obs, result, false)));
  });
}

QEL_EXPORT void QZMAGNETCALC(const float* prop, const int32_t* niter, const float* field,
                             const float* incl, const float* decl, const int32_t* nv,
                             const double* vert, const int32_t* nf, const int32_t* faces,
                             const int32_t* ibase, const int32_t* init, const int32_t* nobs,
                             const double* obs, double* result, const int32_t* nfmax, double* work1,
                             double* work2, int32_t* status) {
  qel::guarded(status, kFailure, [&] {
    const int32_t idx[4] = {0, 0, *nv, *nf};
    report(status, body_response_in_storage(
                       make_call(1, 1, prop, *niter, *field, *incl, *decl, idx, *nv, vert, *nf,
                                 faces, *ibase, nullptr, *init, *nobs, obs, result, false),
                       {1, *nfmax, work1, work2}));
  });
}

QEL_EXPORT void QZMAGNETBIF(const int32_t* nbody, const float* prop, const int32_t* niter,
                            const float* field, const float* incl, const float* decl,
                            const int32_t* nvb, const double* vert, const int32_t* nfb,
                            const int32_t* faces, const int32_t* ibase, const int32_t* init,
                            const int32_t* nobs, const double* obs, double* result,
                            int32_t* status) {
  qel::guarded(status, kFailure, [&] {
    const int32_t n = *nbody < 0 ? 0 : *nbody;
    auto idx = qel::try_alloc_work<int32_t>(2 * (static_cast<size_t>(n) + 1));
    if (!idx) {
      *status = kBodyNoEdgeStorage;
      return;
    }
    for (int32_t b = 1; b <= n; ++b) {
      idx[2 * b] = idx[2 * (b - 1)] + nvb[b - 1];
      idx[2 * b + 1] = idx[2 * (b - 1) + 1] + nfb[b - 1];
    }
    report(status, body_response(make_call(*nbody, -1, prop, *niter, *field, *incl, *decl,
                                           idx.get(), idx[2 * n], vert, idx[2 * n + 1], faces,
                                           *ibase, nullptr, *init, *nobs, obs, result, false)));
  });
}
