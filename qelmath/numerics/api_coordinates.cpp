// Exported coordinate routines: projection parameters, conversions, datum shifts and
// graticule helpers. Arguments are converted here; the work is in the topic files.
#include <cstdlib>

#include "common/abi.h"
#include "numerics/projections/datum.h"
#include "numerics/projections/ellipsoids.h"
#include "numerics/projections/graticule.h"
#include "numerics/projections/projections.h"
#include "qelmath/qel_geometry.h"

namespace {

qel::ParamsIn params_in(const double* p) {
  return qel::ParamsIn(p, qel::kProjectionParameterCount);
}
qel::MapWindow window_in(const double* w) { return qel::MapWindow(w, qel::kMapWindowCount); }
size_t count_of(const int32_t* n) { return *n > 0 ? static_cast<size_t>(*n) : 0; }

}  // namespace

QEL_EXPORT void CRDPRM(int32_t* ellipsoid, const int32_t* projection, const int32_t* hemisphere,
                       const double* lon0, const double* lat0, const double* parallel1,
                       const double* parallel2, const double* false_easting,
                       const double* false_northing, const double* scale, const double* zone_width,
                       double* params) {
  qel::guarded_void([&] {
    qel::CoordinateSystem cs{*ellipsoid,      *projection, *hemisphere, *lon0,
                             *lat0,           *parallel1,  *parallel2,  *false_easting,
                             *false_northing, *scale,      *zone_width};
    qel::crdprm(cs, qel::ParamsOut(params, qel::kProjectionParameterCount));
    *ellipsoid = cs.ellipsoid;
  });
}

QEL_EXPORT void MERID(const double* a, const double* e2, const double* phi, double* arc) {
  qel::guarded_void([&] { *arc = qel::meridian_arc(*a, *e2, *phi); });
}

QEL_EXPORT void LL2EN(const double* lon, const double* lat, const int32_t* zone, double* easting,
                      double* northing, const double* params, int32_t* status) {
  qel::guarded(status, {-1, -1}, [&] {
    *status = qel::ll2en(*lon, *lat, *zone, *easting, *northing, params_in(params));
  });
}

QEL_EXPORT void EN2LL(const double* easting, const double* northing, const int32_t* zone,
                      double* lon, double* lat, const double* params, int32_t* status) {
  qel::guarded(status, {-1, -1}, [&] {
    *status = qel::en2ll(*easting, *northing, *zone, *lon, *lat, params_in(params));
  });
}

QEL_EXPORT void LL2EN_LINE(const int32_t* n, double* x, double* y, const int32_t* zone,
                           const double* params) {
  qel::guarded_void([&] {
    qel::ll2en_line(std::span<double>(x, count_of(n)), std::span<double>(y, count_of(n)), *zone,
                    params_in(params));
  });
}

QEL_EXPORT void EN2LL_LINE(const int32_t* n, double* x, double* y, const int32_t* zone,
                           const double* params) {
  qel::guarded_void([&] {
    qel::en2ll_line(std::span<double>(x, count_of(n)), std::span<double>(y, count_of(n)), *zone,
                    params_in(params));
  });
}

QEL_EXPORT void LL2EN_LINE_4(const int32_t* n, float* x, float* y, const int32_t* zone,
                             const double* params) {
  qel::guarded_void([&] {
    qel::ll2en_line(std::span<float>(x, count_of(n)), std::span<float>(y, count_of(n)), *zone,
                    params_in(params));
  });
}

QEL_EXPORT void EN2LL_LINE_4(const int32_t* n, float* x, float* y, const int32_t* zone,
                             const double* params) {
  qel::guarded_void([&] {
    qel::en2ll_line(std::span<float>(x, count_of(n)), std::span<float>(y, count_of(n)), *zone,
                    params_in(params));
  });
}

QEL_EXPORT void DEFINE_DATUM(const double* dx, const double* dy, const double* dz, const double* rx,
                             const double* ry, const double* rz, const double* ppm, double* datum) {
  qel::guarded_void([&] {
    // All seven inputs are read before the record is written: it may be their home.
    const qel::DatumParameters in{*dx, *dy, *dz, *rx, *ry, *rz, *ppm};
    qel::define_datum(in, qel::DatumShift(datum, qel::kDatumShiftCount));
  });
}

QEL_EXPORT void CONVERT_DATUM(const int32_t* direction, double* lon1, double* lat1, double* h1,
                              const double* params1, double* lon2, double* lat2, double* h2,
                              const double* params2, double* datum) {
  qel::guarded_void([&] {
    const bool forward = *direction >= 0;
    const qel::GeodeticPoint from =
        forward ? qel::GeodeticPoint{*lon1, *lat1, *h1} : qel::GeodeticPoint{*lon2, *lat2, *h2};
    const qel::GeodeticPoint to =
        qel::convert_datum(forward, from, params_in(params1), params_in(params2),
                           qel::DatumShift(datum, qel::kDatumShiftCount));
    if (forward) {
      *lon2 = to.lon;
      *lat2 = to.lat;
      *h2 = to.h;
    } else {
      *lon1 = to.lon;
      *lat1 = to.lat;
      *h1 = to.h;
    }
  });
}

QEL_EXPORT void SETGRT(double* interval, const double* x1, const double* x2, const float* scale,
                       double* first, double* last) {
  qel::guarded_void([&] {
    const qel::GraticuleLines g = qel::setgrt(*interval, *x1, *x2, *scale);
    *interval = g.interval;
    if (g.lines_set) {
      *first = g.first;
      *last = g.last;
    }
  });
}

QEL_EXPORT void CLCEST(const double* window, const float* tolerance, const int32_t* zone,
                       const double* params, const double* northing, double* easting1,
                       double* easting2) {
  qel::guarded_void([&] {
    qel::clcest(window_in(window), *tolerance, *zone, params_in(params), *northing, *easting1,
                *easting2);
  });
}

QEL_EXPORT void CLCNTH(const double* window, const float* tolerance, const int32_t* zone,
                       const double* params, const double* easting, double* northing1,
                       double* northing2) {
  qel::guarded_void([&] {
    qel::clcnth(window_in(window), *tolerance, *zone, params_in(params), *easting, *northing1,
                *northing2);
  });
}

QEL_EXPORT void CLCLAT(const double* window, const float* tolerance, const int32_t* zone,
                       const double* params, const double* lon, double* lat1, double* lat2) {
  qel::guarded_void([&] {
    qel::clclat(window_in(window), *tolerance, *zone, params_in(params), *lon, *lat1, *lat2);
  });
}

QEL_EXPORT void CLCLON(const double* window, const float* tolerance, const int32_t* zone,
                       const double* params, const double* lat, double* lon1, double* lon2) {
  qel::guarded_void([&] {
    qel::clclon(window_in(window), *tolerance, *zone, params_in(params), *lat, *lon1, *lon2);
  });
}
