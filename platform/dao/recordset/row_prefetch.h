#pragma once
// Internal: the rows a dynaset's walk forward fetches ahead of it, a batch at a time, on
// its own connection, or prefetched on a side connection (read-only, of their own) while
// the walk takes the batch before.
//
// The prefetch rule: rows prefetched on a side connection are taken only where they equal
// what the walk's own connection reads. These five checks make sure of it, and each points
// back here:
// 1. DbCore::may_prefetch (asked by DbCore::prefetches): side connections are made only on an
// engine with its locks for
//   threads, with the write-ahead journal (each reader a state of its own), and for a
//   connection that may write and holds the file for writing, which keeps other
//   programs of ours from writing;
// 2. open_prefetch_connection: a side connection reads the file the walk's connection opened, not
//   another put at its name since;
// 3. DbCore::prefetch_reads_as_own, once a batch has been read (reads_as_committed, its
//   part known without asking the engine, when it is asked for): the walk's connection
//   is inside a read transaction that has written nothing, begun after the hold was
//   taken, with no commit to the file since it began by any other connection, of this
//   program or of any other that passes over the hold (CommitWatch, counted before the
//   transaction began);
// 4. RecordsetImpl::take_prefetched: the walk still fetches the same fields of the same keys
//   and nothing was written on its connection since the batch was asked for;
// 5. RowPrefetch::fetch: a batch is read whole, in one read transaction.
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <utility>
#include <vector>

#include "base/background_work.h"
#include "dao/dao_value.h"
#include "dao/db_core.h"
#include "dao/engine_connection.h"

namespace kestrine::dao::detail {

// The fields a walk fetches, in the order its statements list them: each one's type and
// whether it is read as a number.
struct FetchedFields {
  std::vector<JetType> types;
  std::vector<char> is_number;  // 1 where the field is read as a number
  // How many are read as numbers, and how many not.
  size_t number_count = 0, value_count = 0;
  // The statements select the numbers packed (packed_select_list), not a column each.
  bool packed = false;
  size_t size() const { return types.size(); }
  void add(JetType type, bool number) {
    types.push_back(type);
    is_number.push_back(number ? 1 : 0);
    ++(number ? number_count : value_count);
  }
  void clear() { *this = {}; }
};

// The rows of a batch, each row's number fields one after the other in `numbers`, its
// other fields in `values`, each kind in the order the walk fetches them (each vector
// sized for the most rows held so far). Kept apart, a number takes no room for the text
// a Value could hold: a wide walk's batch is a fraction of the memory to fault in, fill
// on one thread and read on another.
struct RowBatch {
  std::vector<Number> numbers;
  std::vector<Value> values;
  std::vector<char> found;  // 0: the row is gone
  // The batch's keys in key order with their rows' places, and where each run of close
  // keys starts among them, then their end (see plan_key_ranges).
  std::vector<std::pair<std::int64_t, long>> order;
  std::vector<size_t> runs;
  // Room for `rows` rows of `fields`, none of them found yet.
  void make_room(long rows, const FetchedFields& fields);
};

// Puts the keys of a batch in order and splits them into runs of keys that lie close
// together, each to be read as one range of keys: rows stored in about the order they are
// read (or in a few such orders, as the repeats of a line are) then cost the engine one
// step each instead of a search each. False where the ranges would read more rows outside
// the batch than it holds, or its runs are too short to be worth a statement each: its
// rows are then better fetched by key.
bool plan_key_ranges(const std::int64_t* keys, long n, RowBatch& batch);

// The statements read_key_ranges and read_by_keys step: the rowid, then `columns`, of the
// rows of `table` (both quoted) whose rowid lies from ?1 to ?2 in rowid order, or is ?1.
std::string key_range_sql(const std::string& table, const std::string& columns);
std::string key_sql(const std::string& table, const std::string& columns);

// Reads the runs plan_key_ranges made into the batch through `range` (the rowid, then the
// fields, of the rows whose rowid lies from ?1 to ?2, in rowid order). Returns the
// engine's last code: SQLITE_DONE when every run was read, SQLITE_INTERRUPT once `stop` is
// set.
int read_key_ranges(sqlite3_stmt* range, const FetchedFields& fields, RowBatch& batch,
                    const std::atomic<bool>* stop = nullptr);
// Reads the row of each of the n keys into the batch through `keyed` (the rowid, then the
// fields, of the row whose rowid is ?1), as read_key_ranges does.
int read_by_keys(sqlite3_stmt* keyed, const std::int64_t* keys, long n, const FetchedFields& fields,
                 RowBatch& batch, const std::atomic<bool>* stop = nullptr);

// A connection of its own to `file` (read-only unless `flags` say otherwise) while the name
// still stands for the file of `identity`, waiting for no other; none where it stands for
// another. Raises where the file cannot be opened.
Connection open_prefetch_connection(const std::filesystem::path& file, const FileIdentity& identity,
                                    int flags = SQLITE_OPEN_READONLY);

// Counts the commits to a file by every connection but the counter's own, whatever program
// they belong to, each count read in a transaction of its own: two counts differ where a
// commit came between them. (A connection inside a transaction counts only to that
// transaction's start, so a walk's connection cannot tell this of itself; and the engine
// as the system packages it is built without the snapshots that would let a side
// connection read the walk's own state.)
class CommitWatch {
 public:
  CommitWatch(const std::filesystem::path& file, const FileIdentity& identity);
  // The count now; -1 where it cannot be read.
  std::int64_t count();

 private:
  Connection db_;
  Statement version_{nullptr, sqlite3_finalize};
};

// A batch of a connection's walk, prefetched on a read-only side connection of its own
// to the same file, on a thread of its own (or, where the machine has none to give, when
// it is taken); one batch at a time. Its rows stand for the walk's only as the checks at
// the top of this file make sure.
class RowPrefetch {
 public:
  // What a batch is asked for.
  struct Ask {
    const void* walk = nullptr;  // whose batch it is
    std::string table;           // quoted
    std::string columns;         // the fields' columns, quoted, as `fields` lists them
    FetchedFields fields;
    std::vector<std::int64_t> keys;
    long first = 0;            // the walk's position of the first key
    DbCore::ReadStamp stamp;   // the walk's connection's stamp when it asked
    std::uint64_t serial = 0;  // the walk's count of changes to its keys and fields
  };

  // `file` names the file of the walk's connection, `identity`: a side connection
  // reads the file only while the name still stands for it.
  RowPrefetch(std::filesystem::path file, FileIdentity identity)
      : file_(std::move(file)), identity_(identity) {}
  ~RowPrefetch() { discard(); }
  RowPrefetch(const RowPrefetch&) = delete;
  RowPrefetch& operator=(const RowPrefetch&) = delete;

  // A batch was asked for and not taken or let go yet.
  bool busy() const { return pending_.valid(); }
  // Busy, and no thread is fetching it: it is fetched by now, or no thread took it (it
  // is fetched only when taken).
  bool no_thread_fetching() const {
    return busy() && pending_.wait_for(std::chrono::seconds(0)) != std::future_status::timeout;
  }
  // The position after the batch's last row.
  long end() const { return ask_.first + static_cast<long>(ask_.keys.size()); }
  // The batch asked for last.
  const Ask& asked() const { return ask_; }
  void start(Ask ask);
  // Waits for the batch: true with its rows swapped into `into` when every row was read;
  // false when the batch failed or was let go (the connection is closed then, and opened
  // again for the next batch).
  bool finish(RowBatch& into);
  // Runs `work` on this one's connection (which knows the expression functions of the
  // system's SQL) instead of a batch, on its thread, in one read transaction (check 5),
  // its `stop` set once the work is let go; asked() then names no walk. The work touches nothing
  // but the connection it is given and what its caller leaves it until finish_work.
  using Work = std::function<int(sqlite3*, const std::atomic<bool>& stop)>;
  void start_work(Work work);
  // Waits for the work: its code (SQLITE_DONE where it ended as it should). The connection
  // is closed where it did not, and opened again for what comes next.
  int finish_work();
  // Lets the batch under way go, waiting for its thread.
  void discard() {
    stop_ = true;
    wait();
  }

 private:
  int fetch();
  void wait();
  void let_connection_go();
  // Starts fetching the batch asked for, or running the work.
  void launch(Ask ask, Work work);
  void prepare();

  std::filesystem::path file_;
  FileIdentity identity_;
  Connection db_;
  Statement range_{nullptr, sqlite3_finalize};
  Statement keyed_{nullptr, sqlite3_finalize};
  std::string prepared_for_;  // the table and columns the statements read
  Ask ask_;
  Work work_;
  RowBatch batch_;
  std::atomic<bool> stop_{false};
  base::Background<int> pending_;
};

}  // namespace kestrine::dao::detail
