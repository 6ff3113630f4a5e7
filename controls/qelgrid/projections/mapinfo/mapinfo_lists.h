// MapInfo's numbering of distance units, ellipsoids, projection types and datums, each
// row with its EPSG code: the numbers MapInfo projection definition lines use. The four
// lists are built into the viewer and rebuilt whenever the coordinate systems are set up.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qelgrid::projections {

struct MapInfoUnit {
  int32_t code = 0;
  std::string name;
  std::string short_name;      // not unique: the code identifies a unit
  int32_t epsg_unit_code = 0;  // -1 or 0: none
  bool operator==(const MapInfoUnit&) const = default;
};

struct MapInfoEllipsoid {
  std::string name;
  double semi_major_axis = 0;       // metres
  double eccentricity_squared = 0;  // first eccentricity squared, from the flattening
  double inverse_flattening = 0;    // 0 for a sphere
  int32_t epsg_ellipsoid_code = 0;  // -1: none
  bool operator==(const MapInfoEllipsoid&) const = default;
};

struct MapInfoProjectionType {
  std::string name;
  int16_t projection_number = 0;
  int32_t epsg_method_code = 0;  // -1: none
  bool operator==(const MapInfoProjectionType&) const = default;
};

struct MapInfoDatum {
  int32_t number = 0;
  std::string name;
  std::string area;
  int32_t ellipsoid = 0;        // position in the ellipsoid list
  int32_t epsg_datum_code = 0;  // -1: none (0 on the one row that has no code set)
  bool operator==(const MapInfoDatum&) const = default;
};

// Highest unit code, projection number and datum number the position tables cover.
inline constexpr int32_t kMapInfoLastUnitCode = 32;
inline constexpr int32_t kMapInfoLastProjectionNumber = 34;
inline constexpr int32_t kMapInfoLastDatumNumber = 1022;

// The lists with their fixed capacities. Units, projection types and datums use
// positions from 1 (position 0 stays empty); ellipsoids from 0, the position being the
// ellipsoid number. Each count ends at the number of rows.
struct MapInfoLists {
  std::array<MapInfoUnit, 14> units{};
  int32_t unit_count = 0;
  std::array<int32_t, kMapInfoLastUnitCode + 1> unit_position{};  // 0: no row

  std::array<MapInfoEllipsoid, 59> ellipsoids{};
  int32_t ellipsoid_count = 0;

  std::array<MapInfoProjectionType, 35> projection_types{};
  int32_t projection_type_count = 0;
  std::array<int32_t, kMapInfoLastProjectionNumber + 1> projection_type_position{};  // 0: no row

  std::array<MapInfoDatum, 194> datums{};
  int32_t datum_count = 0;
  std::array<int32_t, kMapInfoLastDatumNumber + 1> datum_position =
      no_datum_positions();  // -1: no row

  bool operator==(const MapInfoLists&) const = default;

  static constexpr std::array<int32_t, kMapInfoLastDatumNumber + 1> no_datum_positions() {
    std::array<int32_t, kMapInfoLastDatumNumber + 1> positions{};
    positions.fill(-1);
    return positions;
  }
};

// The one set of lists of the process; empty until built.
MapInfoLists& mapinfo_lists();
void reset_mapinfo_lists();

// Rebuilds the four lists in the order units, ellipsoids, projection types, datums.
void build_mapinfo_lists(MapInfoLists& lists);
void build_mapinfo_lists();
// Each overwrites its list's rows, count and position table with the fixed rows.
void build_mapinfo_unit_list(MapInfoLists& lists);
void build_mapinfo_ellipsoid_list(MapInfoLists& lists);
void build_mapinfo_projection_type_list(MapInfoLists& lists);
void build_mapinfo_datum_list(MapInfoLists& lists);

// First eccentricity squared of an inverse flattening: (2 - 1/x)/x, and 0 for a sphere
// (stored with an inverse flattening of 0) or any value not above 0.
double eccentricity_squared(double inverse_flattening);

// MapInfo's datum number for an EPSG datum code: the first datum row that carries the
// code, after a few EPSG datums MapInfo has no number of its own for; 0 when there is
// none (or the code is not above 0). Needs no built lists.
int32_t mapinfo_datum_for_epsg_datum(int32_t epsg_datum_code);

// MapInfo's unit code for an EPSG length unit; -1 when MapInfo has none.
int32_t mapinfo_unit_for_epsg_unit(int32_t epsg_unit_code);

// The list position of a unit code, projection number or datum number. A number outside
// the position table has no row: 0 for units and projection types, -1 for datums.
int32_t mapinfo_unit_position(const MapInfoLists& lists, int32_t code);
int32_t mapinfo_projection_type_position(const MapInfoLists& lists, int32_t number);
int32_t mapinfo_datum_position(const MapInfoLists& lists, int32_t number);

}  // namespace qelgrid::projections
