#include "mainwin/database/survey_open.h"

#include "base/installed_slot.h"
#include "commands/plot_point_upkeep.h"
#include "commands/program_preferences_io.h"
#include "commands/shell_services.h"
#include "mainwin/database/database_file_open.h"
#include "mainwin/preferences/recent_databases.h"
#include "mainwin/startup/startup_state.h"
#include "mainwin/database/survey_close.h"
#include "mainwin/panels/survey_tree_events.h"

#include "db/readings/current_reading_dataset.h"
#include "db/db_helpers.h"
#include "db/schema/schema_creation.h"
#include "db/survey_database.h"
#include "dbmaint/upgrade/structure_upgrade.h"
#include "dbmaint/survey/survey_open_close.h"
#include "dbmaint/survey/survey_tree_load.h"
#include "dbmaint/upgrade/upgrade_state.h"
#include "display/display_state.h"
#include "display/node/node_display_state.h"
#include "display/selection/selection_lists.h"
#include "processing/display_reset.h"
#include "processing/processing_state.h"
#include "processing/stage_timing.h"
#include "util/util_state.h"
#include "view/view_state.h"

#include "base/text.h"
#include "debuglog/debug_log.h"
#include "debuglog/ignore_failure.h"
#include "debuglog/profiling_timers.h"
#include "errors/error_report.h"
#include "paths/path_names.h"
#include "prompt/prompt.h"

#include <cmath>
#include <functional>
#include <optional>

namespace orvex::mainwin {

// The debug log writes nothing while it is off.
using kestrine::debuglog::write_debug_log;

namespace {

void announce_stage(const std::string& name) {
  std::string finished, current;
  processing::update_stage_timing(0, finished, current, name);
}

// The structure upgrade, timed. A working copy an earlier run left holds the readings'
// columns of then: its edits go back before the upgrade's steps, so that the columns and
// repairs they bring reach its rows too. Written back after them, its rows would come in
// without them.
void upgrade_structure(db::SurveyDatabase& survey, int32_t& status) {
  using namespace kestrine::debuglog;
  reset_timers();
  start_timer(0);
  dbmaint::update_database(survey.database, status, db::handle_left_over_working_copy);
  stop_timer(0);
  convert_timers(0);
  write_debug_log(1, "update_database " + std::to_string(std::lround(timer_total(0) * 1000)));
}

// The hourglass pointer for one long step, the default pointer back however it ends.
class BusyPointer {
 public:
  explicit BusyPointer(ShellWindow& window) : window_(window) { window_.set_busy_pointer(true); }
  ~BusyPointer() { window_.set_busy_pointer(false); }
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;

 private:
  ShellWindow& window_;
};

// The folder of the database becomes the last folder and the current one.
void remember_folder(const std::string& path, const StartupSettings& settings) {
  const std::string folder = kestrine::paths::folder_of_path(path);
  settings.save(kUserApplication, "Project", "DatabasePath", folder);
  if (!folder.empty()) kestrine::paths::change_to_folder(folder);
}

// A new file the open gave up on goes, or the file it replaced is put back; call with
// the new file closed.
void discard_new_file(const std::string& path, std::optional<ReplacedSurvey>& replaced) {
  if (replaced)
    replaced->put_back();
  else
    kestrine::dao::Database::DeleteDatabaseFile(path);
}

// A failed open closes what it opened; a new file is not left behind, and one made in
// place of a survey puts the survey back.
void abandon_open(ShellWindow& window, int16_t mode, const std::string& path,
                  std::optional<ReplacedSurvey>& replaced) {
  close_database(window);
  if (mode != kOpenDatabase) discard_new_file(path, replaced);
}

void run_sequence(ShellWindow& window, int16_t mode, std::string& path, int32_t& status,
                  std::optional<ReplacedSurvey>& replaced,
                  const std::function<void(int32_t mode, int32_t node_id)>& averages,
                  const StartupSettings& settings) {
  db::SurveyDatabase& survey = db::survey_database();
  status = 0;
  create_db_tables(mode, survey, status);
  if (status < 0) {
    // A new file that could not be given its tables is not left behind half-made.
    if (mode != kOpenDatabase) {
      kestrine::debuglog::ignore_failure("the new file is removed all the same", [&] {
        if (survey.database.IsOpen()) survey.database.Close();
      });
      survey.open = false;
      discard_new_file(path, replaced);
    }
    return;
  }
  // A read-only survey is shown as it is stored: it is not upgraded, reconciled or
  // recounted (the upgrade's repairs write even to a current file).
  const bool writable = !survey.database.ReadOnly();
  if (writable) upgrade_structure(survey, status);
  if (status < 0) {
    // A refused file is closed as well as marked closed.
    if (survey.database.IsOpen()) survey.database.Close();
    survey.open = false;
    return;
  }
  processing::processing_state().site_map.site_map_drawn = 0;
  display::display_controls().Combo_coordinates.deselect();
  {
    BusyPointer busy(window);
    dbmaint::Open_MDB(survey, status);
  }
  if (status < 0) {
    // The recordsets that did open go with the file (a new one not left behind at all).
    abandon_open(window, mode, path, replaced);
    return;
  }
  // The upgrade has dealt with a working copy left behind, save in a file of the older
  // format, which it passes over. Asked again here, a copy whose write-back failed would
  // ask its question twice in one open.
  if (writable && dbmaint::upgrade_state().is_corvel_database != 0)
    db::handle_left_over_working_copy();
  if (writable) averages(1, -1);
  announce_stage("Display database structure ");
  int32_t tree_status = 0;
  if (dbmaint::SurveyTreeControl* tree = window.survey_tree())
    dbmaint::load_survey_structure(survey, *tree, tree_status);
  if (writable) dbmaint::update_node_data_counts();
  view::view_state().current_node = -1;
  // A tree that failed to load fails the open: nothing is recomputed or recorded, and the
  // file is not left open behind the failure (a new one not left behind at all).
  if (tree_status != 0) {
    status = -1;
    abandon_open(window, mode, path, replaced);
    return;
  }
  if (writable && dbmaint::upgrade_state().plot_points_need_update) {
    BusyPointer busy(window);
    // The whole upkeep, since only its location lookup gives the electrodes their map
    // positions. Placed: nothing is left to do. Still set, the command line knows that
    // this pass failed and was reported.
    if (commands::Update_plot_points() == 0) dbmaint::upgrade_state().plot_points_need_update = 0;
  }
  window.set_caption("IP DATABASE " + kestrine::paths::file_name_of_path(path));
  remember_folder(path, settings);
  enter_recent_database(window, path, settings);
}

}  // namespace

void open_database_file(ShellWindow& window, int16_t mode, std::string& path, int32_t& status,
                        const StartupSettings& settings) {
  close_database(window);
  // A writable survey's TEM readings are averaged before its tree is shown. The program
  // installs the averaging; without it nothing is opened rather than readings shown
  // unaveraged.
  const auto& averages = kestrine::base::installed(
      display::node_display_state().services.update_em_averages, "The TEM averaging");
  kestrine::debuglog::reset_timers();
  db::SurveyDatabase& survey = db::survey_database();
  std::optional<ReplacedSurvey> replaced;
  Open_DB(mode, path, survey.path, survey.database, survey.open, survey.table_count,
          survey.table_list, &replaced);
  if (!survey.open) {
    status = -1;
    return;
  }
  try {
    run_sequence(window, mode, path, status, replaced, averages, settings);
  } catch (const std::exception& e) {
    // A failure once the recordsets are open is reported by the caller; either way the
    // open closes what it opened, so that a failed open never leaves the file open.
    if (survey.stage == 0) {
      abandon_open(window, mode, path, replaced);
      throw;
    }
    kestrine::errors::show_error(
        "The program failed to open the specified database  " + std::to_string(survey.stage) + " ",
        e);
    abandon_open(window, mode, path, replaced);
    status = -1;
  }
}

void open_database(ShellWindow& window, int16_t index, std::string& file_name, int32_t& ierr,
                   const NodeShowServices& show) {
  try {
    display::display_state().line_stats_open = false;
    open_database_file(window, index, file_name, ierr, show.settings);
    processing::clear_database_form();
    const bool opened = ierr == 0;
    if (opened) {
      db::append_audit_record("Database", util::util_state().user_name,
                              "Database Opened: " + file_name);
      window.set_label(2, "");
      window.set_label(3, "");
    }
    window.show_database_menus(opened);
    if (opened) commands::read_program_preferences();
    util::util_state().program_busy = false;
    announce_stage("Display information for current node ");
    view::ViewState& display = view::view_state();
    display.current_node = -1;
    // The working panels are shown before the first node is drawn: their showing resizes
    // them, which empties their pictures, so a node drawn before it was left half shown.
    if (db::survey_database().open && opened) window.show_working_panels();
    // Without an open database there is no node to show, and the failure stands.
    const int32_t node = opened ? show.find_node_with_data() : -1;
    // The show's lists and the restore of the saved selections over them read the same
    // copy: one pass over it serves both.
    const display::ListValuesPass lists;
    if (node > 0) show.display_node(node, true, ierr);
    if (display.current_node > 0) {
      // The tree selects the node just shown; its click finds it on display and leaves
      // the rest of a click to the open, so that a survey's first node is loaded once.
      window.clear_panels();
      window.select_node(display.current_node);
      adopt_shown_node(show.settle);
      // Showing the working panels resized them before the node was drawn, so the redraw
      // their resizing asked for would draw the same node at the same sizes once more.
      window.drop_pending_resize_redraw();
    }
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while opening the database: ", e);
    ierr = -1;
  }
}

void open_dropped_files(ShellWindow& window, const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    if (kestrine::base::ascii_upper(kestrine::paths::file_extension(file)) != "MDB") continue;
    std::string path = file;
    int32_t ierr = 0;
    open_database(window, kOpenDatabase, path, ierr);
    if (ierr != 0) break;
  }
}

}  // namespace orvex::mainwin
