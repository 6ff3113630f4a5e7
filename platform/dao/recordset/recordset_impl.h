#pragma once
// Internal: the state behind a Recordset.
#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dao/db_core.h"
#include "dao/recordset/key_scan.h"
#include "dao/recordset/recordset.h"
#include "dao/recordset/row_prefetch.h"

namespace kestrine::dao::detail {

struct FieldInfo {
  std::string name;
  JetType type = JetType::Double;
  int size = 0;
  bool typed = false;  // type known from the table; else the value's own
  int table_column = -1;
  int attributes = 0;
  // The kind a value must have to be stored as it is (see stores_unchanged).
  ValueKind kind = ValueKind::Null;
};

class RecordsetImpl {
 public:
  ~RecordsetImpl() {
    end_forward();
    drop_prefetch();
  }
  std::shared_ptr<DbCore> core;
  bool open = true;
  bool dynaset = false;
  bool read_only = false;
  // A forward-only recordset: its own statement (the row's key, then the fields), which
  // each move steps, and the row (`pos`) each field of `current` was last read for.
  bool forward_only = false;
  sqlite3_stmt* forward_stmt = nullptr;  // none once past the last row
  std::int64_t forward_key = 0;
  std::vector<long> read_for;
  void step_forward();
  void end_forward() {
    if (forward_stmt) sqlite3_finalize(forward_stmt);
    forward_stmt = nullptr;
  }
  // A writable dynaset's first row is fetched whole; after it a move fetches only the
  // fields read through the recordset so far (`wanted`; fetch_sql reads fetch_fields in
  // that order), and the first read of another field fetches the whole row again and
  // adds the field to those a move fetches. A read-only dynaset's moves fetch only the
  // fields read (none before the first read), and a first read of another field fetches
  // the whole row inside a read transaction, the fields read outside one.
  // `full_row`: `current` holds every field.
  std::vector<int> fetch_fields;
  std::vector<char> wanted;
  bool fetch_sql_stale = false;
  bool full_row = false;
  bool first_load = true;
  std::string full_fetch_sql;
  // The prepared fetch_sql, valid while the statement generation is unchanged.
  sqlite3_stmt* fetch_stmt = nullptr;
  std::uint64_t fetch_generation = 0;
  // A stored edit is fetched again when the row is next read.
  bool refetch = false;
  // When `current` was fetched: while it holds, the row is as stored (see ReadStamp).
  DbCore::ReadStamp stamp;
  // Rows fetched ahead: inside a read transaction, once a walk has moved forward row by
  // row with nothing written, the next rows of the key list are fetched a range of keys
  // at a time, where their keys, put in order, lie close together in a few runs (rows
  // read in about the order they are stored, or in a few such orders). They are what keyed
  // fetches would return while the stamp they were fetched under holds; a move to any
  // other row, a write, the transaction's end or a change of the fields fetched lets
  // them go, and moves fetch by key again. A long walk has its next batch prefetched on
  // a side connection while it takes one (see ask_prefetch).
  struct Ahead {
    RowBatch rows;
    long first = 0, next = 0, end = 0;  // positions: the first row held, the next, the end
    DbCore::ReadStamp stamp;
    long fetched = -2;        // position of the last row fetched, and
    long run = 0;             // the forward moves in a row since the stamp last changed
    long retry = 0;           // no rows ahead before this position: the last keys lay too far apart
    bool prefetched = false;  // the walk has taken prefetched rows since `run` began
    std::string columns;      // fetch_fields' columns as fetch_sql lists them
    std::string sql;
    sqlite3_stmt* stmt = nullptr;
    std::uint64_t generation = 0;
    void drop() { next = end = 0; }
  } ahead;
  // The types of fetch_fields, as the statements of rows ahead read them, and the fields
  // that a row ahead's numbers and other values go to, in that order: a row taken is
  // copied field by field into place, with no test of each field's kind.
  FetchedFields ahead_fields;
  std::vector<size_t> ahead_number_fields, ahead_value_fields;
  // Counts the changes to the keys and to the fields fetched: a batch asked for on a side
  // connection the walk is for the keys and fields of its count.
  std::uint64_t walk_serial = 0;
  // No more prefetched batches: one failed.
  bool prefetch_refused = false;
  // Asks for the batch after the rows up to `from` on a side connection, where it is long
  // enough and may be (see DbCore::prefetches).
  void ask_prefetch(long from);
  // The batch prefetched for the rows from `p` into `ahead`: false where
  // there is none, or it no longer holds the rows as this connection would read them.
  bool take_prefetched(long p);
  // Lets go of a batch prefetched for this walk.
  void drop_prefetch();
  bool fetch_ahead(long p);
  bool fetch_keyed(long p);
  bool take_ahead(long p);
  bool holds(size_t i) const { return full_row || wanted[i]; }
  void want(size_t i) {
    if (wanted[i]) return;
    wanted[i] = 1;
    if (number_field[i]) wanted_number[i] = 1;
    fetch_fields.push_back(static_cast<int>(i));
    fetch_sql_stale = true;
  }
  std::vector<FieldInfo> fields;
  size_t field_count = 0;                        // fields.size() as of the last index_names()
  std::uint64_t fields_id = 0;                   // Recordset::FieldsId, new with index_names()
  std::unordered_map<std::string, int> by_name;  // lower-case names, also "table.field"
  // Fields found by name before, in slots by a hash of the name as the caller wrote it;
  // a hit is confirmed against the field's own name (the field's index + 1; 0: none).
  std::array<int, 128> named{};

  // Dynaset: the table, the keys in recordset order and the texts to refetch.
  std::shared_ptr<const TableInfo> table;
  std::string key_sql, fetch_sql, insert_sql;
  std::vector<Value> params;
  std::vector<std::int64_t> keys;
  bool keys_ascending = true;
  std::unordered_map<std::int64_t, long> key_pos;
  bool key_pos_valid = false;
  // A dynaset ordered by plain columns: its rows' keys and order values read without the
  // order (`scan`, dao/recordset/key_scan.h), put in order here, as the engine would order them,
  // where every order value is Null or a number; else the key query's own.
  KeyScan scan;
  bool load_keys_in_order();
  // load_keys_in_order's sort for W - 1 order values a row.
  template <size_t W>
  bool add_keys_in_word_order(const std::vector<std::int64_t>& rowids,
                              const std::vector<double>& values);

  // Snapshot rows, and the caller's text they were read with (for Requery).
  std::vector<std::vector<Value>> rows;
  std::string snapshot_source;

  long pos = 0;
  bool deleted_here = false;
  bool have_current = false;
  // A dynaset's current row (a snapshot's is rows[pos]): a number field's value is held
  // as its Number in `numbers`, which typed reads take, and made a Value in `current`
  // only when a Value is asked for on the row (`made_for`: the row's `row_serial` it was
  // made for); every other field's value is in `current`.
  std::vector<Value> current;
  std::vector<Number> numbers;
  std::vector<std::uint64_t> made_for;
  std::uint64_t row_serial = 0;
  std::vector<char> number_field;  // is_number_type of each field's type
  // A dynaset's number fields that are wanted: the typed reads' one test of a field.
  std::vector<char> wanted_number;
  // Field i of the fetched row from column `column` of `s`, or from a row held ahead.
  void read_current(size_t i, sqlite3_stmt* s, int column) {
    if (number_field[i])
      numbers[i] = read_number(s, column, fields[i].type);
    else
      read_value_into(current[i], s, column, fields[i].type);
  }
  // A row fetched: its number fields' Values are made again when asked for.
  void start_current() {
    if (current.size() != fields.size()) {
      current.resize(fields.size());
      numbers.resize(fields.size());
      made_for.assign(fields.size(), 0);
    }
    ++row_serial;
  }
  const Value& current_value(size_t i) {
    if (number_field[i] && made_for[i] != row_serial) {
      current[i].assign_keeping_storage(Value(numbers[i]));
      made_for[i] = row_serial;
    }
    return current[i];
  }
  // Makes field i of a dynaset's current row ready to read, outside an edit: raises where
  // the row is gone or there is none, fetches the field where the row lacks it.
  void ready_field(size_t i);

  EditMode mode = EditMode::None;
  // During AddNew a field not set since reads as Null (the counter excepted), so a
  // new row need not clear the buffer; during Edit the buffer holds the whole row.
  std::vector<Value> buffer;
  std::vector<char> dirty;
  std::int64_t new_key = 0;
  int counter_field = -1;  // field of the table's counter (dynasets), -1 none

  // The prepared INSERT of this recordset, valid while the connection's statement
  // generation is unchanged.
  sqlite3_stmt* insert_stmt = nullptr;
  std::uint64_t insert_generation = 0;
  // What the INSERT holds bound for each column from this recordset's last row: Null, or
  // a number with its engine class and bits (valid while DbCore::insert_binder and
  // insert_bound name this recordset and statement). A column bound to the same again
  // is left as it is: the engine keeps a statement's bindings over its reset, and its
  // steps never change them.
  struct BoundParameter {
    enum State : std::uint8_t { Unknown, Null, Real, Integer };
    State state = Unknown;
    std::uint64_t bits = 0;
  };
  std::vector<BoundParameter> insert_bound_values;
  // The UPDATEs of edits, one for each set of changed fields met (the latest few).
  struct UpdateStatement {
    std::vector<char> changed;
    std::string sql;
    sqlite3_stmt* stmt = nullptr;
    std::uint64_t generation = 0;
  };
  std::vector<UpdateStatement> updates;
  UpdateStatement& update_statement();

  int next_field = 0;  // callers set fields in the same order row after row
  bool no_match = true;
  bool has_last_modified = false;
  std::int64_t last_modified = 0;

  long count() const {
    if (forward_only) return pos + (forward_stmt ? 1 : 0);  // the rows reached
    return dynaset ? static_cast<long>(keys.size()) : static_cast<long>(rows.size());
  }
  void ensure_open() const {
    if (!open || !core || !core->open()) closed();
  }
  [[noreturn]] static void closed();
  bool load(long p);
  // Dynasets: the fetch statement for the fields in fetch_fields.
  void build_fetch_sql();
  // Fetches every field of the row at `p`, or those of fetch_fields; false when the
  // row is gone.
  bool fetch_row(long p);
  bool fetch_wanted(long p);
  // Adds the field to those fetched and fetches the current row again (into the edit
  // buffer too, for the fields the buffer does not hold yet, during Edit).
  void fetch_field(int index);
  bool writable() const { return dynaset && !read_only; }
  void settle_forward();
  void settle_backward();
  void abandon_edit() { mode = EditMode::None; }
  long position_of(std::int64_t key);
  void erase_key(long p);
  void add_key(std::int64_t key);
  void load_keys();
  void index_names();
  // index_names(), and each field also by its table-qualified name (one table's rows).
  void index_table_names();
  // Field by name in any letter case; raises when there is none.
  int field_index(std::string_view name) const;
  void find(const std::string& criteria, const std::vector<Value>& params, bool forward,
            bool from_edge);
  void find_snapshot(const std::string& sql, const std::vector<Value>& params, bool forward,
                     long start);
};

// A dynaset where the source allows one, unless `type` asks for a snapshot.
std::unique_ptr<RecordsetImpl> open_recordset(std::shared_ptr<DbCore> core,
                                              const std::string& source,
                                              const std::vector<Value>& params,
                                              RecordsetType type = RecordsetType::Dynaset);

}  // namespace kestrine::dao::detail
