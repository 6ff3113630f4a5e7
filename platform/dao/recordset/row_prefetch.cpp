#include "dao/recordset/row_prefetch.h"

#include <algorithm>
#include <exception>
#include <string>
#include <system_error>

#include "base/background_work.h"
#include "dao/dao_error.h"
#include "dao/jet_sql/jet_functions.h"
#include "dao/recordset/packed_numbers.h"

namespace kestrine::dao::detail {

namespace {
// A range of keys reads rows up to this far apart, and is worth its statement for at
// least this many rows on average.
constexpr std::int64_t kAheadGap = 8;
constexpr long kAheadRowsPerRange = 8;

// A side connection keeps this share of the file in its page cache, at most kSideCacheMostKiB
// and never less than the engine's own: a walk in another order than the file's comes back
// to the pages of its last batches (the repeats of a line's positions lie a stretch of the
// file apart, and the stretch grows with the survey), and each page let go would be read
// again. The bound keeps a large survey's side connections a few megabytes each.
constexpr std::uintmax_t kSideCacheShare = 32;
constexpr std::uintmax_t kSideCacheMostKiB = 8192;

void size_side_cache(sqlite3* db, const std::filesystem::path& file) {
  std::error_code ec;
  const std::uintmax_t bytes = std::filesystem::file_size(file, ec);
  if (ec) return;
  const std::uintmax_t kib = std::min(bytes / kSideCacheShare / 1024, kSideCacheMostKiB);
  // The engine's own size: kibibytes where negative, pages where positive.
  const std::int64_t own = pragma_number(db, "PRAGMA cache_size");
  const std::int64_t own_kib = own < 0 ? -own : own * pragma_number(db, "PRAGMA page_size") / 1024;
  if (static_cast<std::int64_t>(kib) <= own_kib) return;
  // A cache left as it was only reads pages again: the outcome is not checked.
  sqlite3_exec(db, ("PRAGMA cache_size = -" + std::to_string(kib)).c_str(), nullptr, nullptr,
               nullptr);
}

bool stopped(const std::atomic<bool>* stop) {
  return stop != nullptr && stop->load(std::memory_order_relaxed);
}

// The fields of the row `s` stands on (from its column 1) into the batch's row `slot`;
// false where the packed numbers are not what the statement should give.
bool read_fields(sqlite3_stmt* s, const FetchedFields& fields, RowBatch& batch, size_t slot) {
  const size_t nf = fields.size();
  Number* row_numbers = batch.numbers.data() + slot * fields.number_count;
  Value* row_values = batch.values.data() + slot * fields.value_count;
  if (fields.packed) {
    if (!unpack_numbers(s, 1, fields.number_count, row_numbers)) return false;
    int column = 1 + static_cast<int>(packed_columns(fields.number_count));
    for (size_t j = 0; j < nf; ++j)
      if (!fields.is_number[j]) read_value_into(*row_values++, s, column++, fields.types[j]);
  } else {
    for (size_t j = 0; j < nf; ++j) {
      if (fields.is_number[j])
        *row_numbers++ = read_number(s, static_cast<int>(j + 1), fields.types[j]);
      else
        read_value_into(*row_values++, s, static_cast<int>(j + 1), fields.types[j]);
    }
  }
  batch.found[slot] = 1;
  return true;
}
}  // namespace

void RowBatch::make_room(long rows, const FetchedFields& fields) {
  const auto n = static_cast<size_t>(rows);
  found.assign(n, 0);
  if (numbers.size() < n * fields.number_count) numbers.resize(n * fields.number_count);
  if (values.size() < n * fields.value_count) values.resize(n * fields.value_count);
}

bool plan_key_ranges(const std::int64_t* keys, long n, RowBatch& batch) {
  std::vector<std::pair<std::int64_t, long>>& order = batch.order;
  order.clear();
  for (long i = 0; i < n; ++i) order.emplace_back(keys[i], i);
  if (!std::is_sorted(order.begin(), order.end())) std::sort(order.begin(), order.end());
  // A run ends where the next key lies more than kAheadGap past the last one. The ranges
  // together may read as many rows outside the batch as it holds, no more.
  std::vector<size_t>& runs = batch.runs;  // the first entry of each run, then the end
  runs.assign(1, 0);
  std::int64_t spanned = 1;
  for (size_t i = 1; i < order.size(); ++i) {
    const std::int64_t step = order[i].first - order[i - 1].first;
    if (step > kAheadGap) {
      runs.push_back(i);
      spanned += 1;
    } else {
      spanned += step;
    }
  }
  if ((runs.size() > 1 && static_cast<long>(runs.size()) * kAheadRowsPerRange > n) ||
      spanned >= 2 * n)
    return false;
  runs.push_back(order.size());
  return true;
}

namespace {
std::string select_rows(const std::string& table, const std::string& columns) {
  return "SELECT rowid" + (columns.empty() ? "" : ", " + columns) + " FROM " + table;
}
}  // namespace

std::string key_range_sql(const std::string& table, const std::string& columns) {
  return select_rows(table, columns) + " WHERE rowid >= ?1 AND rowid <= ?2 ORDER BY rowid";
}

std::string key_sql(const std::string& table, const std::string& columns) {
  return select_rows(table, columns) + " WHERE rowid = ?1";
}

int read_key_ranges(sqlite3_stmt* range, const FetchedFields& fields, RowBatch& batch,
                    const std::atomic<bool>* stop) {
  const std::vector<std::pair<std::int64_t, long>>& order = batch.order;
  for (size_t r = 0; r + 1 < batch.runs.size(); ++r) {
    if (stopped(stop)) return SQLITE_INTERRUPT;
    size_t i = batch.runs[r];
    const size_t last = batch.runs[r + 1];
    StmtUse s(range, true);  // both parameters are bound each time
    sqlite3_bind_int64(s.get(), 1, order[i].first);
    sqlite3_bind_int64(s.get(), 2, order[last - 1].first);
    int rc = SQLITE_DONE;
    while (i < last && (rc = sqlite3_step(s.get())) == SQLITE_ROW) {
      const std::int64_t k = sqlite3_column_int64(s.get(), 0);
      while (i < last && order[i].first < k) ++i;      // gone
      if (i == last || order[i].first != k) continue;  // a row outside the batch
      if (!read_fields(s.get(), fields, batch, static_cast<size_t>(order[i++].second)))
        return SQLITE_MISMATCH;
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return rc;
  }
  return SQLITE_DONE;
}

int read_by_keys(sqlite3_stmt* keyed, const std::int64_t* keys, long n, const FetchedFields& fields,
                 RowBatch& batch, const std::atomic<bool>* stop) {
  for (long i = 0; i < n; ++i) {
    if (stopped(stop)) return SQLITE_INTERRUPT;
    StmtUse s(keyed, true);  // its one parameter is bound each time
    sqlite3_bind_int64(s.get(), 1, keys[i]);
    const int rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) {
      if (!read_fields(s.get(), fields, batch, static_cast<size_t>(i))) return SQLITE_MISMATCH;
    } else if (rc != SQLITE_DONE) {  // done at once: the row is gone
      return rc;
    }
  }
  return SQLITE_DONE;
}

// Check 2 of the prefetch rule (top of row_prefetch.h).
Connection open_prefetch_connection(const std::filesystem::path& file, const FileIdentity& identity,
                                    int flags) {
  Connection db = open_side_connection(file, flags);
  // A file held a moment by another is read on the walk's own connection at once.
  sqlite3_busy_timeout(db.get(), 0);
  // A file put in the other's place since it was opened is not the one it reads.
  if (!identity.known() || !(identity_of(file) == identity)) db.reset();
  return db;
}

CommitWatch::CommitWatch(const std::filesystem::path& file, const FileIdentity& identity) {
  try {
    db_ = open_prefetch_connection(file, identity);
    if (db_) version_ = prepare_side_statement(db_.get(), "PRAGMA data_version", file);
  } catch (const std::exception&) {
    version_.reset();
    db_.reset();
  }
}

std::int64_t CommitWatch::count() {
  if (!version_) return -1;
  StmtUse s(version_.get());
  return sqlite3_step(s.get()) == SQLITE_ROW ? sqlite3_column_int64(s.get(), 0) : -1;
}

void RowPrefetch::start(Ask ask) { launch(std::move(ask), nullptr); }

void RowPrefetch::start_work(Work work) { launch(Ask{}, std::move(work)); }

void RowPrefetch::launch(Ask ask, Work work) {
  wait();
  ask_ = std::move(ask);
  work_ = std::move(work);
  stop_ = false;
  pending_ = base::start_in_background([this] { return fetch(); });
}

void RowPrefetch::let_connection_go() {
  // Whatever failed (the file could not be opened, a read failed), what comes next starts
  // from a connection of its own again.
  range_.reset();
  keyed_.reset();
  db_.reset();
  prepared_for_.clear();
}

bool RowPrefetch::finish(RowBatch& into) {
  if (!pending_.valid()) return false;
  const int rc = pending_.get();
  if (rc != SQLITE_DONE) {
    let_connection_go();
    return false;
  }
  std::swap(into, batch_);
  return true;
}

int RowPrefetch::finish_work() {
  if (!pending_.valid()) return SQLITE_MISUSE;
  const int rc = pending_.get();
  work_ = nullptr;
  if (rc != SQLITE_DONE) let_connection_go();
  return rc;
}

void RowPrefetch::wait() {
  if (!pending_.valid()) return;
  // A batch left to be fetched when taken is let go unfetched.
  if (pending_.wait_for(std::chrono::seconds(0)) == std::future_status::deferred)
    pending_ = {};
  else
    pending_.get();
}

void RowPrefetch::prepare() {
  const std::string wanted = ask_.table + '\n' + ask_.columns;
  if (range_ && prepared_for_ == wanted) return;
  range_.reset();
  keyed_.reset();
  prepared_for_.clear();
  range_ =
      prepare_side_statement(db_.get(), key_range_sql(ask_.table, ask_.columns).c_str(), file_);
  keyed_ = prepare_side_statement(db_.get(), key_sql(ask_.table, ask_.columns).c_str(), file_);
  prepared_for_ = wanted;
}

// On the background thread: touches only this object's connection, statements and batch.
// Check 5 of the prefetch rule (top of row_prefetch.h): the batch in one read transaction.
int RowPrefetch::fetch() {
  try {
    if (!db_) {
      db_ = open_prefetch_connection(file_, identity_);
      if (!db_) return SQLITE_CANTOPEN;
      // A work's statements may call the expression functions of the system's SQL.
      jet::register_functions(db_.get());
      size_side_cache(db_.get(), file_);
    }
    sqlite3* db = db_.get();
    if (!work_) prepare();
    // The batch, or the work, is read in one state of the file.
    int rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return rc;
    if (work_) {
      rc = work_(db, stop_);
    } else {
      const auto n = static_cast<long>(ask_.keys.size());
      batch_.make_room(n, ask_.fields);
      rc = plan_key_ranges(ask_.keys.data(), n, batch_)
               ? read_key_ranges(range_.get(), ask_.fields, batch_, &stop_)
               : read_by_keys(keyed_.get(), ask_.keys.data(), n, ask_.fields, batch_, &stop_);
    }
    const int end = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return rc == SQLITE_DONE && end != SQLITE_OK ? end : rc;
  } catch (const std::exception&) {
    return SQLITE_ERROR;
  }
}

}  // namespace kestrine::dao::detail
