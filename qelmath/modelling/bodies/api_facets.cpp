// Exported facet-response routine: argument conversion around bodies/.
#include "common/abi.h"
#include "modelling/bodies/facet_response.h"
#include "qelmath/qel_facets.h"

using namespace qel::bodies;

QEL_EXPORT void CALCULATE_FACET_RESPONSE_V3(const int32_t* ncorn, const double* vert,
                                            const int32_t* nface, const int32_t* faces,
                                            const int32_t* ioff, const int32_t* nprop,
                                            const float* susc, const float* dens, const float* fn,
                                            const float* fe, const float* fd, const double* dn,
                                            const double* de, const double* dd, const int32_t* nobs,
                                            const double* obs, double* out, int32_t* ictl) {
  qel::guarded(ictl, {kFacetNoStorage, kFacetNoStorage}, [&] {
    FacetCall call;
    call.ncorn = *ncorn;
    call.vert = vert;
    call.nface = *nface;
    call.faces = faces;
    call.ioff = *ioff;
    call.nprop = *nprop;
    call.susc = susc;
    call.dens = dens;
    call.fn = *fn;
    call.fe = *fe;
    call.fd = *fd;
    call.dn = *dn;
    call.de = *de;
    call.dd = *dd;
    call.nobs = *nobs;
    call.obs = obs;
    call.out = out;
    *ictl = facet_response(call, *ictl);
  });
}
