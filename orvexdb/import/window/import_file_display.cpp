#include "import/window/import_file_display.h"

#include "import/driver/file_type_detection.h"
#include "import/window/geosoft_table_display.h"
#include "import/driver/import_driver.h"
#include "import/driver/import_file_types.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/window/import_window_state.h"
#include "processing/processing_state.h"

#include "base/code_page.h"
#include "base/scoped_flag.h"
#include "prompt/prompt.h"

#include <algorithm>
#include <array>
#include <exception>
#include <fstream>

namespace orvex::import {

namespace {

constexpr std::array kElrecBinaryCodes{205, 206, 208, 209, 211, 212, 213, 214, 215, 220};
constexpr int32_t kWindowSlots = 64;

// The file's first bytes, NULs shown as blanks.
std::string first_bytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("The file " + path + " cannot be opened");
  std::string bytes(kShownFileBytes, '\0');
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(file.gcount()));
  std::replace(bytes.begin(), bytes.end(), '\0', ' ');
  return kestrine::base::utf8_from_cp1252(bytes);
}

void clear_dipole_lines(ImportDipole& d) {
  d.Line.clear();
  d.Line2.clear();
  d.LineNumber = d.Line2Number = db::kNullValue;
  d.LineFixed = 0;
}

void show_elrec_scan(const std::string& path) {
  reset_options_for_elrec_scan();
  import_options().import_oblique_scan_pending = -1;
  ImportWindowState& window = import_window_state();
  window.database_grid_visible = false;
  int32_t first = 0, index = 0, action = kScan, owner = 0, status = 0;
  int16_t first_line = 0;
  std::string p = path;
  // The pane shows the file's first readings, as it shows a text file's first bytes:
  // the whole file is read and counted, but a survey of readings is not listed. The
  // display is a run of its own: it takes the window's choices as it starts.
  ReaderChoices& choices = import_options().reader_choices;
  choices = reader_choices_of(window.controls);
  const kestrine::base::ScopedValue<std::size_t> shown(choices.shown_listing_characters,
                                                       kShownFileBytes);
  import_ip_file(first, index, p, action, first_line, owner, status);
}

}  // namespace

bool is_elrec_binary_code(int32_t code) {
  return std::find(kElrecBinaryCodes.begin(), kElrecBinaryCodes.end(), code) !=
         kElrecBinaryCodes.end();
}

void reset_options_for_elrec_scan() {
  ImportOptions& o = import_options();
  ImportWindowControls& c = import_window_state().controls;
  o.import_coord_convention = 0;
  c.coord.select(0);
  o.import_line_direction_given = 0;
  o.import_coord_scale = {1, 1};
  o.import_coord_offset = {0, 0};
  o.import_coord_rounding = {0, 0};
  o.import_survey_type = 0;
  o.import_ignore_other_arrays = 0;
  o.import_current_scale = 1;
  o.import_vp_scale = 1;
  o.import_scale_ip_by_vp = 0;
  o.import_chargeability_to_mv = 0;
  o.import_skip_bad_data = 0;
  o.import_downhole_type = 0;
  clear_dipole_lines(import_state().import_tx_dipole);
  clear_dipole_lines(import_state().import_rx_dipole);
  processing::TimeWindowSet& set = processing::current_window_set();
  set.Windows.assign(kWindowSlots, 0.0f);
  set.Widths.assign(kWindowSlots, 0.0f);
}

void display_ip_file(const std::string& path) {
  if (path.empty()) return;
  ImportWindowState& window = import_window_state();
  ImportState& s = import_state();
  window.text_pane.clear();
  bool database_open = false;
  try {
    int32_t code = 0;
    if (!is_preset_inversion_type(s.import_file_type)) {
      std::string p = path;
      check_input_file_format(code, p);
      if (code < 0) return;
      s.import_file_type = code;
    }
    const WindowControls shown = file_type_route(s.import_file_type).window;
    window.controls.geosoft_name_controls_visible = shown.data_names;
    window.controls.elrec_coordinates_button_visible = shown.elrec_options;
    window.controls.das_controls_visible = shown.elrec_options;
    if (code == kFileTypeGeosoftDatabase) {
      database_open = true;
      show_geosoft_table(path);
    } else if (is_elrec_binary_code(code)) {
      show_elrec_scan(path);
    } else {
      window.database_grid_visible = false;
      window.text_pane = first_bytes(path);
    }
  } catch (const std::exception& e) {
    kestrine::prompt::message_box(std::string("An error occured while displaying the data file: ") +
                                  e.what());
  }
  if (database_open) release_geosoft_table();
}

}  // namespace orvex::import
