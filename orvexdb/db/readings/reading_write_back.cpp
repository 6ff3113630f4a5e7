#include "db/readings/reading_write_back.h"

#include "db/db_helpers.h"

#include <stdexcept>
#include <utility>

namespace orvex::db {

using kestrine::dao::Value;

ReadingWriteBack::ReadingWriteBack(kestrine::dao::Database& db, kestrine::dao::Recordset& view,
                                   std::vector<std::string> columns)
    : db_(db), view_(view), columns_(std::move(columns)) {
  if (columns_.size() > 64) throw std::logic_error("too many columns for one write-back");
  for (const std::string& c : columns_) fields_.push_back(field_index(view_, c));
  values_.resize(columns_.size());
}

void ReadingWriteBack::begin_reading() { set_mask_ = 0; }

void ReadingWriteBack::set(size_t column, const Value& value) {
  const int field = fields_[column];
  if (field < 0) view_.Fields(columns_[column]);  // raises the error an edit would
  const kestrine::dao::Field f = view_.Fields(field);
  kestrine::dao::coerce_into(values_[column], value, f.type(), f.size(), f.name());
  set_mask_ |= std::uint64_t{1} << column;
}

void ReadingWriteBack::write(const Value& reading_id) {
  if (set_mask_ == 0) return;
  std::string& sql = statements_[set_mask_];
  if (sql.empty()) {
    sql = "UPDATE [Readings Data Table] SET ";
    int n = 0;
    for (size_t i = 0; i < columns_.size(); ++i)
      if (set_mask_ & (std::uint64_t{1} << i)) sql += (n++ ? ", [" : "[") + columns_[i] + "] = ?";
    sql += " WHERE [ReadingID] = ?";
  }
  params_.clear();
  for (size_t i = 0; i < columns_.size(); ++i)
    if (set_mask_ & (std::uint64_t{1} << i)) params_.push_back(values_[i]);
  params_.push_back(reading_id);
  // The statement a failure names stays the pass's own, as an edit through the view
  // leaves it.
  std::string& current = kestrine::dao::layer_state().current_sql;
  std::string kept = std::move(current);
  try {
    db_.Execute(sql, params_);
  } catch (...) {
    current = std::move(kept);
    throw;
  }
  current = std::move(kept);
}

}  // namespace orvex::db
