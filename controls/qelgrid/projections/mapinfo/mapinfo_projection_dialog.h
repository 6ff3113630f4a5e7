// "Projection Definitions" (Form_define_MapInfo_transform): the dialog in which the user
// picks a coordinate system of the MapInfo projection list, adjusts its projection,
// datum, units and parameters, checks them and leaves the MapInfo "CoordSys" clause in
// projection_dialog_state().mapinfo for the raster export; its "Vertical" page edits the
// two-point transform of vertical sections and loads or saves it as a ".crd" file. This
// class holds the boxes as texts and the commands; the form only shows them.
#pragma once

#include "qelgrid/projections/mapinfo/mapinfo_projection_definitions.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qelgrid::projections {

inline constexpr int32_t kPlanarPage = 0;
inline constexpr int32_t kVerticalPage = 1;

// The eight point boxes of the "Vertical" page: first point grid east, grid north, map
// east, map north, then the second point's.
inline constexpr std::size_t kTransformPointBoxes = 8;

struct MapInfoDialogView {
  int32_t page = kPlanarPage;
  std::vector<std::string> groups;  // "Coordinate Group"
  int32_t group_index = -1;
  std::vector<std::string> systems;  // "Coordinate System"
  int32_t system_index = -1;
  std::string definition_line;  // Label_MapInfoString

  // The four MapInfo lists in their order, and the entry each shows (-1: none).
  std::vector<std::string> projections, datums, ellipsoids, units;
  int32_t projection_index = -1;
  int32_t datum_index = -1;
  int32_t ellipsoid_index = -1;
  int32_t units_index = -1;
  bool datum_enabled = true;
  bool units_enabled = true;
  std::string datum_name, datum_region;

  // The nine parameter boxes in MapInfoParameterId order, "NA" while disabled.
  std::array<std::string, kMapInfoParameterCount> parameters{};
  std::array<bool, kMapInfoParameterCount> parameter_enabled{};
  // The hidden boxes of a datum given by values: number, ellipsoid, then eight values.
  std::array<std::string, 10> datum_values{};

  std::string coordsys;  // "Display coordsys"
  bool transparency = false;

  std::string depth_scale;
  std::array<std::string, kTransformPointBoxes> points{};
};

class MapInfoProjectionDialog {
 public:
  // The load of the dialog: the lists, the groups, the last group and system shown (or
  // the first group), the transparency and the reset transform points.
  void open();

  void choose_group(int32_t item);
  void choose_system(int32_t item);
  // The projection, datum and units the user (or the dialog itself) selects; -1 none.
  void choose_projection(int32_t item);
  void choose_datum(int32_t item);
  void choose_units(int32_t item) { view_.units_index = item; }
  void select_page(int32_t page) { view_.page = page; }

  // The check of the "Planar" page: 0, or -1 after its message (none for an empty
  // projection list).
  int32_t check_coordinate_projection_definitions();
  // The clause from the boxes and lists as they stand; sets mapinfo_transparency.
  std::string set_mapinfo_projection_string();

  // "Display coordsys".
  void display_coordsys();
  // "Continue": true when the window closes.
  bool continue_pressed();
  // "Cancel".
  void cancel();

  // The transform points of the "Vertical" page.
  void reset_coordinate_transform();
  void load_coordinate_transform_onto_form();
  int32_t unload_coordinate_transform_from_form();
  // "Load From CRD File", "Save To CRD File" and "Use Oblique baseline".
  void load_coordinate_file();
  void save_coordinate_file();
  void use_oblique_baseline() {}

  MapInfoDialogView& view() { return view_; }
  const MapInfoDialogView& view() const { return view_; }

 private:
  void load_coordinate_system();
  int32_t selected_projection_type() const;

  MapInfoDialogView view_;
};

}  // namespace qelgrid::projections
