#pragma once
// Internal: engine connections and statements of the layer's own, outside what a
// Database shares (its registry of connections, cached statements, the statement last
// run), so that they may be used on any thread.
#include <sqlite3.h>
#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace kestrine::dao::detail {

struct ConnectionClose {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
// The engine connection is owned from the moment it exists, so that it is closed on
// every way out until its holder takes it.
using Connection = std::unique_ptr<sqlite3, ConnectionClose>;

// A statement finalized however its use ends.
using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

// The engine's setup, once, before its first use on any thread.
void set_up_engine();

// The engine's connection to a file of ours, waiting for a file held a moment as every
// connection of the layer does; raises where the file cannot be opened or is not a
// database. A read-only connection to a file left in write-ahead mode where the engine
// cannot make its index beside it reads the file as it stands.
Connection open_connection(const std::filesystem::path& path, int flags);

// The file's header says it keeps a write-ahead journal.
bool in_write_ahead_mode(const std::filesystem::path& path);
// No write-ahead journal beside the file holds rows: none is there, or an empty one (a
// journal that cannot be measured counts as one that holds rows).
bool journal_holds_nothing(const std::filesystem::path& path);

// open_connection, with its temporary storage in memory as on every connection of the
// layer.
Connection open_side_connection(const std::filesystem::path& path, int flags);

// The first column of the first row a statement gives (a pragma's value), as text; empty
// where it gives none.
std::string pragma_text(sqlite3* db, const char* sql);
// That value read as a whole number; `otherwise` where it is none.
std::int64_t pragma_number(sqlite3* db, const char* sql, std::int64_t otherwise = 0);

// The statement prepared on `db`; raises the engine's error for `path` where it cannot be.
Statement prepare_side_statement(sqlite3* db, const char* sql, const std::filesystem::path& path);

// Which file a name stands for: its device and node, both 0 where that cannot be told.
struct FileIdentity {
  dev_t device = 0;
  ino_t node = 0;
  bool known() const { return device != 0 || node != 0; }
  bool operator==(const FileIdentity&) const = default;
};
FileIdentity identity_of(const std::filesystem::path& path);

// The commits made to a file through the connections of this program, counted by every
// connection of the layer's own to it: one count for each file, kept for the program's
// life (a file unknown by identity has a count of its own).
std::shared_ptr<std::atomic<std::uint64_t>> commit_count(const FileIdentity& file);

}  // namespace kestrine::dao::detail
