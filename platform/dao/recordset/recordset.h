#pragma once
// Dynaset recordsets: rows fetched by key on every move, so that changes made by
// statements and other recordsets show; read-only snapshots when asked for and for
// DISTINCT, UNION, aggregate and joined queries.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dao/dao_value.h"

namespace kestrine::dao {

namespace detail {
class DbCore;
class RecordsetImpl;
}  // namespace detail

class Recordset;

// A position that can be returned to (the row's key for a dynaset).
struct Bookmark {
  std::int64_t key = 0;
  bool operator==(const Bookmark&) const = default;
};

enum class EditMode { None = 0, Edit = 1, Add = 2 };

// How a recordset is opened. A dynaset fetches each row when it is reached, so that it
// shows what others change, and can be written where its source is one table; a
// snapshot reads its rows and values once, when it opens, and is read-only.
// A read-only dynaset moves as a dynaset does but fetches only the fields read through
// it so far, for long reads of wide rows: a field read for the first time fetches its
// row again, so the values of a row are those it had when its last new field was read.
// A forward-only recordset reads the rows of one table once, in the order the engine
// gives them (as stored, without an ORDER BY), from one statement that each MoveNext
// steps: for a single pass over many wide rows in no particular order. A field is read
// from the row when first read on it; a bookmark is the row's key, as in a dynaset, but
// it moves only forward and holds no row it has passed. Until it has passed its last row
// the connection reads the file as it stood at its first row (other connections' commits
// show after that). A source other than one table reads as a snapshot.
enum class RecordsetType { Dynaset = 2, ReadOnlyDynaset = 3, Snapshot = 4, ForwardOnly = 8 };

// One field of the current row (or of the edit buffer during AddNew and Edit).
class Field {
 public:
  Value value() const;
  // The value without a copy, for long reads: it stays valid until the recordset next
  // moves, starts or ends an edit, is requeried or closed. Reading another field of the
  // same row for the first time may refresh it to the row as stored then.
  const Value& value_ref() const;
  void set(const Value& v);
  Field& operator=(const Value& v) {
    set(v);
    return *this;
  }
  operator Value() const { return value(); }
  bool is_null() const;
  // Typed reads, for long reads of many fields: each gives what value_ref() converted by
  // as_double, as_long, as_bool or as_text gives, raising as those raise, or false with
  // `out` left as it was where that value is Null (a Yes/No field is never Null). A
  // forward-only recordset reads them straight from its row, a dynaset (outside an edit)
  // from the numbers it fetched, without a Value.
  bool read_double(double& out) const;
  bool read_long(std::int32_t& out) const;
  bool read_bool(bool& out) const;
  bool read_text(std::string& out) const;
  // The kind of the value as stored, before the field's type converts it (Null, Long,
  // Double, Text or Binary), for a caller that orders values as the engine does: Null
  // first, then numbers, texts and bytes. Ask before a typed read of the same field on a
  // forward-only row, which reads it from its row; the other kinds give the kind of the
  // value they read.
  ValueKind stored_kind() const;
  // stored_kind() and, where that kind is Long or Double, read_double() into `out` (raising
  // as it raises), with one look at a forward-only row's Double field; `out` is left as it
  // was for the other kinds.
  ValueKind read_stored_double(double& out) const;
  const std::string& name() const;
  // The field's position in its recordset, as Recordset::Fields(index) takes it.
  int index() const { return index_; }
  JetType type() const;
  int size() const;
  // kAutoIncrField for a counter.
  int attributes() const;

 private:
  friend class Recordset;
  Field(detail::RecordsetImpl* rs, int index) : rs_(rs), index_(index) {}
  // A forward-only recordset's row as it stands: false for the other kinds.
  bool on_forward_row() const;
  // A number field read without a Value: on a forward-only row, or a dynaset's row
  // outside an edit.
  bool on_typed_row() const;
  // The stored number of a number field through value_ref(), or straight from a
  // forward-only row or a dynaset's fetched row.
  Number number() const;
  detail::RecordsetImpl* rs_;
  int index_;
};

class Recordset {
 public:
  Recordset();
  ~Recordset();
  Recordset(Recordset&&) noexcept;
  Recordset& operator=(Recordset&&) noexcept;

  bool IsOpen() const;
  bool Updatable() const;
  bool IsEOF() const;
  bool IsBOF() const;
  void MoveFirst();
  void MoveLast();
  void MoveNext();
  void MovePrevious();
  // Rows of the recordset; rows deleted underneath it drop out when met.
  long RecordCount() const;
  void Requery();

  // Criteria are expressions of the system's SQL over the recordset's fields;
  // `params` bind the ? placeholders in them.
  void FindFirst(std::string_view criteria, const std::vector<Value>& params = {});
  void FindNext(std::string_view criteria, const std::vector<Value>& params = {});
  void FindLast(std::string_view criteria, const std::vector<Value>& params = {});
  void FindPrevious(std::string_view criteria, const std::vector<Value>& params = {});
  bool NoMatch() const;

  void AddNew();
  void Edit();
  void Update();
  void CancelUpdate();
  void Delete();
  EditMode GetEditMode() const;

  Bookmark GetBookmark() const;
  void SetBookmark(const Bookmark& b);
  // A dynaset's bookmark keys in its order, for a caller that places rows read another
  // way (rows deleted underneath it stay until a move meets them); empty for the other
  // kinds. Valid until the recordset next moves, adds or deletes a row, or is requeried.
  std::span<const std::int64_t> BookmarkKeys() const;
  Bookmark LastModified() const;

  void Close();

  // Field by name (any letter case; "Table.Field" for joined duplicates) or index.
  Field Fields(std::string_view name);
  Field Fields(int index);
  int FieldCount() const;
  // A number for the recordset's fields as they stand, for a caller that keeps the positions
  // of the fields it asks for by name: no other recordset has it, nor this one once its
  // fields change. Never 0.
  std::uint64_t FieldsId() const;
  // Fields(index).read_double(out), read_long(out) and read_bool(out), for walks that read
  // many numbers a row by index: a dynaset's number it holds is taken without a Field.
  bool ReadDouble(int index, double& out);
  bool ReadLong(int index, std::int32_t& out);
  bool ReadBool(int index, bool& out);

 private:
  friend class Database;
  explicit Recordset(std::unique_ptr<detail::RecordsetImpl> impl);
  detail::RecordsetImpl& impl() const;
  Field find_field(std::string_view name);
  std::unique_ptr<detail::RecordsetImpl> impl_;
};

}  // namespace kestrine::dao
