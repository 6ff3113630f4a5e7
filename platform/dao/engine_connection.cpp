#include "dao/engine_connection.h"

#include <sys/stat.h>

#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "dao/dao_error.h"
#include "dao/db_core.h"

namespace kestrine::dao::detail {

void set_up_engine() {
  // The engine's memory statistics take a process-wide lock on every allocation and
  // the layer reads none of them. This only takes effect before the engine's first use.
  static std::once_flag engine_setup;
  std::call_once(engine_setup, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

Connection open_connection(const std::filesystem::path& path, int flags) {
  set_up_engine();
  sqlite3* opened = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &opened, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  Connection db(opened);
  if (rc != SQLITE_OK) {
    std::string msg = db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc);
    raise(err::FileNotFound, "Could not open '" + path.string() + "': " + msg);
  }
  // Another program may hold the file for a moment (a checkpoint, a change of journal):
  // the first read waits for it as every later statement does.
  sqlite3_busy_timeout(db.get(), kBusyWaitMs);
  // A file that is not one of ours fails here, before anything is written to it.
  rc = sqlite3_exec(db.get(), "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
    raise(err::FileInUse, "Could not use '" + path.string() + "'; file already in use.");
  if (rc != SQLITE_OK)
    raise(err::UnrecognisedFormat, "Unrecognized database format '" + path.string() + "'.");
  return db;
}

Connection open_aside(const std::filesystem::path& path, int flags) {
  Connection db = open_connection(path, flags);
  const int rc = sqlite3_exec(db.get(), "PRAGMA temp_store = MEMORY", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) raise_engine_error(db.get(), rc, path);
  return db;
}

Statement prepare_aside(sqlite3* db, const char* sql, const std::filesystem::path& path) {
  sqlite3_stmt* prepared = nullptr;
  const int rc = sqlite3_prepare_v2(db, sql, -1, &prepared, nullptr);
  Statement s(prepared, sqlite3_finalize);
  if (rc != SQLITE_OK) raise_engine_error(db, rc, path);
  return s;
}

FileIdentity identity_of(const std::filesystem::path& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return {};
  return {st.st_dev, st.st_ino};
}

std::shared_ptr<std::atomic<std::uint64_t>> commit_count(const FileIdentity& file) {
  if (!file.known()) return std::make_shared<std::atomic<std::uint64_t>>(0);
  static std::mutex counts_mutex;
  static std::map<std::pair<dev_t, ino_t>, std::shared_ptr<std::atomic<std::uint64_t>>> counts;
  std::lock_guard lock(counts_mutex);
  auto& count = counts[{file.device, file.node}];
  if (!count) count = std::make_shared<std::atomic<std::uint64_t>>(0);
  return count;
}

}  // namespace kestrine::dao::detail
