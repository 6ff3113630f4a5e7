#include "mainwin/database/survey_close.h"

#include "mainwin/database/database_file_open.h"
#include "mainwin/database/survey_open.h"

#include "db/db_helpers.h"
#include "db/survey_database.h"
#include "dbmaint/survey/survey_open_close.h"
#include "import/import_state.h"
#include "processing/display_reset.h"
#include "util/runtime/file_dialogs.h"
#include "util/util_state.h"

#include "base/text.h"
#include "dao/dao.h"
#include "errors/error_report.h"
#include "prompt/prompt.h"

#include <filesystem>
#include <system_error>

namespace orvex::mainwin {

namespace fs = std::filesystem;

namespace {

void close_and_clear() {
  dbmaint::close_db();
  processing::clear_database_form();
  import::import_state().tem_merge_marker = {};
}

}  // namespace

void close_database(ShellWindow& window) {
  close_and_clear();
  window.show_start_panel();
  window.set_label(2, "");
  window.set_label(3, "");
  window.clear_panels();
  window.show_database_menus(false);
}

void close_Orvexdb_database(ShellWindow& window) {
  close_and_clear();
  window.show_database_menus(false);
}

void save_database_as(ShellWindow& window) {
  db::SurveyDatabase& survey = db::survey_database();
  if (!survey.open) return;
  try {
    std::string target = "*.mdb";
    int32_t status = 1;
    util::show_save_file_dialog(target, "mdb",
                                "Microsoft Access Database (*.mdb)|*.mdb|All Files (*.*)|*.*",
                                "Select Orvexdb database file to save", status);
    if (status != 0 || kestrine::base::trim_blanks(target).empty()) return;
    const std::string old_path = survey.path;
    // Writing over the open file or its backup would destroy the copy's own source.
    if (same_file_path(target, old_path) || same_file_path(target, backup_path(old_path))) {
      kestrine::prompt::message_box(
          "The database cannot be saved over itself or its backup: " + target, {},
          kestrine::prompt::Buttons::Ok, kestrine::prompt::Icon::Exclamation);
      return;
    }
    // A target another program has open is neither deleted nor written over; the hold
    // stays until the copy is open here.
    const kestrine::dao::DatabaseLock target_hold =
        kestrine::dao::DatabaseLock::for_writing(target);
    std::error_code ec;
    if (fs::exists(target, ec) && !agree_to_overwrite(target)) return;
    db::append_audit_record("Database", util::util_state().user_name,
                            "Database Renamed to: " + target);
    close_database(window);
    kestrine::dao::Database::CompactDatabase(old_path, target);
    int32_t ierr = 0;
    open_database(window, kOpenDatabase, target, ierr);
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while saving the database: ", e);
  }
}

}  // namespace orvex::mainwin
