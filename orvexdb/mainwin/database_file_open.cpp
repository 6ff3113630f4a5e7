#include "mainwin/database_file_open.h"

#include "db/db_helpers.h"
#include "processing/stage_timing.h"
#include "util/event_pump.h"
#include "util/file_dialogs.h"

#include "base/text.h"
#include "dao/layer_state.h"
#include "debuglog/debug_log.h"
#include "errors/error_report.h"
#include "prompt/prompt.h"

#include <system_error>

namespace orvex::mainwin {

// The debug log writes nothing while it is off.
using kestrine::debuglog::write_debug_log;

namespace fs = std::filesystem;
using kestrine::dao::Database;

namespace {

constexpr std::string_view kFilter = "Microsoft Access Database (*.mdb)|*.mdb|All Files (*.*)|*.*";

void announce_stage(const std::string& name) {
  std::string finished, current;
  processing::update_stage_timing(0, finished, current, name);
}

// A name beside the file that nothing uses yet.
fs::path unused_name_beside(const fs::path& file, std::string_view tag) {
  for (int i = 0;; ++i) {
    fs::path candidate = file;
    candidate += std::string(tag) + std::to_string(i);
    std::error_code ec;
    if (!fs::exists(candidate, ec)) return candidate;
  }
}

void execute(Database& database, const std::string& sql) {
  kestrine::dao::layer_state().current_sql = sql;
  database.Execute(sql);
}

// [Locations Table] marks the obsolete station layout: it goes, with a [Stations Table]
// of that layout. A current [Stations Table] keeps its station positions.
void drop_obsolete_location_tables(Database& database) {
  if (!db::has_table(database, "Locations Table")) return;
  const bool obsolete_stations = db::has_table(database, "Stations Table") &&
                                 !(db::has_column(database, "Stations Table", "LocalX") &&
                                   db::has_column(database, "Stations Table", "MapX"));
  database.BeginTrans();
  try {
    execute(database, "DROP TABLE [Locations Table]");
    if (obsolete_stations) execute(database, "DROP TABLE [Stations Table]");
    database.CommitTrans();
  } catch (...) {
    database.Rollback();
    throw;
  }
  write_debug_log(1, obsolete_stations
                         ? "Dropped the obsolete [Locations Table] and [Stations Table]"
                         : "Dropped the obsolete [Locations Table]");
  database.GetTableDefs().Refresh();
}

// Asks for the file; false when the user cancelled or gave a blank path.
bool choose_file(int16_t mode, std::string& path) {
  int32_t status = 1;
  if (mode == kCreateDatabase)
    util::show_save_file_dialog(path, "mdb", kFilter, "Specify the Orvexdb Database file to create",
                                status);
  else
    util::show_open_file_dialog(path, kFilter, "Specify the Orvexdb Database file to open", 0,
                                status);
  return status == 0 && !kestrine::base::trim_blanks(path).empty();
}

}  // namespace

bool same_file_path(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  const fs::path ca = fs::weakly_canonical(a, ec);
  if (ec) return false;
  const fs::path cb = fs::weakly_canonical(b, ec);
  return !ec && ca == cb;
}

bool agree_to_overwrite(const fs::path& file) {
  if (kestrine::prompt::message_box("That file already exists. Overwrite?", {},
                                    kestrine::prompt::Buttons::YesNo) !=
      kestrine::prompt::Answer::Yes) {
    kestrine::prompt::message_box("Database creation cancelled");
    return false;
  }
  fs::remove(file);
  return true;
}

fs::path backup_path(const fs::path& database) {
  fs::path backup = database;
  if (kestrine::base::ascii_upper(database.extension().string()) == ".BAK")
    backup += ".bak";
  else
    backup.replace_extension(".bak");
  return backup;
}

void back_up_and_compact(const fs::path& database) {
  const fs::path backup = backup_path(database);
  // The engine touches the header of a file it opens: the backup is taken as a plain
  // copy first, so it holds the file exactly as it was.
  const fs::path copy = unused_name_beside(database, ".backing-up");
  const fs::path compacted = unused_name_beside(database, ".compacting");
  std::error_code ec;
  try {
    fs::copy_file(database, copy);
    Database::CompactDatabase(database, compacted);
    fs::rename(copy, backup);
    fs::rename(compacted, database);
  } catch (...) {
    fs::remove(compacted, ec);
    if (fs::exists(copy, ec))
      fs::rename(copy, database, ec);
    else if (!fs::exists(database, ec) && fs::exists(backup, ec))
      fs::rename(backup, database, ec);
    throw;
  }
}

std::vector<std::string> user_table_names(Database& database) {
  std::vector<std::string> names{std::string()};
  auto& defs = database.GetTableDefs();
  defs.Refresh();
  for (int i = 0; i < defs.Count(); ++i) {
    const std::string& name = defs[i].Name();
    const std::string upper = kestrine::base::ascii_upper(name);
    if (upper.rfind("MSYS", 0) == 0 || upper.rfind("~", 0) == 0 || upper.rfind("SQLITE_", 0) == 0)
      continue;
    names.push_back(name);
  }
  return names;
}

void Open_DB(int16_t mode, std::string& path, std::string& opened_path, Database& database,
             bool& is_open, int32_t& table_count, std::vector<std::string>& table_names) {
  database = Database();
  opened_path.clear();
  is_open = false;
  if (mode == kCreateDatabase || kestrine::base::trim_blanks(path).empty())
    if (!choose_file(mode, path)) return;
  write_debug_log(1, "Open_DB_file " + path);
  std::error_code ec;
  const bool exists = fs::is_regular_file(path, ec);
  if (mode == kOpenDatabase && !exists) {
    kestrine::prompt::message_box("The database " + path + " does not exist", {},
                                  kestrine::prompt::Buttons::Ok,
                                  kestrine::prompt::Icon::Exclamation);
    return;
  }
  try {
    if (mode != kOpenDatabase && exists) {
      if (mode == kCreateDatabase) {
        if (!agree_to_overwrite(path)) return;
      } else {
        // A file replaced without asking is kept as the backup.
        fs::rename(path, backup_path(path));
      }
    }
    processing::restart_stage_clock();
    if (mode == kOpenDatabase) {
      announce_stage("Create database backup ");
      back_up_and_compact(path);
      announce_stage("Open database ");
      database = Database::Open(path);
    } else {
      announce_stage("Create new database ");
      database = Database::Create(path);
    }
    util::yield_to_events();
    drop_obsolete_location_tables(database);
    table_names = user_table_names(database);
    table_count = static_cast<int32_t>(table_names.size()) - 1;
    opened_path = path;
    is_open = true;
  } catch (const std::exception& e) {
    if (database.IsOpen()) database.Close();
    database = Database();
    kestrine::errors::show_error("Error opening database in Open_DB: ", e);
  }
}

}  // namespace orvex::mainwin
