#include "qelgrid/projections/epsg_codes/epsg_mapinfo_coordsys.h"

#include "qelgrid/projections/epsg_tables/epsg_code_translations.h"
#include "qelgrid/projections/mapinfo/mapinfo_lists.h"
#include "qelgrid/projections/mapinfo/mapinfo_projection_definitions.h"

#include "base/number_format.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace qelgrid::projections {

namespace {

using Id = MapInfoParameterId;

constexpr int32_t kMetresUnit = 7;
constexpr double kNoParallel = -99999;

// The parameters (other than the standard parallels) that the EPSG import keeps for a
// conversion method: the methods MapInfo has a type for whose every parameter is among
// those the tables hold (natural and false origin, scale factor, false easting and
// northing, the parallels). The Hotine, Swiss oblique and Krovak methods need the
// projection centre, which the tables do not hold.
bool held_parameters(int32_t method, std::vector<Id>& held) {
  switch (method) {
    case 9804:  // Mercator (variant A)
    case 9807:  // Transverse Mercator
    case 9817:  // Lambert Conic Near-Conformal
      held = {Id::latitude_origin, Id::longitude_origin, Id::scale_factor, Id::false_easting,
              Id::false_northing};
      return true;
    case 9806:  // Cassini-Soldner
    case 9811:  // New Zealand Map Grid
    case 9818:  // American Polyconic
    case 9820:  // Lambert Azimuthal Equal Area
    case 9832:  // Modified Azimuthal Equidistant
    case 9822:  // Albers Equal Area (its parallels come with the values)
      held = {Id::latitude_origin, Id::longitude_origin, Id::false_easting, Id::false_northing};
      return true;
    case 9805:  // Mercator (variant B)
    case 9823:  // Equidistant Cylindrical (Spherical)
    case 9834:  // Lambert Cylindrical Equal Area (Spherical)
      held = {Id::longitude_origin, Id::false_easting, Id::false_northing};
      return true;
    default:
      return false;
  }
}

double value_of(const EpsgProjectedCrs& s, Id id) {
  switch (id) {
    case Id::longitude_origin:
      return s.longitude_of_origin;
    case Id::latitude_origin:
      return s.latitude_of_origin;
    case Id::standard_parallel_1:
      return s.standard_parallel_1;
    case Id::standard_parallel_2:
      return s.standard_parallel_2;
    case Id::azimuth:
      return s.azimuth;
    case Id::scale_factor:
      return s.scale_factor;
    case Id::false_easting:
      return s.false_easting;
    case Id::false_northing:
      return s.false_northing;
    case Id::range:
      return kMapInfoAzimuthalRange;
  }
  return 0;
}

bool neutral(const EpsgProjectedCrs& s, Id id) {
  const double v = value_of(s, id);
  return id == Id::scale_factor ? std::fabs(v - 1) < 1e-12 : std::fabs(v) < 1e-9;
}

bool contains(const std::vector<Id>& ids, Id id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool clause_carries(const EpsgProjectedCrs& s, const std::vector<Id>& needed) {
  std::vector<Id> held;
  if (!held_parameters(s.coord_op_method_code, held)) return false;
  for (const Id parallel : {Id::standard_parallel_1, Id::standard_parallel_2})
    if (value_of(s, parallel) > kNoParallel) held.push_back(parallel);
  for (const Id id : needed)
    if (id != Id::range && !contains(held, id)) return false;
  for (const Id id : held)
    if (!contains(needed, id) && !neutral(s, id)) return false;
  return true;
}

std::string decimal_text(double v) { return kestrine::base::general_text(v, 15); }

}  // namespace

std::string mapinfo_non_earth_coordsys(int32_t units_number, const std::string& abbreviation) {
  return " CoordSys NonEarth Units \"" + abbreviation + "\", 0, " + std::to_string(units_number);
}

std::string epsg_mapinfo_coordsys(const EpsgDefinitionTables& t, const EpsgProjectedCrs& s) {
  int32_t units = kMetresUnit;
  std::string abbreviation = "m";
  if (s.length_unit > 0 && s.length_unit <= t.length_units.count &&
      static_cast<std::size_t>(s.length_unit) < t.length_units.records.size()) {
    const int32_t number =
        t.length_units.records[static_cast<std::size_t>(s.length_unit)].mapinfo_unit;
    MapInfoLists& lists = mapinfo_lists();
    if (lists.unit_count == 0) build_mapinfo_lists(lists);
    const int32_t row = mapinfo_unit_position(lists, number);
    if (number >= 0 && row > 0) {
      units = number;
      abbreviation = lists.units[static_cast<std::size_t>(row)].short_name;
    }
  }
  const int32_t type = mapinfo_projection_type(s.coord_op_method_code);
  const MapInfoProjectionParameters taken = mapinfo_projection_parameters(type);
  if (type == 0 || !clause_carries(s, taken.parameters))
    return mapinfo_non_earth_coordsys(units, abbreviation);

  const int32_t datum = s.datum_code > 0 ? mapinfo_datum_number(s.datum_code) : s.datum_code;
  std::string text =
      "  CoordSys Earth Projection  " + std::to_string(type) + "," + std::to_string(datum);
  if (!taken.units) return text;
  text += ", " + std::to_string(units);
  for (const Id id : taken.parameters) text += ", " + decimal_text(value_of(s, id));
  return text;
}

}  // namespace qelgrid::projections
