// The database table viewer ("Database Table"): one table of the open survey database,
// or one of the two check queries, as a grid over a dynaset, whose single numeric and
// text values can be edited in place.
//
// Grid coordinates as the window shows them: row 0 holds the field names, row r (from
// 1) record r - 1 of the recordset; column c shows field c. Rows are read from the
// recordset only as the window asks for them (fetch_more).
#pragma once

#include "dao/recordset/recordset.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::mainwin {

// The statement a menu name opens, and whether "Start Editing" is offered for it.
struct TableViewSource {
  std::string statement;
  bool editing_offered = true;
};
TableViewSource table_view_source(std::string_view name);

// Field type codes whose values may be edited: Integer, Long, Single, Double, Text and
// Float.
bool is_editable_field_type(int type);

// The edit box over a cell.
struct TableCellEditor {
  bool shown = false;
  int64_t row = 0;  // edit_row
  int column = 0;   // edit_column
  int field_type = 0;
  std::string text;
  bool edited = false;  // cell_edited
};

class TableViewer {
 public:
  // The viewer on `name` (the view_table_name of the menu). Nothing is read before load.
  explicit TableViewer(std::string name);
  TableViewer(const TableViewer&) = delete;
  TableViewer& operator=(const TableViewer&) = delete;

  // Builds the view on the program-wide survey database: caption, statement (kept as
  // current_sql), recordset, debug-log notes. Failures are shown and leave the grid as
  // far as it came.
  void load();
  // Releases the recordset.
  void unload();

  const std::string& caption() const { return caption_; }
  const std::string& statement() const { return statement_; }
  // "Start Editing" is shown: not for the check queries, nor for a source the database
  // cannot write.
  bool allow_edit_shown() const { return allow_edit_shown_; }
  const std::string& allow_edit_caption() const { return allow_edit_caption_; }
  bool editing_enabled() const { return editing_enabled_; }

  // Columns: one per field of the recordset.
  int column_count() const { return static_cast<int>(field_names_.size()); }
  const std::vector<std::string>& field_names() const { return field_names_; }
  // Records read so far (grid rows 1 to loaded_count()).
  int64_t loaded_count() const { return static_cast<int64_t>(rows_.size()); }
  bool can_fetch_more() const;
  // Reads up to `count` further records; returns how many came.
  int64_t fetch_more(int64_t count);
  // Reads records until grid row `row` is loaded (or the records end).
  void fetch_through(int64_t row);
  // The text of a cell: a field name in row 0, else the record's value ("" for Null);
  // "" outside the grid.
  std::string cell_text(int64_t row, int column) const;

  // "Start Editing" / "Stop Editing".
  void toggle_editing();
  // A click on a cell: opens the edit box over it when editing is on, the cell is
  // neither in row 0 nor in column 0, and its field's type can be edited.
  bool open_editor(int64_t row, int column);
  const TableCellEditor& editor() const { return editor_; }
  // The edit box's text changed (the user typed).
  void editor_text_changed(std::string text);
  // A key in the edit box: Enter (13) stores the edit when the text was changed.
  // Returns the grid row and column whose text changed, if any.
  std::optional<std::pair<int64_t, int>> editor_key(int key_code);
  void reset_cell_editor();
  // The grid scrolled: the edit box closes.
  void scrolled() { reset_cell_editor(); }

  // The data control's navigation: moves to a record (from 0), closes the edit box and
  // returns the grid row to select, or 0 when there is no such record.
  int64_t move_to_record(int64_t record);
  int64_t move_first() { return move_to_record(0); }
  int64_t move_previous() { return move_to_record(current_record_ > 0 ? current_record_ - 1 : 0); }
  int64_t move_next() { return move_to_record(current_record_ + 1); }
  int64_t move_last();
  // The record the data control stands on (from 0), -1 before the first move.
  int64_t current_record() const { return current_record_; }

 private:
  struct Row {
    kestrine::dao::Bookmark mark;
    std::vector<std::string> texts;
  };
  void open_view();
  void show_load_error(const std::string& description);
  std::optional<std::pair<int64_t, int>> store_edit(int64_t row, int column,
                                                    const std::string& typed);
  std::string field_text(int column);

  std::string name_;
  std::string caption_ = "Database Table";
  std::string statement_;
  bool allow_edit_shown_ = true;
  std::string allow_edit_caption_ = "Start Editing";
  bool editing_enabled_ = false;
  bool load_error_shown_ = false;

  kestrine::dao::Recordset rs_;
  std::vector<std::string> field_names_;
  std::vector<int> field_types_;
  std::vector<Row> rows_;
  bool exhausted_ = true;
  int64_t current_record_ = -1;
  TableCellEditor editor_;
};

}  // namespace orvex::mainwin
