// "Time Channel Information": the window in which the user looks at and edits window
// sets, either the stored sets of [Output Time Windows] (edit mode: choose, edit,
// rename, delete) or a new set the menu has just laid out (define mode). The program's
// current window set is the working copy; Done stores it and rewrites the default
// window file. A stored set that readings use is never rewritten: its edits are stored
// as a new set, so the time base of decays already stored stays as it was. Cancel puts
// back the current set the dialog opened with.
#pragma once

#include "dao/dao.h"
#include "processing/window_sets/time_window_set.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::mainwin {

class TimeChannelDialog {
 public:
  // One row of the window grid, as shown.
  struct GridRow {
    std::string window, start, end, width;
    bool operator==(const GridRow&) const = default;
  };
  // One entry of the set list: "ID: Name", with the ID as item data.
  struct SetEntry {
    std::string text;
    int32_t id = 0;
  };
  static constexpr int width_column = 3;

  // Opens over the survey database; the mode and the name of a new set come from
  // processing_state().
  explicit TimeChannelDialog(kestrine::dao::Database& database);

  // The controls.
  std::string number_of_windows, first_delay, mx_start, mx_end;
  std::vector<GridRow> grid;  // window rows only; grid row r is element r - 1
  std::vector<SetEntry> entries;
  int32_t selected_entry = -1;
  bool names_visible = true;  // the set list, hidden in define mode
  bool rename_enabled = false, delete_enabled = false;
  bool editor_visible = false;
  std::string editor_text;

  bool windows_changed() const { return windows_changed_; }
  int32_t edit_row() const { return edit_row_; }

  // Fills the controls from the current window set.
  void display_time_windows();

  // The user chose entry `index` of the set list (-1: none).
  void choose_set(int32_t index);
  // A cell of the grid was selected: grid row (1 is the first window), column, and how
  // many rows the selection spans.
  void select_cell(int32_t row, int32_t column, int32_t selected_rows = 1);
  // Escape in the width editor.
  void editor_escape();
  // The width editor lost the focus: the typed width is taken.
  void editor_lost_focus();
  // The texts were changed (by the user, or by the dialog itself under the guard).
  void first_delay_changed(const std::string& text);
  void mx_start_changed(const std::string& text);
  void mx_end_changed(const std::string& text);

  // Done: true when the dialog closes.
  bool done();
  void cancel();
  // The window's close box: nothing is stored and the current set is put back.
  void dismiss();
  void delete_set();
  void rename_set();
  // "Save as Default" (0) and "Save Definitions" (1).
  void save_definitions(int32_t mode);

 private:
  void load();
  void show_row(size_t index);
  bool valid_entries() const;
  bool store();
  kestrine::dao::Recordset windows_table();

  kestrine::dao::Database& database_;
  bool edit_mode_;
  processing::TimeWindowSet opening_set_;
  bool windows_changed_ = false;
  int32_t edit_row_ = 0;
  int32_t edit_column_ = 0;
};

}  // namespace orvex::mainwin
