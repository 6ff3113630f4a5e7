// Exported single-face responses: argument conversion around bodies/single_facet.
#include "common/abi.h"
#include "modelling/bodies/single_facet.h"
#include "qelmath/qel_facets.h"

using namespace qel::bodies;

QEL_EXPORT void CALCULATE_FACET_RESPONSE(const int32_t* lmag, const int32_t* lgrav, const float* mn,
                                         const float* me, const float* md, const double* dn,
                                         const double* de, const double* dd, const int32_t* ncorn,
                                         double* cn, double* ce, double* cd, double* wkn,
                                         double* wke, double* wkd, const int32_t* nobs,
                                         const double* obs, double* out) {
  qel::guarded_void([&] {
    CornerFace f;
    f.lmag = qel::logical(*lmag);
    f.lgrav = qel::logical(*lgrav);
    f.mn = *mn, f.me = *me, f.md = *md;
    f.dn = *dn, f.de = *de, f.dd = *dd;
    f.ncorn = *ncorn;
    f.cn = cn, f.ce = ce, f.cd = cd;
    f.wkn = wkn, f.wke = wke, f.wkd = wkd;
    f.nobs = *nobs;
    f.obs = obs;
    f.out = out;
    corner_facet_response(f);
  });
}

QEL_EXPORT void CALCULATE_FACET_RESPONSE_V2(
    const float* smag, const float* dens, const void* /*xunused*/, const float* un, const float* ue,
    const float* ud, const double* dn, const double* de, const double* dd, const int32_t* ncorn,
    const double* vert, const int32_t* iface, const int32_t* faces, const int32_t* ioff,
    const int32_t* nobs, const double* obs, double* out, int32_t* istat) {
  qel::guarded(istat, {}, [&] {
    TableFace f;
    f.smag = *smag, f.dens = *dens;
    f.un = *un, f.ue = *ue, f.ud = *ud;
    f.dn = *dn, f.de = *de, f.dd = *dd;
    f.ncorn = *ncorn;
    f.iface = *iface;
    f.faces = faces;
    f.ioff = *ioff;
    f.nobs = *nobs;
    if (const auto status = table_facet_response(f, vert, obs, out)) *istat = *status;
  });
}
