#include "mainwin/shell/panel_boxes.h"
#include "base/numbers.h"

#include <array>
#include <cmath>

namespace orvex::mainwin {

namespace {

constexpr std::array<std::string_view, static_cast<size_t>(Ctl::Count_)> kNames = {
    "Picture_database",
    "Label_program",
    "Splitter_database",
    "Picture_display_list",
    "TreeView_structure",
    "Frame_select_data",
    "Frame_pseudosection_display_options",
    "Command_show_list",
    "Frame_database_stats",
    "Text_num_data",
    "Text_NumSkipped",
    "Frame_EMLayer_process",
    "TextBox_EMLayer_progress",
    "ProgressBar",
    "Command_done_EMLayer_progress",
    "Command_stop_EMLayer",
    "Text_EMLayer_skip",
    "Combo_view",
    "Combo_coordinates",
    "Combo_array",
    "Combo_data_type",
    "Combo_frequency",
    "Combo_Rx_line",
    "Combo_Tx_line",
    "Combo_reading_sense",
    "Combo_Rx_dipole",
    "Combo_component",
    "Combo_file_list",
    "Combo_time_windows",
    "Text_data_count",
    "TreeView_filelist",
    "Check_use_data",
    "Picture_splitter_right",
    "Splitter_pseudosection",
    "StatusBar_display",
    "Picture_pseudosection_upper",
    "Frame_node_description",
    "Text_description",
    "Frame_current_point_values",
    "Frame_plan_display",
    "Status_site_map",
    "VScroll_scale",
    "VScroll_y_centre",
    "Command_reset",
    "HScroll_x_centre",
    "Picture_site_map",
    "Check_display_value",
    "Check_show_elev",
    "Check_hide_plotpoints",
    "Check_show_links",
    "Splitter_plot_display",
    "Frame_data_display",
    "Frame_repeat_buttons",
    "Label_graph",
    "Label_time_window",
    "Text_repeat_file",
    "Frame_repeats_left",
    "Frame_repeats_right",
    "VScroll_repeat",
    "Text_repeat_date",
    "Text_repeat_detrend",
    "Text_repeat_TxI",
    "Text_repeat_Vp",
    "Text_repeat_NCyc",
    "Text_repeat_SD",
    "Text_repeat_AppRes",
    "Text_repeat_error",
    "Text_repeat_AppRes_model",
    "Text_repeat_AppRes_zscore",
    "Text_repeat_time",
    "Text_repeat_telluric",
    "Text_Tx_RC2Y",
    "Text_repeat_SP",
    "Text_repeat_Mx",
    "Text_repeat_Mx_model",
    "Text_repeat_Mx_zscore",
    "Text_repeat_TxLine",
    "Text_repeat_RxLine",
    "Text_repeat_C1",
    "Text_repeat_C2",
    "Text_repeat_P1",
    "Text_repeat_P2",
    "Text_repeat_Tx_dipole",
    "Text_repeat_Rx_dipole",
    "Picture_plot_upper",
    "Grapher32_data",
    "Frame_toggle",
    "Picture_plot_lower",
    "Grapher_res",
    "Grapher_mx",
    "Grapher_electrodes",
    "Grid_station_values",
    "VScroll_EM_scale",
    "Picture_EM_model",
    "qzGraph_inversion_RMS",
    "qzGraph_EM_profile",
    "Picture_pseudo_lower",
    "QelPseudosectionDisplay",
};

int32_t nearest(double v) { return kestrine::base::round_half_even_to_int32(v); }
int32_t size_of(double v) { return v < 0 ? 0 : nearest(v); }

}  // namespace

std::string_view control_name(Ctl c) { return kNames[static_cast<size_t>(c)]; }

ControlBox PanelBoxes::get(Ctl c, int32_t index) const {
  auto it = boxes_.find({c, index});
  return it == boxes_.end() ? ControlBox{} : it->second;
}

void PanelBoxes::set_left(Ctl c, int32_t index, double v) { at(c, index).left = nearest(v); }
void PanelBoxes::set_top(Ctl c, int32_t index, double v) { at(c, index).top = nearest(v); }
void PanelBoxes::set_width(Ctl c, int32_t index, double v) { at(c, index).width = size_of(v); }
void PanelBoxes::set_height(Ctl c, int32_t index, double v) { at(c, index).height = size_of(v); }

void PanelBoxes::move(Ctl c, int32_t index, double left, double top, double width, double height) {
  set_left(c, index, left);
  set_top(c, index, top);
  set_width(c, index, width);
  set_height(c, index, height);
}

}  // namespace orvex::mainwin
