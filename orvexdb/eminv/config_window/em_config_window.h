// The EM inversion configuration window's behaviour: for the current station of the
// displayed TEM line it shows the stored inversion (location, control, Tx/Rx offsets,
// initial and inverted model, decay fit and misfit graph), steps through the stations,
// saves the smoothness and the receiver error floor, toggles use flags and inverts the
// station again. The Qt form mirrors these texts and cells and forwards its events here.
#pragma once

#include "display/display_controls.h"
#include "display/display_refresh.h"
#include "display/graph_api.h"
#include "eminv/result_display/em_config_view.h"
#include "eminv/run_commands/em_run_commands.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace orvex::eminv {

// Flag values of a channel: off, used, forced on.
inline constexpr int32_t kFlagOff = 0;
inline constexpr int32_t kFlagUse = 1;
inline constexpr int32_t kFlagForceOn = 2;

// The grids' columns as the window shows them.
inline constexpr int32_t kDecayColumns = 8;
inline constexpr int32_t kDecayMisfitColumn = 4;
inline constexpr int32_t kDecayUseColumn = 5;
inline constexpr int32_t kDecayCurrentColumn = 7;
inline constexpr int32_t kModelColumns = 8;

// "Yes", "Force On" or "No" for a flag; a global flag knows no "Force On".
std::string use_flag_text(int32_t flag);

class EmConfigWindow : public EmConfigView {
 public:
  // What the form shows besides the boxes; it is told after each change.
  struct Listener {
    std::function<void()> show;
    std::function<void()> changed;
  };

  // A station step or run redraws the main window's decay graph through `redraw`.
  explicit EmConfigWindow(display::DisplayRedraw redraw = display::program_display_redraw())
      : redraw_(std::move(redraw)) {}

  // Load: fresh "Current" flags and the open flag set.
  void load();
  // QueryUnload: the open flag cleared; closing is never refused.
  void query_unload();
  bool loaded() const { return loaded_; }

  // EmConfigView: what the result display fills.
  void show() override;
  void set_text(ConfigBox box, int32_t index, const std::string& text) override;
  void set_model_names(const std::vector<display::ListEntry>& entries, int32_t index) override;
  void set_station_scroll_max(int32_t maximum) override;
  void set_station_scroll_value(int32_t value) override;
  void display_inversion_model() override;
  void display_EM_decay() override;

  // Boxes the user types into (smoothness, error floor, offset and scale too).
  enum class EditBox { control_smoothness, rx_error, time_offset, amplitude_scale };
  void set_edit_text(EditBox box, const std::string& text);
  void select_model(int32_t index);
  void set_use_previous_station(bool on) { use_previous_station_ = on; }
  void set_reject_misfit_increase(bool on) { reject_misfit_increase_ = on; }

  // Events.
  void grid_click(int32_t row, int32_t col, int32_t col_sel);
  void point_selected(int32_t data_point);
  void scroll_change(int32_t value);
  void scroll_scroll(int32_t value);
  void save_control_par(int32_t index);
  void save_rx_par(int32_t index);
  void run_inversion(const EmRunCommandServices& runs = program_em_run_command_services());
  void save_flags(int32_t index);

  // What the form mirrors.
  std::string text(ConfigBox box, int32_t index = 0) const;
  std::string edit_text(EditBox box) const;
  std::string control_name() const { return control_name_; }
  std::string control_iterations() const { return control_iterations_; }
  std::string model_name() const { return model_name_; }
  std::string model_layers() const { return model_layers_; }
  std::string actual_model_layers() const { return actual_model_layers_; }
  std::string misfit_text() const { return misfit_text_; }
  std::string iterations_text() const { return iterations_text_; }
  const std::vector<std::vector<std::string>>& decay_cells() const { return decay_cells_; }
  const std::vector<std::vector<std::string>>& model_cells() const { return model_cells_; }
  const std::vector<display::ListEntry>& model_names() const { return model_names_; }
  int32_t model_index() const { return model_index_; }
  int32_t scroll_max() const { return scroll_max_; }
  int32_t scroll_value() const { return scroll_value_; }
  bool scroll_enabled() const { return scroll_enabled_; }
  bool use_previous_station() const { return use_previous_station_; }
  bool reject_misfit_increase() const { return reject_misfit_increase_; }
  // The row highlighted after a graph point was picked (-1 none).
  int32_t selected_row() const { return selected_row_; }

  int32_t selected_control_id() const { return selected_control_id_; }
  // Channels 1..n at [i - 1].
  const std::vector<int32_t>& station_use_flags() const { return station_use_flags_; }
  const std::vector<int32_t>& current_flags() const { return current_flags_; }
  bool current_flags_initialised() const { return current_flags_initialised_; }
  // The item data of the chosen initial model, -1 for "Do not change the initial model".
  int32_t chosen_model_id() const;

  void set_graph(display::GraphApi* graph) { graph_ = graph; }
  const display::GraphTable& misfit_table() const { return misfit_table_; }
  Listener& listener() { return listener_; }

 private:
  void control_id_changed();
  void model_id_changed();
  void notify() const;
  void draw_misfit_graph(int32_t n);

  display::DisplayRedraw redraw_;
  Listener listener_;
  display::GraphApi* graph_ = nullptr;
  bool loaded_ = false;
  std::map<std::pair<ConfigBox, int32_t>, std::string> texts_;
  std::string smoothness_, rx_error_, time_offset_ = "0.0", amplitude_scale_ = "1";
  std::string control_name_, control_iterations_, model_name_, model_layers_;
  std::string actual_model_layers_, misfit_text_, iterations_text_;
  std::vector<std::vector<std::string>> decay_cells_, model_cells_;
  std::vector<display::ListEntry> model_names_;
  int32_t model_index_ = -1;
  int32_t scroll_max_ = 1, scroll_value_ = 1;
  bool scroll_enabled_ = true;
  bool use_previous_station_ = false, reject_misfit_increase_ = true;
  int32_t selected_row_ = -1;

  int32_t selected_control_id_ = -1;
  std::vector<int32_t> station_use_flags_;
  // Sized to the channels shown; initialised once per opening from the global flags.
  std::vector<int32_t> current_flags_;
  bool current_flags_initialised_ = false;
  display::GraphTable misfit_table_;
};

}  // namespace orvex::eminv
