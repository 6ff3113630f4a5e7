#include "dao/recordset/key_scan.h"

#include <sqlite3.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "dao/db_core.h"
#include "dao/engine_connection.h"
#include "dao/layer_state.h"
#include "dao/recordset/row_prefetch.h"

namespace kestrine::dao::detail {

namespace {

// Numbers compare exactly as doubles up to 2^53; an integer beyond, a text (ordered by
// its collation) or a blob leaves the order to the engine.
constexpr double kExact = 9007199254740992.0;

// Steps `s` to its end, each row added to `out`. The engine's last code: SQLITE_DONE when
// every row was read, SQLITE_INTERRUPT once `stop` is set; `orderable` false (and reading
// ended) at a value that cannot be ordered as a number.
int read_scan_rows(sqlite3_stmt* s, std::size_t order_values, KeyScanRows& out, bool& orderable,
                   const std::atomic<bool>* stop = nullptr) {
  orderable = true;
  int rc;
  long n = 0;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    if (stop != nullptr && (++n & 1023) == 0 && stop->load(std::memory_order_relaxed))
      return SQLITE_INTERRUPT;
    out.rowids.push_back(sqlite3_column_int64(s, 0));
    for (std::size_t k = 0; k < order_values; ++k) {
      // One look-up of the column for its type and its number, as read_number makes.
      sqlite3_value* v = sqlite3_column_value(s, static_cast<int>(k + 1));
      switch (sqlite3_value_type(v)) {
        case SQLITE_NULL:
          out.values.push_back(std::numeric_limits<double>::quiet_NaN());
          break;
        case SQLITE_INTEGER: {
          const std::int64_t i = sqlite3_value_int64(v);
          if (static_cast<double>(i) >= kExact || static_cast<double>(i) <= -kExact) {
            orderable = false;
            return SQLITE_DONE;
          }
          out.values.push_back(static_cast<double>(i));
          break;
        }
        case SQLITE_FLOAT:
          out.values.push_back(sqlite3_value_double(v));
          break;
        default:
          orderable = false;
          return SQLITE_DONE;
      }
    }
  }
  return rc;
}

// The stretches of a scan, claimed one at a time: the connection from the first on, the
// side connection from the last back, until the two meet.
struct Stretches {
  std::vector<std::pair<std::int64_t, std::int64_t>> bounds;
  std::vector<KeyScanRows> parts;
  std::mutex claims;
  // The next the connection claims; one past the next the side connection does (the
  // stretches from `high` on are the side connection's once the two have met).
  int low = 0, high = 0;
  std::atomic<bool> side_claimed_a_stretch{false};

  int claim_low() {
    const std::lock_guard<std::mutex> hold(claims);
    return low < high ? low++ : -1;
  }
  int claim_high() {
    const std::lock_guard<std::mutex> hold(claims);
    if (low >= high) return -1;
    side_claimed_a_stretch = true;
    return --high;
  }
};

// Binds the scan's own parameters, from ?1.
void bind_params(sqlite3_stmt* s, const std::vector<Value>& params) {
  for (std::size_t i = 0; i < params.size(); ++i) bind_value(s, static_cast<int>(i + 1), params[i]);
}

// Binds the scan's own parameters, then the stretch's bounds.
void bind_stretch(sqlite3_stmt* s, const std::vector<Value>& params,
                  const std::pair<std::int64_t, std::int64_t>& bounds) {
  bind_params(s, params);
  sqlite3_bind_int64(s, sqlite3_bind_parameter_index(s, ":scan_low"), bounds.first);
  sqlite3_bind_int64(s, sqlite3_bind_parameter_index(s, ":scan_high"), bounds.second);
}

// On the side connection's thread: reads stretches from the last back, SQLITE_DONE once
// every one it claimed is read whole. A value it cannot order ends it: the connection then
// reads its stretches, and meets the value itself. Touches only its connection, the
// stretches it claims and what scan_keys keeps for it until it ends.
int read_stretches_aside(sqlite3* db, const std::atomic<bool>& stop, const std::string& sql,
                         const std::vector<Value>& params, std::size_t order_values,
                         Stretches& st) {
  const Statement s = prepare_side_statement(db, sql.c_str(), sqlite3_db_filename(db, "main"));
  for (int i; (i = st.claim_high()) >= 0;) {
    if (stop.load()) return SQLITE_INTERRUPT;
    const auto at = static_cast<std::size_t>(i);
    StmtUse use(s.get());
    bind_stretch(s.get(), params, st.bounds[at]);
    bool orderable = true;
    const int rc = read_scan_rows(s.get(), order_values, st.parts[at], orderable, &stop);
    if (rc != SQLITE_DONE) return rc;
    if (!orderable) return SQLITE_INTERRUPT;
  }
  return SQLITE_DONE;
}

// Lets the side connection's work go, waiting for its thread, on every way out.
struct SideWork {
  RowPrefetch* prefetch = nullptr;
  ~SideWork() {
    if (prefetch != nullptr) prefetch->discard();
  }
};

bool read_whole(DbCore& core, const KeyScan& scan, const std::vector<Value>& params,
                KeyScanRows& rows) {
  StmtUse s(core.statement(scan.sql));
  bind_params(s.get(), params);
  bool orderable = true;
  const int rc = read_scan_rows(s.get(), scan.order_values(), rows, orderable);
  if (rc != SQLITE_DONE) core.fail(rc);
  return orderable;
}

// The rowids the table holds, first and last; false where it holds none.
bool rowid_bounds(DbCore& core, const std::string& table, std::int64_t& first, std::int64_t& last) {
  StmtUse s(core.statement("SELECT (SELECT min(rowid) FROM " + table +
                           "), (SELECT max(rowid) FROM " + table + ")"));
  const int rc = sqlite3_step(s.get());
  if (rc != SQLITE_ROW) core.fail(rc);
  if (sqlite3_column_type(s.get(), 0) == SQLITE_NULL) return false;
  first = sqlite3_column_int64(s.get(), 0);
  last = sqlite3_column_int64(s.get(), 1);
  return true;
}

// Reads the stretches from `from` to `to` (one past) on the connection: false at a value
// that cannot be ordered as a number. Raises the engine's failure.
bool read_stretches_here(DbCore& core, const KeyScan& scan, const std::vector<Value>& params,
                         Stretches& st, int from, int to) {
  StmtUse s(core.statement(scan.stretch_sql));
  for (int i = from; i < to; ++i) {
    const auto at = static_cast<std::size_t>(i);
    st.parts[at] = KeyScanRows{};
    bind_stretch(s.get(), params, st.bounds[at]);
    bool orderable = true;
    const int rc = read_scan_rows(s.get(), scan.order_values(), st.parts[at], orderable);
    sqlite3_reset(s.get());
    if (rc != SQLITE_DONE) core.fail(rc);
    if (!orderable) return false;
  }
  return true;
}

}  // namespace

bool scan_keys(DbCore& core, const KeyScan& scan, const std::vector<Value>& params,
               KeyScanRows& rows) {
  const LayerState::KeyScanShare& share = layer_state().key_scan_share;
  if (scan.stretch_sql.empty() || share.stretches < 2) return read_whole(core, scan, params, rows);
  // The stretches, each a statement of its own, read one state of the file: that of the
  // connection's transaction, or, outside one, the file as it stood when its commits were
  // counted, where they are as many once every stretch is read. A connection that cannot
  // count them reads the scan in one statement.
  const bool in_transaction = sqlite3_get_autocommit(core.db()) == 0;
  const std::int64_t commits = in_transaction ? -1 : core.commits_before_side_reads();
  if (!in_transaction && commits < 0) return read_whole(core, scan, params, rows);
  std::int64_t first = 0, last = 0, span = 0;
  if (!rowid_bounds(core, scan.table, first, last)) return true;
  // A short table, or one whose rowids cannot be cut into stretches, is read whole.
  if (__builtin_sub_overflow(last, first, &span) || span < 2 * share.after)
    return read_whole(core, scan, params, rows);

  Stretches st;
  const std::int64_t width = span / share.stretches + 1;
  for (std::int64_t low = first; low <= last;) {
    const std::int64_t high = last - low < width ? last : low + width - 1;
    st.bounds.emplace_back(low, high);
    if (high == last) break;
    low = high + 1;
  }
  int count = static_cast<int>(st.bounds.size());
  st.parts.resize(st.bounds.size());
  st.high = count;

  SideWork side;
  long read_here = 0;
  for (int i; (i = st.claim_low()) >= 0;) {
    if (!read_stretches_here(core, scan, params, st, i, i + 1)) return false;
    read_here += static_cast<long>(st.parts[static_cast<std::size_t>(i)].rowids.size());
    if (i == 0 && share.after_first_stretch) share.after_first_stretch();
    // A scan that holds few rows (one line of many, say) reads the rest of the table's
    // rowids in one statement: a statement a stretch would cost more than it reads.
    if (side.prefetch == nullptr && i >= 3 && i + 2 < count &&
        read_here * count < 2 * share.after * (i + 1)) {
      st.bounds[static_cast<std::size_t>(i + 1)].second = last;
      count = st.high = i + 2;
      st.bounds.resize(static_cast<std::size_t>(count));
      st.parts.resize(static_cast<std::size_t>(count));
      continue;
    }
    // A scan of many rows (as many as `after` or, by the stretches read, likely to be twice
    // as many) shares what is left of it with a side connection that may read for this one
    // (checks 1 and 3 of the prefetch rule; rule 1 of dao/recordset/side_connection_reads.h).
    const bool many = read_here >= share.after || read_here * count >= 2 * share.after * (i + 1);
    if (side.prefetch != nullptr || !many || st.high - st.low < 2) continue;
    if (in_transaction && !core.reads_as_committed()) continue;
    for (const auto& p : core.prefetches()) {
      if (p->busy()) continue;
      side.prefetch = p.get();
      p->start_work([&scan, &params, &st](sqlite3* db, const std::atomic<bool>& stop) {
        return read_stretches_aside(db, stop, scan.stretch_sql, params, scan.order_values(), st);
      });
      if (share.wait_for_side)
        while (!st.side_claimed_a_stretch && !p->no_thread_fetching()) std::this_thread::yield();
      break;
    }
  }
  bool side_stretches_stand = false;
  if (side.prefetch != nullptr) {
    const int rc = side.prefetch->finish_work();
    side.prefetch = nullptr;
    // Check 3 of the prefetch rule, once read; outside a transaction, the count below.
    side_stretches_stand = rc == SQLITE_DONE && (!in_transaction || core.prefetch_reads_as_own());
  }
  // What the side connection did not read whole, or read in another state of the file,
  // this one reads.
  if (!side_stretches_stand && !read_stretches_here(core, scan, params, st, st.high, count))
    return false;
  if (!in_transaction && core.count_commits() != commits) {
    // A commit came between two stretches: one statement reads one state.
    return read_whole(core, scan, params, rows);
  }
  if (side_stretches_stand) layer_state().key_stretches_taken_from_side += count - st.high;
  std::size_t n = 0;
  for (const KeyScanRows& p : st.parts) n += p.rowids.size();
  rows.rowids.reserve(n);
  rows.values.reserve(n * scan.order_values());
  for (const KeyScanRows& p : st.parts) {
    rows.rowids.insert(rows.rowids.end(), p.rowids.begin(), p.rowids.end());
    rows.values.insert(rows.values.end(), p.values.begin(), p.values.end());
  }
  return true;
}

}  // namespace kestrine::dao::detail
