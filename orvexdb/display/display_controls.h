// The main window's display controls as the display code sees them: the node frame, the
// selection lists with their item data, the file list and the pseudosection panels. The
// window's form mirrors these values into its widgets and forwards the user's choices to
// the lists' select(); tests read and drive them directly.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvex::display {

// One entry of a selection list: its text and its item data (a number; list values that
// are not whole, such as dipole lengths, keep their exact value here).
struct ListEntry {
  std::string text;
  double data = 0;
};

// A drop-down list. Selecting an entry, by the user or by the program, runs the list's
// click handler, as the window's lists do.
class ListControl {
 public:
  void clear() {
    entries_.clear();
    index_ = -1;
  }
  void add(std::string text, double data = 0) { entries_.push_back({std::move(text), data}); }
  int32_t count() const { return static_cast<int32_t>(entries_.size()); }
  int32_t index() const { return index_; }
  const ListEntry& entry(int32_t i) const { return entries_.at(static_cast<size_t>(i)); }
  const std::vector<ListEntry>& entries() const { return entries_; }
  // Selects entry i (std::out_of_range when there is none) and runs the click handler.
  void select(int32_t i) {
    if (i < 0 || i >= count()) throw std::out_of_range("list entry " + std::to_string(i));
    index_ = i;
    if (on_click) on_click();
  }
  // No entry chosen; the entries stay and the click handler does not run.
  void deselect() { index_ = -1; }
  // The chosen entry's text, "" when none.
  std::string text() const { return index_ >= 0 ? entries_[static_cast<size_t>(index_)].text : ""; }
  double data() const { return index_ >= 0 ? entries_[static_cast<size_t>(index_)].data : 0; }

  std::function<void()> on_click;

 private:
  std::vector<ListEntry> entries_;
  int32_t index_ = -1;
};

// The members of a pseudosection panel that the main window calls.
class PanelApi {
 public:
  virtual ~PanelApi() = default;
  virtual void set_enabled(bool enabled) = 0;
  // Takes the axis extents of the display state for the panel's drawing.
  virtual void set_pseudosection_display_scale() = 0;
  virtual void ClearPsueodosectionDisplay() = 0;
  // Whether the data mask applies to the panel's drawing.
  virtual void set_doApplyMask(bool on) = 0;
  // Redraws the panel for the current point; ierr 0 when it drew.
  virtual void update_pseudosection_display(bool update_grid, int32_t plot_point, int32_t level,
                                            int32_t& ierr) = 0;
  // The panel's colour section and whether it changed since the last redraw.
  virtual int32_t colour_section() const = 0;
  // The colour index and value range of the panel's colour section.
  virtual void get_display_index_and_range(int32_t& colour_index, float& range_min,
                                           float& range_max) = 0;

  // Members the main window's handlers of the panel's events call. A panel without a
  // picture of its own (as in tests) need not provide them.
  virtual void PseudosectionSetFocus() {}
  // Puts the section's colour index and value range on the panel.
  virtual void set_display_index_and_range(int32_t /*section*/) {}
  virtual int32_t CurrentColourIndex() const { return 0; }
  // Marks the picture and the profile for drawing anew at the next redraw.
  virtual void setPseudosectionValid(bool /*valid*/) {}
  virtual void setIPProfileValid(bool /*valid*/) {}
  virtual void setSplitterRatioTop(float /*ratio*/) {}
  virtual void setSplitterRatioLeft(float /*ratio*/) {}
  // Whether the panel takes input, and dropping its drawn picture and profiles
  // (PseudosectionValid, IPProfileValid and IPDiagonalProfileValid false) so the next
  // redraw builds them afresh.
  virtual bool is_enabled() const { return true; }
  virtual void invalidate_drawings() {}
};

// The repeat frames, the point-values frame and the repeat scroll bar.
struct RepeatControls {
  std::string Label_graph;
  std::string Text_repeat_file;
  std::string Label_time_window;
  std::string Label_reading_id;            // Label(333), caption "Reading ID"
  std::array<bool, 3> Check_repeat_use{};  // "Use Data", "Use Resistivity", "Use IP"
  std::string Text_repeat_date, Text_repeat_time;
  std::string Text_repeat_detrend, Text_repeat_telluric;
  std::array<std::string, 2> Text_repeat_TxLine, Text_repeat_RxLine;
  // Electrode boxes C1, C2, P1, P2 by column: 0 local position, 1 map x, 2 map y.
  std::array<std::array<std::string, 3>, 4> electrode_text;
  // Per column: shown, left edge and width (twips).
  std::array<bool, 3> electrode_column_visible{true, false, false};
  std::array<int32_t, 3> electrode_column_left{};
  std::array<int32_t, 3> electrode_column_width{};
  int32_t Frame_repeats_left_width = 6000;
  std::string Text_repeat_Tx_dipole, Text_repeat_Rx_dipole;
  std::string Text_Tx_RC2Y, Text_repeat_TxI, Text_repeat_Vp, Text_repeat_SP;
  std::string Text_repeat_NCyc, Text_repeat_SD, Text_repeat_AppRes;
  std::array<std::string, 2> Text_repeat_error;
  std::string Text_repeat_AppRes_model, Text_repeat_AppRes_zscore;
  std::string Text_repeat_Mx, Text_repeat_Mx_model, Text_repeat_Mx_zscore;
  bool clear_edits_enabled = false;  // Command_recalc_Mx(4) "Clear edits"
  // Point-values frame: "Res", "Mx", " Vp", "CRx", "SD".
  std::string Text_AppRes, Text_Mx, Text_SD, Text_AppResError, Text_MxError;
  // Command_save_decay(0..3) enabled.
  std::array<bool, 4> decay_save_enabled{};
  int32_t VScroll_repeat = 0;
};

// A top-level entry of the file list.
struct FileListEntry {
  std::string key;
  std::string text;
};

struct DisplayControls {
  // Node frame.
  std::string Text_description;
  std::array<bool, 6> Check_use_data{};
  std::string Text_revised;
  int32_t Check_validated = 0;
  std::string Text_data_count;
  std::string Text_num_data;
  std::string Text_NumSkipped;
  std::vector<FileListEntry> TreeView_filelist;

  // Selection lists.
  ListControl Combo_data_type, Combo_frequency, Combo_array, Combo_reading_sense;
  std::array<ListControl, 2> Combo_Rx_line, Combo_Tx_line;
  ListControl Combo_Rx_dipole, Combo_component, Combo_time_windows, Combo_file_list;
  ListControl Combo_view, Combo_coordinates;

  // View frames.
  bool Frame_plan_display_visible = true;
  bool Frame_data_display_visible = false;
  bool Splitter_plot_display_visible = false;

  // Decay-edit buttons: Command_save_decay(0..3) then Command_null_decay_data(0..1).
  std::array<bool, 6> decay_edit_buttons_visible{};

  // "Apply data mask to display".
  bool Check_apply_mask = false;

  // StatusBar_display, panels 1..5 (entry 0 unused): the graphs' and panels' cursor
  // (name, x, y) and the repeat graph's measured distances.
  std::array<std::string, 6> StatusBar_display;

  // Site-map options: "Display value", "Show links", "Show all links", "Hide
  // plotpoints", "Elevation".
  bool Check_display_value = false;
  bool Check_show_links_0 = false;
  bool Check_show_links_1 = false;
  bool Check_hide_plotpoints = false;
  bool Check_show_elev = false;

  // Frequency-domain graph mode and pseudosection diagonal highlight lists.
  ListControl Combo_cr_plot, Combo_display_diagonal;
  bool Combo_cr_plot_visible = false;

  // Captions that follow the data and array type.
  std::array<std::string, 5> Label_Mx{"Mx", "", "Mx Target Error", "Mx Model", "Mx Obs"};
  std::array<std::string, 3> menu_recalc_data{"Resistivity (Local coords)", "", "Mx"};
  std::array<std::string, 9> menu_threshold_value{
      "", "Vp < threshold", "Abs(Vp) < threshold", "", "", "", "", "", "Mx <= 0"};
  std::string Label_reading_sense = "Sense";
  std::string Combo_reading_sense_tooltip;
  std::string Label_SD = " Vp";
  bool Check_hide_merge_visible = false;
  bool Check_inverted_visible = false;
  // Resistivity displays show the station grid and three graphs, EM displays the
  // inversion graph, profile, model picture, its scale and the configuration box.
  bool resistivity_graphs_visible = true;
  bool em_inversion_controls_visible = false;

  // Layout of the second line lists (twips): widths of the lists that set them.
  int32_t Combo_array_width = 1500, Combo_data_type_width = 900, Combo_frequency_left = 1000;
  std::array<int32_t, 2> Combo_Rx_line_width{1500, 900}, Combo_Tx_line_width{1500, 900};
  std::array<int32_t, 2> Combo_Rx_line_left{0, 1000}, Combo_Tx_line_left{0, 1000};
  bool Combo_Rx_line_1_visible = false, Combo_Tx_line_1_visible = false;

  // The show-list button and the selection frame it hides.
  std::string Command_show_list = "Show File List";
  std::string Command_show_list_tooltip;
  bool Frame_select_data_visible = true;

  RepeatControls repeat;

  // The pseudosection panels, 0 to panel_count - 1 (owned by the window).
  std::vector<PanelApi*> panels;
};

}  // namespace orvex::display
