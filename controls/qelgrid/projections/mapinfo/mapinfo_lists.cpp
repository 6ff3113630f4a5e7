#include "qelgrid/projections/mapinfo/mapinfo_lists.h"

#include <cstddef>
#include <iterator>
#include <tuple>

namespace qelgrid::projections {

namespace {

struct UnitRow {
  int32_t code;
  const char* name;
  const char* short_name;
  int32_t epsg_unit_code;
};

constexpr UnitRow kUnitRows[] = {
    {0, "Miles", "m", 9093},        {1, "Kilometers", "k", 9036}, {2, "Inches", "i", -1},
    {3, "Feet", "f", 9002},         {4, "Yards", "y", 9096},      {5, "Millimeters", "mm", 1025},
    {6, "Centimeters", "cm", 1033}, {7, "Meters", "m", 9001},     {8, "US Survey Feet", "f", 0},
    {9, "Nautical Miles", "nm", 0}, {30, "Links", "l", 0},        {31, "Chains", "c", 0},
    {32, "Rods", "r", 0},
};

struct EllipsoidRow {
  const char* name;
  double semi_major_axis;
  double inverse_flattening;
  int32_t epsg_ellipsoid_code;
};

// The ellipsoid number is the row's position.
constexpr EllipsoidRow kEllipsoidRows[] = {
    {"GRS 80", 6378137, 298.257222101, 7019},
    {"WGS 72", 6378135, 298.26, 7043},
    {"Australian", 6378160, 298.25, 7003},
    {"Krassovsky", 6378245, 298.3, 7024},
    {"International 1924", 6378388, 297, 7022},
    {"Hayford", 6378388, 297, 7022},
    {"Clarke 1880", 6378249.145, 293.465, 7012},
    {"Clarke 1866", 6378206.4, 294.9786982, 7008},
    {"Clarke 1866 (modified for Michigan)", 6378450.047, 294.9786982, 7009},
    {"Airy 1830", 6377563.396, 299.3249646, 7001},
    {"Bessel 1841", 6377397.155, 299.1528128, 7004},
    {"Everest (India 1830)", 6377276.345, 300.8017, 7015},
    {"Sphere", 6370997, 0, 7052},
    {"Airy 1930 (modified for Ireland 1965)", 6377340.189, 299.3249646, 7002},
    {"Bessel 1841(modified for Schwarzeck)", 6377483.865, 299.1528128, 7006},
    {"Clarke 1880 (modified for Arc 1950)", 6378249.145, 293.4663076, 7013},
    {"Clarke 1880 (modified for Merchich)", 6378249.2, 293.46598, 7014},
    {"Everest (W. Malaysia and Singapore 1948)", 6377304.063, 300.8017, 7018},
    {"Fischer 1960", 6378166, 298.3, -1},
    {"Fischer 1960 (modified for South Asia)", 6378155, 298.3, -1},
    {"Fischer 1968", 6378150, 298.3, -1},
    {"GRS 67", 6378160, 298.2471674, 7036},
    {"Helmert 1906", 6378200, 298.3, 7020},
    {"Hough", 6378270, 297, 7053},
    {"South American", 6378160, 298.25, 7050},
    {"War Office", 6378300.583, 296, 7029},
    {"WGS 60", 6378165, 298.3, -1},
    {"WGS 66", 6378145, 298.25, 7025},
    {"WGS 84", 6378137, 298.2572236, 7030},
    {"", 6378137, 298.257222101, -1},
    {"Clarke 1880 (modified for IGN)", 6378249.2, 293.4660213, 7011},
    {"IAG 75", 6378140, 298.257222, 7049},
    {"MERIT 83", 6378137, 298.257, -1},
    {"New International 1967", 6378157.5, 298.25, -1},
    {"Walbeck", 6376896, 302.78, -1},
    {"Bessel 1841 (modified for NGO 1948)", 6377492.018, 299.15281, 7005},
    {"Clarke 1858", 6378293.639, 294.26068, 7007},
    {"Clarke 1880 (modified for Jamaica)", 6378249.136, 293.46631, 7034},
    {"Clarke 1880 (modified for Palestine)", 6378300.79, 293.46623, 7010},
    {"Everest (Brunei and East Malaysia (Sabah and Sarawak))", 6377298.556, 300.8017, 7016},
    {"Everest (India 1956)", 6377301.243, 300.80174, -1},
    {"Indonesian", 6378160, 298.247, 7021},
    {"NWL 9D", 6378145, 298.25, 7025},
    {"NWL 10D", 6378135, 298.26, 7043},
    {"OSU86F", 6378136.2, 298.25722, 7032},
    {"OSU91A", 6378136.3, 298.25722, 7033},
    {"Plessis 1817", 6376523, 308.64, 7027},
    {"Struve 1860", 6378297, 294.73, 7028},
    {"Everest (West Malaysia 1969)", 6377295.664, 300.8017, 7056},
    {"Irish (WOFO)", 6377542.178, 299.325, -1},
    {"Everest (Pakistan)", 6377309.613, 300.8017, -1},
    {"ATS7 77", 6378135, 298.257, 7041},
    {"PZ90", 6378136, 298.2578393, 7054},
    {"Xian 1980", 6378140, 298.257, 7049},
    {"GCS Sphere", 6371200, 0, -1},
    {"WGS 84 Sphere", 6378137, 0, 7059},
    {"GSK-2011", 6378136.5, 298.2564151, 1025},
    {"PZ-90.11", 6378136, 298.25784, 7054},
};

struct ProjectionTypeRow {
  int16_t projection_number;
  const char* name;
  int32_t epsg_method_code;
};

// Projection number 31 has no row.
constexpr ProjectionTypeRow kProjectionTypeRows[] = {
    {0, "Non-Earth", -1},
    {9, "Albers Equal-Area Conic", 9822},
    {28, "Azimuthal Equidistant (all origin latitudes)", 9832},
    {5, "Azimuthal Equidistant (polar aspect only)", 9832},
    {30, "Cassini-Soldner", 9806},
    {2, "Cylindrical Equal-Area", 9834},
    {14, "Eckert IV", -1},
    {15, "Eckert VI", -1},
    {6, "Equidistant Conic", -1},
    {33, "Equidistant Cylindrical", 9823},
    {34, "Extended Transverse Mercator", 9807},
    {17, "Gall", -1},
    {7, "Hotine Oblique Mercator", 9812},
    {32, "Krovak Oblique Conformal Conic (JTSKc)", 9819},
    {4, "Lambert Azimuthal Equal-Area (polar aspect only)", 9820},
    {29, "Lambert Azimuthal Equal-Area", 9820},
    {3, "Lambert Conformal Conic", 9817},
    {19, "Lambert Conformal Conic (modified for Belgium 1972)", 9817},
    {1, "Longitude/Latitude", -1},
    {10, "Mercator", 9804},
    {11, "Miller Cylindrical", -1},
    {13, "Mollweide", -1},
    {18, "New Zealand Map Grid", 9811},
    {27, "Polyconic", 9818},
    {26, "Regional Mercator", 9804},
    {12, "Robinson", -1},
    {16, "Sinusoidal", -1},
    {20, "Stereographic", -1},
    {25, "Swiss Oblique Mercator", 9814},
    {8, "Transverse Mercator (also known as Gauss-Kruger)", 9807},
    {21, "Transverse Mercator (modified for Danish System 34 Jylland-Fyn)", 9807},
    {22, "Transverse Mercator (modified for Danish System 34 Sjaelland)", 9807},
    {23, "Transverse Mercator modified for Danish System 34/45 Bornholm)", 9807},
    {24, "Transverse Mercator modified for Finnish KKJ)", 9807},
};

static_assert(std::size(kUnitRows) + 1 == std::tuple_size_v<decltype(MapInfoLists::units)>);
static_assert(std::size(kEllipsoidRows) + 1 ==
              std::tuple_size_v<decltype(MapInfoLists::ellipsoids)>);
static_assert(std::size(kProjectionTypeRows) + 1 ==
              std::tuple_size_v<decltype(MapInfoLists::projection_types)>);

}  // namespace

MapInfoLists& mapinfo_lists() {
  static MapInfoLists lists;
  return lists;
}

void reset_mapinfo_lists() { mapinfo_lists() = MapInfoLists{}; }

void build_mapinfo_lists(MapInfoLists& lists) {
  build_mapinfo_unit_list(lists);
  build_mapinfo_ellipsoid_list(lists);
  build_mapinfo_projection_type_list(lists);
  build_mapinfo_datum_list(lists);
}

void build_mapinfo_lists() { build_mapinfo_lists(mapinfo_lists()); }

void build_mapinfo_unit_list(MapInfoLists& lists) {
  // Codes without a row keep their position entry (0 unless something set it).
  lists.unit_count = 0;
  for (const UnitRow& r : kUnitRows) {
    const int32_t p = ++lists.unit_count;
    lists.units[static_cast<size_t>(p)] = {r.code, r.name, r.short_name, r.epsg_unit_code};
    lists.unit_position[static_cast<size_t>(r.code)] = p;
  }
}

int32_t mapinfo_unit_for_epsg_unit(int32_t epsg_unit_code) {
  if (epsg_unit_code <= 0) return -1;
  for (const UnitRow& r : kUnitRows)
    if (r.epsg_unit_code == epsg_unit_code) return r.code;
  return -1;
}

void build_mapinfo_ellipsoid_list(MapInfoLists& lists) {
  lists.ellipsoid_count = 0;
  for (const EllipsoidRow& r : kEllipsoidRows) {
    lists.ellipsoids[static_cast<size_t>(lists.ellipsoid_count++)] = {
        r.name, r.semi_major_axis, eccentricity_squared(r.inverse_flattening), r.inverse_flattening,
        r.epsg_ellipsoid_code};
  }
}

void build_mapinfo_projection_type_list(MapInfoLists& lists) {
  lists.projection_type_count = 0;
  for (const ProjectionTypeRow& r : kProjectionTypeRows) {
    const int32_t p = ++lists.projection_type_count;
    lists.projection_types[static_cast<size_t>(p)] = {r.name, r.projection_number,
                                                      r.epsg_method_code};
    lists.projection_type_position[static_cast<size_t>(r.projection_number)] = p;
  }
}

double eccentricity_squared(double inverse_flattening) {
  if (!(inverse_flattening > 0)) return 0;
  return (2 - 1 / inverse_flattening) / inverse_flattening;
}

int32_t mapinfo_unit_position(const MapInfoLists& lists, int32_t code) {
  if (code < 0 || code > kMapInfoLastUnitCode) return 0;
  return lists.unit_position[static_cast<size_t>(code)];
}

int32_t mapinfo_projection_type_position(const MapInfoLists& lists, int32_t number) {
  if (number < 0 || number > kMapInfoLastProjectionNumber) return 0;
  return lists.projection_type_position[static_cast<size_t>(number)];
}

int32_t mapinfo_datum_position(const MapInfoLists& lists, int32_t number) {
  if (number < 0 || number > kMapInfoLastDatumNumber) return -1;
  return lists.datum_position[static_cast<size_t>(number)];
}

}  // namespace qelgrid::projections
