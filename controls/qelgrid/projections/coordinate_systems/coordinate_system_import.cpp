#include "qelgrid/projections/coordinate_systems/coordinate_system_import.h"

#include "qelgrid/projections/epsg_tables/epsg_code_translations.h"
#include "qelgrid/projections/coordinate_systems/projection_constants.h"
#include "qelgrid/projections/projection_lists.h"
#include "qelgrid/projections/projection_settings.h"

#include "base/text.h"
#include "debuglog/ignore_failure.h"
#include "prompt/prompt.h"

#include <cmath>
#include <exception>

namespace qelgrid::projections {

namespace {

using kestrine::base::ascii_upper;
using kestrine::coordinates::CoordinateSystemRecord;

constexpr double kAbsentAngle = -999;  // at or below: not given
constexpr double kMissingParallel = -99999;
constexpr double kUnknownBound = -1e32;  // a missing real of the EPSG import
constexpr int32_t kGreenwich = 8901;
constexpr int32_t kMetres = 7;
constexpr double kEqualTolerance = 0.00001;
constexpr char kReportBreak = '\r';

// Methods whose parameters the record cannot hold: the west-orientated Lambert conic
// (natural-origin parameters, no standard parallels) and the south-orientated
// transverse Mercator (coordinates of opposite sign).
bool method_refused(int32_t method) { return method == 9826 || method == 9808; }

bool given(double angle) { return angle > kAbsentAngle; }

bool prime_meridian_refused(const EpsgDefinitionTables& tables, int32_t datum) {
  if (datum <= 0 || datum > tables.datums.count) return false;
  const int32_t code = tables.datums.records[static_cast<std::size_t>(datum)].prime_meridian_code;
  return code > 0 && code != kGreenwich;
}

int32_t hemisphere_of(const EpsgDefinitionTables& tables, int32_t extent) {
  if (extent <= 0 || extent > tables.extents.count) return 0;
  const double north =
      tables.extents.records[static_cast<std::size_t>(extent)].bbox_north_bound_lat;
  return north <= kUnknownBound || north > 0 ? 1 : 2;
}

bool reject(const char* message) {
  kestrine::prompt::message_box(message);
  return false;
}

bool outside(double v, double low, double high) { return v < low || v > high; }

bool conic_passes(const CoordinateSystemRecord& r) {
  const double p1 = r.standard_parallel_1.value, p2 = r.standard_parallel_2.value;
  if (outside(r.central_meridian.value, -360, 360))
    return reject("The Central meridian is invalid");
  if (outside(r.central_latitude.value, -89, 89)) return reject("The Central latitude is invalid");
  if (given(p1) && outside(p1, -89, 89)) return reject("Standard latitude 1 is invalid");
  if (given(p2) && outside(p2, -89, 89)) return reject("Standard latitude 2 is invalid");
  if (given(p2) && p2 == p1) return reject("Standard latitudes 1 and 2 must be distinct");
  return true;
}

bool angles_match(double a, double b) {
  return (!given(a) && !given(b)) || std::fabs(a - b) < kEqualTolerance;
}

double effective_central_meridian(const CoordinateSystemRecord& r) {
  if (is_conic_projection(r.projection) || r.zone_number <= 0) return r.central_meridian.value;
  return r.central_meridian.value + (r.zone_number - 1) * r.zone_width;
}

}  // namespace

CoordinateSystemRecord empty_coordinate_system_record() {
  CoordinateSystemRecord r;
  r.valid = 0;
  r.projection = r.ellipsoid = r.hemisphere = r.reserved_6 = 0;
  r.scale_factor = r.false_easting = r.false_northing = r.reserved_16 = {};
  r.zone_width = 0;
  return r;
}

CoordinateSystemRecord coordinate_system_from_epsg(const EpsgDefinitionTables& tables,
                                                   const EpsgProjectedCrs& crs, int32_t& status) {
  status = -1;
  CoordinateSystemRecord r = empty_coordinate_system_record();
  r.name = crs.coord_ref_sys_name;
  r.epsg_number = crs.coord_ref_sys_code;
  r.reserved_12.value = crs.azimuth;
  r.ellipsoid = ellipsoid_code_for_datum(tables, crs.datum);
  if (r.ellipsoid < 1 || r.ellipsoid > 23) return r;
  // A longitude from a non-Greenwich datum would be read as a Greenwich one.
  if (prime_meridian_refused(tables, crs.datum)) return r;
  r.projection = projection_index_for_method(crs.coord_op_method_code);
  if (r.projection < 0 || r.projection > 6 || method_refused(crs.coord_op_method_code)) return r;
  r.hemisphere = hemisphere_of(tables, crs.extent);
  r.false_easting.value = crs.false_easting;
  r.false_northing.value = crs.false_northing;
  r.scale_factor.value = crs.scale_factor;
  r.central_meridian.value = crs.longitude_of_origin;
  r.central_latitude.value = crs.latitude_of_origin;
  r.standard_parallel_1.value =
      given(crs.standard_parallel_1) ? crs.standard_parallel_1 : kMissingParallel;
  r.standard_parallel_2.value =
      given(crs.standard_parallel_2) ? crs.standard_parallel_2 : kMissingParallel;
  r.reserved_6 = kMetres;
  if (is_conic_projection(r.projection)) {
    if (!conic_passes(r)) return r;
    // A cone needs both parallels, and Albers has no formula on the sphere: such a
    // record would carry meaningless or NaN constants.
    if (!given(r.standard_parallel_1.value) || !given(r.standard_parallel_2.value)) return r;
    if (r.projection == 4 && r.ellipsoid == kSphereEllipsoid) return r;
  }
  if (r.projection < 1) {
    r.constants[0] = 0;
  } else if (!compute_projection_constants(r.ellipsoid, r.projection, r.hemisphere,
                                           r.central_meridian.value, r.central_latitude.value,
                                           r.standard_parallel_1.value, r.standard_parallel_2.value,
                                           r.false_easting.value, r.false_northing.value,
                                           r.scale_factor.value, r.zone_width, r.constants)) {
    return r;
  }
  // A cone that cannot be formed (parallels symmetric about the equator) leaves the
  // record unusable; its constants are cleared rather than left NaN.
  for (double& c : r.constants) {
    if (std::isfinite(c)) continue;
    c = 0;
    r.constants[0] = 0;
  }
  status = 0;
  r.valid = r.constants[0] > 0 ? -1 : 0;
  return r;
}

CoordinateSystemRecord coordinate_system_from_epsg(const EpsgProjectedCrs& crs, int32_t& status) {
  return coordinate_system_from_epsg(epsg_definitions(), crs, status);
}

bool coordinate_systems_equal(const CoordinateSystemRecord& a, const CoordinateSystemRecord& b) {
  const auto near = [](double u, double v) { return std::fabs(u - v) < kEqualTolerance; };
  if (!near(a.false_easting.value, b.false_easting.value) ||
      !near(a.false_northing.value, b.false_northing.value) || a.ellipsoid != b.ellipsoid ||
      a.projection != b.projection)
    return false;
  if (is_conic_projection(a.projection)) {
    if (!angles_match(a.standard_parallel_1.value, b.standard_parallel_1.value) ||
        !angles_match(a.standard_parallel_2.value, b.standard_parallel_2.value))
      return false;
  } else if (!near(a.scale_factor.value, b.scale_factor.value)) {
    return false;
  }
  return angles_match(a.central_latitude.value, b.central_latitude.value) &&
         near(effective_central_meridian(a), effective_central_meridian(b));
}

int32_t find_coordinate_system(const CoordinateSystemRecord& record) {
  const CoordinateSystemList& list = coordinate_systems();
  for (int32_t k = 1; k <= list.count; ++k)
    if (coordinate_systems_equal(record, list.systems[static_cast<std::size_t>(k)])) return k;
  return -1;
}

void import_coordinate_system(int32_t& added_count, const CoordinateSystemRecord& record,
                              std::string& report, int32_t& status) {
  status = -1;
  if (record.name.empty()) {
    report += kReportBreak;
    report += "The name is blank";
    return;
  }
  // Any failure past here ends the merge; the status stays as last set.
  kestrine::debuglog::ignore_failure("the coordinate system is not merged", [&] {
    CoordinateSystemList& list = coordinate_systems();
    report += kReportBreak;
    report += "Checking projection " + record.name;
    const std::string upper = ascii_upper(record.name);
    int32_t target = 0;
    bool new_entry = true;
    for (int32_t k = 1; k <= list.count; ++k) {
      const CoordinateSystemRecord& entry = list.systems[static_cast<std::size_t>(k)];
      const bool same_name = ascii_upper(entry.name) == upper;
      const bool same_content = coordinate_systems_equal(record, entry);
      if (same_name && same_content) {
        report += " The projection is identical to " + entry.name + " and will not be imported";
        report += kReportBreak;
        status = -1;
        return;
      }
      if (!same_name && !same_content) continue;
      delete_coordinate_system_setting(entry.name);
      report += kReportBreak;
      if (same_name) {
        report += "The name is the duplicated, but the definitions are different";
        report += kReportBreak;
        report += "The previous definitions will be replaced";
      } else {
        report += "The name is the different, but the definitions match those of " + entry.name;
        report += kReportBreak;
        report += "The previous name will be replaced";
      }
      report += kReportBreak;
      target = k;
      new_entry = false;
      break;
    }
    if (new_entry) {
      list.systems.resize(static_cast<std::size_t>(list.count) + 32 + 1);
      ++added_count;
      target = ++list.count;
      report += " The projection has been added to the list";
      report += kReportBreak;
      status = 0;
    }
    CoordinateSystemRecord& kept = list.systems[static_cast<std::size_t>(target)];
    kept = record;
    kestrine::coordinates::check_coordinate_system(kept, status);
    if (status == 0) save_coordinate_systems(target);
  });
}

}  // namespace qelgrid::projections
