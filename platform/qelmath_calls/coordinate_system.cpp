#include "qelmath_calls/coordinate_system.h"

#include "prompt/prompt.h"
#include "qelmath_calls/qelmath_calls.h"

namespace kestrine::coordinates {

namespace {

bool reject(const char* message) {
  kestrine::prompt::message_box(message);
  return false;
}

bool outside(double v, double low, double high) { return v < low || v > high; }

bool passes(const CoordinateSystemRecord& r) {
  if (r.projection < 0 || r.projection > 6) return reject("The projection is undefined");
  if (r.projection >= 3 && r.projection <= 5) {
    const double p1 = r.standard_parallel_1.value, p2 = r.standard_parallel_2.value;
    if (outside(r.central_meridian.value, -360, 360))
      return reject("The Central meridian is invalid");
    if (outside(r.central_latitude.value, -89, 89))
      return reject("The Central latitude is invalid");
    if (p1 > -999 && outside(p1, -89, 89)) return reject("Standard latitude 1 is invalid");
    if (p2 > -999 && outside(p2, -89, 89)) return reject("Standard latitude 2 is invalid");
    if (p1 > -999 && p1 == p2) return reject("Standard latitudes 1 and 2 must be distinct");
  }
  if (r.projection == 1 || r.projection == 2) {
    if (r.zone_number < 0) return reject("The zone number is invalid");
    if (outside(r.zone_width, 0, 360)) return reject("The zone width value is invalid");
  }
  return true;
}

}  // namespace

void clear_Qel_projection(CoordinateSystemRecord& record) {
  const auto constants = record.constants;
  record = CoordinateSystemRecord{};
  record.constants = constants;
  record.constants[0] = 0;
}

void check_coordinate_system(CoordinateSystemRecord& record, int32_t& status) {
  status = -1;
  record.valid = 0;
  if (!passes(record)) return;
  if (record.projection == 0) {
    record.constants[0] = 0;
  } else {
    // Without the numerical library the constants cannot be derived; the record is
    // then reported as failed rather than passed with stale constants.
    const auto crdprm = kestrine::qelmath::qelmath_calls().CRDPRM;
    if (!crdprm) return;
    crdprm(&record.ellipsoid, &record.projection, &record.hemisphere,
           &record.central_meridian.value, &record.central_latitude.value,
           &record.standard_parallel_1.value, &record.standard_parallel_2.value,
           &record.false_easting.value, &record.false_northing.value, &record.scale_factor.value,
           &record.zone_width, record.constants.data());
  }
  status = 0;
  record.valid = record.constants[0] > 0 ? -1 : 0;
}

}  // namespace kestrine::coordinates
