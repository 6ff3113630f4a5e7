#include "qelgrid/projections/epsg_codes/epsg_codes_dialog.h"

#include "qelgrid/projections/coordinate_systems/coordinate_system_import.h"
#include "qelgrid/projections/coordinate_systems/coordinate_system_loading.h"
#include "qelgrid/projections/epsg_tables/epsg_code_translations.h"
#include "qelgrid/projections/epsg_dataset/epsg_dataset_import.h"
#include "qelgrid/projections/epsg_codes/epsg_mapinfo_coordsys.h"
#include "qelgrid/projections/projection_dialog_state.h"
#include "qelgrid/projections/projection_lists.h"
#include "qelgrid/projections/projection_settings.h"
#include "qelgrid/viewer/viewer_wide_settings.h"

#include "base/angle_text.h"
#include "base/number_format.h"
#include "base/numbers.h"
#include "base/pattern_format.h"
#include "base/plain_numbers.h"
#include "base/text.h"
#include "prompt/prompt.h"
#include "text/text_basics.h"

#include <exception>
#include <optional>
#include <utility>

namespace qelgrid::projections {

namespace {

using kestrine::base::format_pattern;
using kestrine::base::trim_blanks;

// format_dms modes of longitudes (E/W) and latitudes (N/S).
constexpr int32_t kLongitude = 1;
constexpr int32_t kLatitude = -1;
constexpr double kAbsentBound = -1e32;
constexpr double kNoParallel = -99999;
constexpr int32_t kHeightWithPanel = 12800;
constexpr int32_t kHeightMainView = 8930;

using kestrine::base::format_dms;

std::string bound(double value, int32_t mode) {
  return value > kAbsentBound ? format_dms(value, mode) : "";
}

// A datum's name as the group list shows it: cut before its first "/".
std::string group_name(std::string name) {
  const std::size_t slash = name.find('/');
  if (slash == std::string::npos) return name;
  return std::string(trim_blanks(std::string_view(name).substr(0, slash)));
}

// The name of a user projection without an ER Mapper name after "|".
std::string projection_name(const std::string& name) {
  std::string rest;
  return split_at_separator("|", name, rest);
}

template <typename Record>
const Record& record_at(const EpsgTable<Record>& table, int32_t position) {
  return table.records.at(static_cast<std::size_t>(position));
}

void show_error(const std::string& lead, const std::exception& e) {
  kestrine::prompt::message_box(lead + e.what());
}

}  // namespace

EpsgCodesDialog::EpsgCodesDialog(PanelProperty panel, std::filesystem::path program_data_folder,
                                 std::filesystem::path user_data_folder)
    : panel_(std::move(panel)),
      program_data_folder_(std::move(program_data_folder)),
      user_data_folder_(std::move(user_data_folder)),
      record_(empty_coordinate_system_record()) {}

bool EpsgCodesDialog::has_groups() const { return epsg_definitions().datum_index_rows > 0; }

void EpsgCodesDialog::open() {
  int32_t stage = 0;
  try {
    const EpsgDefinitionTables& t = epsg_definitions();
    view_.groups.clear();
    view_.group_index = -1;
    view_.systems.clear();
    view_.system_index = -1;
    if (!has_groups()) {
      kestrine::prompt::message_box(
          "There are no EPSG definitions defined. Use the Load EPS Database menu item to import "
          "the definitions from the EPSG database file.");
      return;
    }
    stage = 1;
    for (int32_t row = 1; row <= t.datum_index_rows; ++row) {
      const DatumCrsRow& r = t.datum_crs_index.at(static_cast<std::size_t>(row));
      view_.groups.push_back(group_name(record_at(t.datums, r.datum).datum_name));
    }
    stage = 2;
    ProjectionDialogState& state = projection_dialog_state();
    if (state.selected_epsg_group <= 0 || state.selected_epsg_group > t.datum_index_rows)
      state.selected_epsg_group = 1;
    choose_group(state.selected_epsg_group - 1);
    frames_.reset(t);
    const int32_t code = viewer::viewer_wide_settings().current_epsg_code;
    if (code > 0) {
      view_.lookup_epsg_code = std::to_string(code);
      find_code();
    }
  } catch (const std::exception& e) {
    show_error(
        "An error occurred while loading the EPSG form at stage " + std::to_string(stage) + " : ",
        e);
  }
}

void EpsgCodesDialog::choose_group(int32_t item) {
  int32_t slot = 0;
  int32_t system = 0;
  int32_t place = -1;
  try {
    const EpsgDefinitionTables& t = epsg_definitions();
    ProjectionDialogState& state = projection_dialog_state();
    if (item < 0 || item >= t.datum_index_rows) return;
    state.selected_epsg_group = item + 1;
    view_.group_index = item;
    view_.systems.clear();
    view_.system_index = -1;
    const DatumCrsRow& row = t.datum_crs_index.at(static_cast<std::size_t>(item + 1));
    for (slot = row.first; slot <= row.last; ++slot) {
      system = t.crs_by_datum.at(static_cast<std::size_t>(slot));
      view_.systems.push_back({record_at(t.projected_crss, system).coord_ref_sys_name, system});
      if (system == state.selected_epsg_system)
        place = static_cast<int32_t>(view_.systems.size()) - 1;
    }
    if (place < 0) place = 0;
    choose_system(place);
  } catch (const std::exception& e) {
    show_error("An error occurred while selecting the EPSG group (" + std::to_string(slot) + "," +
                   std::to_string(system) + "," + std::to_string(place) + " : ",
               e);
  }
}

void EpsgCodesDialog::choose_system(int32_t item) {
  if (item < 0 || item >= static_cast<int32_t>(view_.systems.size())) return;
  view_.system_index = item;
  projection_dialog_state().selected_epsg_system =
      view_.systems[static_cast<std::size_t>(item)].system;
  show_system();
}

void EpsgCodesDialog::show_system() {
  EpsgDefinitionTables& t = epsg_definitions();
  const int32_t position = projection_dialog_state().selected_epsg_system;
  EpsgProjectedCrs& s = t.projected_crss.records.at(static_cast<std::size_t>(position));
  EpsgCodesView& v = view_;
  v.epsg_code = std::to_string(s.coord_ref_sys_code);
  v.pcs_code = std::to_string(s.pcs_code);

  v.area_of_use.clear();
  v.longitude_min.clear();
  v.latitude_min.clear();
  v.longitude_max.clear();
  v.latitude_max.clear();
  if (s.extent > 0) {
    const EpsgExtent& e = record_at(t.extents, s.extent);
    v.area_of_use = e.extent_name;
    v.longitude_min = bound(e.bbox_west_bound_lon, kLongitude);
    v.longitude_max = bound(e.bbox_east_bound_lon, kLongitude);
    v.latitude_min = bound(e.bbox_south_bound_lat, kLatitude);
    v.latitude_max = bound(e.bbox_north_bound_lat, kLatitude);
  }

  v.ellipsoid.clear();
  v.ellipsoid_code.clear();
  v.semi_major_axis.clear();
  v.semi_minor_axis.clear();
  v.inverse_flattening.clear();
  if (s.datum > 0) {
    const EpsgDatum& d = record_at(t.datums, s.datum);
    if (d.ellipsoid > 0) {
      const EpsgEllipsoid& e = record_at(t.ellipsoids, d.ellipsoid);
      v.ellipsoid = e.ellipsoid_name;
      v.ellipsoid_code = format_pattern(e.ellipsoid_code, "0");
      v.semi_major_axis = format_pattern(e.semi_major_axis, "0.00");
      v.semi_minor_axis = format_pattern(e.semi_minor_axis, "0.00");
      v.inverse_flattening = kestrine::base::general_text(e.inv_flattening, 15);
    }
  }

  int32_t status = -1;
  record_ = coordinate_system_from_epsg(t, s, status);
  record_built_ = status == 0;
  const int32_t user = record_built_ ? find_coordinate_system(record_) : -1;
  v.fennick_projection =
      user > 0
          ? projection_name(coordinate_systems().systems.at(static_cast<std::size_t>(user)).name)
          : std::string();

  v.method.clear();
  v.method_code.clear();
  v.false_easting.clear();
  v.false_northing.clear();
  v.scale_factor.clear();
  v.units.clear();
  v.longitude_origin.clear();
  v.latitude_origin.clear();
  v.standard_parallel_1.clear();
  v.standard_parallel_2.clear();
  v.mapinfo_coordsys.clear();
  v.projection_supported = false;
  v.add_projection_enabled = false;
  if (s.coord_op_method_code < 1) return;

  v.method = s.coord_op_method_name;
  v.method_code = format_pattern(s.datum_code, "0");
  const bool supported = projection_index_for_method(s.coord_op_method_code) >= 1 &&
                         ellipsoid_code_for_datum(t, s.datum) >= 1;
  s.supported = supported ? -1 : 0;
  v.projection_supported = supported;
  // Only a record that was built can be stored: a supported method on a datum the
  // record cannot describe (another prime meridian, say) is not offered.
  v.add_projection_enabled = supported && record_built_;
  v.false_easting = format_pattern(s.false_easting, "0.00");
  v.false_northing = format_pattern(s.false_northing, "0.00");
  v.scale_factor = format_pattern(s.scale_factor, "0.0000");
  if (s.length_unit > 0) v.units = record_at(t.length_units, s.length_unit).unit_of_meas_name;
  v.longitude_origin = format_dms(s.longitude_of_origin, kLongitude);
  v.latitude_origin = format_dms(s.latitude_of_origin, kLatitude);
  if (s.standard_parallel_1 > kNoParallel && s.standard_parallel_2 > kNoParallel) {
    v.standard_parallel_1 = format_dms(s.standard_parallel_1, kLatitude);
    v.standard_parallel_2 = format_dms(s.standard_parallel_2, kLatitude);
  }
}

void EpsgCodesDialog::show_group_of_found(int32_t system) {
  const EpsgDefinitionTables& t = epsg_definitions();
  ProjectionDialogState& state = projection_dialog_state();
  state.selected_epsg_system = system;
  state.selected_epsg_group =
      record_at(t.datums, record_at(t.projected_crss, system).datum).index_row;
  choose_group(state.selected_epsg_group - 1);
}

void EpsgCodesDialog::find_by_code(const std::string& text, bool pcs) {
  if (!has_groups()) return;
  const std::optional<double> number = kestrine::base::read_plain_number(text);
  if (!number || *number <= 0) return;
  const int32_t code = kestrine::base::round_half_even_to_int32(*number);
  try {
    const EpsgDefinitionTables& t = epsg_definitions();
    for (int32_t k = 1; k <= t.projected_crss.count; ++k) {
      const EpsgProjectedCrs& s = record_at(t.projected_crss, k);
      if ((pcs ? s.pcs_code : s.coord_ref_sys_code) != code || s.datum <= 0) continue;
      // A system whose datum has no group cannot be shown, so it is not taken.
      const int32_t group = record_at(t.datums, s.datum).index_row;
      if (group < 1 || group > t.datum_index_rows) continue;
      show_group_of_found(k);
      return;
    }
    kestrine::prompt::message_box("That code was not located");
  } catch (const std::exception& e) {
    show_error("An error occurred while loading the EPSG code: ", e);
  }
}

void EpsgCodesDialog::find_code() { find_by_code(view_.lookup_epsg_code, false); }

void EpsgCodesDialog::find_pcs_code() { find_by_code(view_.lookup_pcs_code, true); }

void EpsgCodesDialog::find_name() {
  if (!has_groups()) return;
  const std::string wanted = kestrine::text::upper_case(trim_blanks(view_.epsg_name));
  if (wanted.empty()) return;
  try {
    const EpsgDefinitionTables& t = epsg_definitions();
    for (int32_t k = last_name_match_ + 1; k <= t.projected_crss.count; ++k) {
      const EpsgProjectedCrs& s = record_at(t.projected_crss, k);
      if (kestrine::text::upper_case(s.coord_ref_sys_name).find(wanted) == std::string::npos)
        continue;
      last_name_match_ = k;
      if (s.datum <= 0) continue;
      const int32_t group = record_at(t.datums, s.datum).index_row;
      if (group < 1 || group > t.datum_index_rows) continue;
      show_group_of_found(k);
      return;
    }
    kestrine::prompt::message_box("That name was not located");
  } catch (const std::exception& e) {
    show_error("An error occurred while locating the EPSG name: ", e);
  }
}

void EpsgCodesDialog::show_mapinfo() {
  if (!has_groups()) return;
  view_.mapinfo_coordsys = "N/A";
  const EpsgDefinitionTables& t = epsg_definitions();
  const int32_t position = projection_dialog_state().selected_epsg_system;
  if (position < 1 || position > t.projected_crss.count) return;
  view_.mapinfo_coordsys = epsg_mapinfo_coordsys(t, record_at(t.projected_crss, position));
}

void EpsgCodesDialog::open_add_projection() {
  if (!has_groups() || !view_.add_projection_enabled) return;
  view_.system_selection_enabled = false;
  projection_dialog_state().current_coordinate_system = record_;
  if (panel_) panel_();
  view_.add_projection_frame_visible = true;
  view_.height_twips = kHeightWithPanel;
}

void EpsgCodesDialog::add_projection_to_list() {
  const int32_t defined = find_coordinate_system(record_);
  if (defined > 0) {
    kestrine::prompt::message_box(
        "That projection is already defined as " +
        coordinate_systems().systems.at(static_cast<std::size_t>(defined)).name);
    return;
  }
  const std::string proposed =
      view_.system_index >= 0 ? view_.systems[static_cast<std::size_t>(view_.system_index)].name
                              : std::string();
  const std::optional<std::string> answer = kestrine::prompt::input_box(
      "Enter the name to use for the new projection", "Projection Name", proposed);
  if (!answer || trim_blanks(*answer).empty()) return;
  const std::string name = projection_name(*answer);
  if (name.empty()) return;
  // The priority list joins the names with ";": such a name would split it when read.
  if (name.find(';') != std::string::npos) {
    kestrine::prompt::message_box("A projection name cannot contain \";\": please choose another");
    return;
  }
  try {
    CoordinateSystemList& list = coordinate_systems();
    const std::string upper = kestrine::text::upper_case(name);
    for (int32_t k = 1; k <= list.count; ++k) {
      const auto& entry = list.systems.at(static_cast<std::size_t>(k));
      if (kestrine::text::upper_case(projection_name(entry.name)) != upper) continue;
      if (!kestrine::prompt::ask_yes_no(
              "That name is already in use. Replace the existing definition?"))
        return;
      delete_coordinate_system_setting(entry.name);
      list.systems.erase(list.systems.begin() + k);
      --list.count;
      break;
    }
    kestrine::coordinates::CoordinateSystemRecord r = record_;
    r.name = name;
    store_coordinate_system(name, r);
  } catch (const std::exception& e) {
    show_error("An error occurred while adding the projection " + name + " to the list: ", e);
    return;
  }
  load_coordinate_systems();
}

void EpsgCodesDialog::close_add_projection() {
  view_.system_selection_enabled = true;
  view_.add_projection_frame_visible = false;
  view_.height_twips = kHeightMainView;
}

void EpsgCodesDialog::load_eps_database() {
  const EpsgDatasetLoad load = load_epsg_dataset(program_data_folder_, user_data_folder_);
  if (load.status != 0) return;
  open();
  kestrine::prompt::message_box(epsg_dataset_loaded_message(load));
}

void EpsgCodesDialog::view_datum_transforms() {
  if (!has_groups()) return;
  const EpsgDefinitionTables& t = epsg_definitions();
  const int32_t position = projection_dialog_state().selected_epsg_system;
  if (position < 1 || position > t.projected_crss.count) return;
  frames_.view_datum_transforms(t, record_at(t.projected_crss, position));
}

void EpsgCodesDialog::open_add_datum() {
  const int32_t height = frames_.open_add_datum();
  if (height > 0) view_.height_twips = height;
}

void EpsgCodesDialog::close_add_datum() { view_.height_twips = frames_.close_add_datum(); }

void EpsgCodesDialog::done() {
  ProjectionDialogState& state = projection_dialog_state();
  const EpsgDefinitionTables& t = epsg_definitions();
  if (has_groups() && state.selected_epsg_system >= 1 &&
      state.selected_epsg_system <= t.projected_crss.count)
    viewer::viewer_wide_settings().current_epsg_code =
        record_at(t.projected_crss, state.selected_epsg_system).coord_ref_sys_code;
  state.epsg_dialog_cancelled = 0;
}

void EpsgCodesDialog::cancel() { projection_dialog_state().epsg_dialog_cancelled = -1; }

}  // namespace qelgrid::projections
