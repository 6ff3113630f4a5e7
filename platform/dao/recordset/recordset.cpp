#include "dao/recordset/recordset.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

#include "dao/dao_error.h"
#include "dao/jet_sql/jet_tokens.h"
#include "dao/jet_sql/jet_translate.h"
#include "dao/layer_state.h"
#include "dao/recordset/packed_numbers.h"
#include "dao/recordset/recordset_impl.h"

namespace kestrine::dao {

namespace detail {

using jet::lower;
using jet::quote_identifier;

namespace {
[[noreturn]] void no_current() { raise(err::NoCurrentRecord, "No current record."); }
[[noreturn]] void read_only() {
  raise(err::ReadOnly, "Cannot update. Database or object is read-only.");
}
[[noreturn]] void bad_bookmark() { raise(3159, "Not a valid bookmark."); }
[[noreturn]] void update_without_edit() {
  raise(err::UpdateWithoutEdit, "Update or CancelUpdate without AddNew or Edit.");
}
[[noreturn]] void counter_not_updatable() { raise(3164, "Field cannot be updated."); }
[[noreturn]] void item_not_found() {
  raise(err::ItemNotFound, "Item not found in this collection.");
}
[[noreturn]] void not_supported() {
  raise(3251, "Operation is not supported for this type of object.");
}

bool starts_with_select(const std::string& s) {
  size_t i = 0;
  while (i < s.size() &&
         (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n' || s[i] == '('))
    ++i;
  return s.size() - i >= 6 && jet::iequals(std::string_view(s).substr(i, 6), "SELECT") &&
         (s.size() - i == 6 || !std::isalnum(static_cast<unsigned char>(s[i + 6])));
}
}  // namespace

void RecordsetImpl::closed() { raise(err::ObjectClosed, "Object invalid or no longer set."); }

int RecordsetImpl::field_index(std::string_view name) const {
  auto it = by_name.find(lower(name));
  if (it == by_name.end()) item_not_found();
  return it->second;
}

void RecordsetImpl::index_names() {
  by_name.clear();
  for (size_t i = 0; i < fields.size(); ++i) {
    fields[i].kind = unchecked_kind(fields[i].type);
    by_name.emplace(lower(fields[i].name), static_cast<int>(i));
  }
  field_count = fields.size();
  // Recordsets are opened on more than one thread.
  static std::atomic<std::uint64_t> last_fields_id{0};
  fields_id = ++last_fields_id;
}

void RecordsetImpl::index_table_names() {
  index_names();
  for (size_t i = 0; i < fields.size(); ++i) {
    const std::string& n = table->columns[static_cast<size_t>(fields[i].table_column)].name;
    by_name.emplace(lower(table->name + "." + n), static_cast<int>(i));
  }
}

bool RecordsetImpl::load(long p) {
  have_current = false;
  refetch = false;
  if (p < 0 || p >= count()) return false;
  if (!dynaset) {
    have_current = true;  // a snapshot's fields are read from its rows
    return true;
  }
  if (first_load) {
    // The fields the caller reads are learnt on the first row, read whole.
    if (!fetch_row(p)) return false;
    first_load = false;
    return true;
  }
  return fetch_wanted(p);
}

namespace {
// Rows fetched ahead start after this many forward moves with nothing written, and
// grow with the walk (each batch at most as long as the run before it), so that a walk
// that writes as it goes wastes no more than it reads.
constexpr long kAheadAfter = 4;
constexpr long kAheadMost = 256;  // rows held at most
}  // namespace

bool RecordsetImpl::fetch_wanted(long p) {
  if (fetch_sql_stale) build_fetch_sql();
  const bool forward = p == ahead.fetched + 1 && core->unchanged(stamp);
  ahead.fetched = p;
  if (!forward) {
    ahead.run = 0;
    ahead.retry = 0;
    ahead.prefetched = false;
    ahead.drop();
    return fetch_keyed(p);
  }
  ++ahead.run;
  if (p == ahead.next && p < ahead.end) return take_ahead(p);
  ahead.drop();
  if (take_prefetched(p)) {
    ask_prefetch(ahead.end);
    return take_ahead(p);
  }
  const bool fetched = ahead.run >= kAheadAfter && p >= ahead.retry && count() - p > 1
                           ? fetch_ahead(p)
                           : fetch_keyed(p);
  if (fetched) ask_prefetch(std::max(ahead.end, p + 1));
  return fetched;
}

bool RecordsetImpl::fetch_keyed(long p) {
  if (!fetch_stmt || fetch_generation != core->statement_generation()) {
    fetch_stmt = core->statement(fetch_sql);
    fetch_generation = core->statement_generation();
  }
  StmtUse s(fetch_stmt, true);  // its one parameter is bound each time
  sqlite3_bind_int64(s.get(), 1, keys[static_cast<size_t>(p)]);
  int rc = sqlite3_step(s.get());
  if (rc == SQLITE_DONE) return false;  // deleted underneath us
  if (rc != SQLITE_ROW) core->fail(rc);
  start_current();
  for (size_t j = 0; j < fetch_fields.size(); ++j)
    read_current(static_cast<size_t>(fetch_fields[j]), s.get(), static_cast<int>(j));
  full_row = false;
  stamp = core->read_stamp();
  have_current = true;
  return true;
}

bool RecordsetImpl::fetch_ahead(long p) {
  const long n = std::min({ahead.run, kAheadMost, count() - p});
  // Keys spread wider than the ranges take are fetched by key, which costs the engine
  // less there.
  if (!plan_key_ranges(keys.data() + p, n, ahead.rows)) {
    // Tried again once as many rows have been fetched by key, over a longer stretch.
    ahead.retry = p + n;
    return fetch_keyed(p);
  }
  if (ahead.sql.empty()) {
    ahead.sql = key_range_sql(quote_identifier(table->name), ahead.columns);
    ahead.stmt = nullptr;
  }
  if (!ahead.stmt || ahead.generation != core->statement_generation()) {
    ahead.stmt = core->statement(ahead.sql);
    ahead.generation = core->statement_generation();
  }
  ahead.rows.make_room(n, ahead_fields);
  const int rc = read_key_ranges(ahead.stmt, ahead_fields, ahead.rows);
  if (rc != SQLITE_DONE) core->fail(rc);
  // Taken once the statements are done: only a transaction of the caller's keeps them
  // valid, and within it they read one state of the file.
  ahead.stamp = core->read_stamp();
  ahead.first = ahead.next = p;
  ahead.end = p + n;
  return take_ahead(p);
}

bool RecordsetImpl::take_ahead(long p) {
  const auto r = static_cast<size_t>(p - ahead.first);
  ahead.next = p + 1;
  if (!ahead.rows.found[r]) return false;  // deleted underneath us
  start_current();
  const Number* row_numbers = ahead.rows.numbers.data() + r * ahead_fields.number_count;
  for (const size_t i : ahead_number_fields) numbers[i] = *row_numbers++;
  // Each row held is taken once (`next` moves past it, and a move elsewhere lets the rows
  // go): its blobs are handed over, not copied, the row keeping the current row's old
  // storage until the batch is read again. A text, mostly a few letters, costs less to copy.
  Value* row_values = ahead.rows.values.data() + r * ahead_fields.value_count;
  for (const size_t i : ahead_value_fields) {
    Value& held = *row_values++;
    if (held.kind() == ValueKind::Binary)
      std::swap(current[i], held);
    else
      current[i].assign_keeping_storage(held);
  }
  full_row = false;
  stamp = ahead.stamp;
  have_current = true;
  return true;
}

void RecordsetImpl::ask_prefetch(long from) {
  const LayerState::WalkPrefetch& w = layer_state().walk_prefetch;
  if (prefetch_refused || from >= count() || ahead.run < w.after ||
      (!ahead.prefetched && count() - from < w.least))
    return;
  const DbCore::ReadStamp now = core->read_stamp();
  // Part of check 3 of the prefetch rule (dao/recordset/row_prefetch.h), asked again once read.
  if (now.changes < 0 || !core->reads_as_committed()) return;
  std::vector<std::unique_ptr<RowPrefetch>>& prefetches = core->prefetches();
  if (prefetches.empty()) {
    prefetch_refused = true;
    return;
  }
  // The batches follow on from those asked for already.
  long next = from;
  for (const auto& b : prefetches)
    if (b->busy() && b->asked().walk == this) next = std::max(next, b->end());
  for (const auto& b : prefetches) {
    if (next >= count()) return;
    if (b->busy()) {
      if (b->asked().walk == this) continue;
      // Another walk's batch that it has not taken: that walk went on without it.
      if (!b->no_thread_fetching()) continue;
      b->discard();
    }
    RowPrefetch::Ask a;
    a.walk = this;
    a.table = quote_identifier(table->name);
    a.columns = ahead.columns;
    a.fields = ahead_fields;
    const long n = std::min(w.batch, count() - next);
    a.keys.assign(keys.begin() + next, keys.begin() + next + n);
    a.first = next;
    a.stamp = now;
    a.serial = walk_serial;
    b->start(std::move(a));
    next += n;
  }
}

bool RecordsetImpl::take_prefetched(long p) {
  RowPrefetch* at = nullptr;
  bool asked = false;
  for (const auto& b : core->prefetches())
    if (b->busy() && b->asked().walk == this) {
      asked = true;
      if (b->asked().first == p) at = b.get();
    }
  if (!asked) return false;
  // Check 4 of the prefetch rule (dao/recordset/row_prefetch.h). The rows stand for the walk's from
  // `p` only while it fetches the same fields of the same keys, nothing was written on this
  // connection since they were asked for, and no other connection has committed since this one's
  // transaction began (asked once they have been read).
  if (at == nullptr || at->asked().serial != walk_serial || !core->unchanged(at->asked().stamp)) {
    drop_prefetch();
    return false;
  }
  if (!at->finish(ahead.rows)) {
    drop_prefetch();
    prefetch_refused = true;  // the walk's own connection fetches the rest
    return false;
  }
  if (!core->prefetch_reads_as_own()) {
    drop_prefetch();
    return false;
  }
  const RowPrefetch::Ask& a = at->asked();
  layer_state().rows_taken_prefetched += static_cast<long long>(a.keys.size());
  ahead.stamp = a.stamp;
  ahead.first = ahead.next = p;
  ahead.end = at->end();
  ahead.prefetched = true;
  return true;
}

void RecordsetImpl::drop_prefetch() {
  if (!core) return;
  for (const auto& b : core->prefetches_made())
    if (b->busy() && b->asked().walk == this) b->discard();
}

bool RecordsetImpl::fetch_row(long p) {
  ahead.fetched = p;
  StmtUse s(core->statement(full_fetch_sql));
  sqlite3_bind_int64(s.get(), 1, keys[static_cast<size_t>(p)]);
  int rc = sqlite3_step(s.get());
  if (rc == SQLITE_DONE) return false;
  if (rc != SQLITE_ROW) core->fail(rc);
  start_current();
  for (size_t i = 0; i < fields.size(); ++i) read_current(i, s.get(), static_cast<int>(i));
  full_row = true;
  stamp = core->read_stamp();
  have_current = true;
  return true;
}

void RecordsetImpl::build_fetch_sql() {
  std::string cols;
  std::vector<std::string> quoted;
  for (int f : fetch_fields) {
    const auto& c =
        table->columns[static_cast<size_t>(fields[static_cast<size_t>(f)].table_column)];
    quoted.push_back(quote_identifier(c.name));
    cols += (cols.empty() ? "" : ", ") + quoted.back();
  }
  fetch_sql = "SELECT " + (cols.empty() ? std::string("1") : cols) + " FROM " +
              quote_identifier(table->name) + " WHERE rowid = ?1";
  fetch_sql_stale = false;
  fetch_stmt = nullptr;
  ahead.drop();
  ahead.sql.clear();
  ahead_fields.clear();
  ahead_number_fields.clear();
  ahead_value_fields.clear();
  for (int f : fetch_fields) {
    const auto i = static_cast<size_t>(f);
    const bool number = number_field[i] != 0;
    ahead_fields.add(fields[i].type, number);
    (number ? ahead_number_fields : ahead_value_fields).push_back(i);
  }
  // The rows fetched ahead are many: their numbers are read packed.
  ahead.columns = packed_select_list(core->db(), quoted, ahead_fields);
  ++walk_serial;
}

void RecordsetImpl::fetch_field(int index) {
  const auto k = static_cast<size_t>(index);
  want(k);
  // A writable dynaset's rows are whole from here on, as when a move fetched them whole.
  // A read-only one's row is fetched whole too inside a read transaction, where the row
  // stays as stored until this connection writes (its stamp), so that the first reads
  // of the row's other fields fetch nothing more (a walk's first row reads all of them);
  // outside one, the fields read so far are fetched again with this one.
  bool fetched;
  if (!read_only) {
    fetched = fetch_row(pos);
  } else if (core->read_stamp().changes >= 0) {
    ahead.run = 0;  // the walk forward starts again, as after any other fetch by key
    ahead.drop();
    fetched = fetch_row(pos);
  } else {
    fetched = fetch_wanted(pos);
  }
  if (!fetched) {
    abandon_edit();  // the row the edit was for is gone
    erase_key(pos);
    deleted_here = true;
    raise(err::RecordDeleted, "Record is deleted.");
  }
  // The edit buffer takes the fields it did not hold; changed ones stay as set.
  if (mode == EditMode::Edit)
    for (size_t i = 0; i < fields.size(); ++i)
      if (!dirty[i] && (i == k || !wanted[i])) buffer[i] = current_value(i);
}

void RecordsetImpl::erase_key(long p) {
  keys.erase(keys.begin() + p);
  key_pos_valid = false;
  ahead.drop();  // the rows held ahead moved up
  ++walk_serial;
}

void RecordsetImpl::add_key(std::int64_t key) {
  if (!keys.empty() && key <= keys.back()) keys_ascending = false;
  keys.push_back(key);
  if (key_pos_valid) key_pos[key] = static_cast<long>(keys.size()) - 1;
}

long RecordsetImpl::position_of(std::int64_t key) {
  if (!dynaset) return key >= 0 && key < count() ? static_cast<long>(key) : -1;
  // Rows just added sit at the end: look there first.
  for (long p = count() - 1, n = 0; p >= 0 && n < 4; --p, ++n)
    if (keys[static_cast<size_t>(p)] == key) return p;
  if (!key_pos_valid) {
    key_pos.clear();
    key_pos.reserve(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) key_pos.emplace(keys[i], static_cast<long>(i));
    key_pos_valid = true;
  }
  auto it = key_pos.find(key);
  return it == key_pos.end() ? -1 : it->second;
}

void RecordsetImpl::step_forward() {
  have_current = false;
  if (!forward_stmt) return;
  const int rc = sqlite3_step(forward_stmt);
  if (rc == SQLITE_ROW) {
    forward_key = sqlite3_column_int64(forward_stmt, 0);
    have_current = true;
    return;
  }
  // Past its last row the statement lets go of the file.
  end_forward();
  if (rc != SQLITE_DONE) core->fail(rc);
}

void RecordsetImpl::settle_forward() {
  deleted_here = false;
  while (pos < count() && !load(pos))
    if (dynaset) erase_key(pos);
}

void RecordsetImpl::settle_backward() {
  deleted_here = false;
  while (pos >= 0 && !load(pos)) {
    if (dynaset) erase_key(pos);
    --pos;
  }
}

void RecordsetImpl::load_keys() {
  ahead.drop();
  ++walk_serial;
  ahead.fetched = -2;
  keys.clear();
  keys_ascending = true;
  key_pos_valid = false;
  if (!scan.sql.empty()) {
    if (load_keys_in_order()) return;
    // A value it cannot order is the engine's to order from now on, at each requery too.
    scan = KeyScan{};
  }
  StmtUse s(core->statement(key_sql));
  for (size_t i = 0; i < params.size(); ++i)
    bind_value(s.get(), static_cast<int>(i + 1), params[i]);
  int rc;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    std::int64_t k = sqlite3_column_int64(s.get(), 0);
    if (!keys.empty() && k <= keys.back()) keys_ascending = false;
    keys.push_back(k);
  }
  if (rc != SQLITE_DONE) core->fail(rc);
}

namespace {
// An order value (a Null as a NaN) as a word whose unsigned order is the engine's: a Null
// before every number, -0 equal to 0; DESC reverses it.
std::uint64_t order_word(double v, bool descending) {
  std::uint64_t w = 0;
  if (!std::isnan(v)) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(v == 0 ? 0.0 : v);
    w = (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
  }
  return descending ? ~w : w;
}

// Row r's order values, then its key, as words whose unsigned order is the engine's order
// of the rows (ties by key), into `out`.
void put_order_words(const std::vector<std::int64_t>& rowids, const std::vector<double>& values,
                     const std::vector<char>& descending, size_t r, std::uint64_t* out) {
  const size_t nk = descending.size();
  for (size_t k = 0; k < nk; ++k) out[k] = order_word(values[r * nk + k], descending[k] != 0);
  out[nk] = static_cast<std::uint64_t>(rowids[r]) ^ (std::uint64_t{1} << 63);
}
}  // namespace

template <size_t W>
bool RecordsetImpl::add_keys_in_word_order(const std::vector<std::int64_t>& rowids,
                                           const std::vector<double>& values) {
  // The order values (as most orders have one to three) and the key, each as a word whose
  // unsigned order is the engine's, compared as words: rows mostly come in order
  // already, or in a few runs.
  constexpr size_t nk = W - 1;
  std::vector<std::array<std::uint64_t, W>> ordered(rowids.size());
  for (size_t r = 0; r < ordered.size(); ++r)
    put_order_words(rowids, values, scan.descending, r, ordered[r].data());
  if (!std::is_sorted(ordered.begin(), ordered.end())) std::sort(ordered.begin(), ordered.end());
  for (const auto& row : ordered)
    add_key(static_cast<std::int64_t>(row[nk] ^ (std::uint64_t{1} << 63)));
  return true;
}

bool RecordsetImpl::load_keys_in_order() {
  const size_t nk = scan.descending.size();
  KeyScanRows read;
  if (!scan_keys(*core, scan, params, read)) return false;
  const std::vector<std::int64_t>& rowids = read.rowids;
  const std::vector<double>& values = read.values;
  keys.reserve(rowids.size());
  switch (nk) {
    case 1:
      return add_keys_in_word_order<2>(rowids, values);
    case 2:
      return add_keys_in_word_order<3>(rowids, values);
    case 3:
      return add_keys_in_word_order<4>(rowids, values);
    default:
      break;
  }
  // A longer order: the same words, each row's one after another, its rows sorted by
  // their words (ties by key, the last word).
  const size_t w = nk + 1;
  std::vector<std::uint64_t> words(rowids.size() * w);
  for (size_t r = 0; r < rowids.size(); ++r)
    put_order_words(rowids, values, scan.descending, r, words.data() + r * w);
  std::vector<std::uint32_t> order(rowids.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
  const auto before = [&](std::uint32_t a, std::uint32_t b) {
    const std::uint64_t* wa = words.data() + a * w;
    const std::uint64_t* wb = words.data() + b * w;
    return std::lexicographical_compare(wa, wa + w, wb, wb + w);
  };
  // Rows mostly come in order already, as they were stored.
  if (!std::is_sorted(order.begin(), order.end(), before))
    std::sort(order.begin(), order.end(), before);
  for (const std::uint32_t i : order) add_key(rowids[i]);
  return true;
}

namespace {

// The recordset's fields as columns of table `t`, as the statement lists them (every column
// where it lists none); false where it names one the table lacks.
bool add_table_fields(RecordsetImpl& rs, const TableInfo& t, const jet::SelectShape& shape) {
  if (shape.columns.empty()) {
    for (size_t i = 0; i < t.columns.size(); ++i) {
      const ColumnInfo& c = t.columns[i];
      rs.fields.push_back(
          {c.name, c.type, c.size, true, static_cast<int>(i), c.counter ? kAutoIncrField : 0});
    }
    return true;
  }
  for (size_t i = 0; i < shape.columns.size(); ++i) {
    int k = t.find(shape.columns[i]);
    if (k < 0) return false;
    const ColumnInfo& c = t.columns[static_cast<size_t>(k)];
    rs.fields.push_back({shape.names[i], c.type, c.size, true, k, c.counter ? kAutoIncrField : 0});
  }
  return true;
}

// A forward-only walk: one statement of its own, stepped once to its first row.
void open_forward_only(RecordsetImpl& rs, const std::shared_ptr<const TableInfo>& t,
                       const jet::SelectShape& shape, const std::vector<Value>& params) {
  DbCore* core = rs.core.get();
  rs.forward_only = true;
  rs.read_only = true;
  rs.table = t;
  const std::string qt = quote_identifier(t->name);
  std::string sql = "SELECT " + qt + ".rowid";
  for (const FieldInfo& f : rs.fields)
    sql += ", " + qt + "." + quote_identifier(t->columns[static_cast<size_t>(f.table_column)].name);
  sql += " " + shape.from_clause + (shape.limit.empty() ? "" : " LIMIT " + shape.limit);
  // Its own statement, not one of the connection's cache, which may be emptied
  // between two moves.
  const int rc = sqlite3_prepare_v3(core->db(), sql.c_str(), static_cast<int>(sql.size()),
                                    SQLITE_PREPARE_PERSISTENT, &rs.forward_stmt, nullptr);
  if (rc != SQLITE_OK) {
    rs.end_forward();
    core->fail(rc);
  }
  for (size_t i = 0; i < params.size(); ++i)
    bind_value(rs.forward_stmt, static_cast<int>(i + 1), params[i]);
  rs.index_table_names();
  rs.current.resize(rs.fields.size());
  rs.read_for.assign(rs.fields.size(), -1);
  rs.pos = 0;
  rs.step_forward();
}

// Where a plain ORDER BY of number columns lets the layer order the keys itself: the scan
// of the rowids with those columns, and each one's direction.
void plan_key_scan(RecordsetImpl& rs, const TableInfo& t, const jet::SelectShape& shape) {
  // (The rows a TOP keeps are those of the engine's order.)
  if (!shape.columns.empty() || shape.order.empty() || !shape.limit.empty()) return;
  const std::string qt = quote_identifier(t.name);
  std::string order_columns;
  for (const jet::SelectShape::OrderTerm& term : shape.order) {
    const int k = t.find(term.column);
    // Texts and blobs are the engine's to order: a column made for them is left to it.
    if (k < 0 || !is_number_type(t.columns[static_cast<size_t>(k)].type)) {
      order_columns.clear();
      break;
    }
    order_columns += ", " + qt + "." + quote_identifier(t.columns[static_cast<size_t>(k)].name);
    rs.scan.descending.push_back(term.descending ? 1 : 0);
  }
  if (!order_columns.empty()) {
    const std::string select = "SELECT " + qt + ".rowid" + order_columns;
    rs.scan.table = qt;
    rs.scan.sql = select + " " + shape.filter_clause;
    // Read in stretches of rowids (dao/recordset/key_scan.h), the condition kept whole.
    rs.scan.stretch_sql = select + " FROM " + qt + " WHERE " +
                          (shape.condition.empty() ? "" : "(" + shape.condition + ") AND ") + qt +
                          ".rowid BETWEEN :scan_low AND :scan_high";
  } else {
    rs.scan.descending.clear();
  }
}

// A dynaset: its keys read at once, its rows fetched by key as the walk reaches them.
void open_dynaset(RecordsetImpl& rs, const std::shared_ptr<const TableInfo>& t,
                  const jet::SelectShape& shape, RecordsetType type) {
  rs.dynaset = true;
  rs.table = t;
  for (const FieldInfo& f : rs.fields) rs.number_field.push_back(is_number_type(f.type));
  rs.counter_field = -1;
  for (size_t i = 0; i < rs.fields.size(); ++i)
    if (t->counter >= 0 && rs.fields[i].table_column == t->counter)
      rs.counter_field = static_cast<int>(i);
  std::string qt = quote_identifier(t->name);
  rs.key_sql = "SELECT " + qt + ".rowid " + shape.from_clause +
               (shape.ordered ? ", " : " ORDER BY ") + qt + ".rowid" +
               (shape.limit.empty() ? "" : " LIMIT " + shape.limit);
  std::string cols;
  for (size_t i = 0; i < rs.fields.size(); ++i) {
    const std::string& n = t->columns[static_cast<size_t>(rs.fields[i].table_column)].name;
    cols += (i ? ", " : "") + quote_identifier(n);
  }
  rs.full_fetch_sql = "SELECT " + cols + " FROM " + qt + " WHERE rowid = ?1";
  rs.read_only = type == RecordsetType::ReadOnlyDynaset;
  plan_key_scan(rs, *t, shape);
  // A read-only dynaset fetches no field before one is read, not even on its first row.
  rs.first_load = !rs.read_only;
  rs.wanted.assign(rs.fields.size(), 0);
  rs.wanted_number.assign(rs.fields.size(), 0);
  rs.build_fetch_sql();
  rs.index_table_names();
  rs.load_keys();
  rs.pos = 0;
  rs.settle_forward();
}

// A snapshot: the rows are read once; they cannot be changed through the recordset.
void open_snapshot(RecordsetImpl& rs, const std::string& source, const std::string& sql,
                   const std::vector<Value>& params) {
  DbCore* core = rs.core.get();
  rs.snapshot_source = source;
  StmtUse s(core->statement(sql));
  for (size_t i = 0; i < params.size(); ++i)
    bind_value(s.get(), static_cast<int>(i + 1), params[i]);
  int n = sqlite3_column_count(s.get());
  std::vector<std::string> qualified(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    FieldInfo f;
    f.name = sqlite3_column_name(s.get(), i);
    const char* ot = sqlite3_column_table_name(s.get(), i);
    const char* oc = sqlite3_column_origin_name(s.get(), i);
    if (ot && oc) {
      if (auto t = core->table(ot); t && t->find(oc) >= 0) {
        const ColumnInfo& c = t->columns[static_cast<size_t>(t->find(oc))];
        f.type = c.type;
        f.size = c.size;
        f.typed = true;
        f.attributes = c.counter ? kAutoIncrField : 0;
        qualified[static_cast<size_t>(i)] = lower(t->name + "." + c.name);
      }
    }
    rs.fields.push_back(std::move(f));
  }
  rs.index_names();
  for (int i = 0; i < n; ++i)
    if (!qualified[static_cast<size_t>(i)].empty())
      rs.by_name.emplace(qualified[static_cast<size_t>(i)], i);
  int rc;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    std::vector<Value> row(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      const FieldInfo& f = rs.fields[static_cast<size_t>(i)];
      row[static_cast<size_t>(i)] = read_value(s.get(), i, f.type, f.typed);
    }
    rs.rows.push_back(std::move(row));
  }
  if (rc != SQLITE_DONE) core->fail(rc);
  rs.pos = 0;
  rs.settle_forward();
}

}  // namespace

std::unique_ptr<RecordsetImpl> open_recordset(std::shared_ptr<DbCore> core,
                                              const std::string& source,
                                              const std::vector<Value>& params,
                                              RecordsetType type) {
  auto rs = std::make_unique<RecordsetImpl>();
  rs->core = core;
  rs->params = params;
  std::string text = starts_with_select(source) ? source : "SELECT * FROM [" + source + "]";
  const jet::Translation tr = core->translate(text);
  if (tr.kind != jet::StatementKind::Select) raise(3219, "Invalid operation.");
  // A saved query reads as a snapshot, also where it names one table.
  const bool keyed = type == RecordsetType::Dynaset || type == RecordsetType::ReadOnlyDynaset ||
                     type == RecordsetType::ForwardOnly;
  if (tr.shape.updatable && keyed && !core->is_view(tr.shape.table)) {
    auto t = core->table(tr.shape.table);
    if (!t)
      raise(err::InputTableNotFound,
            "Could not find the input table or query '" + tr.shape.table + "'.");
    if (add_table_fields(*rs, *t, tr.shape)) {
      if (type == RecordsetType::ForwardOnly)
        open_forward_only(*rs, t, tr.shape, params);
      else
        open_dynaset(*rs, t, tr.shape, type);
      return rs;
    }
    rs->fields.clear();
  }
  open_snapshot(*rs, source, tr.sql, params);
  return rs;
}

void RecordsetImpl::find(const std::string& criteria, const std::vector<Value>& crit_params,
                         bool forward, bool from_edge) {
  ensure_open();
  if (forward_only) not_supported();
  abandon_edit();
  core->trim_statements();
  core->sync_peers();
  // A dynaset's criteria run over its table's columns, a snapshot's over its fields.
  std::string crit;
  if (dynaset && table) {
    crit = core->translate_criteria(table->name, criteria);
  } else {
    std::vector<jet::ColumnDef> typed;
    for (const FieldInfo& f : fields)
      if (f.typed) typed.push_back({f.name, f.type, f.size, false});
    crit = jet::translate_expression(criteria, typed);
  }
  long start = from_edge ? (forward ? -1 : count()) : pos;
  if (!from_edge && deleted_here && forward) --start;
  long found = -1;
  if (!dynaset) {
    std::string sql = "SELECT 1 FROM (SELECT ";
    for (size_t i = 0; i < fields.size(); ++i)
      sql += (i ? ", " : "") + std::string(":f") + std::to_string(i) + " COLLATE NOCASE AS " +
             quote_identifier(fields[i].name);
    sql += ") WHERE (" + crit + ")";
    StmtUse s(core->statement(sql));
    for (long p = forward ? start + 1 : start - 1; p >= 0 && p < count(); p += forward ? 1 : -1) {
      sqlite3_reset(s.get());
      const auto& row = rows[static_cast<size_t>(p)];
      for (size_t i = 0; i < row.size(); ++i) bind_value(s.get(), static_cast<int>(i + 1), row[i]);
      for (size_t i = 0; i < crit_params.size(); ++i)
        bind_value(s.get(), static_cast<int>(row.size() + i + 1), crit_params[i]);
      int rc = sqlite3_step(s.get());
      if (rc == SQLITE_ROW) {
        found = p;
        break;
      }
      if (rc != SQLITE_DONE) core->fail(rc);
    }
  } else {
    std::string qt = quote_identifier(table->name);
    std::string sql = "SELECT rowid FROM " + qt + " WHERE (" + crit + ")";
    bool bounded = keys_ascending && start >= 0 && start < count();
    if (keys_ascending) {
      if (bounded) sql += forward ? " AND rowid > ?" : " AND rowid < ?";
      sql += forward ? " ORDER BY rowid" : " ORDER BY rowid DESC";
    }
    StmtUse s(core->statement(sql));
    int np = sqlite3_bind_parameter_count(s.get()) - (bounded ? 1 : 0);
    if (np != static_cast<int>(crit_params.size()))
      raise(3061, "Too few parameters. Expected " + std::to_string(np) + ".");
    for (size_t i = 0; i < crit_params.size(); ++i)
      bind_value(s.get(), static_cast<int>(i + 1), crit_params[i]);
    if (bounded) sqlite3_bind_int64(s.get(), np + 1, keys[static_cast<size_t>(start)]);
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
      long p = position_of(sqlite3_column_int64(s.get(), 0));
      if (p < 0) continue;  // a row of the table outside this recordset
      if (keys_ascending) {
        found = p;
        break;
      }
      if (forward ? (p > start && (found < 0 || p < found)) : (p < start && p > found)) found = p;
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) core->fail(rc);
  }
  no_match = found < 0;
  if (!no_match) {
    pos = found;
    deleted_here = false;
    if (!load(pos)) settle_forward();
  }
}

}  // namespace detail

using detail::RecordsetImpl;

Recordset::Recordset() = default;
Recordset::~Recordset() {
  try {
    Close();
  } catch (const Error&) {
    // A destructor must not throw; a pending edit is dropped with the recordset.
  }
}
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&& o) noexcept {
  if (this != &o) {
    try {
      Close();
    } catch (const Error&) {
      // A move must not throw; the old rows are let go all the same.
    }
    impl_ = std::move(o.impl_);
  }
  return *this;
}
Recordset::Recordset(std::unique_ptr<RecordsetImpl> impl) : impl_(std::move(impl)) {}

// Every call of a recordset starts here, most of them a field's read or write: inline, the
// checks cost less than the call did.
[[gnu::always_inline]] inline RecordsetImpl& Recordset::impl() const {
  if (!impl_) RecordsetImpl::closed();
  impl_->ensure_open();
  return *impl_;
}

bool Recordset::IsOpen() const {
  return impl_ && impl_->open && impl_->core && impl_->core->open();
}
bool Recordset::Updatable() const { return impl().writable(); }

bool Recordset::IsEOF() const {
  auto& r = impl();
  return r.count() == 0 || r.pos >= r.count();
}

bool Recordset::IsBOF() const {
  auto& r = impl();
  return r.count() == 0 || r.pos < 0;
}

void Recordset::MoveFirst() {
  auto& r = impl();
  r.abandon_edit();
  if (r.count() == 0) detail::no_current();
  if (r.forward_only) {
    if (r.pos != 0) detail::not_supported();  // it stands on its first row still
    return;
  }
  r.pos = 0;
  r.settle_forward();
}

void Recordset::MoveLast() {
  auto& r = impl();
  if (r.forward_only) detail::not_supported();
  r.abandon_edit();
  if (r.count() == 0) detail::no_current();
  r.pos = r.count() - 1;
  r.settle_backward();
}

void Recordset::MoveNext() {
  auto& r = impl();
  if (!r.deleted_here && (r.count() == 0 || r.pos >= r.count())) detail::no_current();
  r.abandon_edit();
  if (r.forward_only) {
    ++r.pos;
    r.step_forward();
    return;
  }
  if (!r.deleted_here) ++r.pos;
  r.settle_forward();
}

void Recordset::MovePrevious() {
  auto& r = impl();
  if (r.forward_only) detail::not_supported();
  if (!r.deleted_here && (r.count() == 0 || r.pos < 0)) detail::no_current();
  r.abandon_edit();
  --r.pos;
  r.settle_backward();
}

long Recordset::RecordCount() const { return impl().count(); }

void Recordset::Requery() {
  auto& r = impl();
  if (r.forward_only) detail::not_supported();
  r.abandon_edit();
  if (r.dynaset) {
    r.load_keys();
  } else {
    auto fresh =
        detail::open_recordset(r.core, r.snapshot_source, r.params, RecordsetType::Snapshot);
    r.rows = std::move(fresh->rows);
  }
  r.pos = 0;
  r.settle_forward();
}

void Recordset::FindFirst(std::string_view c, const std::vector<Value>& p) {
  impl().find(std::string(c), p, true, true);
}
void Recordset::FindNext(std::string_view c, const std::vector<Value>& p) {
  impl().find(std::string(c), p, true, false);
}
void Recordset::FindLast(std::string_view c, const std::vector<Value>& p) {
  impl().find(std::string(c), p, false, true);
}
void Recordset::FindPrevious(std::string_view c, const std::vector<Value>& p) {
  impl().find(std::string(c), p, false, false);
}
bool Recordset::NoMatch() const { return impl().no_match; }

void Recordset::AddNew() {
  auto& r = impl();
  if (!r.writable()) detail::read_only();
  r.abandon_edit();
  r.core->before_write();
  if (r.buffer.size() != r.fields.size()) r.buffer.resize(r.fields.size());
  r.dirty.assign(r.fields.size(), 0);
  r.new_key = 0;
  if (r.table->counter >= 0) {
    // The counter is known from AddNew on, as callers read it before Update.
    r.new_key = r.core->reserve_counter(*r.table);
    if (r.counter_field >= 0) {
      r.buffer[static_cast<size_t>(r.counter_field)] = Value(r.new_key);
      r.dirty[static_cast<size_t>(r.counter_field)] = 1;
    }
  }
  r.mode = EditMode::Add;
}

void Recordset::Edit() {
  auto& r = impl();
  if (!r.writable()) detail::read_only();
  r.abandon_edit();
  if (r.deleted_here) raise(err::RecordDeleted, "Record is deleted.");
  if (r.pos < 0 || r.pos >= r.count()) detail::no_current();
  // The row a move just fetched is taken as it is where nothing can have changed it
  // since: no write of this connection, and the same read transaction, so that no
  // other connection's write can show either.
  if (!r.have_current || r.refetch || !r.core->unchanged(r.stamp))
    if (!r.load(r.pos)) raise(err::RecordDeleted, "Record is deleted.");
  const size_t n = r.fields.size();
  if (r.buffer.size() != n) r.buffer.resize(n);
  for (size_t i = 0; i < n; ++i)
    if (r.holds(i)) r.buffer[i].assign_keeping_storage(r.current_value(i));
  r.dirty.assign(n, 0);
  r.mode = EditMode::Edit;
}

namespace detail {
RecordsetImpl::UpdateStatement& RecordsetImpl::update_statement() {
  const size_t n = dirty.size();
  for (auto& u : updates)
    if (std::memcmp(u.changed.data(), dirty.data(), n) == 0) return u;
  if (updates.size() >= 16) updates.erase(updates.begin());
  UpdateStatement u;
  u.changed = dirty;
  u.sql = "UPDATE " + jet::quote_identifier(table->name) + " SET ";
  int k = 0;
  for (size_t i = 0; i < n; ++i)
    if (dirty[i])
      u.sql +=
          (k++ ? ", " : "") +
          jet::quote_identifier(table->columns[static_cast<size_t>(fields[i].table_column)].name) +
          " = ?";
  u.sql += " WHERE rowid = ?";
  return updates.emplace_back(std::move(u));
}
}  // namespace detail

void Recordset::Update() {
  auto& r = impl();
  if (r.mode == EditMode::None)
    raise(err::UpdateWithoutEdit, "Update or CancelUpdate without AddNew or Edit.");
  EditMode mode = r.mode;
  r.mode = EditMode::None;  // a failed update abandons the pending row
  const auto& t = *r.table;
  r.core->before_write();
  if (mode == EditMode::Add) {
    if (r.insert_sql.empty()) {
      std::string cols, vals;
      int n = 0;
      bool counter_listed = false;
      for (const auto& f : r.fields) {
        cols += (n ? ", " : "") +
                jet::quote_identifier(t.columns[static_cast<size_t>(f.table_column)].name);
        vals += (n ? ", ?" : "?");
        ++n;
        if (f.table_column == t.counter) counter_listed = true;
      }
      if (t.counter >= 0 && !counter_listed) {
        cols +=
            (n ? ", " : "") + jet::quote_identifier(t.columns[static_cast<size_t>(t.counter)].name);
        vals += (n ? ", ?" : "?");
      }
      r.insert_sql =
          "INSERT INTO " + jet::quote_identifier(t.name) + " (" + cols + ") VALUES (" + vals + ")";
    }
    if (!r.insert_stmt || r.insert_generation != r.core->statement_generation()) {
      r.insert_stmt = r.core->statement(r.insert_sql);
      r.insert_generation = r.core->statement_generation();
    }
    // Every parameter holds the row's value at the step, straight from the buffer, which
    // stays as it is until the statement is reset. Bindings are kept over the reset, so a
    // column this recordset bound to Null or to a number for its last row and binds to the
    // same again still holds it, unless another has bound the statement since: every
    // other user of a cached INSERT either names itself in DbCore::insert_binder or takes
    // the statement through DbCore::statement() or PreparedWrite::run, which forget the
    // binder (a new or prepared-again statement is handed out by statement() too).
    detail::StmtUse s(r.insert_stmt, true);
    // Local copies: the binding calls would otherwise make the compiler reload the
    // vectors' bounds for every column.
    sqlite3_stmt* const stmt = s.get();
    const Value* const buffer = r.buffer.data();
    const char* const dirty = r.dirty.data();
    const int columns = static_cast<int>(r.buffer.size());
    using Bound = detail::RecordsetImpl::BoundParameter;
    if (r.core->insert_binder != &r || r.core->insert_bound != stmt ||
        r.insert_bound_values.size() != static_cast<size_t>(columns))
      r.insert_bound_values.assign(static_cast<size_t>(columns), Bound{});
    // Forgotten first: a failure below leaves the bindings unknown.
    r.core->insert_binder = nullptr;
    Bound* const bound = r.insert_bound_values.data();
    int i = 1;
    for (int k = 0; k < columns; ++k, ++i) {
      Bound& b = bound[k];
      if (!dirty[k]) {
        if (b.state != Bound::Null) {
          sqlite3_bind_null(stmt, i);
          b = {Bound::Null, 0};
        }
        continue;
      }
      const Value& v = buffer[k];
      switch (v.kind()) {
        case ValueKind::Single:
        case ValueKind::Double:
        case ValueKind::Date: {
          const double d = v.real_unchecked();
          const auto bits = std::bit_cast<std::uint64_t>(d);
          if (b.state != Bound::Real || b.bits != bits) {
            sqlite3_bind_double(stmt, i, d);
            b = {Bound::Real, bits};
          }
          break;
        }
        case ValueKind::Boolean:
        case ValueKind::Long: {
          const auto bits = static_cast<std::uint64_t>(v.integer_unchecked());
          if (b.state != Bound::Integer || b.bits != bits) {
            sqlite3_bind_int64(stmt, i, v.integer_unchecked());
            b = {Bound::Integer, bits};
          }
          break;
        }
        default:  // a text or bytes in place, or a Null set
          detail::bind_value_in_place(stmt, i, v);
          b = {v.is_null() ? Bound::Null : Bound::Unknown, 0};
          break;
      }
    }
    r.core->insert_binder = &r;
    r.core->insert_bound = stmt;
    if (i <= sqlite3_bind_parameter_count(s.get())) sqlite3_bind_int64(s.get(), i, r.new_key);
    int rc = sqlite3_step(s.get());
    if (rc != SQLITE_DONE) r.core->fail(rc);
    if (t.counter >= 0) r.core->counter_stored(t, r.new_key);
    std::int64_t key = t.counter >= 0 ? r.new_key : sqlite3_last_insert_rowid(r.core->db());
    bool at_end = r.pos >= r.count();
    r.add_key(key);
    if (at_end) r.pos = r.count();
    r.last_modified = key;
    r.has_last_modified = true;
  } else {
    std::int64_t key = r.keys[static_cast<size_t>(r.pos)];
    if (std::find(r.dirty.begin(), r.dirty.end(), 1) != r.dirty.end()) {
      auto& u = r.update_statement();
      if (!u.stmt || u.generation != r.core->statement_generation()) {
        u.stmt = r.core->statement(u.sql);
        u.generation = r.core->statement_generation();
      }
      detail::StmtUse s(u.stmt);
      int k = 1;
      for (size_t i = 0; i < r.fields.size(); ++i)
        if (r.dirty[i]) detail::bind_value_in_place(s.get(), k++, r.buffer[i]);
      sqlite3_bind_int64(s.get(), k, key);
      int rc = sqlite3_step(s.get());
      if (rc != SQLITE_DONE) r.core->fail(rc);
      if (sqlite3_changes(r.core->db()) == 0) raise(err::RecordDeleted, "Record is deleted.");
    }
    r.last_modified = key;
    r.has_last_modified = true;
    // Read back only if read: the row as stored may differ from the buffer.
    r.refetch = true;
  }
  r.core->after_write();
}

void Recordset::CancelUpdate() {
  auto& r = impl();
  if (r.mode == EditMode::None)
    raise(err::UpdateWithoutEdit, "Update or CancelUpdate without AddNew or Edit.");
  r.abandon_edit();
}

void Recordset::Delete() {
  auto& r = impl();
  if (!r.writable()) detail::read_only();
  r.abandon_edit();
  if (r.deleted_here) raise(err::RecordDeleted, "Record is deleted.");
  if (r.pos < 0 || r.pos >= r.count()) detail::no_current();
  r.core->before_write();
  detail::StmtUse s(r.core->statement("DELETE FROM " + jet::quote_identifier(r.table->name) +
                                      " WHERE rowid = ?1"));
  sqlite3_bind_int64(s.get(), 1, r.keys[static_cast<size_t>(r.pos)]);
  int rc = sqlite3_step(s.get());
  if (rc != SQLITE_DONE) r.core->fail(rc);
  bool gone = sqlite3_changes(r.core->db()) > 0;
  r.erase_key(r.pos);
  r.deleted_here = true;
  r.have_current = false;
  r.core->after_write();
  if (!gone) raise(err::RecordDeleted, "Record is deleted.");
}

EditMode Recordset::GetEditMode() const { return impl().mode; }

Bookmark Recordset::GetBookmark() const {
  auto& r = impl();
  if (r.deleted_here || r.pos < 0 || r.pos >= r.count()) detail::no_current();
  if (r.forward_only) return Bookmark{r.forward_key};
  return Bookmark{r.dynaset ? r.keys[static_cast<size_t>(r.pos)] : r.pos};
}

std::span<const std::int64_t> Recordset::BookmarkKeys() const {
  auto& r = impl();
  if (!r.dynaset) return {};
  return r.keys;
}

void Recordset::SetBookmark(const Bookmark& b) {
  auto& r = impl();
  if (r.forward_only) detail::not_supported();
  r.abandon_edit();
  long p = r.position_of(b.key);
  if (p < 0) detail::bad_bookmark();
  r.pos = p;
  r.deleted_here = false;
  if (!r.load(p)) {
    r.erase_key(p);
    r.deleted_here = true;
    raise(err::RecordDeleted, "Record is deleted.");
  }
}

Bookmark Recordset::LastModified() const {
  auto& r = impl();
  if (!r.has_last_modified) detail::bad_bookmark();
  return Bookmark{r.last_modified};
}

void Recordset::Close() {
  if (!impl_ || !impl_->open) return;
  impl_->open = false;
  impl_->abandon_edit();
  impl_->end_forward();
  impl_->drop_prefetch();  // before the core goes: another recordset may come to its address
  auto core = std::move(impl_->core);
  impl_->keys.clear();
  impl_->rows.clear();
  // What was written through the recordset is committed when it closes.
  if (core && core->open()) core->flush();
}

namespace {
bool same_name_any_case(std::string_view a, std::string_view b) {
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x != y && ((x | 0x20) != (y | 0x20) || (x | 0x20) < 'a' || (x | 0x20) > 'z')) return false;
  }
  return true;
}

// Names as the caller wrote them mostly match exactly: compare them in at most a few
// word-sized loads (the last one overlapping the one before) and fall back to the
// letter-case rule on the first difference.
template <typename Word>
inline bool same_word(const char* a, const char* b) {
  Word x, y;
  std::memcpy(&x, a, sizeof x);
  std::memcpy(&y, b, sizeof y);
  return x == y;
}

inline bool same_name(std::string_view a, std::string_view b) {
  const size_t n = a.size();
  if (n != b.size()) return false;
  const char* pa = a.data();
  const char* pb = b.data();
  bool same;
  if (n >= 8) {
    same = true;
    for (size_t i = 0; same && i + 8 < n; i += 8) same = same_word<std::uint64_t>(pa + i, pb + i);
    same = same && same_word<std::uint64_t>(pa + n - 8, pb + n - 8);
  } else if (n >= 4) {
    same = same_word<std::uint32_t>(pa, pb) && same_word<std::uint32_t>(pa + n - 4, pb + n - 4);
  } else {
    same = true;
    for (size_t i = 0; i < n; ++i) same = same && pa[i] == pb[i];
  }
  return same || same_name_any_case(a, b);
}
}  // namespace

Field Recordset::Fields(std::string_view name) {
  // Bulk writers name the fields in the same order for every row: try the field after
  // the last one named before anything else.
  RecordsetImpl* r = impl_.get();
  if (r && r->open && r->core->open()) {  // an open recordset always has its connection
    const size_t guess = static_cast<size_t>(r->next_field);
    if (guess < r->field_count && same_name(r->fields[guess].name, name)) {
      ++r->next_field;
      return Field(r, static_cast<int>(guess));
    }
  }
  return find_field(name);
}

// A slot of RecordsetImpl::named: the name's length and its first, middle and last
// letters as written, which tell most field names apart.
static size_t name_slot(std::string_view name) {
  if (name.empty()) return 0;
  const auto first = static_cast<unsigned char>(name.front());
  const auto last = static_cast<unsigned char>(name.back());
  const auto middle = static_cast<unsigned char>(name[name.size() / 2]);
  return (name.size() * 31 + first * 7 + middle * 3 + last) % 128;
}

Field Recordset::find_field(std::string_view name) {
  auto& r = impl();
  // A field the writer leaves out (the counter, say) costs one more try.
  const int n = static_cast<int>(r.fields.size());
  int guess = r.next_field + 1 < n ? r.next_field + 1 : 0;
  int index = -1;
  if (same_name(r.fields[static_cast<size_t>(guess)].name, name)) {
    index = guess;
  } else {
    // Readers name the same few fields row after row, in no fixed order.
    int& slot = r.named[name_slot(name)];
    if (slot > 0 && same_name(r.fields[static_cast<size_t>(slot - 1)].name, name)) {
      index = slot - 1;
    } else {
      index = r.field_index(name);
      // Only a field's own name is kept ("Table.Field" names another field's slot), so
      // that a confirmed hit is the field the name looks up.
      if (same_name(r.fields[static_cast<size_t>(index)].name, name)) slot = index + 1;
    }
  }
  r.next_field = index + 1;
  return Field(&r, index);
}

Field Recordset::Fields(int index) {
  auto& r = impl();
  if (index < 0 || index >= static_cast<int>(r.fields.size())) detail::item_not_found();
  return Field(&r, index);
}

int Recordset::FieldCount() const { return static_cast<int>(impl().fields.size()); }

std::uint64_t Recordset::FieldsId() const { return impl().fields_id; }

Value Field::value() const { return value_ref(); }

const Value& Field::value_ref() const {
  auto& r = *rs_;
  r.ensure_open();
  const auto i = static_cast<size_t>(index_);
  // A forward-only recordset never edits, deletes or fetches again: its field is read
  // from the row the last move stepped to, once.
  if (r.forward_only && r.have_current) {
    if (r.read_for[i] != r.pos) {
      detail::read_value_into(r.current[i], r.forward_stmt, index_ + 1, r.fields[i].type);
      r.read_for[i] = r.pos;
    }
    return r.current[i];
  }
  if (r.mode == EditMode::Add) {
    static const Value null_value;
    return r.dirty[i] ? r.buffer[i] : null_value;
  }
  if (r.mode == EditMode::Edit) {
    if (!r.holds(i)) {
      if (!r.dirty[i]) r.fetch_field(index_);
    } else {
      r.want(i);
    }
    return r.buffer[i];
  }
  if (!r.dynaset) {
    if (r.deleted_here) raise(err::RecordDeleted, "Record is deleted.");
    if (!r.have_current) detail::no_current();
    return r.rows[static_cast<size_t>(r.pos)][i];
  }
  r.ready_field(i);
  return r.current_value(i);
}

namespace detail {
void RecordsetImpl::ready_field(size_t i) {
  if (deleted_here) raise(err::RecordDeleted, "Record is deleted.");
  if (refetch) load(pos);
  if (!have_current) no_current();
  // A read-only dynaset's whole row serves the first read of a field only while the row
  // is as stored; after a write the field is fetched as it is now.
  if (!holds(i) || (read_only && !wanted[i] && !core->unchanged(stamp)))
    fetch_field(static_cast<int>(i));
  else if (!wanted[i])
    want(i);  // read on a whole row: fetched by the moves from now on
}
}  // namespace detail

bool Field::on_forward_row() const {
  auto& r = *rs_;
  r.ensure_open();
  return r.forward_only && r.have_current;
}

namespace {
// A number field of a dynaset's row outside an edit where the row holds it, with nothing
// to raise, fetch or note first (what ready_field() would then leave as it is): the
// typed reads' short path. Else nullptr.
inline const Number* held_number(const detail::RecordsetImpl& r, size_t i) {
  if (r.dynaset && r.mode == EditMode::None && r.have_current && !r.deleted_here && !r.refetch &&
      r.wanted_number[i] && r.open && r.core->open())
    return &r.numbers[i];
  return nullptr;
}

// held_number() for a field index from outside the layer, out of range too (a dynaset
// has a wanted_number for each of its fields, any other recordset none).
inline const Number* held_number_at(const detail::RecordsetImpl* r, int index) {
  if (!r || index < 0 || static_cast<size_t>(index) >= r->wanted_number.size()) return nullptr;
  return held_number(*r, static_cast<size_t>(index));
}

// The held number of field `index` converted into `out`, or false for a Null; none where
// the dynaset holds no number there, for the field's own typed read to take.
template <class Out, class Convert>
std::optional<bool> read_held(const detail::RecordsetImpl* r, int index, Out& out,
                              Convert convert) {
  const Number* n = held_number_at(r, index);
  if (!n) return std::nullopt;
  if (n->is_null()) return false;
  out = convert(*n);
  return true;
}

// A typed read through the field, apart: the held numbers' short path, taken for nearly
// every read of a walk, then needs no frame of its own.
template <auto FieldRead, class Out>
[[gnu::noinline]] bool read_through_field(Recordset& rs, int index, Out& out) {
  return (rs.Fields(index).*FieldRead)(out);
}
}  // namespace

bool Recordset::ReadDouble(int index, double& out) {
  if (auto held = read_held(impl_.get(), index, out, [](const Number& n) { return n.as_double(); }))
    return *held;
  return read_through_field<&Field::read_double>(*this, index, out);
}

bool Recordset::ReadLong(int index, std::int32_t& out) {
  if (auto held = read_held(impl_.get(), index, out, [](const Number& n) { return n.as_long(); }))
    return *held;
  return read_through_field<&Field::read_long>(*this, index, out);
}

bool Recordset::ReadBool(int index, bool& out) {
  if (auto held = read_held(impl_.get(), index, out, [](const Number& n) { return n.as_bool(); }))
    return *held;
  return read_through_field<&Field::read_bool>(*this, index, out);
}

bool Field::on_typed_row() const {
  auto& r = *rs_;
  if (!is_number_type(r.fields[static_cast<size_t>(index_)].type)) return false;
  r.ensure_open();
  return (r.forward_only && r.have_current) || (r.dynaset && r.mode == EditMode::None);
}

Number Field::number() const {
  auto& r = *rs_;
  const auto i = static_cast<size_t>(index_);
  if (const Number* held = held_number(r, i)) return *held;
  const JetType type = r.fields[i].type;
  if (r.forward_only && r.have_current && is_number_type(type)) {
    r.ensure_open();
    return detail::read_number(r.forward_stmt, index_ + 1, type);
  }
  if (on_typed_row()) {
    r.ready_field(i);
    return r.numbers[i];
  }
  const Value& v = value_ref();
  if (v.is_numeric() || v.is_null()) return v.number();
  return {ValueKind::Double, 0, v.as_double()};  // a text parsed, or the fault raised
}

bool Field::is_null() const {
  if (const Number* n = held_number(*rs_, static_cast<size_t>(index_))) return n->is_null();
  if (on_forward_row()) {
    const JetType type = rs_->fields[static_cast<size_t>(index_)].type;
    return type != JetType::Boolean &&
           sqlite3_column_type(rs_->forward_stmt, index_ + 1) == SQLITE_NULL;
  }
  if (on_typed_row()) return number().is_null();
  return value_ref().is_null();
}

namespace {
// The kind of a value the engine stores as `type`.
ValueKind stored_kind_of(int type) {
  switch (type) {
    case SQLITE_NULL:
      return ValueKind::Null;
    case SQLITE_INTEGER:
      return ValueKind::Long;
    case SQLITE_FLOAT:
      return ValueKind::Double;
    case SQLITE_TEXT:
      return ValueKind::Text;
    default:
      return ValueKind::Binary;
  }
}
}  // namespace

ValueKind Field::stored_kind() const {
  if (!on_forward_row()) return value_ref().kind();
  return stored_kind_of(sqlite3_column_type(rs_->forward_stmt, index_ + 1));
}

ValueKind Field::read_stored_double(double& out) const {
  if (rs_->fields[static_cast<size_t>(index_)].type == JetType::Double && on_forward_row()) {
    // The kind is taken before the number, which may convert the value as stored.
    sqlite3_value* v = sqlite3_column_value(rs_->forward_stmt, index_ + 1);
    const ValueKind kind = stored_kind_of(sqlite3_value_type(v));
    if (kind == ValueKind::Long || kind == ValueKind::Double) out = sqlite3_value_double(v);
    return kind;
  }
  const ValueKind kind = stored_kind();
  if (kind == ValueKind::Long || kind == ValueKind::Double) read_double(out);
  return kind;
}

bool Field::read_double(double& out) const {
  const Number n = number();
  if (n.is_null()) return false;
  out = n.as_double();
  return true;
}

bool Field::read_long(std::int32_t& out) const {
  const Number n = number();
  if (n.is_null()) return false;
  out = n.as_long();
  return true;
}

bool Field::read_bool(bool& out) const {
  if (!held_number(*rs_, static_cast<size_t>(index_)) && !on_typed_row()) {
    // A text reads as a flag by its own words too.
    const Value& v = value_ref();
    if (v.is_null()) return false;
    out = v.as_bool();
    return true;
  }
  const Number n = number();
  if (n.is_null()) return false;
  out = n.as_bool();
  return true;
}

bool Field::read_text(std::string& out) const {
  const JetType type = rs_->fields[static_cast<size_t>(index_)].type;
  if ((type == JetType::Text || type == JetType::Memo) && on_forward_row()) {
    // One look-up of the column (as read_number does), then its text.
    sqlite3_value* v = sqlite3_column_value(rs_->forward_stmt, index_ + 1);
    if (sqlite3_value_type(v) == SQLITE_NULL) return false;
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    const auto size = static_cast<size_t>(sqlite3_value_bytes(v));
    if (p)
      out.assign(p, size);
    else
      out.clear();
    return true;
  }
  const Value& v = value_ref();
  if (v.is_null()) return false;
  if (const std::string* text = v.text_ptr())
    out = *text;
  else
    out = v.as_text();
  return true;
}

void Field::set(const Value& v) {
  auto& r = *rs_;
  r.ensure_open();
  if (r.mode == EditMode::None) {  // (AddNew and Edit are for dynasets only)
    if (!r.writable()) detail::read_only();
    detail::update_without_edit();
  }
  if (index_ == r.counter_field) detail::counter_not_updatable();
  const auto k = static_cast<size_t>(index_);
  const auto& f = r.fields[k];
  Value& out = r.buffer[k];
  if (v.kind() == f.kind || stores_unchanged(v, f.type, f.size))
    out.assign_keeping_storage(v);
  else
    coerce_into(out, v, f.type, f.size, f.name);
  r.dirty[k] = 1;
}

const std::string& Field::name() const { return rs_->fields[static_cast<size_t>(index_)].name; }
JetType Field::type() const { return rs_->fields[static_cast<size_t>(index_)].type; }
int Field::size() const { return rs_->fields[static_cast<size_t>(index_)].size; }
int Field::attributes() const { return rs_->fields[static_cast<size_t>(index_)].attributes; }

}  // namespace kestrine::dao
