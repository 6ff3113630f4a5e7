// Opening a survey database file: choosing it (a dialog when no path is given), keeping
// the file's state before the open as its ".bak" and compacting it into place, or
// creating a new file; dropping the obsolete location tables; listing the user tables.
#pragma once

#include "dao/dao.h"
#include "paths/path_names.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvex::mainwin {

// Modes: 1 opens an existing file; 0 creates one (the save dialog always asks, and an
// existing file is replaced only when the user agrees); -1 creates one for the node
// export (the open dialog asks when no path is given, and an existing file is replaced
// only when the user agrees); any other value creates one at the given path, keeping a
// file that was there as its backup.
inline constexpr int16_t kCreateDatabase = 0;
inline constexpr int16_t kOpenDatabase = 1;
inline constexpr int16_t kReplaceDatabase = 2;
inline constexpr int16_t kExportDatabase = -1;

// The paths layer's test whether two paths name one file, under the name callers here use.
using kestrine::paths::same_file_path;

// Asks "That file already exists. Overwrite?"; Yes deletes the file, No shows
// "Database creation cancelled". True when the file is gone.
bool agree_to_overwrite(const std::filesystem::path& file);

// The folder, the base name and ".bak". A file whose own name ends in ".bak" (any case)
// keeps its whole name and gets ".bak" added, so its backup is never the file itself.
std::filesystem::path backup_path(const std::filesystem::path& database);

// Copies a file to a new file; throws when it cannot (tests put a failing one in).
using FileCopy =
    std::function<void(const std::filesystem::path& from, const std::filesystem::path& to)>;

// The engine's check found the file damaged; nothing was copied or compacted.
class DamagedSurveyFile : public std::runtime_error {
 public:
  DamagedSurveyFile(const std::filesystem::path& file, std::vector<std::string> problems);
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  std::vector<std::string> problems_;
};

// Makes the backup and the compacted working file, holding the file for writing (a file
// another program writes throws kestrine::dao::DatabaseInUse); copies an earlier open
// left beside the file go first. The file is checked: a damaged one throws
// DamagedSurveyFile and the backup stays as it was. Committed rows that a crashed program
// left in the write-ahead journal are written into the file. Then an exact copy and a
// compacted copy are written beside the file; only when both are complete does the exact
// copy replace an older backup and the compacted one (with the file's permissions) take
// the file's name. A symbolic link stays a link: the file it leads to is the one backed
// up and replaced. While another program has the file open, or the file has another name
// (a hard link), it is not replaced: only the backup is made. On any failure the partial copies are
// removed and the file stays at its path, whole; a full disk is reported as such, other errors pass
// on.
void back_up_and_compact(const std::filesystem::path& database, const FileCopy& copy_file = {});

// Why the file must open read-only (it, or its folder, cannot be written; see
// base::may_write), or empty when it may be changed.
std::string read_only_reason(const std::filesystem::path& database);

// The user tables: names beginning with "MSYS" (any case), "~" or "sqlite_" are the
// engine's. Entry 0 is unused.
std::vector<std::string> user_table_names(kestrine::dao::Database& database);

// The file's part of an open. Fills the outputs when the file is open (is_open true);
// otherwise they stay in the not-opened state, after a message unless the user
// cancelled the dialog. A file that cannot be written, that has more than one name (hard
// links), whose lock file cannot be made, or that another program has open to change (by
// whatever name), opens read-only without backup or compaction, saying why; a damaged one opens
// read-only only when the user agrees. The database keeps the program's hold on the file while it
// is open; a file another program holds is never deleted or replaced. A create in place
// of an existing file (mode 2) that fails puts the old file back.
void Open_DB(int16_t mode, std::string& path, std::string& opened_path,
             kestrine::dao::Database& database, bool& is_open, int32_t& table_count,
             std::vector<std::string>& table_names);

// A survey created in place of an existing file (mode 2): the old file (with a journal
// its checkpoint could not take in) is kept as the backup, replacing an older backup,
// and put back when the new one cannot be made.
class ReplacedSurvey {
 public:
  explicit ReplacedSurvey(const std::filesystem::path& file);
  // The new file removed and the old one at its path again; call with the new file
  // closed. Nothing when the backup is gone.
  void put_back();

 private:
  static std::filesystem::path journal_of(const std::filesystem::path& file);
  std::filesystem::path file_, backup_;
};

// The same for the open sequence, which may still refuse the new file: a file replaced
// in mode 2 is left in `pending_replacement` for it to put back (Open_DB puts it back
// itself when its own create fails).
void Open_DB(int16_t mode, std::string& path, std::string& opened_path,
             kestrine::dao::Database& database, bool& is_open, int32_t& table_count,
             std::vector<std::string>& table_names,
             std::optional<ReplacedSurvey>* pending_replacement);

}  // namespace orvex::mainwin
