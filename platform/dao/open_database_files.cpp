#include "dao/open_database_files.h"

#include "base/file_access.h"
#include "base/text.h"

#include <sys/stat.h>

#include <system_error>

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

}  // namespace

bool names_one_file(const fs::path& a, const fs::path& b) {
  struct stat sa {};
  struct stat sb {};
  if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  std::error_code ec;
  const fs::path ca = fs::weakly_canonical(fs::absolute(a, ec), ec);
  if (ec) return false;
  const fs::path cb = fs::weakly_canonical(fs::absolute(b, ec), ec);
  return !ec && ca == cb;
}

namespace {

// What `path` is of the open database `database`, or empty.
std::string role_of(const fs::path& path, const fs::path& database) {
  const std::string of = " of the open survey database " + database.string();
  const fs::path resolved = base::resolved_path(database);
  for (const fs::path& name : {database, resolved}) {
    if (names_one_file(path, name)) return "the open survey database";
    if (names_one_file(path, backup_file_of(name))) return "the backup" + of;
    for (const SideFile& side : kSideFiles) {
      fs::path beside = name;
      beside += side.suffix;
      if (names_one_file(path, beside)) return side.what + of;
    }
  }
  return {};
}

}  // namespace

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
  for (const fs::path& database : open_database_files()) {
    std::string role = role_of(path, database);
    if (!role.empty()) return role;
  }
  return {};
}

}  // namespace kestrine::dao
