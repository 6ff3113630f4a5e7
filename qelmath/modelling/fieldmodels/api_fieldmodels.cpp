// Exported reference-field routines: argument conversion around fieldmodels/.
#include "common/abi.h"
#include "modelling/fieldmodels/geocentric_field.h"
#include "modelling/fieldmodels/igrf_point.h"
#include "qelmath/qel_fieldmodels.h"

using namespace qel::fieldmodels;

QEL_EXPORT void IGRF10(const int32_t* coordsys, const double* date, const double* lat,
                       const double* lon, const double* alt, double* dec, double* inc, double* ftot,
                       double* ddec, double* dinc, double* dftot, int32_t* status) {
  qel::guarded(status, {}, [&] {
    IgrfPointField field;
    const int32_t code = igrf_point(*coordsys, *date, *lat, *lon, *alt, field);
    if (code != 0) {
      *status = code;
      return;
    }
    *dec = field.dec;
    *inc = field.inc;
    *ftot = field.ftot;
    *ddec = field.ddec;
    *dinc = field.dinc;
    *dftot = field.dftot;
  });
}

QEL_EXPORT void IGRF_GEO(const double* r_re, const double* colat_rad, const double* lon_rad,
                         double* br, double* btheta, double* bphi, const double* gcoef,
                         const double* hcoef, const double* rec) {
  qel::guarded_void([&] {
    const GeoFieldComponents b =
        igrf_geo(*r_re, *colat_rad, *lon_rad, qel::span_of(gcoef, kGeoCoefficients),
                 qel::span_of(hcoef, kGeoCoefficients), qel::span_of(rec, kGeoCoefficients));
    *br = b.br;
    *btheta = b.btheta;
    *bphi = b.bphi;
  });
}
