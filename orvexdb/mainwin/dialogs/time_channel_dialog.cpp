#include "mainwin/dialogs/time_channel_dialog.h"

#include "base/text.h"
#include "errors/error_report.h"
#include "processing/processing_state.h"
#include "processing/window_sets/window_file.h"
#include "processing/window_sets/window_rows.h"
#include "prompt/prompt.h"
#include "util/numbers/locale_numbers.h"
#include "util/numbers/number_format.h"
#include "util/util_state.h"
#include "view/control_event_guard.h"
#include "view/view_state.h"

#include <stdexcept>

namespace orvex::mainwin {

namespace {

namespace prompt = kestrine::prompt;
using kestrine::dao::Value;

std::string single_text(float value) { return kestrine::dao::format_number(value, true); }

bool guarded() { return view::view_state().control_event_guard; }

bool refuse(const char* message) {
  prompt::message_box(message);
  return false;
}

std::string entry_text(int32_t id, const std::string& name) {
  return util::format_pattern(id, "0") + ": " + name;
}

// Moves the table to the row with that ID; false when there is none.
bool find_id(kestrine::dao::Recordset& table, int32_t id) {
  table.FindFirst("ID = ?", {Value(id)});
  return !table.NoMatch();
}

}  // namespace

TimeChannelDialog::TimeChannelDialog(kestrine::dao::Database& database)
    : database_(database),
      edit_mode_(processing::processing_state().edit_stored_sets),
      opening_set_(processing::current_window_set()) {
  load();
}

kestrine::dao::Recordset TimeChannelDialog::windows_table() {
  return database_.OpenRecordset("SELECT * FROM [Output Time Windows]",
                                 kestrine::dao::RecordsetType::Dynaset);
}

void TimeChannelDialog::load() {
  if (!edit_mode_) {
    names_visible = false;
    display_time_windows();
    return;
  }
  entries.clear();
  selected_entry = -1;
  rename_enabled = delete_enabled = false;
  for (auto table = windows_table(); !table.IsEOF(); table.MoveNext()) {
    const int32_t id = table.Fields("ID").value().as_long();
    entries.push_back({entry_text(id, table.Fields("Name").value().as_text()), id});
  }
  if (!entries.empty()) choose_set(0);
}

void TimeChannelDialog::show_row(size_t index) {
  const processing::TimeWindowSet& set = processing::current_window_set();
  const float centre = set.Windows.at(index), width = set.Widths.at(index);
  GridRow& row = grid.at(index);
  row.window = std::to_string(index + 1);
  row.start = single_text(centre - width / 2);
  row.end = single_text(centre + width / 2);
  row.width = single_text(width);
}

void TimeChannelDialog::display_time_windows() {
  view::ControlEventGuardScope guard;
  const processing::TimeWindowSet& set = processing::current_window_set();
  number_of_windows = std::to_string(set.NumWindows);
  mx_start = single_text(set.MxStart);
  mx_end = single_text(set.MxEnd);
  first_delay = single_text(set.FirstDelay);
  const size_t n = valid_entries() ? static_cast<size_t>(set.NumWindows) : 0;
  grid.assign(n, GridRow{});
  for (size_t i = 0; i < n; ++i) show_row(i);
  windows_changed_ = false;
  if (edit_mode_) rename_enabled = delete_enabled = true;
}

bool TimeChannelDialog::valid_entries() const {
  const processing::TimeWindowSet& set = processing::current_window_set();
  return set.NumWindows > 0 && set.Windows.size() >= static_cast<size_t>(set.NumWindows) &&
         set.Widths.size() >= static_cast<size_t>(set.NumWindows);
}

void TimeChannelDialog::choose_set(int32_t index) {
  edit_row_ = edit_column_ = 0;
  editor_visible = false;
  if (index < 0 || index >= static_cast<int32_t>(entries.size())) {
    selected_entry = -1;
    return;
  }
  selected_entry = index;
  auto table = windows_table();
  if (!find_id(table, entries[static_cast<size_t>(index)].id)) return;
  auto stored = processing::read_window_row(table, false);
  if (!stored) return;
  processing::TimeWindowSet& set = processing::current_window_set();
  set.Name = stored->Name;
  set.MxStart = stored->MxStart;
  set.MxEnd = stored->MxEnd;
  set.FirstDelay = stored->FirstDelay;
  set.NumWindows = stored->NumWindows;
  set.Windows = stored->Windows;
  set.Widths = stored->Widths;
  set.ID = stored->ID;
  display_time_windows();
}

void TimeChannelDialog::select_cell(int32_t row, int32_t column, int32_t selected_rows) {
  if (selected_rows != 1 || row < 1 || row > static_cast<int32_t>(grid.size()) ||
      column != width_column)
    return;
  const std::string& text = grid[static_cast<size_t>(row - 1)].width;
  if (!util::is_numeric(text)) return;
  edit_row_ = row;
  edit_column_ = column;
  editor_text = text;
  editor_visible = true;
}

void TimeChannelDialog::editor_escape() {
  if (edit_row_ >= 1 && edit_row_ <= static_cast<int32_t>(grid.size()))
    editor_text = grid[static_cast<size_t>(edit_row_ - 1)].width;
}

void TimeChannelDialog::editor_lost_focus() {
  if (guarded() || !editor_visible) return;
  if (edit_row_ < 1 || edit_row_ > static_cast<int32_t>(grid.size())) {
    editor_visible = false;
    return;
  }
  const std::string text(kestrine::base::trim_blanks(editor_text));
  const double typed = util::is_numeric(text) ? util::leading_number(text) : 0;
  if (text.empty() || !(typed > 0)) {
    prompt::message_box("The specified window width is invalid");
    editor_visible = false;
    return;
  }
  processing::TimeWindowSet& set = processing::current_window_set();
  const size_t i = static_cast<size_t>(edit_row_ - 1);
  const float width = static_cast<float>(typed);
  if (width != set.Widths[i]) {
    // The window keeps its start; it and every later window move by the change, so the
    // gaps between windows stay as they were.
    const float d = width - set.Widths[i];
    set.Widths[i] = width;
    set.Windows[i] += d / 2;
    for (size_t j = i + 1; j < grid.size(); ++j) set.Windows[j] += d;
    for (size_t j = i; j < grid.size(); ++j) show_row(j);
  }
  editor_visible = false;
  windows_changed_ = true;
}

void TimeChannelDialog::first_delay_changed(const std::string& text) {
  first_delay = text;
  if (guarded()) return;
  processing::TimeWindowSet& set = processing::current_window_set();
  float f = static_cast<float>(util::leading_number(text));
  for (size_t i = 0; i < grid.size(); ++i) {
    set.Windows[i] = f + set.Widths[i] / 2;
    f += set.Widths[i];
    show_row(i);
  }
  windows_changed_ = true;
}

void TimeChannelDialog::mx_start_changed(const std::string& text) {
  mx_start = text;
  if (!guarded()) windows_changed_ = true;
}

void TimeChannelDialog::mx_end_changed(const std::string& text) {
  mx_end = text;
  if (!guarded()) windows_changed_ = true;
}

bool TimeChannelDialog::done() {
  if (windows_changed_) {
    if (!util::is_numeric(first_delay)) return refuse("The first delay time is not valid");
    if (!util::is_numeric(mx_start)) return refuse("The Mx start time is not valid");
    if (util::leading_number(mx_start) < 0) return refuse("The Mx start time must be positive");
    if (!util::is_numeric(mx_end)) return refuse("The Mx end time is not valid");
    const processing::TimeWindowSet& set = processing::current_window_set();
    if (!grid.empty()) {
      // Half a window beyond the last window's end is the latest end accepted.
      const size_t last = grid.size() - 1;
      const float latest = set.Windows[last] + set.Widths[last];
      if (static_cast<float>(util::leading_number(mx_end)) > latest)
        return refuse("The Mx end time is not valid");
    }
    if (!prompt::ask_yes_no("Save the time window changes?")) return false;
    if (!store()) return false;
  }
  util::util_state().dialog_cancelled = 0;
  return true;
}

bool TimeChannelDialog::store() {
  processing::TimeWindowSet& set = processing::current_window_set();
  const processing::TimeWindowSet before = set;
  set.MxStart = static_cast<float>(util::leading_number(mx_start));
  set.MxEnd = static_cast<float>(util::leading_number(mx_end));
  set.FirstDelay = static_cast<float>(util::leading_number(first_delay));
  try {
    auto table = windows_table();
    std::string name;
    if (edit_mode_) {
      if (selected_entry < 0) return true;  // no stored set was shown: nothing to store
      const int32_t id = entries[static_cast<size_t>(selected_entry)].id;
      if (!find_id(table, id)) throw std::runtime_error("The set of windows is no longer stored");
      name = std::string(kestrine::base::trim_blanks(table.Fields("Name").value().as_text()));
      if (processing::window_set_in_use(&database_, id)) {
        // Readings keep the windows they were stored with: the edits become a new set.
        const auto answer = prompt::input_box(
            "There is data in the database using that set of windows, so the changes are "
            "stored as a new set of windows.\rEnter a name for the new set of windows",
            "New time windows", "");
        if (!answer || answer->empty()) {
          set = before;
          return false;
        }
        if (processing::find_window_row(table, *answer)) {
          set = before;
          return refuse("That name is already defined");
        }
        name = *answer;
        table.AddNew();
      } else {
        table.Edit();
      }
    } else {
      name = processing::processing_state().new_set_name;
      table.AddNew();
    }
    processing::TimeWindowSet row = set;
    row.Name = name;
    processing::write_window_row(table, row);
    set.ID = table.Fields("ID").value().as_long();
    set.Name = name;
    try {
      processing::save_time_window_file(0, table);
    } catch (const std::exception& error) {
      // The set is stored; only the copy in the default file is missing.
      kestrine::errors::show_error(
          "The time windows were stored, but the default time window file was not written: ",
          error);
    }
    return true;
  } catch (const std::exception& error) {
    set = before;
    kestrine::errors::show_error("An error occurred while storing the time windows: ", error);
    return false;
  }
}

void TimeChannelDialog::cancel() {
  processing::current_window_set() = opening_set_;
  util::util_state().dialog_cancelled = -1;
}

void TimeChannelDialog::dismiss() { processing::current_window_set() = opening_set_; }

void TimeChannelDialog::delete_set() {
  if (!edit_mode_ || selected_entry < 0) return;
  const int32_t id = entries[static_cast<size_t>(selected_entry)].id;
  try {
    if (processing::window_set_in_use(&database_, id)) {
      prompt::message_box(
          "There is data in the database using that set of windows, so it cannot be deleted");
      return;
    }
    if (!prompt::ask_yes_no("Delete the time windows?")) return;
    {
      auto table = windows_table();
      if (find_id(table, id)) table.Delete();
    }
    load();
    auto table = windows_table();
    processing::save_time_window_file(0, table);
  } catch (const std::exception& error) {
    kestrine::errors::show_error("An error occurred while deleting the windows: ", error);
  }
}

void TimeChannelDialog::rename_set() {
  if (!edit_mode_ || selected_entry < 0) return;
  const auto name =
      prompt::input_box("Enter a new name for the time windows", "Rename Time windows", "");
  if (!name || name->empty()) return;
  SetEntry& entry = entries[static_cast<size_t>(selected_entry)];
  try {
    auto table = windows_table();
    if (processing::find_window_row(table, *name)) {
      prompt::message_box("That name is already defined");
      return;
    }
    if (!find_id(table, entry.id)) return;
    table.Edit();
    table.Fields("Name") = Value(*name);
    table.Update();
    table.SetBookmark(table.LastModified());
    entry.text = entry_text(entry.id, *name);
    processing::save_time_window_file(0, table);
  } catch (const std::exception& error) {
    kestrine::errors::show_error("An error occurred while updating the name: ", error);
  }
}

void TimeChannelDialog::save_definitions(int32_t mode) {
  try {
    auto table = windows_table();
    processing::save_time_window_file(mode, table);
  } catch (const std::exception& error) {
    kestrine::errors::show_error("An error occurred while saving the time windows: ", error);
  }
}

}  // namespace orvex::mainwin
