// The "Program Defaults" dialog without its widgets: it fills its entries from the
// program preferences, tracks edits, checks every entry on "Done" (the first failure is
// shown and nothing is stored), stores the entries back and has them saved. The form
// mirrors `entries()` into its controls and reports each user edit.
#pragma once

#include "commands/main_window_services.h"
#include "commands/program_preferences_io.h"
#include "export/error_definitions.h"
#include "mainwin/panels/panel_events.h"
#include "mainwin/shell/node_show_services.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace orvex::mainwin {

// One colour-range row of the "Pseudosection" page.
struct ColourRangeRow {
  const char* min_caption;
  const char* max_caption;
  int32_t colour_index;          // the pair of colour_ranges the row edits
  const char* csem_min_caption;  // nullptr: the same captions for CSEM data
  const char* csem_max_caption;
};

inline constexpr std::array<ColourRangeRow, 10> kColourRangeRows = {{
    {"Min Res", "Max Res", 1, "Min AppRho", "Max AppRho"},
    {"Min Res % Error", "Max Res % Error", 3, nullptr, nullptr},
    {"Min Res Z", "Max Res Z", 4, nullptr, nullptr},
    {"Min Mx", "Max Mx", 5, "Min Phase", "Max Phase"},
    {"Min Mx % Error", "Max Mx % Error", 7, nullptr, nullptr},
    {"Min Mx Z", "Max Mx Z", 8, nullptr, nullptr},
    {"Min Vp", "Max Vp", 9, "Min Mag", "Max Mag"},
    {"Min SP", "Max SP", 10, "Min Real/imag", "Max Real/imag"},
    {"Min CRx", "Max CRx", 12, nullptr, nullptr},
    {"Min SD", "Max SD", 0, nullptr, nullptr},
}};

// The items of the dialog's three lists, in index order.
inline constexpr std::array<const char*, 5> kPlotpointConventions = {"Geosoft", "Zonge", "Wenner",
                                                                     "Schlumberger", "Bipole"};
inline constexpr std::array<const char*, 4> kDecouplingMethods = {
    "Standard 3-pt decoupling", "Coggon decoupling using exponent 1.5",
    "Coggon decoupling using exponent 2.5", "Three fundamental frequencies"};
inline constexpr std::array<const char*, 2> kAveragingMethods = {"Real/Imaginary",
                                                                 "Amplitude/Phase"};

// What the dialog's controls show, by page. Arrays follow the control arrays' indexes.
struct ProgramDefaultsEntries {
  // "Decay Plot": time and decay boxes 0 IP graph, 1 EM graph; time 2 and decay 2 and 3
  // the CR phase, real and imaginary ranges.
  bool auto_response = false;     // Check_auto_response
  bool skipped_readings = false;  // Check_preferred_skipped_readings
  std::string min_channel, max_channel;
  std::array<std::string, 3> min_time, max_time;
  std::array<std::string, 4> min_decay, max_decay;
  bool ip_log_x = false, ip_log_y = false, log_x = false, log_y = false;
  std::string ip_log_x_cutoff, ip_log_y_cutoff, log_x_cutoff, log_y_cutoff;
  // "Pseudosection": rows as kColourRangeRows.
  std::array<std::string, 10> min_range, max_range;
  std::array<std::string, 10> min_label, max_label;
  std::array<bool, 10> limits_button_visible{};
  bool res_as_conductivity = false, log_res = false, absolute_vp = false;
  // "Data Errors".
  output::ErrorControls errors;
  // "General options".
  std::string mx_start, mx_end, current_prefix, potential_prefix;
  int32_t plotpoint_convention = 0;  // list indexes
  int32_t decoupling_method = 0;
  int32_t averaging_method = 0;
  std::string sem_channel, merge_centre, merge_width, sem_threshold;
  bool use_default_elevation = false;
  std::string default_elevation;
  std::array<bool, 3> topo_interpolation{true, false, false};
};

class ProgramDefaultsDialog {
 public:
  // Loads: fills the entries from the preferences and corrects out-of-range list
  // choices and flags in the program-wide values (kept even when the user cancels).
  explicit ProgramDefaultsDialog(
      commands::SavePreferences save = commands::program_save_preferences());

  ProgramDefaultsEntries& entries() { return entries_; }
  const ProgramDefaultsEntries& entries() const { return entries_; }
  // The page shown first: dialog_mode, or 1 ("Pseudosection") outside 0 to 3.
  int32_t page() const { return page_; }

  // Every user edit of a control.
  void edited() { settings_changed_ = true; }
  bool settings_changed() const { return settings_changed_; }
  // A click on topography box `box` that left it `ticked`: exactly one box stays ticked.
  void click_topography_box(int32_t box, bool ticked);
  // "Limits" of row 0 to 9, or 10 "Set All Limits": the display's data range of the
  // row's colour index into its texts; a row with no data range is left as it is.
  void set_limits(int32_t button);

  // "Done": true when the dialog closes (nothing changed, or stored and saved); false
  // after a failed check was shown.
  bool done();
  void cancel();
  bool closed() const { return closed_; }

 private:
  void load();
  bool entries_valid() const;
  void store();

  commands::SavePreferences save_;
  ProgramDefaultsEntries entries_;
  int32_t page_ = 1;
  bool settings_changed_ = false;
  bool closed_ = false;
};

// Opens the dialog modally on `page` as every opener does; 0 when the values were
// stored and saved, -1 when the user cancelled or changed nothing.
int16_t open_program_defaults(int32_t page);

// The main window's "Program Defaults/Data ranges": opens the dialog on its first page
// and, when the values were stored, recomputes plot points after a convention change
// and redraws the decay graph, the site map and every pseudosection panel; `show` shows
// the node on display again after a convention change, and `redraw` redraws.
void menu_set_plot_defintions(
    const NodeShowServices& show = program_node_show_services(),
    const PlotLimitServices& limits = program_plot_limit_services(),
    const commands::MainWindowDisplay& redraw = commands::program_main_window_display());

}  // namespace orvex::mainwin
