// Writing values a pass computed back into [Readings Data Table]: one bound UPDATE per
// reading of the columns the pass set for it, keyed by its ReadingID. Each value is
// stored as an edit of the same field through a recordset would store it (converted to
// the field's type), so a pass that reads through a read-only view and writes here
// leaves the rows an editing recordset would leave.
#pragma once

#include "dao/dao.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvex::db {

class ReadingWriteBack {
 public:
  // `view` is the open view of the table the pass reads; `columns` the fields it may
  // set, in the order set() numbers them. A field the view lacks fails on set() with
  // the error an edit of it would raise.
  ReadingWriteBack(kestrine::dao::Database& db, kestrine::dao::Recordset& view,
                   std::vector<std::string> columns);

  // Forgets what was set for the reading before.
  void begin_reading();
  void set(size_t column, const kestrine::dao::Value& value);
  // The value set() stored for the column since begin_reading() (as the field holds it).
  const kestrine::dao::Value& stored(size_t column) const { return values_[column]; }
  // The value set() stored for the column of that name since begin_reading(); nullptr
  // where none was set (or the write-back names no such column).
  const kestrine::dao::Value* set_value(std::string_view column) const;
  // The same by the number set() takes.
  const kestrine::dao::Value* set_value(size_t column) const {
    return (set_mask_ & (std::uint64_t{1} << column)) ? &values_[column] : nullptr;
  }
  // The number set() takes for the column of that name; -1 where it names none.
  int column_number(std::string_view column) const;
  // Writes what was set to the reading of that ID; nothing when nothing was set.
  void write(const kestrine::dao::Value& reading_id);
  // The same, except that a reading already holding every value set is left as it is:
  // the engine compares the stored values (storage class included), so that what is
  // stored is the same either way and only the rewrite of an unchanged row is saved.
  void write_if_changed(const kestrine::dao::Value& reading_id);
  // Whether the view's current row holds every value set (same_as_stored() on its
  // reads), where each column set is among `comparable` (bits as set() numbers them);
  // false otherwise. Only for a view whose `comparable` fields read as stored.
  bool holds_what_is_set(std::uint64_t comparable) const;

 private:
  kestrine::dao::Database& db_;
  kestrine::dao::Recordset& view_;
  std::vector<std::string> columns_;
  std::vector<int> fields_;  // position in the view, -1 where it holds none
  std::vector<kestrine::dao::Value> values_;
  std::uint64_t set_mask_ = 0;
  void run(bool only_if_changed, const kestrine::dao::Value& reading_id);

  std::unordered_map<std::uint64_t, std::string> statements_;  // by the columns set
  std::unordered_map<std::uint64_t, std::string> changing_statements_;
  std::vector<kestrine::dao::Value> params_;
};

// True when every value stored in these fields of the view's rows of [Readings Data
// Table] reads through the view exactly as stored: a Double field holding only reals and
// Nulls, a whole-number field only integers and Nulls (a Single field reads rounded, so
// never). Then same_as_stored() on the view's reads tells exactly which writes would
// leave a row as it is. False too where the view lacks a field.
bool reads_as_stored(kestrine::dao::Database& db, kestrine::dao::Recordset& view,
                     const std::vector<std::string>& fields);
// The same for several groups of fields, in one pass over the table: one verdict a group.
// With `rows` (an SQL condition), only the rows it selects are checked: the caller knows
// that the others read as stored.
std::vector<bool> groups_read_as_stored(kestrine::dao::Database& db, kestrine::dao::Recordset& view,
                                        const std::vector<std::vector<std::string>>& groups,
                                        std::string_view rows = {});
// Whether storing `value` where `stored` was read (through a view reads_as_stored()
// holds for) would store the same bytes: Null over Null, or the same number of the
// same kind.
bool same_as_stored(const kestrine::dao::Value& stored, const kestrine::dao::Value& value);

}  // namespace orvex::db
