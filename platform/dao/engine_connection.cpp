#include "dao/engine_connection.h"

#include <sys/stat.h>

#include <cctype>
#include <charconv>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "base/temp_names.h"
#include "dao/dao_error.h"
#include "dao/db_core.h"
#include "dao/recordset/packed_numbers.h"

namespace kestrine::dao::detail {

void set_up_engine() {
  // The engine's memory statistics take a process-wide lock on every allocation and
  // the layer reads none of them. This only takes effect before the engine's first use.
  static std::once_flag engine_setup;
  std::call_once(engine_setup, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

bool in_write_ahead_mode(const std::filesystem::path& path) {
  // The header's format text, and its read and write versions of 2 for write-ahead.
  char header[20] = {};
  std::ifstream in(path, std::ios::binary);
  return in.read(header, sizeof header) && std::memcmp(header, "SQLite format 3", 16) == 0 &&
         header[18] == 2;
}

namespace {

// The file as an engine address ("file:" and the path, its reserved characters escaped)
// that opens it as a file nobody changes: without the write-ahead index beside it.
std::string unchanging_file_address(const std::filesystem::path& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string address = "file:";
  for (const unsigned char c : path.string()) {
    if (std::isalnum(c) || std::strchr("/._-~", c) != nullptr) {
      address += static_cast<char>(c);
    } else {
      address += '%';
      address += kHex[c >> 4];
      address += kHex[c & 15];
    }
  }
  return address + "?immutable=1";
}

Connection connect_engine(const std::filesystem::path& path, const std::string& address,
                          int flags) {
  sqlite3* opened = nullptr;
  int rc = sqlite3_open_v2(address.c_str(), &opened, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  Connection db(opened);
  if (rc != SQLITE_OK) {
    std::string msg = db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc);
    raise(err::FileNotFound, "Could not open '" + path.string() + "': " + msg);
  }
  // Another program may hold the file for a moment (a checkpoint, a change of journal):
  // the first read waits for it as every later statement does.
  sqlite3_busy_timeout(db.get(), kBusyWaitMs);
  // Every connection's walks read their numbers packed (dao/recordset/packed_numbers.h).
  register_packed_numbers(db.get());
  return db;
}

int first_read(sqlite3* db) {
  return sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
}

constexpr std::string_view kCopyPrefix = "kestrine-read-";

// The file and its write-ahead journal copied into a folder of the program's own and
// opened there, where the engine can make the index it needs to read the journal's rows.
// The copies go once the engine has read them: it keeps them open to itself.
Connection open_copy_with_journal(const std::filesystem::path& path, int flags, int& rc) {
  const std::filesystem::path temp = base::temp_folder();
  const std::string prefix = std::string(kCopyPrefix) + base::maker_tag();
  base::remove_leftovers(temp, kCopyPrefix, "");
  const auto folder = base::make_unique_folder(temp, prefix);
  if (!folder) return nullptr;
  const std::filesystem::path copy = *folder / path.filename();
  std::filesystem::path journal = path, journal_copy = copy;
  journal += "-wal";
  journal_copy += "-wal";
  struct Removed {
    const std::filesystem::path& folder;
    ~Removed() {
      std::error_code ec;
      std::filesystem::remove_all(folder, ec);
    }
  } removed{*folder};
  std::error_code ec;
  if (!std::filesystem::copy_file(path, copy, ec) ||
      !std::filesystem::copy_file(journal, journal_copy, ec))
    return nullptr;
  Connection db = connect_engine(path, copy.string(), flags);
  rc = first_read(db.get());
  return db;
}

}  // namespace

bool journal_holds_nothing(const std::filesystem::path& path) {
  std::filesystem::path journal = path;
  journal += "-wal";
  std::error_code ec;
  const auto size = std::filesystem::file_size(journal, ec);
  return ec == std::errc::no_such_file_or_directory || (!ec && size == 0);
}

Connection open_connection(const std::filesystem::path& path, int flags) {
  set_up_engine();
  Connection db = connect_engine(path, path.string(), flags);
  // A file that is not one of ours fails here, before anything is written to it.
  int rc = first_read(db.get());
  // A file left in write-ahead mode on a folder or medium nobody may write: the engine
  // cannot make the index it shares with other programs beside it. With nothing in the
  // journal and nobody able to change the file, it is read as it stands; a journal that
  // holds rows is read from a copy.
  if ((rc & 0xff) == SQLITE_CANTOPEN && (flags & SQLITE_OPEN_READONLY) != 0 &&
      in_write_ahead_mode(path)) {
    if (journal_holds_nothing(path)) {
      db = connect_engine(path, unchanging_file_address(path), flags | SQLITE_OPEN_URI);
      rc = first_read(db.get());
    } else if (Connection copy = open_copy_with_journal(path, flags, rc)) {
      db = std::move(copy);
    }
  }
  if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
    raise(err::FileInUse, "Could not use '" + path.string() + "'; file already in use.");
  if ((rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT)
    raise(err::UnrecognisedFormat, "Unrecognized database format '" + path.string() + "'.");
  if (rc != SQLITE_OK)
    raise(err::FileNotFound, "Could not open '" + path.string() + "': " + sqlite3_errmsg(db.get()));
  return db;
}

Connection open_side_connection(const std::filesystem::path& path, int flags) {
  Connection db = open_connection(path, flags);
  const int rc = sqlite3_exec(db.get(), "PRAGMA temp_store = MEMORY", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) raise_engine_error(db.get(), rc, path);
  return db;
}

std::string pragma_text(sqlite3* db, const char* sql) {
  sqlite3_stmt* s = nullptr;
  std::string out;
  if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
    if (const unsigned char* t = sqlite3_column_text(s, 0)) out = reinterpret_cast<const char*>(t);
  sqlite3_finalize(s);
  return out;
}

std::int64_t pragma_number(sqlite3* db, const char* sql, std::int64_t otherwise) {
  const std::string text = pragma_text(db, sql);
  std::int64_t n = otherwise;
  std::from_chars(text.data(), text.data() + text.size(), n);
  return n;
}

Statement prepare_side_statement(sqlite3* db, const char* sql, const std::filesystem::path& path) {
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
