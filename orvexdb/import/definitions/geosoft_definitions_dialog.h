// The Geosoft data definitions dialog without its widgets: per column of the file being
// imported, the database field it supplies and the factor its values are scaled by,
// edited in a grid with a list and a scale box as editors, kept in name-list files, and
// put in force by Done. The dialog edits its own copy of the user definitions: Done
// commits it when the definitions check passes; Cancel and the close box leave the
// definitions as they were when the dialog opened.
#pragma once

#include "import/readers/columns/mapping/column_mapping.h"
#include "import/readers/columns/mapping/database_name_list.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::import {

class GeosoftDefinitionsDialog {
 public:
  static constexpr int32_t kGridColumns = 5;
  enum GridColumn : int32_t { kColumn = 0, kName = 1, kSample = 2, kScale = 3, kDatabaseName = 4 };
  enum class Editor { None, Scale, List };
  enum class Page { Names, Frequency };

  // A selection of grid cells: first and last row (row 0 is the header) and column.
  struct Selection {
    int32_t row = 0, col = 0, last_row = 0, last_col = 0;
    static Selection cell(int32_t row, int32_t col) { return {row, col, row, col}; }
  };

  // Load: the list for the import's data type, its positions by code, and the grid.
  GeosoftDefinitionsDialog();

  // --- The names page -------------------------------------------------------------
  const std::vector<DatabaseNameEntry>& entries() const { return entries_; }
  // The list position a code shows; 0 ("Ignore") for a code without an entry.
  int32_t list_position_of(ColumnFieldCode code) const;
  // Fills the grid from the definitions and arms the editors.
  void display_geosoft_names();
  int32_t row_count() const { return static_cast<int32_t>(grid_.size()); }
  const std::string& cell(int32_t row, int32_t col) const;
  // The definitions being edited (the copy, until Done commits it).
  const UserColumnDefinitions& definitions() const { return working_; }

  // A click in the grid: closes any open editor and opens the one of the cell, when the
  // selection is one editable cell.
  void click(const Selection& selection);
  Editor editor() const { return editor_; }
  int32_t current_row() const { return current_row_; }
  int32_t current_col() const { return current_col_; }
  bool editor_armed() const { return editor_armed_; }

  // The list's selection changed (by the user or by the dialog itself): taken as the
  // column's choice only while the editors are armed.
  void select_in_list(int32_t position);
  int32_t list_selection() const { return list_selection_; }
  // Escape puts the selection back on the row's current entry; the list stays open.
  void list_escape();
  void list_focus_lost();

  // The scale box.
  const std::string& scale_text() const { return scale_text_; }
  void set_scale_text(std::string text) { scale_text_ = std::move(text); }
  void scale_escape();
  // The box loses the focus: a number becomes the column's scale and closes the box; any
  // other text is refused with a message and the box gets the cell's text back.
  void scale_focus_lost();

  void reset_names();
  // Done: commits the definitions when the check passes and closes; otherwise stays
  // open with every choice as it was.
  void done();
  void cancel();
  // The window's close box: closes without touching the definitions or the status.
  void close_box() { open_ = false; }
  bool open() const { return open_; }
  // Closed by a Done whose definitions passed the check.
  bool accepted() const { return accepted_; }

  void read_name_list();
  void save_name_list();

  // --- The frequency page ---------------------------------------------------------
  Page page() const { return page_; }
  void show_frequency_page() { page_ = Page::Frequency; }
  std::string base_frequency_text = "0.125";
  std::string harmonics_text = "5";
  // Checks both boxes and sets the frequency and window range of the import.
  void next();

 private:
  void close_editors();
  void set_cell(int32_t row, int32_t col, std::string text);
  const std::string& entry_text(ColumnFieldCode code) const;

  std::vector<DatabaseNameEntry> entries_;
  // By code 0 to kColumnSlots: the position of its entry in the list.
  std::vector<int32_t> field_code_list_position_;
  std::vector<std::array<std::string, kGridColumns>> grid_;
  UserColumnDefinitions working_;
  int32_t column_count_ = 0;
  int32_t current_row_ = 0;
  int32_t current_col_ = 0;
  bool editor_armed_ = false;
  Editor editor_ = Editor::None;
  int32_t list_selection_ = -1;
  std::string scale_text_;
  Page page_ = Page::Names;
  bool open_ = true;
  bool accepted_ = false;
};

}  // namespace orvex::import
