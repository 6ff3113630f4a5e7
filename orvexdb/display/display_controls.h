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
  virtual void doApplyMask() = 0;
  // Redraws the panel for the current point; ierr 0 when it drew.
  virtual void update_pseudosection_display(bool update_grid, int32_t plot_point, int32_t level,
                                            int32_t& ierr) = 0;
  // The panel's colour section and whether it changed since the last redraw.
  virtual int32_t colour_section() const = 0;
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

  // Site-map options that decide whether a load invalidates the map.
  bool Check_display_value = false;
  bool Check_show_links_0 = false;

  // The pseudosection panels, 0 to panel_count - 1 (owned by the window).
  std::vector<PanelApi*> panels;
};

}  // namespace orvex::display
