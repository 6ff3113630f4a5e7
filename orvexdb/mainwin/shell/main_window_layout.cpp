#include "mainwin/shell/main_window_layout.h"

#include "commands/main_window_services.h"
#include "view/view_state.h"

#include <algorithm>
#include <array>

namespace orvex::mainwin {

namespace {

using C = Ctl;

// Below these the left panel's and the upper right panel's formulas do not fit.
constexpr int32_t kListMinHeight = 4000;
constexpr int32_t kListMinWidth = 2000;
constexpr int32_t kUpperMinWidth = 8000;
constexpr int32_t kPlotLowerMinHeight = 450;

// The electrode boxes of one side: items 0 to 2 of the first electrode and, beside each,
// the same item of the second.
void layout_electrode_row(PanelBoxes& b, Ctl first, Ctl second, double row_width,
                          bool map_coordinates) {
  if (map_coordinates) {
    const double narrow = (row_width - 840) / 4;
    b.at(first, 1).visible = true;
    b.at(first, 2).visible = true;
    b.set_width(first, 0, narrow);
    b.set_width(first, 1, narrow * 1.5);
    b.set_width(first, 2, narrow * 1.5);
    b.set_left(first, 1, b.get(first, 0).left + b.get(first, 0).width + 5);
    b.set_left(first, 2, b.get(first, 1).left + b.get(first, 1).width + 5);
  } else {
    for (int32_t i = 0; i < 3; ++i) b.set_width(first, i, row_width - 840);
    for (int32_t i = 1; i < 3; ++i) {
      b.at(first, i).visible = false;
      b.set_left(first, i, b.get(first, 0).left);
    }
  }
  for (int32_t i = 0; i < 3; ++i) {
    b.set_width(second, i, b.get(first, i).width);
    if (i > 0) b.set_left(second, i, b.get(first, i).left);
    b.at(second, i).visible = b.get(first, i).visible;
  }
}

}  // namespace

bool layout_display_list(int32_t w, int32_t h, PanelBoxes& b) {
  if (h < kListMinHeight || w < kListMinWidth) return false;
  const auto height = [&](Ctl c) { return b.get(c).height; };
  const int32_t stats_width = b.get(C::Frame_database_stats).width;
  b.set_width(C::TreeView_structure, w - 72);
  // The tree ends above the selection frame, whatever its own top.
  b.set_height(C::TreeView_structure,
               h - height(C::Frame_select_data) - height(C::Frame_pseudosection_display_options) -
                   height(C::Command_show_list) - 75 - b.get(C::TreeView_structure).top - 15);
  b.set_width(C::Text_num_data, stats_width - 1920);
  b.set_width(C::Text_NumSkipped, stats_width - 1920);
  b.set_top(C::Frame_pseudosection_display_options,
            h - height(C::Frame_pseudosection_display_options) - 30);
  b.set_width(C::Frame_pseudosection_display_options, w - 135);
  b.set_width(C::Command_show_list, w - 135);
  b.set_top(C::Command_show_list, h - height(C::Frame_pseudosection_display_options) - 375);
  b.set_width(C::Frame_select_data, w - 72);
  b.set_top(C::Frame_select_data, h - height(C::Frame_select_data) -
                                      height(C::Frame_pseudosection_display_options) -
                                      height(C::Command_show_list) - 75);
  const ControlBox select = b.get(C::Frame_select_data);
  b.set_left(C::Frame_EMLayer_process, select.left);
  b.set_width(C::Frame_EMLayer_process, select.width);
  b.set_top(C::Frame_EMLayer_process, select.top);
  const int32_t em_width = b.get(C::Frame_EMLayer_process).width;
  b.set_width(C::TextBox_EMLayer_progress, em_width - 120);
  b.set_width(C::ProgressBar, b.get(C::TextBox_EMLayer_progress).width);
  b.set_left(C::Command_done_EMLayer_progress,
             em_width - b.get(C::Command_done_EMLayer_progress).width);
  const double s = select.width;
  for (Ctl c : {C::Combo_view, C::Combo_coordinates, C::Combo_array}) b.set_width(c, s - 1035);
  b.set_width(C::Combo_data_type, (s - 1035) / 2 - 15);
  const ControlBox data_type = b.get(C::Combo_data_type);
  b.set_width(C::Combo_frequency, data_type.width);
  b.set_left(C::Combo_frequency, data_type.left + data_type.width + 15);
  for (Ctl c : {C::Combo_Rx_line, C::Combo_Tx_line}) {
    if (b.get(c, 1).visible) {
      b.set_width(c, 0, data_type.width);
      b.set_width(c, 1, data_type.width);
      b.set_left(c, 1, b.get(C::Combo_frequency).left);
    } else {
      b.set_width(c, 0, b.get(C::Combo_array).width);
    }
  }
  for (Ctl c : {C::Combo_reading_sense, C::Combo_Rx_dipole, C::Combo_component, C::Combo_file_list,
                C::Combo_time_windows, C::Text_data_count})
    b.set_width(c, s - 1035);
  b.set_width(C::Frame_database_stats, w - 72);
  b.set_top(C::Frame_database_stats, b.get(C::Frame_select_data).top);
  const ControlBox stats = b.get(C::Frame_database_stats);
  b.set_width(C::TreeView_filelist, w - 72);
  b.set_top(C::TreeView_filelist, stats.top + stats.height - 30);
  b.set_left(C::Check_use_data, 4, s / 3 + 125);
  b.set_left(C::Check_use_data, 5, 2 * s / 3 + 125);
  return true;
}

void layout_splitter_right(int32_t w, int32_t h, PanelBoxes& b) {
  const int32_t status_height = b.get(C::StatusBar_display).height;
  // The panels end above the status bar.
  b.move(C::Splitter_pseudosection, 0, 0, w, h - status_height - 75);
  b.set_top(C::StatusBar_display, h - status_height - 60);
  b.set_width(C::StatusBar_display, w);
}

bool layout_pseudosection_upper(int32_t w, int32_t h, int32_t coordinate_mode, PanelBoxes& b) {
  if (w < kUpperMinWidth) return false;
  // 1. node description
  b.set_width(C::Frame_node_description, w - 135);
  const int32_t n_width = b.get(C::Frame_node_description).width;
  for (int32_t i = 0; i < 3; ++i) b.set_left(C::Check_use_data, i, n_width - 1710);
  b.set_width(C::Text_description, w - 2150);
  // 2. plan frame. The three views share the band between the node frame and the point
  // values, overlapping neither, so that no view covers the node's header.
  const int32_t n_height = b.get(C::Frame_node_description).height;
  const int32_t p_height = b.get(C::Frame_current_point_values).height;
  const int32_t view_top = b.get(C::Frame_node_description).top + n_height + 15;
  const int32_t view_height = h - view_top - p_height - 30;
  b.set_width(C::Frame_plan_display, n_width);
  b.set_height(C::Frame_plan_display, view_height);
  b.set_top(C::Frame_plan_display, view_top);
  const ControlBox f = b.get(C::Frame_plan_display);
  // The picture with its two scroll bars, the pan bar with the reset button below, then
  // the status text with the check boxes packed from the right edge.
  b.set_width(C::Picture_site_map, f.width - 660);
  b.set_height(C::Picture_site_map, f.height - 760);
  b.set_height(C::VScroll_scale, f.height - 760);
  b.set_height(C::VScroll_y_centre, f.height - 760);
  b.set_left(C::VScroll_y_centre, f.width - 315);
  const int32_t pan_top = b.get(C::Picture_site_map).top + b.get(C::Picture_site_map).height + 15;
  b.set_left(C::Command_reset,
             b.get(C::VScroll_y_centre).left - b.get(C::Command_reset).width - 15);
  b.set_top(C::Command_reset, pan_top);
  b.set_top(C::HScroll_x_centre, pan_top);
  b.set_width(C::HScroll_x_centre,
              std::max(0, b.get(C::Command_reset).left - 15 - b.get(C::HScroll_x_centre).left));
  const int32_t check_top = pan_top + b.get(C::HScroll_x_centre).height + 15;
  const std::array<std::pair<Ctl, int32_t>, 5> checks = {{{C::Check_show_links, 1},
                                                          {C::Check_show_links, 0},
                                                          {C::Check_hide_plotpoints, 0},
                                                          {C::Check_show_elev, 0},
                                                          {C::Check_display_value, 0}}};
  double right = f.width - 60;
  for (const auto& [control, index] : checks) {
    right -= b.get(control, index).width;
    b.set_top(control, index, check_top);
    b.set_left(control, index, right);
    right -= 60;
  }
  b.set_top(C::Status_site_map, check_top);
  b.set_width(C::Status_site_map, std::max(0.0, right - b.get(C::Status_site_map).left));
  // 3. the plot splitter
  b.move(C::Splitter_plot_display, 0, view_top, n_width, view_height);
  // 4. data frame
  b.set_width(C::Frame_data_display, n_width);
  b.set_height(C::Frame_data_display, view_height);
  b.set_top(C::Frame_data_display, view_top);
  const int32_t d_width = b.get(C::Frame_data_display).width;
  const int32_t buttons_width = b.get(C::Frame_repeat_buttons).width;
  b.set_left(C::Frame_repeat_buttons, d_width - buttons_width);
  b.set_width(C::Label_graph, d_width - 360);
  b.set_width(C::Label_time_window, d_width - 360);
  b.set_width(C::Text_repeat_file, d_width - 2280);
  const int32_t scroll_width = b.get(C::VScroll_repeat).width;
  b.set_width(C::Frame_repeats_left, (d_width - scroll_width - buttons_width - 255) / 2.0);
  const ControlBox repeats_left = b.get(C::Frame_repeats_left);
  b.set_width(C::Frame_repeats_right, repeats_left.width);
  b.set_left(C::Frame_repeats_right, repeats_left.left + repeats_left.width + 75);
  b.move(C::VScroll_repeat, b.get(C::Frame_repeat_buttons).left - scroll_width, repeats_left.top,
         scroll_width, repeats_left.height);
  // 5. point values
  const ControlBox p = b.get(C::Frame_current_point_values);
  b.move(C::Frame_current_point_values, p.left, h - p.height, w - 60, p.height);
  // 6. repeat detail boxes
  const double row = repeats_left.width - 1875;
  for (Ctl c :
       {C::Text_repeat_date, C::Text_repeat_detrend, C::Text_repeat_TxI, C::Text_repeat_Vp,
        C::Text_repeat_NCyc, C::Text_repeat_SD, C::Text_repeat_AppRes, C::Text_repeat_AppRes_model,
        C::Text_repeat_AppRes_zscore, C::Text_repeat_time, C::Text_repeat_telluric, C::Text_Tx_RC2Y,
        C::Text_repeat_SP, C::Text_repeat_Mx, C::Text_repeat_Mx_model, C::Text_repeat_Mx_zscore})
    b.set_width(c, row);
  b.set_width(C::Text_repeat_error, 0, row);
  b.set_width(C::Text_repeat_error, 1, row);
  for (Ctl c : {C::Text_repeat_TxLine, C::Text_repeat_RxLine}) {
    b.set_width(c, 0, (row - 15) / 2);
    b.set_width(c, 1, (row - 15) / 2);
    b.set_left(c, 1, b.get(c, 0).left + b.get(c, 0).width + 15);
  }
  layout_electrode_row(b, C::Text_repeat_C1, C::Text_repeat_C2, row, coordinate_mode == 1);
  layout_electrode_row(b, C::Text_repeat_P1, C::Text_repeat_P2, row, coordinate_mode == 1);
  const ControlBox c1 = b.get(C::Text_repeat_C1, 1);
  const ControlBox p1 = b.get(C::Text_repeat_P1, 1);
  b.set_left(C::Text_repeat_Tx_dipole, c1.left + c1.width + 50);
  b.set_left(C::Text_repeat_Rx_dipole, p1.left + p1.width + 15);
  // 7. the caller arms the timer
  return true;
}

void layout_plot_upper(int32_t w, int32_t h, PanelBoxes& b) {
  const int32_t toggle_width = b.get(C::Frame_toggle).width;
  b.set_left(C::Frame_toggle, w - toggle_width);
  const ControlBox g = b.get(C::Grapher32_data);
  b.move(C::Grapher32_data, g.left, g.top, w - toggle_width - 30, h);
  b.set_height(C::Frame_toggle, b.get(C::Grapher32_data).height);
}

bool layout_plot_lower(int32_t w, int32_t h, PanelBoxes& b) {
  if (h < kPlotLowerMinHeight && w > 2000) return false;
  // The two graphs share the grid's height as it was before step 4.
  const ControlBox g = b.get(C::Grid_station_values);
  b.set_height(C::Grapher_res, g.height / 2.0 - 30);
  const ControlBox mx = b.get(C::Grapher_mx);
  b.move(C::Grapher_mx, mx.left, g.top + g.height / 2.0, mx.width, g.height / 2.0 - 30);
  const ControlBox el = b.get(C::Grapher_electrodes);
  b.move(C::Grapher_electrodes, w - el.width - 30, el.top, el.width, h);
  b.set_height(C::Grid_station_values, h);
  // The grid fills the room between its left edge and the electrode graph.
  b.set_width(C::Grid_station_values, std::max(0, b.get(C::Grapher_electrodes).left - 30 - g.left));
  return true;
}

void layout_pseudo_lower(int32_t w, int32_t h, PanelBoxes& b) {
  b.move(C::QelPseudosectionDisplay, 0, 0, 0, w, h / 2.0);
  b.move(C::QelPseudosectionDisplay, 1, 0, h / 2.0, w, h / 2.0);
}

void layout_window(bool minimised, int32_t inner_width, int32_t inner_height, PanelBoxes& b) {
  if (minimised) return;
  b.move(C::Splitter_database, 0, 0, inner_width, inner_height);
  b.move(C::Picture_database, 0, 0, inner_width, inner_height);
  const ControlBox panel = b.get(C::Picture_database);
  b.set_left(C::Label_program, 0, panel.width - 5805);
  b.set_top(C::Label_program, 0, panel.height - 1935);
  const int32_t label_left = b.get(C::Label_program, 0).left + 60;
  const std::array<int32_t, 3> rises = {1195, 795, 395};
  for (int32_t i = 1; i <= 3; ++i) {
    b.set_left(C::Label_program, i, label_left);
    b.set_top(C::Label_program, i, panel.height - rises[static_cast<size_t>(i - 1)]);
  }
}

bool display_axes_hold_data() {
  const view::ViewState& d = view::view_state();
  return d.pseudosection_x_max > d.pseudosection_x_min &&
         d.pseudosection_y_max > d.pseudosection_y_min;
}

void resize_timer_tick(ResizeTimerTarget& window, const commands::MainWindowDisplay& display) {
  window.disarm_resize_timer();
  if (view::view_state().plot_point_count <= 0 || !display_axes_hold_data()) return;
  if (window.combo_view_index() <= 0) display.clear_site_map_drawn();
  bool redraw = true;
  display.refresh_database_display(redraw);
  for (Ctl graph : {C::Grapher_res, C::Grapher_mx, C::Grapher32_data, C::Grapher_electrodes})
    window.refresh_graph(graph, 0);
}

}  // namespace orvex::mainwin
