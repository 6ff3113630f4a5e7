// A digest of what the display of a node holds: the readings in display order with their
// cells, the axes, the cell grid and its values, the value ranges, the four orders, the
// current point and the extents; and of what the window shows of it: the node frame,
// the selection lists with their choices, the saved selection and the panels' pictures.
// Two displays with the same digest show the same; the display tests and the display
// benchmark record it.
#pragma once

#include "bench/support/fnv1a.h"
#include "display/display_controls.h"
#include "display/pseudosection/pseudosection_panel.h"
#include "view/view_state.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::testing {

// FNV-1a over the exact bytes of each value added.
class DisplayDigest {
 public:
  template <typename T>
  void add(const T& v) {
    hash_.add(&v, sizeof(T));
  }
  template <typename T>
  void add_all(const std::vector<T>& values) {
    add(values.size());
    for (const T& v : values) add(v);
  }
  void add(const std::string& text) {
    add(text.size());
    hash_.add(text);
  }
  std::string hex() const { return hash_.hex(); }

 private:
  orvex::bench::Fnv1a hash_;
};

inline void add_cell_order(DisplayDigest& d, const view::CellOrder& order, int32_t readings) {
  d.add(order.count);
  for (int32_t e = 1; e <= order.count; ++e) {
    d.add(order.keys[static_cast<size_t>(e)].row());
    d.add(order.first_readings[static_cast<size_t>(e)]);
  }
  for (int32_t r = 1; r <= readings; ++r) d.add(order.positions[static_cast<size_t>(r)]);
}

inline void add_display(DisplayDigest& d, const view::ViewState& st) {
  d.add(st.display_reading_count);
  for (int32_t r = 1; r <= st.display_reading_count; ++r) {
    const db::ReadingValues& rec = st.display_readings[static_cast<size_t>(r)];
    for (double value : {rec.PlotPoint, rec.PseudoDepth, rec.ApparentResistivity, rec.Mx,
                         rec.GeometricFactor, rec.ReadingDateTime})
      d.add(value);
    d.add(rec.ReadingID);
    d.add(rec.UseReading);
    d.add(rec.DataMask);
    d.add(rec.TimeWindowsName);
    d.add(st.reading_cell[static_cast<size_t>(r)]);
  }
  d.add(st.plot_point_count);
  d.add(st.level_count);
  for (int32_t p = 1; p <= st.plot_point_count; ++p)
    d.add(st.display_plot_points[static_cast<size_t>(p)]);
  for (int32_t l = 1; l <= st.level_count; ++l) d.add(st.display_levels[static_cast<size_t>(l)]);
  d.add_all(st.cell_reading_range.values);
  d.add_all(st.cell_values.values);
  for (const auto& range : st.value_ranges) d.add(range);
  d.add(st.cell_count_maxima);
  for (const view::CellOrder* order :
       {&st.point_order, &st.level_order, &st.difference_order, &st.sum_order})
    add_cell_order(d, *order, st.display_reading_count);
  d.add(st.current_plot_point);
  d.add(st.current_level);
  for (double extent : {st.pseudosection_x_min, st.pseudosection_x_max, st.pseudosection_y_min,
                        st.pseudosection_y_max})
    d.add(extent);
}

inline void add_list(DisplayDigest& d, const display::ListControl& list) {
  d.add(list.count());
  for (const display::ListEntry& e : list.entries()) {
    d.add(e.text);
    d.add(e.data);
  }
  d.add(list.index());
}

// The node frame, the selection lists and what is chosen in them, the saved selection and
// the current time windows.
inline void add_selection(DisplayDigest& d, const view::ViewState& st,
                          const display::DisplayControls& c) {
  for (const std::string* text : {&c.Text_description, &c.Text_revised, &c.Text_data_count,
                                  &c.Text_num_data, &c.Text_NumSkipped})
    d.add(*text);
  d.add(c.Check_use_data);
  d.add(c.Check_validated);
  for (const display::FileListEntry& f : c.TreeView_filelist) {
    d.add(f.key);
    d.add(f.text);
  }
  for (const display::ListControl* list :
       {&c.Combo_data_type, &c.Combo_frequency, &c.Combo_array, &c.Combo_reading_sense,
        &c.Combo_Rx_line[0], &c.Combo_Rx_line[1], &c.Combo_Tx_line[0], &c.Combo_Tx_line[1],
        &c.Combo_Rx_dipole, &c.Combo_component, &c.Combo_time_windows, &c.Combo_file_list,
        &c.Combo_view, &c.Combo_coordinates})
    add_list(d, *list);
  for (bool shown : {c.Frame_plan_display_visible, c.Frame_data_display_visible,
                     c.Splitter_plot_display_visible})
    d.add(shown);
  d.add(c.decay_edit_buttons_visible);
  for (int32_t value : {st.display_survey_type,
                        st.display_data_type,
                        st.selected_frequency_index,
                        st.selected_tx_line_indices[0],
                        st.selected_tx_line_indices[1],
                        st.selected_rx_line_indices[0],
                        st.selected_rx_line_indices[1],
                        st.selected_reading_sense,
                        st.selected_rx_dipole_index,
                        st.display_component,
                        st.selected_time_windows_index,
                        st.selected_time_windows,
                        st.selected_file_index,
                        st.selected_file_id,
                        st.display_coordinates,
                        st.display_view,
                        st.current_window_count,
                        st.max_window_count,
                        st.loaded_survey_type,
                        st.loaded_data_type,
                        st.current_node})
    d.add(value);
  for (const std::string* text :
       {&st.selected_tx_lines[0], &st.selected_tx_lines[1], &st.selected_rx_lines[0],
        &st.selected_rx_lines[1], &st.display_component_text, &st.selected_file_name,
        &st.display_where_clause})
    d.add(*text);
  d.add(st.selected_frequency);
  d.add(st.selected_rx_dipole);
  d.add_all(st.current_window_centres);
  d.add_all(st.current_window_widths);
  const view::SavedDisplaySelection& saved = st.saved_display_selection;
  for (int32_t value : {saved.saved_view, saved.saved_coordinates, saved.saved_survey_type,
                        saved.saved_reading_sense, saved.saved_time_windows})
    d.add(value);
  for (double value : {saved.saved_plot_point, saved.saved_level, saved.saved_rx_dipole})
    d.add(value);
  for (const std::string* text :
       {&saved.saved_tx_lines[0], &saved.saved_tx_lines[1], &saved.saved_rx_lines[0],
        &saved.saved_rx_lines[1], &saved.saved_file_name})
    d.add(*text);
}

// Every pixel of the pseudosection panels' pictures.
inline void add_pictures(DisplayDigest& d, const display::DisplayControls& c) {
  for (display::PanelApi* panel : c.panels) {
    auto* drawn = dynamic_cast<display::PseudosectionPanel*>(panel);
    if (!drawn) continue;
    const QImage& image = drawn->picture.image();
    d.add(image.width());
    d.add(image.height());
    for (int y = 0; y < image.height(); ++y) {
      const uchar* line = image.constScanLine(y);
      for (qsizetype i = 0; i < image.bytesPerLine(); ++i) d.add(line[i]);
    }
  }
}

}  // namespace orvex::testing
