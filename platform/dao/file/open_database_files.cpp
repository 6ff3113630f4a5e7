#include "dao/file/open_database_files.h"

#include "base/file_access.h"
#include "base/text.h"
#include "dao/engine_connection.h"

#include <algorithm>
#include <utility>

namespace kestrine::dao {

namespace fs = std::filesystem;

namespace {

struct SideFile {
  const char* suffix;
  const char* what;
};

// The engine's files beside a database and the lock file beside the file its name
// resolves to.
constexpr SideFile kSideFiles[] = {
    {"-wal", "the write-ahead journal"},
    {"-shm", "the shared-memory index"},
    {"-journal", "the rollback journal"},
    {".lock", "the lock file"},
};

// A name as the system finds it: the file where it exists, else the folder it would be
// made in and the name there, which is how two names of one file yet to be made agree.
struct Found {
  explicit Found(fs::path given) : name(std::move(given)), file(detail::identity_of(name)) {
    if (file.known()) return;
    const fs::path leaf = name.filename();
    // "." or ".." ends a name of a folder, never of a file to be made.
    if (leaf.empty() || leaf == "." || leaf == "..") return;
    folder = detail::identity_of(base::folder_of(name));
  }
  fs::path name;
  detail::FileIdentity file;    // known where the name exists
  detail::FileIdentity folder;  // known where only the folder it would be made in does
};

bool same(const Found& a, const Found& b) {
  if (a.file.known() || b.file.known()) return a.file == b.file;
  if (a.folder.known() && b.folder.known())
    return a.folder == b.folder && a.name.filename() == b.name.filename();
  return base::resolved_path(a.name) == base::resolved_path(b.name);
}

// What the name found is of the open database `database`, or empty.
std::string role_of(const Found& path, const fs::path& database) {
  const std::string of = " of the open survey database " + database.string();
  // The engine names its files beside the name it was given, the lock beside the file
  // that name resolves to.
  std::vector<fs::path> names{database};
  if (fs::path resolved = base::resolved_path(database); resolved != database)
    names.push_back(std::move(resolved));
  for (const fs::path& name : names) {
    if (same(path, Found(name))) return "the open survey database";
    if (same(path, Found(backup_file_of(name)))) return "the backup" + of;
    for (const SideFile& side : kSideFiles) {
      fs::path beside = name;
      beside += side.suffix;
      if (same(path, Found(beside))) return side.what + of;
    }
  }
  return {};
}

}  // namespace

bool names_one_file(const fs::path& a, const fs::path& b) { return same(Found(a), Found(b)); }

fs::path backup_file_of(const fs::path& database) {
  fs::path backup = database;
  if (base::ascii_upper(database.extension().string()) == ".BAK")
    backup += ".bak";
  else
    backup.replace_extension(".bak");
  return backup;
}

std::string open_database_file_role(const fs::path& path) {
  if (path.empty()) return {};
  std::vector<fs::path> open = open_database_files();
  // A database open on several connections is looked at once.
  std::sort(open.begin(), open.end());
  open.erase(std::unique(open.begin(), open.end()), open.end());
  const Found found(path);
  for (const fs::path& database : open) {
    std::string role = role_of(found, database);
    if (!role.empty()) return role;
  }
  return {};
}

}  // namespace kestrine::dao
