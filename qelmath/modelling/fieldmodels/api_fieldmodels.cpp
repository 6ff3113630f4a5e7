// Exported reference-field routines: argument conversion around fieldmodels/.
#include <cmath>
#include <string>
#include <vector>

#include "common/abi.h"
#include "modelling/fieldmodels/earth_tide.h"
#include "modelling/fieldmodels/spherical_cap.h"
#include "modelling/fieldmodels/geocentric_field.h"
#include "modelling/fieldmodels/igrf_point.h"
#include "gridio/text/unit_io.h"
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

namespace {

void earth_tide_call(bool announce, const int32_t* iyear, const int32_t* imonth,
                     const int32_t* iday, const int32_t* ihour, const double* minute,
                     const double* zone, const double* lon, const double* lat, const double* elev,
                     double* gtotal, double* gsun, double* gmoon) {
  qel::guarded_void([&] {
    const TideInstant when{*iyear, *imonth, *iday, *ihour, *minute, *zone};
    const EarthTide tide = earth_tide(when, TideStation{*lon, *lat, *elev});
    *gmoon = tide.gmoon;
    *gsun = tide.gsun;
    *gtotal = tide.gtotal;
    if (announce && std::isfinite(tide.r)) {
      using qel::modelling::RecordValue;
      qel::modelling::write_free_form(
          qel::modelling::kStandardOutput,
          std::vector<RecordValue>{std::string(" etide "), tide.phi, tide.r});
    }
  });
}

}  // namespace

QEL_EXPORT void ETIDE(const int32_t* iyear, const int32_t* imonth, const int32_t* iday,
                      const int32_t* ihour, const double* minute, const double* zone,
                      const double* lon, const double* lat, const double* elev, double* gtotal,
                      double* gsun, double* gmoon) {
  earth_tide_call(true, iyear, imonth, iday, ihour, minute, zone, lon, lat, elev, gtotal, gsun,
                  gmoon);
}

QEL_EXPORT void ETIDE_SILENT(const int32_t* iyear, const int32_t* imonth, const int32_t* iday,
                             const int32_t* ihour, const double* minute, const double* zone,
                             const double* lon, const double* lat, const double* elev,
                             double* gtotal, double* gsun, double* gmoon) {
  earth_tide_call(false, iyear, imonth, iday, ihour, minute, zone, lon, lat, elev, gtotal, gsun,
                  gmoon);
}

QEL_EXPORT void GSCAP(const double* radius, const double* caprad, const double* height,
                      double* gcap) {
  qel::guarded_void([&] { *gcap = spherical_cap_attraction(*radius, *caprad, *height); });
}
