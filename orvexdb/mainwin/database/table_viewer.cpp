#include "mainwin/database/table_viewer.h"

#include "db/db_helpers.h"
#include "db/em_control_cache.h"
#include "db/survey_database.h"
#include "util/numbers/entry_number.h"

#include "dao/dao_error.h"
#include "dao/database.h"
#include "dao/recordset/row_edit.h"
#include "debuglog/debug_log.h"
#include "debuglog/debug_log_state.h"
#include "debuglog/ignore_failure.h"
#include "prompt/prompt.h"

#include <algorithm>
#include <array>
#include <system_error>

namespace orvex::mainwin {

namespace {

namespace dao = kestrine::dao;

constexpr const char* kMissingLookups = "Missing Location Lookups";
constexpr const char* kOrphanedReadings = "Orphaned Readings";
// The record source as the load names it in the debug log and in its error report.
constexpr const char* kRecordSourceText = "Set database RecordSource:  lookup_table";
// The data control's connect text.
constexpr const char* kConnectText = "Access";
constexpr const char* kLoadErrorLead = "An error occurred while displaying the table: ";
constexpr int kEnterKey = 13;
// Float, a type code the engine may report beside those of dao::JetType.
constexpr int kFloatFieldType = 21;

bool debug_log_on() { return kestrine::debuglog::debug_log_state().debug_level > 0; }

void log_line(const std::string& text) {
  if (!debug_log_on()) return;
  kestrine::debuglog::ignore_failure<std::system_error>(
      "the table viewer's notes are not needed to show the table",
      [&] { kestrine::debuglog::write_debug_log(1, text); });
}

std::string engine_version() {
  std::string version;
  kestrine::debuglog::ignore_failure<dao::Error>(
      "an error report without the engine version still names the error",
      [&] { version = db::survey_database().database.Version(); });
  return version;
}

std::string description_of(const std::exception& e) {
  if (const auto* d = dynamic_cast<const dao::Error*>(&e)) return d->description();
  return e.what();
}

bool is_numeric_type(int type) { return type != static_cast<int>(dao::JetType::Text); }

}  // namespace

TableViewSource table_view_source(std::string_view name) {
  if (name == "Stations Table")
    return {"SELECT * FROM [Stations Table] ORDER BY SurveyLine,Station", true};
  if (name == kMissingLookups)
    return {"SELECT * FROM [Location Lookup Table] WHERE MatchType <> 0;", false};
  if (name == kOrphanedReadings)
    return {
        "SELECT * FROM [Readings Data Table] WHERE [Readings Data Table].Owner NOT IN "
        "(SELECT ID FROM [Survey Structure]);",
        false};
  // A name that cannot stand in brackets raises here, before any SQL is made of it.
  return {"SELECT * FROM " + db::bracketed_name(name), true};
}

bool is_editable_field_type(int type) {
  constexpr std::array<int, 6> kEditable = {
      static_cast<int>(dao::JetType::Integer), static_cast<int>(dao::JetType::Long),
      static_cast<int>(dao::JetType::Single),  static_cast<int>(dao::JetType::Double),
      static_cast<int>(dao::JetType::Text),    kFloatFieldType};
  return std::find(kEditable.begin(), kEditable.end(), type) != kEditable.end();
}

TableViewer::TableViewer(std::string name) : name_(std::move(name)) {}

void TableViewer::load() {
  caption_ = "Database Table : " + name_;
  log_line(kRecordSourceText);
  try {
    TableViewSource source = table_view_source(name_);
    statement_ = std::move(source.statement);
    allow_edit_shown_ = source.editing_offered;
    open_view();
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& e) {
    show_load_error(description_of(e));
  }
  editing_enabled_ = false;
  editor_.edited = false;
}

void TableViewer::open_view() {
  rs_ = db::open_kept(db::survey_database().database, statement_);
  // Editing finds its record by the row's bookmark: a source the database cannot write
  // back (a join, a snapshot) offers no editing at all.
  if (!rs_.Updatable()) allow_edit_shown_ = false;
  const int fields = rs_.FieldCount();
  for (int i = 0; i < fields; ++i) {
    field_names_.push_back(rs_.Fields(i).name());
    field_types_.push_back(static_cast<int>(rs_.Fields(i).type()));
  }
  exhausted_ = false;
  const long count = rs_.RecordCount();
  current_record_ = count > 0 ? 0 : -1;
  if (count == 0)
    log_line("database RecordSource has no records");
  else
    log_line("database RecordSource records " + std::to_string(count));
}

void TableViewer::show_load_error(const std::string& description) {
  if (load_error_shown_) {
    kestrine::prompt::message_box(kLoadErrorLead + description);
    return;
  }
  load_error_shown_ = true;
  const std::string version = engine_version();
  kestrine::prompt::message_box(kLoadErrorLead + description + "\r" + kRecordSourceText +
                                "\ndB version: " + version + "\n Connection: " + kConnectText);
  if (rows_.empty())
    log_line("database RecordSource open failed: " + description + "dB version: " + version +
             "\n Connection: " + kConnectText);
}

void TableViewer::unload() {
  reset_cell_editor();
  if (rs_.IsOpen()) {
    kestrine::debuglog::ignore_failure<dao::Error>(
        "the window closes whether or not its recordset closes cleanly", [&] { rs_.Close(); });
  }
  rs_ = dao::Recordset();
  exhausted_ = true;
}

bool TableViewer::can_fetch_more() const {
  return !exhausted_ && rs_.IsOpen() && loaded_count() < rs_.RecordCount();
}

std::string TableViewer::field_text(int column) {
  const dao::Value v = rs_.Fields(column).value();
  // Binary fields (window lists, flag sets) have no text to show.
  if (v.is_null() || v.kind() == dao::ValueKind::Binary) return {};
  return v.as_text();
}

int64_t TableViewer::fetch_more(int64_t count) {
  if (!can_fetch_more() || count <= 0) return 0;
  int64_t fetched = 0;
  try {
    if (rows_.empty()) {
      rs_.MoveFirst();
    } else {
      try {
        rs_.SetBookmark(rows_.back().mark);
      } catch (const dao::Error& e) {
        // A row deleted underneath leaves the recordset on its place; the next row follows.
        if (e.number() != dao::err::RecordDeleted) throw;
      }
      rs_.MoveNext();
    }
    for (; fetched < count && !rs_.IsEOF(); ++fetched) {
      Row row;
      row.mark = rs_.GetBookmark();
      row.texts.reserve(field_names_.size());
      for (int c = 0; c < column_count(); ++c) row.texts.push_back(field_text(c));
      rows_.push_back(std::move(row));
      rs_.MoveNext();
    }
    if (rs_.IsEOF() && fetched < count) exhausted_ = true;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& e) {
    // The grid keeps the rows it has; reading stops so the failure is shown once.
    exhausted_ = true;
    show_load_error(description_of(e));
  }
  return fetched;
}

void TableViewer::fetch_through(int64_t row) {
  while (loaded_count() < row && can_fetch_more())
    if (fetch_more(row - loaded_count()) == 0) break;
}

std::string TableViewer::cell_text(int64_t row, int column) const {
  if (column < 0 || column >= column_count() || row < 0) return {};
  if (row == 0) return field_names_[static_cast<size_t>(column)];
  if (row > loaded_count()) return {};
  return rows_[static_cast<size_t>(row - 1)].texts[static_cast<size_t>(column)];
}

void TableViewer::toggle_editing() {
  if (editing_enabled_) {
    allow_edit_caption_ = "Start Editing";
    editing_enabled_ = false;
    reset_cell_editor();
  } else if (allow_edit_shown_) {
    allow_edit_caption_ = "Stop Editing";
    editing_enabled_ = true;
  }
  editor_.edited = false;
}

void TableViewer::reset_cell_editor() {
  editor_.row = 0;
  editor_.column = 0;
  editor_.shown = false;
  editor_.edited = false;
}

bool TableViewer::open_editor(int64_t row, int column) {
  if (!editing_enabled_ || row <= 0 || column <= 0) return false;
  if (row > loaded_count() || column >= column_count()) return false;
  const int type = field_types_[static_cast<size_t>(column)];
  if (!is_editable_field_type(type)) return false;
  editor_.field_type = type;
  editor_.row = row;
  editor_.column = column;
  editor_.text = cell_text(row, column);
  editor_.shown = true;
  editor_.edited = false;
  return true;
}

void TableViewer::editor_text_changed(std::string text) {
  if (!editor_.shown) return;
  editor_.text = std::move(text);
  editor_.edited = true;
}

std::optional<std::pair<int64_t, int>> TableViewer::editor_key(int key_code) {
  if (key_code != kEnterKey || !editor_.edited || !editor_.shown) return std::nullopt;
  const int64_t row = editor_.row;
  const int column = editor_.column;
  const std::string typed = editor_.text;
  reset_cell_editor();
  return store_edit(row, column, typed);
}

std::optional<std::pair<int64_t, int>> TableViewer::store_edit(int64_t row, int column,
                                                               const std::string& typed) {
  const int type = field_types_[static_cast<size_t>(column)];
  dao::Value value{typed};
  if (is_numeric_type(type)) {
    const std::optional<double> number = util::entry_number(typed);
    if (!number) {
      kestrine::prompt::message_box("The new value is not valid");
      return std::nullopt;
    }
    value = dao::Value(*number);
  }
  Row& shown = rows_[static_cast<size_t>(row - 1)];
  try {
    // The clicked row's own record, whatever its first field holds.
    rs_.SetBookmark(shown.mark);
    dao::RowEdit edit = dao::RowEdit::edit(rs_);
    rs_.Fields(column).set(value);
    edit.update();
    // The EM records hold a control read before this edit: the next load reads it again.
    if (db::is_em_control_table(name_)) db::drop_em_control_cache();
    // The grid shows what the record now holds (a Single rounded, a Long made whole).
    shown.texts[static_cast<size_t>(column)] = field_text(column);
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& e) {
    kestrine::prompt::message_box("The update failed: " + description_of(e));
    return std::nullopt;
  }
  return std::make_pair(row, column);
}

int64_t TableViewer::move_to_record(int64_t record) {
  reset_cell_editor();
  if (record < 0) return 0;
  fetch_through(record + 1);
  if (record >= loaded_count()) return 0;
  current_record_ = record;
  return record + 1;
}

int64_t TableViewer::move_last() {
  fetch_through(rs_.IsOpen() ? rs_.RecordCount() : 0);
  return move_to_record(loaded_count() - 1);
}

}  // namespace orvex::mainwin
