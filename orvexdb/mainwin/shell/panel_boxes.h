// The places and sizes of the main window's controls that the panel layouts touch, in
// twips, keyed by control and index. The window copies its widgets' boxes in, a layout
// formula changes them, and the window copies the changed ones back: the formulas stay
// plain functions that tests drive without a display.
#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <utility>

namespace orvex::mainwin {

// Every control of Form_database whose place or size a layout sets or reads.
enum class Ctl {
  // start panel and outer splitter
  Picture_database,
  Label_program,
  Splitter_database,
  // left panel
  Picture_display_list,
  TreeView_structure,
  Frame_select_data,
  Frame_pseudosection_display_options,
  Command_show_list,
  Frame_database_stats,
  Text_num_data,
  Text_NumSkipped,
  Frame_EMLayer_process,
  TextBox_EMLayer_progress,
  ProgressBar,
  Command_done_EMLayer_progress,
  Command_stop_EMLayer,
  Text_EMLayer_skip,
  Combo_view,
  Combo_coordinates,
  Combo_array,
  Combo_data_type,
  Combo_frequency,
  Combo_Rx_line,
  Combo_Tx_line,
  Combo_reading_sense,
  Combo_Rx_dipole,
  Combo_component,
  Combo_file_list,
  Combo_time_windows,
  Text_data_count,
  TreeView_filelist,
  Check_use_data,
  // right panel
  Picture_splitter_right,
  Splitter_pseudosection,
  StatusBar_display,
  // upper right panel
  Picture_pseudosection_upper,
  Frame_node_description,
  Text_description,
  Frame_current_point_values,
  Frame_plan_display,
  Status_site_map,
  VScroll_scale,
  VScroll_y_centre,
  Command_reset,
  HScroll_x_centre,
  Picture_site_map,
  Check_display_value,
  Check_show_elev,
  Check_hide_plotpoints,
  Check_show_links,
  Splitter_plot_display,
  Frame_data_display,
  Frame_repeat_buttons,
  Label_graph,
  Label_time_window,
  Text_repeat_file,
  Frame_repeats_left,
  Frame_repeats_right,
  VScroll_repeat,
  Text_repeat_date,
  Text_repeat_detrend,
  Text_repeat_TxI,
  Text_repeat_Vp,
  Text_repeat_NCyc,
  Text_repeat_SD,
  Text_repeat_AppRes,
  Text_repeat_error,
  Text_repeat_AppRes_model,
  Text_repeat_AppRes_zscore,
  Text_repeat_time,
  Text_repeat_telluric,
  Text_Tx_RC2Y,
  Text_repeat_SP,
  Text_repeat_Mx,
  Text_repeat_Mx_model,
  Text_repeat_Mx_zscore,
  Text_repeat_TxLine,
  Text_repeat_RxLine,
  Text_repeat_C1,
  Text_repeat_C2,
  Text_repeat_P1,
  Text_repeat_P2,
  Text_repeat_Tx_dipole,
  Text_repeat_Rx_dipole,
  // plot panels
  Picture_plot_upper,
  Grapher32_data,
  Frame_toggle,
  Picture_plot_lower,
  Grapher_res,
  Grapher_mx,
  Grapher_electrodes,
  Grid_station_values,
  VScroll_EM_scale,
  Picture_EM_model,
  qzGraph_inversion_RMS,
  qzGraph_EM_profile,
  // pseudosection panels
  Picture_pseudo_lower,
  QelPseudosectionDisplay,
  Count_
};

// The control's name on the window.
std::string_view control_name(Ctl c);

struct ControlBox {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
  bool visible = true;
  bool operator==(const ControlBox&) const = default;
};

class PanelBoxes {
 public:
  using Key = std::pair<Ctl, int32_t>;

  // The box of a control (created empty when the window gave none).
  ControlBox& at(Ctl c, int32_t index = 0) { return boxes_[{c, index}]; }
  ControlBox get(Ctl c, int32_t index = 0) const;

  // The setters the layouts use. A formula's fractional result is rounded half to even;
  // a width or height below zero is given as zero, so no control gets a negative size.
  void set_left(Ctl c, int32_t index, double v);
  void set_top(Ctl c, int32_t index, double v);
  void set_width(Ctl c, int32_t index, double v);
  void set_height(Ctl c, int32_t index, double v);
  void move(Ctl c, int32_t index, double left, double top, double width, double height);
  void set_left(Ctl c, double v) { set_left(c, 0, v); }
  void set_top(Ctl c, double v) { set_top(c, 0, v); }
  void set_width(Ctl c, double v) { set_width(c, 0, v); }
  void set_height(Ctl c, double v) { set_height(c, 0, v); }
  void move(Ctl c, double left, double top, double width, double height) {
    move(c, 0, left, top, width, height);
  }

  const std::map<Key, ControlBox>& all() const { return boxes_; }

 private:
  std::map<Key, ControlBox> boxes_;
};

}  // namespace orvex::mainwin
