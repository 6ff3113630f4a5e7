// Writing values a pass computed back into [Readings Data Table]: one bound UPDATE per
// reading of the columns the pass set for it, keyed by its ReadingID. Each value is
// stored as an edit of the same field through a recordset would store it (converted to
// the field's type), so a pass that reads through a read-only view and writes here
// leaves the rows an editing recordset would leave.
#pragma once

#include "dao/dao.h"

#include <cstdint>
#include <string>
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
  // Writes what was set to the reading of that ID; nothing when nothing was set.
  void write(const kestrine::dao::Value& reading_id);

 private:
  kestrine::dao::Database& db_;
  kestrine::dao::Recordset& view_;
  std::vector<std::string> columns_;
  std::vector<int> fields_;  // position in the view, -1 where it holds none
  std::vector<kestrine::dao::Value> values_;
  std::uint64_t set_mask_ = 0;
  std::unordered_map<std::uint64_t, std::string> statements_;  // by the columns set
  std::vector<kestrine::dao::Value> params_;
};

}  // namespace orvex::db
