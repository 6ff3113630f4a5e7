#include "qelgrid/projections/mapinfo/mapinfo_projection_dialog.h"

#include "qelgrid/projections/epsg_codes/epsg_mapinfo_coordsys.h"
#include "qelgrid/projections/mapinfo/mapinfo_lists.h"
#include "qelgrid/projections/mapinfo/mapinfo_projection_list.h"
#include "qelgrid/projections/projection_dialog_state.h"

#include "base/number_format.h"
#include "base/pattern_format.h"
#include "base/plain_numbers.h"
#include "debuglog/ignore_failure.h"
#include "desktop/file_dialogs.h"
#include "paths/kept_folder.h"
#include "point_transforms/transform_files.h"
#include "prompt/prompt.h"

#include <cmath>
#include <exception>
#include <optional>

namespace qelgrid::projections {

namespace {

using Id = MapInfoParameterId;
using kestrine::base::format_pattern;

constexpr const char* kCrdTitle = "Specify the name of Coordinate transformation file";
constexpr const char* kCrdFilter = "Coordinate Files (*.crd)|*.crd|All files (*.*)|*.*";
constexpr std::size_t kDepthStretch = 8;  // in mapinfo_transform_points

std::string_view check_message(Id id) {
  static constexpr std::string_view messages[kMapInfoParameterCount] = {
      "The specified longitude origin is invalid",
      "The specified latitude origin is invalid",
      "The specified standard parallel 1 is invalid",
      "The specified standard parallel 2 is invalid",
      "The specified azimuth is invalid",
      "The specified scale is invalid",
      "The specified false easting is invalid",
      "The specified false northing is invalid",
      "The specified range is invalid"};
  return messages[static_cast<std::size_t>(id)];
}

// The combo index of a list position (positions from 1), or -1 for none.
int32_t index_of(int32_t position) { return position > 0 ? position - 1 : -1; }

// One step of showing a definition: a failure is noted and the next step still runs.
template <typename Step>
void showing_step(const char* what, Step step) {
  kestrine::debuglog::ignore_failure(what, step);
}

bool numeric(const std::string& text) {
  return kestrine::base::read_plain_number(text).has_value();
}

// A box read at single precision, as the points are kept.
double single_value(const std::string& text) {
  return static_cast<float>(kestrine::base::read_plain_number(text).value_or(0));
}

}  // namespace

void MapInfoProjectionDialog::open() {
  MapInfoLists& lists = mapinfo_lists();
  if (lists.unit_count == 0) build_mapinfo_lists(lists);
  MapInfoDialogView& v = view_;
  v.ellipsoids.clear();
  for (int32_t k = 0; k < lists.ellipsoid_count; ++k)
    v.ellipsoids.push_back(lists.ellipsoids[static_cast<std::size_t>(k)].name);
  v.datums.clear();
  for (int32_t k = 1; k <= lists.datum_count; ++k)
    v.datums.push_back(lists.datums[static_cast<std::size_t>(k)].name);
  v.projections.clear();
  for (int32_t k = 1; k <= lists.projection_type_count; ++k)
    v.projections.push_back(lists.projection_types[static_cast<std::size_t>(k)].name);
  v.units.clear();
  for (int32_t k = 1; k <= lists.unit_count; ++k)
    v.units.push_back(lists.units[static_cast<std::size_t>(k)].name);

  MapInfoProjectionList& list = mapinfo_projection_list();
  v.groups.clear();
  for (int32_t g = 1; g <= list.mapinfo_group_count; ++g)
    v.groups.push_back(list.mapinfo_group_names.at(static_cast<std::size_t>(g)));
  projection_dialog_state().events_suppressed = false;

  const int32_t group = list.selected_mapinfo_group;
  const int32_t system = list.selected_mapinfo_system;
  if (group > 0 && system > 0 && group <= list.mapinfo_group_count) {
    list.selected_mapinfo_group = 0;
    list.selected_mapinfo_system = 0;
    choose_group(group - 1);
    const int32_t count = list.mapinfo_group_sizes.at(static_cast<std::size_t>(group));
    choose_system(system <= count ? system - 1 : 0);
  } else if (list.mapinfo_group_count > 0) {
    choose_group(0);
  }
  v.transparency = projection_dialog_state().mapinfo.mapinfo_transparency != 0;
  reset_coordinate_transform();
  load_coordinate_transform_onto_form();
}

void MapInfoProjectionDialog::choose_group(int32_t item) {
  MapInfoProjectionList& list = mapinfo_projection_list();
  const int32_t group = item + 1;
  if (item < 0 || group > list.mapinfo_group_count || group == list.selected_mapinfo_group) return;
  list.selected_mapinfo_group = group;
  list.selected_mapinfo_system = 0;
  view_.group_index = item;
  view_.systems.clear();
  view_.system_index = -1;
  const int32_t size = list.mapinfo_group_sizes.at(static_cast<std::size_t>(group));
  const auto& members = list.mapinfo_group_members.at(static_cast<std::size_t>(group));
  for (int32_t n = 1; n <= size; ++n)
    view_.systems.push_back(
        list.mapinfo_definitions
            .at(static_cast<std::size_t>(members.at(static_cast<std::size_t>(n))))
            .name);
  if (!view_.systems.empty()) choose_system(0);
}

void MapInfoProjectionDialog::choose_system(int32_t item) {
  MapInfoProjectionList& list = mapinfo_projection_list();
  const int32_t position = item + 1;
  if (item < 0 || item >= static_cast<int32_t>(view_.systems.size()) ||
      position == list.selected_mapinfo_system)
    return;
  list.selected_mapinfo_system = position;
  view_.system_index = item;
  view_.projection_index = -1;
  load_coordinate_system();
}

void MapInfoProjectionDialog::choose_projection(int32_t item) {
  view_.projection_index = item;
  if (item < 0) return;
  MapInfoDialogView& v = view_;
  v.units_enabled = true;
  v.parameters.fill("NA");
  v.parameter_enabled.fill(false);
  const int32_t type = selected_projection_type();
  for (const Id id : mapinfo_projection_parameters(type).parameters) {
    v.parameters[static_cast<std::size_t>(id)] = "0";
    v.parameter_enabled[static_cast<std::size_t>(id)] = true;
  }
  if (type == 1) {
    v.units_enabled = false;
    v.units_index = -1;
  }
}

void MapInfoProjectionDialog::choose_datum(int32_t item) {
  view_.datum_index = item;
  const MapInfoLists& lists = mapinfo_lists();
  if (item < 0 || item >= lists.datum_count) {
    view_.datum_index = -1;
    view_.datum_name.clear();
    view_.datum_region.clear();
    view_.ellipsoid_index = -1;
    return;
  }
  const MapInfoDatum& d = lists.datums[static_cast<std::size_t>(item + 1)];
  view_.datum_name = d.name;
  view_.datum_region = d.area;
  view_.ellipsoid_index = d.ellipsoid;
}

int32_t MapInfoProjectionDialog::selected_projection_type() const {
  const MapInfoLists& lists = mapinfo_lists();
  const int32_t position = view_.projection_index + 1;
  if (view_.projection_index < 0 || position > lists.projection_type_count) return -1;
  return lists.projection_types[static_cast<std::size_t>(position)].projection_number;
}

void MapInfoProjectionDialog::load_coordinate_system() {
  MapInfoDialogView& v = view_;
  v.coordsys.clear();
  v.datum_values[0].clear();
  const MapInfoProjectionList& list = mapinfo_projection_list();
  const int32_t group = list.selected_mapinfo_group;
  const int32_t system = list.selected_mapinfo_system;
  if (group == 0 || system == 0) return;
  const ProjectionDefinitionRecord* record = nullptr;
  showing_step("the definition is not shown", [&] {
    const int32_t k = list.mapinfo_group_members.at(static_cast<std::size_t>(group))
                          .at(static_cast<std::size_t>(system));
    record = &list.mapinfo_definitions.at(static_cast<std::size_t>(k));
  });
  if (!record) return;
  const ProjectionDefinitionRecord& r = *record;
  const MapInfoLists& lists = mapinfo_lists();
  showing_step("the definition's projection is not shown", [&] {
    choose_projection(index_of(mapinfo_projection_type_position(lists, r.projection_type)));
  });
  v.definition_line = r.definition;
  showing_step("the definition's datum is not shown", [&] {
    if (r.datum_number == kMapInfoShiftDatum || r.datum_number == kMapInfoParameterDatum) {
      choose_datum(-1);
      v.datum_enabled = false;
      v.datum_values[0] = format_pattern(r.datum_number, "0");
      v.datum_values[1] = format_pattern(r.ellipsoid_number, "0");
      const double values[8] = {r.shift_x,    r.shift_y,    r.shift_z, r.rotation_x,
                                r.rotation_y, r.rotation_z, r.scale,   r.prime_meridian};
      for (std::size_t k = 0; k < 8; ++k)
        v.datum_values[k + 2] = kestrine::base::plain_number_text(values[k]);
    } else {
      choose_datum(index_of(mapinfo_datum_position(lists, r.datum_number)));
      v.datum_enabled = true;
    }
  });
  showing_step("the definition's units are not shown", [&] {
    if (r.units_present) v.units_index = index_of(mapinfo_unit_position(lists, r.units_number));
  });
  showing_step("the definition's parameters are not shown", [&] {
    for (std::size_t k = 0; k < kMapInfoParameterCount; ++k) {
      const MapInfoParameter& p = r.parameters[k];
      if (!p.present) continue;
      const Id id = static_cast<Id>(k);
      v.parameters[k] = id == Id::false_easting || id == Id::false_northing
                            ? format_pattern(p.value, "0")
                            : kestrine::base::general_text(p.value, 15);
    }
  });
}

int32_t MapInfoProjectionDialog::check_coordinate_projection_definitions() {
  if (view_.projections.empty()) return -1;
  if (view_.projection_index < 0) return 0;
  const int32_t type = selected_projection_type();
  if (type < 0) {
    kestrine::prompt::message_box("The specified projection is invalid");
    return -1;
  }
  if (type != 1 && view_.units_index < 0) {
    kestrine::prompt::message_box("The specified units are invalid");
    return -1;
  }
  for (const Id id : mapinfo_projection_parameters(type).parameters) {
    if (!numeric(view_.parameters[static_cast<std::size_t>(id)])) {
      kestrine::prompt::message_box(check_message(id));
      return -1;
    }
  }
  return 0;
}

std::string MapInfoProjectionDialog::set_mapinfo_projection_string() {
  const MapInfoLists& lists = mapinfo_lists();
  MapInfoDialogView& v = view_;
  projection_dialog_state().mapinfo.mapinfo_transparency = v.transparency ? -1 : 0;
  const MapInfoUnit* unit = v.units_index >= 0 && v.units_index < lists.unit_count
                                ? &lists.units[static_cast<std::size_t>(v.units_index + 1)]
                                : nullptr;
  // No projection selected (a definition of a type the list does not hold) is written as
  // a system MapInfo cannot place, never as an Earth projection of no type.
  const int32_t type = v.projection_index < 0 ? 0 : selected_projection_type();
  if (type == 0 && (unit || v.projection_index < 0))
    return unit ? mapinfo_non_earth_coordsys(unit->code, unit->short_name)
                : mapinfo_non_earth_coordsys(7, "m");
  std::string text = "  CoordSys Earth Projection  " + format_pattern(type, "0");
  if (!v.datum_values[0].empty()) {
    for (std::size_t k = 0; k <= 4; ++k) text += ", " + v.datum_values[k];
    if (v.datum_values[0] == "9999")
      for (std::size_t k = 5; k <= 9; ++k) text += ", " + v.datum_values[k];
  } else {
    const int32_t number = v.datum_index >= 0 && v.datum_index < lists.datum_count
                               ? lists.datums[static_cast<std::size_t>(v.datum_index + 1)].number
                               : 0;
    text += "," + format_pattern(number, "0");
  }
  if (type != 1) {
    text += ", " + format_pattern(unit ? unit->code : 0, "0");
    for (const Id id : mapinfo_projection_parameters(type).parameters)
      text += ", " + v.parameters[static_cast<std::size_t>(id)];
  }
  return text;
}

void MapInfoProjectionDialog::display_coordsys() {
  if (check_coordinate_projection_definitions() == 0)
    view_.coordsys = set_mapinfo_projection_string();
}

bool MapInfoProjectionDialog::continue_pressed() {
  ProjectionDialogState& state = projection_dialog_state();
  if (view_.page == kVerticalPage) {
    if (unload_coordinate_transform_from_form() != 0) {
      kestrine::prompt::message_box("No coordinate transform has been defined");
      return false;
    }
  } else {
    if (check_coordinate_projection_definitions() != 0) return false;
    state.mapinfo.mapinfo_coordsys = set_mapinfo_projection_string();
  }
  state.mapinfo_dialog_cancelled = 0;
  return true;
}

void MapInfoProjectionDialog::cancel() { projection_dialog_state().mapinfo_dialog_cancelled = -1; }

void MapInfoProjectionDialog::reset_coordinate_transform() {
  ProjectionDialogState& state = projection_dialog_state();
  const OutputGridExtents& e = state.output_grid_extents;
  state.mapinfo_transform_points = {e.west,  e.north, e.west,  e.north, e.east,
                                    e.north, e.east,  e.north, 1};
}

void MapInfoProjectionDialog::load_coordinate_transform_onto_form() {
  auto& p = projection_dialog_state().mapinfo_transform_points;
  const bool grid_apart = std::hypot(p[4] - p[0], p[5] - p[1]) >= 1;
  const bool map_apart = std::hypot(p[6] - p[2], p[7] - p[3]) >= 1;
  if (p[kDepthStretch] == 0 || !grid_apart || !map_apart) reset_coordinate_transform();
  view_.depth_scale = format_pattern(p[kDepthStretch], "0.0");
  for (std::size_t k = 0; k < kTransformPointBoxes; ++k)
    view_.points[k] = format_pattern(p[k], "0.0");
}

int32_t MapInfoProjectionDialog::unload_coordinate_transform_from_form() {
  if (!numeric(view_.depth_scale)) {
    kestrine::prompt::message_box("The depth scale is not valid");
    return -1;
  }
  std::array<double, 9> read{};
  read[kDepthStretch] = single_value(view_.depth_scale);
  if (read[kDepthStretch] == 0) {
    kestrine::prompt::message_box("The depth scale cannot be zero");
    return -1;
  }
  static constexpr const char* kPoint[2] = {"first", "second"};
  static constexpr const char* kBox[4] = {
      " grid east coordinate is not valid", " grid northing coordinate is not valid",
      " map easting coordinate is not valid", " map northing coordinate is not valid"};
  for (std::size_t k = 0; k < kTransformPointBoxes; ++k) {
    if (!numeric(view_.points[k])) {
      kestrine::prompt::message_box(std::string("The ") + kPoint[k / 4] + kBox[k % 4]);
      return -1;
    }
    read[k] = single_value(view_.points[k]);
  }
  const bool grid_apart = std::hypot(read[4] - read[0], read[5] - read[1]) > 1;
  const bool map_apart = std::hypot(read[6] - read[2], read[7] - read[3]) >= 1;
  if (grid_apart && map_apart) projection_dialog_state().mapinfo_transform_points = read;
  return 0;
}

void MapInfoProjectionDialog::load_coordinate_file() {
  kestrine::transforms::PointTransform t;
  std::string path;
  int32_t status = 0;
  kestrine::transforms::load_transform_file(t, path, status);
  if (status != 0) return;
  projection_dialog_state().mapinfo_transform_points = {
      t.origin_x,     t.origin_y,     t.new_origin_x,
      t.new_origin_y, t.second_x,     t.second_y,
      t.second_new_x, t.second_new_y, 1};
  load_coordinate_transform_onto_form();
}

void MapInfoProjectionDialog::save_coordinate_file() {
  if (unload_coordinate_transform_from_form() != 0) return;
  kestrine::paths::KeptFolder keep_folder;
  std::string path = "*.crd";
  int32_t chosen = 1;
  kestrine::desktop::show_save_file_dialog(path, "crd", kCrdFilter, kCrdTitle, chosen);
  if (chosen != 0) return;
  const auto& p = projection_dialog_state().mapinfo_transform_points;
  kestrine::transforms::PointTransform t;
  t.origin_x = p[0], t.origin_y = p[1], t.new_origin_x = p[2], t.new_origin_y = p[3];
  t.second_x = p[4], t.second_y = p[5], t.second_new_x = p[6], t.second_new_y = p[7];
  t.elevation_shift = 0;
  t.elevation_scale = 1;
  int32_t status = 0;
  kestrine::transforms::write_two_point_transform_file(path, t, status);
  if (status != 0)
    kestrine::prompt::message_box(
        "An error occurred while writing the coordinate transformation file " + path +
        ": the file could not be written");
}

}  // namespace qelgrid::projections
