#pragma once
// The survey database: one file, reached through the system's SQL and dynasets.
//
// Writes are durable when the call returns. Outside BeginTrans/CommitTrans, each
// Execute, Update and Delete commits before it returns, so a crash loses nothing the
// user saw saved and other programs are not locked out. Loops that write many rows
// (imports, merges, recomputations over a table) open a bulk scope around the loop:
//
//   kestrine::dao::BulkWrite scope(db);   // rows commit in batches and when the scope ends
//   for (...) { rs.AddNew(); ...; rs.Update(); }
//
// Inside the scope rows are committed every few thousand; an exception leaving the
// loop still commits the rows written before it when the scope ends (call Commit() to
// see a failure of that last commit). A BeginTrans inside the scope commits the batch
// first and then works as everywhere else. Do not keep a scope open while waiting for
// the user: until it commits, other programs cannot write the file.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/background_work.h"
#include "dao/dao_value.h"
#include "dao/file/database_lock.h"
#include "dao/querydefs.h"
#include "dao/recordset/recordset.h"
#include "dao/tabledefs.h"

namespace kestrine::dao {

namespace detail {
class DbCore;
}
class BulkWrite;
class PreparedWrite;
class RowInsert;

class Database {
 public:
  Database();
  ~Database();
  Database(Database&&) noexcept;
  Database& operator=(Database&&) noexcept;

  // A new file; fails when the file exists. Side files left without their database (a
  // file renamed or deleted while open) go first. A file it could not finish is removed.
  static Database Create(const std::filesystem::path& path);
  // An existing file; fails when it is missing or not a database of ours. A file the
  // user may not write, or that nobody may write (base::may_write), opens read-only, as
  // does any file with `read_only`.
  static Database Open(const std::filesystem::path& path, bool read_only = false);
  // Removes a database file with the engine's side files beside it; missing files are
  // no error.
  static void DeleteDatabaseFile(const std::filesystem::path& path);
  // The engine's quick check of the whole file, read-only: empty when the file is sound,
  // else what is damaged (at most twenty lines).
  static std::vector<std::string> CheckFile(const std::filesystem::path& path);
  // CheckFile on a thread and a read-only connection of its own, for a caller with other
  // work meanwhile: the thread touches nothing else of the layer. The result gives what
  // CheckFile gives, or throws what it throws; it waits for the check when dropped.
  // Without a thread to be had the check runs when its result is asked for.
  static base::Background<std::vector<std::string>> CheckFileInBackground(
      const std::filesystem::path& path);
  // Whether connections may be used on threads of their own, one thread each (the engine
  // was built with its locks).
  static bool ConnectionsRunOnThreads();
  // Whether the engine has a file of its own beside the file: a journal, or the index of
  // a write-ahead journal.
  static bool HasSideFiles(const std::filesystem::path& path);
  // Whether the file's header asks for a write-ahead journal, which the engine makes
  // beside the file whenever it opens it (another engine client may have closed it so).
  // Reads the header alone; false for a file that is not the engine's.
  static bool KeepsWriteAheadJournal(const std::filesystem::path& path);
  // Writes the committed rows that a write-ahead journal beside the file still holds (a
  // program ended without closing the file) into the file itself, so that a copy of
  // the file alone is the whole database. A file without such a journal is not opened
  // and stays byte for byte as it is.
  static void CheckpointFile(const std::filesystem::path& path);
  // Writes a compacted copy of `source` to `target`; the source stays as it is.
  // Fails when the target exists. With `as_it_stands` the source is read as it stands,
  // on a connection of its own that neither switches its journal nor writes a journal's
  // rows back, so that readers on other connections need not stand aside: for a file
  // with no engine file beside it that no connection of the layer has open, whose rows
  // are all in the file.
  static void CompactDatabase(const std::filesystem::path& source,
                              const std::filesystem::path& target, bool as_it_stands = false);

  bool IsOpen() const;
  const std::filesystem::path& Name() const;
  // Closes the file in any case. Throws afterwards when rows of a bulk scope could not
  // be committed, now or earlier while the file was open: they are lost, and the caller
  // must say so.
  void Close();
  // Keeps `lock` (the program's hold on this file) for as long as the file stays open.
  void Hold(DatabaseLock lock);

  // Action and definition statements. `params` bind the ? placeholders. A statement run
  // here commits an open bulk scope's rows first and then commits by itself: a loop of
  // many rows stores them through a RowInsert or a PreparedWrite, which join the scope.
  // On a read-only file a SELECT ... INTO still makes its table, as the connection's own:
  // in memory until it is dropped or the file closes, found by its name before a table of
  // the file's, and its rows as copied (a change fails with err::ReadOnly, as the file's do).
  void Execute(std::string_view sql, const std::vector<Value>& params = {});
  // As Execute, but a SELECT ... INTO of one table's rows keeps a copied counter as the
  // key of the new table's rows (to callers still the plain Long field Execute makes), so
  // that a copy of every row of a table takes each row over as the engine stores it, not
  // column by column. Only for a copy whose counter values nothing later repeats.
  void ExecuteKeyedCopy(std::string_view sql, const std::vector<Value>& params = {});
  long RecordsAffected() const { return records_affected_; }

  // A dynaset on a SELECT text, a table or a saved query name (read-only where the
  // source is not one table).
  Recordset OpenRecordset(std::string_view source, const std::vector<Value>& params = {});
  Recordset OpenRecordset(std::string_view source, RecordsetType type,
                          const std::vector<Value>& params = {});

  TableDefs& GetTableDefs();
  // Saved queries: views of the file (files the program makes hold none).
  QueryDefs& GetQueryDefs();

  void BeginTrans();
  void CommitTrans();
  void Rollback();

  // Lines of the engine's plan for a query.
  std::vector<std::string> QueryPlan(std::string_view sql);

  // Commits the rows of an open bulk scope written so far.
  void Flush();
  // Commits and writes everything into the file itself: call it before the file is
  // copied while it is open (CompactDatabase does it by itself).
  void Checkpoint();
  // Writes back, passively, what commits under a CheckpointHold left in the write-ahead
  // journal, when that is due and no transaction is open; otherwise it does nothing.
  // For the program's idle moments: it costs nothing when nothing is due. Where the
  // engine allows, the pages are written on a connection and a thread of their own while
  // the caller goes on (AwaitCheckpoint waits for them); a failure of that one is raised
  // by the next call, or by AwaitCheckpoint.
  void CheckpointWhenIdle();
  // Waits for the write-back CheckpointWhenIdle started, if one is under way.
  void AwaitCheckpoint();
  // A CheckpointHold's commits wait for CheckpointWhenIdle (or the close).
  bool CheckpointDue() const;
  // The file could not be opened for writing (every write fails with err::ReadOnly).
  bool ReadOnly() const;
  // Rows this connection wrote are not committed yet (an open transaction or bulk scope
  // that wrote): another connection to the file reads the file without them.
  bool HoldsUncommittedWrites() const;
  // Whether the table's rows are stored by the values of `column` (its one integer key),
  // so that a range of them reads only that stretch of the table.
  bool IsRowKey(std::string_view table, std::string_view column);
  // Whether the table is this connection's own, made on a read-only file (see Execute),
  // not the file's.
  bool HoldsOwnTable(std::string_view table) const;
  // The engine's name and version, e.g. "SQLite 3.40.1".
  std::string Version() const;

 private:
  friend class SideConnectionReads;
  friend class BulkWrite;
  friend class CheckpointHold;
  friend class PreparedWrite;
  friend class RowInsert;
  explicit Database(std::shared_ptr<detail::DbCore> core);
  std::shared_ptr<detail::DbCore> core_handle() const {
    core();
    return core_;
  }
  detail::DbCore& core() const;
  void run_statement(std::string_view sql, const std::vector<Value>& params, bool keyed_copy);
  std::shared_ptr<detail::DbCore> core_;
  TableDefs tabledefs_;
  QueryDefs querydefs_;
  long records_affected_ = 0;
};

// For its lifetime the commits of a database leave the write-ahead journal as it is, so
// that a large copy is written once, and not a second time by the checkpoint the engine
// makes inside a commit. When it ends the engine's checkpoint at commit is back: any
// later commit checkpoints as before. What the held commits wrote is checkpointed by
// Database::CheckpointWhenIdle or at the close; a crash before then loses nothing, as
// the journal holds committed rows and the next open reads them.
class CheckpointHold {
 public:
  explicit CheckpointHold(Database& db);
  ~CheckpointHold();
  CheckpointHold(const CheckpointHold&) = delete;
  CheckpointHold& operator=(const CheckpointHold&) = delete;

 private:
  std::shared_ptr<detail::DbCore> core_;
};

}  // namespace kestrine::dao
