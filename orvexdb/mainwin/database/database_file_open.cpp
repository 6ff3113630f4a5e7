#include "mainwin/database/database_file_open.h"

#include "db/db_helpers.h"
#include "processing/stage_timing.h"
#include "util/runtime/event_pump.h"
#include "util/runtime/file_dialogs.h"

#include "base/background_work.h"
#include "base/file_access.h"
#include "base/text.h"
#include "dao/layer_state.h"
#include "dao/file/open_database_files.h"
#include "debuglog/debug_log.h"
#include "debuglog/ignore_failure.h"
#include "errors/error_report.h"
#include "prompt/prompt.h"

#include <cerrno>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace orvex::mainwin {

// The debug log writes nothing while it is off.
using kestrine::debuglog::write_debug_log;

namespace fs = std::filesystem;
using kestrine::dao::Database;
using kestrine::dao::DatabaseLock;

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

// Why a file with more than one name (hard links) is not written, or empty: the engine
// keeps its journal beside the name it was given, so a program that has the file open
// by one name does not see what another writes by the other.
std::string other_names_reason(const fs::path& file) {
  const unsigned long names = kestrine::base::link_count(file);
  if (names < 2) return {};
  return "it has " + std::to_string(names) +
         " names (hard links), and a program that has it open by one name would not see what "
         "is written by another";
}

// A survey another program has open by another name is not opened by this one: the
// engine would read it here through a journal and an index of this name's own, missing
// what that program writes, and leave them beside this name.
void refuse_if_open_by_another_name(const std::string& path, const DatabaseLock& hold) {
  const auto other = hold.held_by_another_name();
  if (!other) return;
  const std::string who = kestrine::dao::holder_text(other->holder);
  throw std::runtime_error("The survey " + path + " is open in another program" +
                           (who.empty() ? std::string() : " (" + who + ")") + " by the name " +
                           other->name.string() +
                           ", and by this name it would not show what that program writes. "
                           "Open it by that name.");
}

// Opens the file read-only, holding it as a reader: it is never replaced while open here.
void open_for_reading(const std::string& path, Database& database) {
  announce_stage("Open database ");
  DatabaseLock reader = DatabaseLock::for_reading(path);
  refuse_if_open_by_another_name(path, reader);
  database = Database::Open(path, true);
  database.Hold(std::move(reader));
}

// Backs the file up, compacts it and opens it, holding it for as long as it is open; a
// file or folder that cannot be written, a file another program has open to change, and
// a damaged file the user still wants to see, open read-only as they are. False when the
// user declined.
bool open_existing(const std::string& path, Database& database) {
  // What is written is the file the name stands for, and its folder gets the engine's
  // files beside it.
  std::string reason = read_only_reason(kestrine::base::resolved_path(path));
  DatabaseLock writer;
  if (reason.empty()) {
    try {
      writer = DatabaseLock::for_writing(path);
      refuse_if_open_by_another_name(path, writer);
      // Only after the hold, so that a writer that came by another name is named.
      reason = other_names_reason(path);
    } catch (const kestrine::dao::DatabaseInUse& in_use) {
      const std::string who = kestrine::dao::holder_text(in_use.holder());
      reason = "it is open in another program" + (who.empty() ? std::string() : " (" + who + ")");
    } catch (const kestrine::dao::LockFileUnusable& unusable) {
      reason = "its lock file " + unusable.lock_file().string() + " cannot be made (" +
               unusable.cause() + ")";
    }
  }
  if (!reason.empty()) {
    writer.release();
    open_for_reading(path, database);
    kestrine::prompt::message_box("The survey " + path + " is opened read-only: " + reason +
                                      ". Nothing can be changed in it.",
                                  {}, kestrine::prompt::Buttons::Ok,
                                  kestrine::prompt::Icon::Information);
    return true;
  }
  announce_stage("Create database backup ");
  try {
    back_up_and_compact(path);
  } catch (const DamagedSurveyFile& damaged) {
    const std::string question =
        std::string(damaged.what()) + "\nThe backup " +
        backup_path(kestrine::base::resolved_path(path)).string() +
        " was kept as it was. Open the damaged file read-only, to look at it without changing "
        "it?";
    if (kestrine::prompt::message_box(question, {}, kestrine::prompt::Buttons::YesNo,
                                      kestrine::prompt::Icon::Exclamation) !=
        kestrine::prompt::Answer::Yes)
      return false;
    open_for_reading(path, database);
    return true;
  }
  announce_stage("Open database ");
  database = Database::Open(path);
  database.Hold(std::move(writer));
  return true;
}

}  // namespace

bool agree_to_overwrite(const fs::path& file) {
  if (kestrine::prompt::message_box("That file already exists. Overwrite?", {},
                                    kestrine::prompt::Buttons::YesNo) !=
      kestrine::prompt::Answer::Yes) {
    kestrine::prompt::message_box("Database creation cancelled");
    return false;
  }
  // With the engine's side files: a journal left beside the name would be taken into
  // the file made next.
  Database::DeleteDatabaseFile(file);
  return true;
}

fs::path backup_path(const fs::path& database) { return kestrine::dao::backup_file_of(database); }

DamagedSurveyFile::DamagedSurveyFile(const fs::path& file, std::vector<std::string> problems)
    : std::runtime_error("The survey file " + file.string() + " is damaged: " +
                         (problems.empty() ? std::string("the check failed") : problems.front())),
      problems_(std::move(problems)) {}

namespace {

bool disk_full_error(const std::exception& error, const fs::path& database) {
  if (const auto* f = dynamic_cast<const fs::filesystem_error*>(&error)) {
    if (f->code() == std::errc::no_space_on_device || f->code().value() == EDQUOT) return true;
  } else if (const auto* d = dynamic_cast<const kestrine::dao::Error*>(&error)) {
    if (d->number() == kestrine::dao::err::DiskFull) return true;
  }
  // Some file systems report a full disk as an input/output error: what is left decides.
  std::error_code ec;
  const auto size = fs::file_size(database, ec);
  if (ec) return false;
  const fs::space_info space = fs::space(kestrine::base::folder_of(database), ec);
  return !ec && space.available < size;
}

constexpr std::string_view kBackupCopyTag = ".backing-up";
constexpr std::string_view kCompactedCopyTag = ".compacting";

// The copies of an open are made only under the writer's hold: any found beside the file
// are an earlier open's that ended before it could remove them.
void remove_copies_left_beside(const fs::path& database) {
  std::error_code ec;
  const std::string name = database.filename().string();
  for (const auto& entry : fs::directory_iterator(kestrine::base::folder_of(database), ec)) {
    const std::string entry_name = entry.path().filename().string();
    if (!entry_name.starts_with(name)) continue;
    const std::string_view tag = std::string_view(entry_name).substr(name.size());
    for (std::string_view ours : {kBackupCopyTag, kCompactedCopyTag}) {
      if (!tag.starts_with(ours)) continue;
      const std::string_view number = tag.substr(ours.size());
      if (!number.empty() && number.find_first_not_of("0123456789") == std::string_view::npos)
        Database::DeleteDatabaseFile(entry.path());
    }
  }
}

void refuse_if_damaged(const fs::path& database, std::vector<std::string> problems) {
  if (!problems.empty()) throw DamagedSurveyFile(database, std::move(problems));
}

// Inside the handler of `error`, a failure of the backup's copies: a full disk is said as
// such, anything else passes on as it is.
[[noreturn]] void pass_on_copy_failure(const std::exception& error, const fs::path& database) {
  if (disk_full_error(error, database))
    throw std::runtime_error("The disk is full: there is no room beside " + database.string() +
                             " for its backup and its compacted copy. The file was left as "
                             "it was; free some space and open it again.");
  throw;
}

// The exact copy, checked: it is complete when the copy call succeeded and it holds as
// many bytes as the file.
void copy_whole(const fs::path& from, const fs::path& to, const FileCopy& copy) {
  if (copy)
    copy(from, to);
  else
    fs::copy_file(from, to);
  std::error_code ec1, ec2;
  if (fs::file_size(to, ec1) != fs::file_size(from, ec2) || ec1 || ec2)
    throw std::runtime_error("The backup copy of " + from.string() + " is incomplete.");
}

// The exact copy takes the backup's name. Renamed over the older backup, the copy would
// be written out by the file system at the next sync (which the open's first write
// makes, so that the open waits for the whole copy to reach the disk): the older backup
// goes first, and the copy is written back in the file system's own time. The file
// itself is never touched here, and the compacted file that replaces it reached the
// disk before.
void put_backup_in_place(const fs::path& copy, const fs::path& backup) {
  std::error_code ec;
  if (fs::is_regular_file(fs::symlink_status(backup, ec))) fs::remove(backup, ec);
  fs::rename(copy, backup);
}

}  // namespace

void back_up_and_compact(const fs::path& name, const FileCopy& copy_file) {
  // A symbolic link stays a link: the file it stands for is backed up and replaced,
  // beside itself.
  const fs::path database = kestrine::base::resolved_path(name);
  // Only the program that may change the file copies and replaces it (the caller's hold
  // is shared); copies an earlier open left when it was killed are its own to remove.
  DatabaseLock writer = DatabaseLock::for_writing(database);
  remove_copies_left_beside(database);
  const fs::path backup = backup_path(database);
  const fs::path copy = unused_name_beside(database, kBackupCopyTag);
  const fs::path compacted = unused_name_beside(database, kCompactedCopyTag);
  // The file stays where it is, whole: the copies are read from it and a failed
  // compaction leaves it as the engine keeps it. Partial copies go; none ever takes the
  // file's place.
  const auto remove_copies = [&] {
    std::error_code ec;
    fs::remove(compacted, ec);
    fs::remove(copy, ec);
  };
  // A damaged file is neither copied over the last good backup nor compacted: the
  // compaction would carry the damage into a fresh file. A file that has or will have a
  // journal beside it is checked and checkpointed first: a check on a thread of its own
  // would leave the journal the engine makes, and the file uncompacted because of it.
  const bool journalled =
      Database::HasSideFiles(database) || Database::KeepsWriteAheadJournal(database);
  if (journalled) {
    refuse_if_damaged(database, Database::CheckFile(database));
    // Rows committed by a program that ended without closing the file are still in its
    // write-ahead journal: they go into the file first, so that the copy holds every
    // committed row. The engine touches the header of a file it opens, so a file
    // without such a journal is not opened: the backup is a plain copy, the file
    // exactly as it was.
    Database::CheckpointFile(database);
  }
  // A file another program has open is never replaced: it would go on writing into a
  // file that no longer has a name. The backup is made all the same.
  bool alone = false;
  const bool bound = !kestrine::base::mounted_names(database).empty();
  try {
    copy_whole(database, copy, copy_file);
    // Nor is a file with another name (a hard link, a bind mount): that name would keep
    // the old file, and a name that is a mount point cannot be renamed over at all.
    alone = writer.alone() && other_names_reason(database).empty() && !bound;
  } catch (const std::exception& e) {
    remove_copies();
    // What the check says comes first: a damaged file is reported as damaged, and a
    // check that cannot run fails the open as it would before any copy.
    if (!journalled) refuse_if_damaged(database, Database::CheckFile(database));
    pass_on_copy_failure(e, database);
  }
  // Without an engine file beside it the file is compacted as it stands while the check
  // reads it on a thread of its own (only once the plain copy is made: a file closed
  // outside the engine drops the engine's locks on it). The copies take their places
  // only once the check has found the file sound.
  kestrine::base::Background<std::vector<std::string>> check;
  if (!journalled && alone) check = Database::CheckFileInBackground(database);
  try {
    if (alone) {
      Database::CompactDatabase(database, compacted, !journalled);
      // The compacted file takes the place of the file, with the file's permissions.
      fs::permissions(compacted, fs::status(database).permissions());
    }
  } catch (const std::exception& e) {
    remove_copies();
    if (check.valid()) refuse_if_damaged(database, check.get());
    pass_on_copy_failure(e, database);
  }
  if (!journalled) {
    try {
      refuse_if_damaged(database, check.valid() ? check.get() : Database::CheckFile(database));
    } catch (...) {
      remove_copies();
      throw;
    }
  }
  try {
    bool replaced = false, backed_up = false, busy = false;
    // A program that keeps no hold (another engine client) leaves the engine's side
    // files beside a file it has open.
    if (alone && !Database::HasSideFiles(database))
      replaced = writer.replace_alone(compacted, [&] {
        put_backup_in_place(copy, backup);
        backed_up = true;
        std::error_code ec;
        fs::rename(compacted, database, ec);
        // A mount point the mount table did not show: the file stays as it is.
        busy = ec == std::errc::device_or_resource_busy;
        if (ec && !busy) throw fs::filesystem_error("cannot rename", compacted, database, ec);
      });
    if (!replaced || busy) {
      write_debug_log(1, bound || busy ? "The survey is bound to another name by a mount (" +
                                             database.string() +
                                             "): it was not compacted, since the compacted "
                                             "file would not take the place of the file there"
                                       : "The survey is open in another program or has "
                                         "another name: it was not compacted");
      std::error_code ec;
      fs::remove(compacted, ec);
      if (!backed_up) put_backup_in_place(copy, backup);
    }
  } catch (const std::exception& e) {
    remove_copies();
    pass_on_copy_failure(e, database);
  }
}

std::string read_only_reason(const fs::path& database) {
  if (!kestrine::base::may_write(database)) return "the file is read-only";
  if (!kestrine::base::may_write(kestrine::base::folder_of(database)))
    return "its folder cannot be written";
  return {};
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

ReplacedSurvey::ReplacedSurvey(const fs::path& file) : file_(file), backup_(backup_path(file)) {
  // The journal's committed rows go into the file first, so that the backup alone is the
  // whole survey; a journal that cannot be written back goes with it.
  kestrine::debuglog::ignore_failure("the journal stays beside the backup",
                                     [&] { Database::CheckpointFile(file_); });
  fs::rename(file_, backup_);
  std::error_code ec;
  if (fs::exists(journal_of(file_), ec)) fs::rename(journal_of(file_), journal_of(backup_));
}

fs::path ReplacedSurvey::journal_of(const fs::path& file) {
  fs::path journal = file;
  journal += "-wal";
  return journal;
}

void ReplacedSurvey::put_back() {
  std::error_code ec;
  if (!fs::exists(backup_, ec)) return;
  Database::DeleteDatabaseFile(file_);
  fs::rename(backup_, file_, ec);
  if (!ec && fs::exists(journal_of(backup_), ec))
    fs::rename(journal_of(backup_), journal_of(file_), ec);
  write_debug_log(1, "The replaced survey " + file_.string() + " was put back");
}

void Open_DB(int16_t mode, std::string& path, std::string& opened_path, Database& database,
             bool& is_open, int32_t& table_count, std::vector<std::string>& table_names) {
  Open_DB(mode, path, opened_path, database, is_open, table_count, table_names, nullptr);
}

void Open_DB(int16_t mode, std::string& path, std::string& opened_path, Database& database,
             bool& is_open, int32_t& table_count, std::vector<std::string>& table_names,
             std::optional<ReplacedSurvey>* pending_replacement) {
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
  // No file another program has open to change is deleted or replaced; the hold stays
  // until a failed create has put the old file back.
  DatabaseLock writer;
  std::optional<ReplacedSurvey> own_replaced;
  std::optional<ReplacedSurvey>& replaced =
      pending_replacement ? *pending_replacement : own_replaced;
  replaced.reset();
  try {
    if (mode != kOpenDatabase) {
      writer = DatabaseLock::for_writing(path);
      if (exists) {
        if (mode == kCreateDatabase || mode == kExportDatabase) {
          if (!agree_to_overwrite(path)) return;
        } else {
          // A file replaced without asking is kept as the backup.
          replaced.emplace(path);
        }
      }
    }
    processing::restart_stage_clock();
    if (mode == kOpenDatabase) {
      if (!open_existing(path, database)) return;
    } else {
      announce_stage("Create new database ");
      database = Database::Create(path);
      database.Hold(std::move(writer));
    }
    util::yield_to_events();
    if (!database.ReadOnly()) drop_obsolete_location_tables(database);
    table_names = user_table_names(database);
    table_count = static_cast<int32_t>(table_names.size()) - 1;
    opened_path = path;
    is_open = true;
  } catch (const std::exception& e) {
    kestrine::debuglog::ignore_failure("the file is closed all the same", [&] {
      if (database.IsOpen()) database.Close();
    });
    database = Database();
    if (replaced) replaced->put_back();
    replaced.reset();
    kestrine::errors::show_error("Error opening database in Open_DB: ", e);
  }
}

}  // namespace orvex::mainwin
