#include "import/window/import_window.h"

#include "db/db_helpers.h"
#include "db/readings/electrode_location_index.h"
#include "db/readings/survey_types.h"
#include "db/survey_database.h"
#include "geometry/geometry_state.h"
#include "import/driver/reader_table.h"
#include "import/window/import_command.h"
#include "import/window/import_command_options.h"
#include "import/window/import_file_display.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/window/import_window_services.h"
#include "import/window/import_window_state.h"
#include "import/store/location_lookup_list.h"
#include "util/runtime/event_pump.h"
#include "util/numbers/number_format.h"

#include "desktop/desktop.h"
#include "desktop/file_requests.h"
#include "paths/path_names.h"
#include "prompt/prompt.h"

#include <algorithm>

namespace orvex::import {

namespace {

using E = DiagramElectrode;

constexpr int32_t kDirectionFromElectrodes = 3;

// A fresh window record; the main window's survey tree stays installed.
void reset_window_state() {
  ImportWindowState& window = import_window_state();
  dbmaint::SurveyTreeControl* tree = window.main_survey_tree;
  reset_import_window_state();
  window.main_survey_tree = tree;
}

void fill_window_sets(ComboValue& combo) {
  combo.items = {"NA"};
  combo.select(-1);
  db::TableRecordset& sets = db::survey_database().time_windows;
  if (!sets.open) return;
  kestrine::dao::Recordset& rs = sets.rs;
  if (rs.IsBOF() && rs.IsEOF()) return;
  for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
    combo.items.push_back(rs.Fields("Name").value().as_text() + " (" +
                          util::format_pattern(rs.Fields("NumWindows").value().as_long(), "0") +
                          ")");
}

// The list again after a run, which may have stored a new set; the choice stays, by its
// name where the list holds it.
void refresh_window_sets(ComboValue& combo) {
  const ComboValue before = combo;
  fill_window_sets(combo);
  if (before.position < 0) {
    combo.text = before.text;
    return;
  }
  const auto at = std::find(combo.items.begin(), combo.items.end(), before.text);
  if (at != combo.items.end()) {
    combo.select(static_cast<int32_t>(at - combo.items.begin()));
  } else {
    combo.position = before.position;
    combo.text = before.text;
  }
}

void edit_transform(geometry::PointTransform& transform) {
  geometry::GeometryState& g = geometry::geometry_state();
  g.dialog_transform = transform;
  g.transform_dialog_cancelled = -1;
  installed(import_window_services().show_point_transform, "The point-transform dialog")();
  if (g.transform_dialog_cancelled == -1) return;
  transform = g.dialog_transform;
  geometry::initialise_point_transform(transform);
}

void select_when_unset(ComboValue& combo, int32_t item) {
  if (combo.position < 0) combo.select(item);
}

}  // namespace

MarkerPlaces marker_places(int32_t coord_position) {
  switch (coord_position) {
    case 1:
      return {{{{E::C1, E::C2}, {E::C1, E::C2}}}, {{{E::P1, E::P2}, {E::P1, E::P2}}}};
    case 2:
      return {{{{E::C2, E::C2}, {E::C1, E::C1}}}, {{{E::P2, E::P2}, {E::P1, E::P1}}}};
    case 3:
      return {{{{E::C2, E::C2}, {E::C2, E::C2}}}, {{{E::P1, E::P1}, {E::P1, E::P1}}}};
    case 4:
      return {{{{E::C1, E::C1}, {E::C1, E::C1}}}, {{{E::P1, E::P1}, {E::P1, E::P1}}}};
    case 5:
      return {{{{E::C1, E::C1}, {E::C1, E::C1}}}, {{{E::P2, E::P2}, {E::P2, E::P2}}}};
    default:
      return {{{{E::C1, E::C1}, {E::C2, E::C2}}}, {{{E::P1, E::P1}, {E::P2, E::P2}}}};
  }
}

ImportWindow::ImportWindow(ColumnNameCalls names) : names_(std::move(names)) {
  reset_window_state();
}

ImportWindow::~ImportWindow() { reset_window_state(); }

void ImportWindow::load() {
  ImportWindowControls& c = import_window_state().controls;
  select_when_unset(c.arraytype, 0);
  if (c.line_direction.position < 0) c.line_direction.select(0);
  import_options().import_line_direction = 0;
  select_when_unset(c.fixed_tx, 0);
  select_when_unset(c.fixed_rx, 0);
  ImportState& s = import_state();
  if (!is_preset_inversion_type(s.import_file_type)) s.import_file_type = kFileTypeUnknown;
  fill_window_sets(c.import_time_windows);
  ImportOptions& o = import_options();
  geometry::reset_point_transform(o.import_data_to_local_transform);
  geometry::reset_point_transform(o.import_local_to_map_transform);
  o.import_das_decode = 0;
  caption_ = "Import IP Data file";
  if (db::survey_database().open) build_reading_index();
  util::yield_to_events();
  const std::string first = o.import_file_names.empty() ? std::string() : o.import_file_names[0];
  c.file_name = kestrine::paths::file_name_of_path(first);
  display_ip_file(first);
  import_window_state().import_reading_total = 0;
}

void ImportWindow::elrec_scaling_clicked() {
  ImportWindowControls& c = import_window_state().controls;
  c.elrec_window_type_visible = c.elrec_scaling;
}

void ImportWindow::ignore_fixed_tx_clicked() {
  ImportWindowControls& c = import_window_state().controls;
  c.fixed_tx_frame_visible = !c.ignore_fixed_tx_electrode;
}

void ImportWindow::ignore_fixed_rx_clicked() {
  ImportWindowControls& c = import_window_state().controls;
  c.fixed_rx_frame_visible = !c.ignore_fixed_rx_electrode;
}

void ImportWindow::line_direction_clicked() {
  ImportWindowControls& c = import_window_state().controls;
  const bool from_electrodes = c.line_direction.position == kDirectionFromElectrodes;
  c.dipole_selection_visible = from_electrodes;
  c.das_controls_visible = from_electrodes;
}

void ImportWindow::arraytype_clicked() {
  ImportWindowControls& c = import_window_state().controls;
  const int32_t p = c.arraytype.position;
  if (p < 0 || p >= static_cast<int32_t>(kArrayTypeItems.size()) ||
      kArrayTypeItems[p].code != db::SurveyType::Csem)
    return;
  select_when_unset(c.tx_current[0], 1);
  select_when_unset(c.tx_current[1], 1);
  select_when_unset(c.datatype, 1);
}

MarkerPlaces ImportWindow::coord_clicked() const {
  return marker_places(import_window_state().controls.coord.position);
}

void ImportWindow::choose_files() {
  kestrine::desktop::FileDialogRequest request = kestrine::desktop::open_dialog_request(
      "./", import_file_filter(), "Specify the IP data files to import", true, 1);
  const std::optional<std::vector<std::string>> chosen =
      kestrine::desktop::current_file_dialogs().run(request);
  if (!chosen || chosen->empty() || chosen->front().empty()) return;
  ImportOptions& o = import_options();
  o.import_file_names = *chosen;
  o.import_file_count = static_cast<int32_t>(chosen->size());
  import_window_state().controls.file_name = kestrine::paths::file_name_of_path(chosen->front());
  // The count was the last file's: the new one has not been read yet.
  import_window_state().count_box.clear();
  display_ip_file(chosen->front());
}

void ImportWindow::view_file() {
  const ImportOptions& o = import_options();
  if (!o.import_file_names.empty()) display_ip_file(o.import_file_names[0]);
}

void ImportWindow::import_command(int32_t index) {
  run_import_command(index);
  refresh_window_sets(import_window_state().controls.import_time_windows);
}

void ImportWindow::define_data_transform() {
  edit_transform(import_options().import_data_to_local_transform);
}

void ImportWindow::define_local_transform() {
  edit_transform(import_options().import_local_to_map_transform);
}

void ImportWindow::specify_elrec_coordinates() {
  installed(import_window_services().show_elrec_coordinates, "The ELREC coordinates dialog")();
}

void ImportWindow::specify_geosoft_names() {
  const ImportWindowServices& services = import_window_services();
  auto named = [&] { return names_.named_column_count(); };
  if (named() <= 0) {
    run_import_command(kCommandReadNames);
    if (named() <= 0) {
      kestrine::prompt::message_box(
          "There do not appear to be any named columns in the Geosoft file");
      return;
    }
  }
  names_.seed_name_lookup();
  installed(services.show_geosoft_definitions, "The Geosoft data-definitions dialog")();
}

void ImportWindow::done() {
  const ImportWindowServices& services = import_window_services();
  installed(services.set_main_caption, "The main window caption")(
      "IP DATABASE " + kestrine::paths::file_name_of_path(db::survey_database().path));
  if (import_window_state().import_reading_total > 0) import_options().import_nothing_stored = 0;
  util::yield_to_events();
  closed_ = true;
}

}  // namespace orvex::import
