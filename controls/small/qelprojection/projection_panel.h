// The projection panel (Qel2024_Projection): one map coordinate system shown read-only
// (projection, ellipsoid, hemisphere, ERM name, EPSG number, false origin, scale factor,
// zone, origins and standard parallels). Its property hands records in and out through
// the record its host exchanges with it (the program's and the grid viewer's each keep
// one) and gives them back with the projection constants the numerical library derives.
// This class holds what the controls show; the panel widget only shows it. The program
// and the grid viewer's EPSG codes dialog host this one panel.
#pragma once

#include "qelmath_calls/coordinate_system.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qel::projection {

// The projection list: the entry's index is the record's projection index.
inline constexpr std::array<std::string_view, 7> projection_entries = {
    "Local Grid",        "Australian Map Grid", "Universal Transverse Mercator",
    "Lambert Conformal", "Albers Equal Area",   "Equidistant Conic",
    "EPSG: 3857"};

// One entry of the ellipsoid list with the ellipsoid code of the numerical library.
struct EllipsoidEntry {
  std::string_view name;
  int32_t code;
};

// The ellipsoid list in the order shown.
inline constexpr std::array<EllipsoidEntry, 23> ellipsoid_entries = {{
    {"Australian National Spheroid", 1},
    {"International Spheroid", 2},
    {"Clark 1866", 3},
    {"Clark 1880", 4},
    {"Bessel 1841", 5},
    {"Airy 1830", 6},
    {"Everest 1830 (1937 Adjustment)", 7},
    {"Everest 1830 (1967 Adjustment)", 21},
    {"Everest 1830 (Modified)", 22},
    {"Fischer 1960", 8},
    {"Fischer 1968", 9},
    {"GRS67", 10},
    {"GRS75", 11},
    {"GRS80/GDA94/MGA94", 12},
    {"Hayford 1910 (International)", 13},
    {"Hough 1956", 14},
    {"Krassovsky 1940", 15},
    {"South American 1969", 16},
    {"WGS60", 17},
    {"WGS66", 18},
    {"WGS72", 19},
    {"WGS84", 20},
    {"Mercator (Spherical)", 23},
}};

inline constexpr std::array<std::string_view, 2> hemisphere_entries = {"Northern", "Southern"};

// The derivation of the projection constants, in the numerical library's argument
// order (ellipsoid, projection, hemisphere, longitude and latitude of origin, the two
// parallels, false easting and northing, scale factor, zone width, constants).
using ProjectionConstants = std::function<void(
    int32_t*, const int32_t*, const int32_t*, const double*, const double*, const double*,
    const double*, const double*, const double*, const double*, const double*, double*)>;

// What the panel's controls show.
struct ProjectionPanelView {
  int32_t projection_entry = -1;  // -1: no entry selected
  int32_t ellipsoid_entry = -1;
  int32_t hemisphere_entry = -1;
  bool parameters_visible = false;  // the frame of everything but the projection
  std::string ermapper_name, epsg_number, zone_number;
  std::string longitude_origin, latitude_origin, standard_parallel_1, standard_parallel_2;
  std::string false_easting, false_northing, scale_factor, zone_width;
};

class ProjectionPanel {
 public:
  // A panel over the defaults of a cleared record, exchanging records through
  // `exchange`, which must outlive the panel. Without `constants` the bound numerical
  // library derives them.
  explicit ProjectionPanel(kestrine::coordinates::CoordinateSystemRecord& exchange,
                           ProjectionConstants constants = {});

  // Setting the property: shows the exchanged record.
  void set_coordinate_system();
  // Reading the property: the panel's record with its constants into the exchanged
  // record. The value read is 0.
  int32_t coordinate_system();

  // The user (or the display) selected a projection entry.
  void select_projection(int32_t entry);

  const ProjectionPanelView& view() const { return view_; }
  const kestrine::coordinates::CoordinateSystemRecord& record() const { return record_; }

 private:
  void load_projection_on_form();

  kestrine::coordinates::CoordinateSystemRecord& exchange_;
  kestrine::coordinates::CoordinateSystemRecord record_;
  ProjectionPanelView view_;
  ProjectionConstants constants_;
};

}  // namespace qel::projection
