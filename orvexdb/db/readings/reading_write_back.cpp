#include "db/readings/reading_write_back.h"

#include "db/db_helpers.h"

#include "base/text.h"

#include <bit>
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

const Value* ReadingWriteBack::set_value(std::string_view column) const {
  for (size_t i = 0; i < columns_.size(); ++i)
    if ((set_mask_ & (std::uint64_t{1} << i)) &&
        kestrine::base::equal_ignoring_ascii_case(columns_[i], column))
      return &values_[i];
  return nullptr;
}

int ReadingWriteBack::column_number(std::string_view column) const {
  for (size_t i = 0; i < columns_.size(); ++i)
    if (kestrine::base::equal_ignoring_ascii_case(columns_[i], column)) return static_cast<int>(i);
  return -1;
}

void ReadingWriteBack::write(const Value& reading_id) { run(false, reading_id); }

void ReadingWriteBack::write_if_changed(const Value& reading_id) { run(true, reading_id); }

void ReadingWriteBack::run(bool only_if_changed, const Value& reading_id) {
  if (set_mask_ == 0) return;
  std::string& sql = (only_if_changed ? changing_statements_ : statements_)[set_mask_];
  if (sql.empty()) {
    sql = "UPDATE [Readings Data Table] SET ";
    std::string same;
    int n = 0;
    for (size_t i = 0; i < columns_.size(); ++i)
      if (set_mask_ & (std::uint64_t{1} << i)) {
        sql += (n ? ", [" : "[") + columns_[i] + "] = ?";
        same += (n ? " AND [" : "[") + columns_[i] + "] IS ?";
        ++n;
      }
    sql += " WHERE [ReadingID] = ?";
    if (only_if_changed) sql += " AND NOT (" + same + ")";
  }
  params_.clear();
  for (size_t i = 0; i < columns_.size(); ++i)
    if (set_mask_ & (std::uint64_t{1} << i)) params_.push_back(values_[i]);
  params_.push_back(reading_id);
  if (only_if_changed)
    for (size_t i = 0; i < columns_.size(); ++i)
      if (set_mask_ & (std::uint64_t{1} << i)) params_.push_back(values_[i]);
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

bool ReadingWriteBack::holds_what_is_set(std::uint64_t comparable) const {
  if (set_mask_ == 0 || (set_mask_ & ~comparable) != 0) return false;
  for (size_t i = 0; i < columns_.size(); ++i)
    if ((set_mask_ & (std::uint64_t{1} << i)) &&
        !same_as_stored(view_.Fields(fields_[i]).value(), values_[i]))
      return false;
  return true;
}

bool reads_as_stored(kestrine::dao::Database& db, kestrine::dao::Recordset& view,
                     const std::vector<std::string>& fields) {
  return groups_read_as_stored(db, view, {fields})[0];
}

std::vector<bool> groups_read_as_stored(kestrine::dao::Database& db, kestrine::dao::Recordset& view,
                                        const std::vector<std::vector<std::string>>& groups,
                                        std::string_view rows) {
  using kestrine::dao::JetType;
  std::vector<bool> verdicts(groups.size(), false);
  std::vector<size_t> counted;  // the groups the statement counts, in its order
  std::string counts;
  for (size_t g = 0; g < groups.size(); ++g) {
    std::string exact;
    bool checkable = !groups[g].empty();
    for (const std::string& name : groups[g]) {
      const int f = field_index(view, name);
      if (f < 0) {
        checkable = false;
        break;
      }
      const JetType type = view.Fields(f).type();
      const char* stored_as = nullptr;
      if (type == JetType::Double)
        stored_as = "'real'";
      else if (type == JetType::Long || type == JetType::Integer || type == JetType::Byte)
        stored_as = "'integer'";
      else {
        checkable = false;
        break;
      }
      exact += (exact.empty() ? "" : " AND ") + std::string("typeof([") + name + "]) IN (" +
               stored_as + ", 'null')";
    }
    if (!checkable) continue;
    counts += (counts.empty() ? "" : ", ") + std::string("Sum(IIf(") + exact + ", 0, 1)) AS G" +
              std::to_string(counted.size());
    counted.push_back(g);
  }
  if (counted.empty()) return verdicts;
  kestrine::dao::Recordset rs =
      db.OpenRecordset("SELECT " + counts + " FROM [Readings Data Table]" +
                           (rows.empty() ? std::string() : " WHERE " + std::string(rows)),
                       kestrine::dao::RecordsetType::Snapshot);
  for (size_t i = 0; i < counted.size(); ++i) {
    // No readings: a sum of nothing, and nothing that could read otherwise.
    const Value inexact = rs.IsEOF() ? Value() : rs.Fields(static_cast<int>(i)).value();
    verdicts[counted[i]] = inexact.is_null() || inexact.as_double() == 0;
  }
  rs.Close();
  return verdicts;
}

bool same_as_stored(const Value& stored, const Value& value) {
  using kestrine::dao::ValueKind;
  if (stored.is_null() || value.is_null()) return stored.is_null() && value.is_null();
  if (stored.kind() != value.kind()) return false;
  if (stored.kind() == ValueKind::Double)
    return std::bit_cast<std::uint64_t>(stored.real_unchecked()) ==
           std::bit_cast<std::uint64_t>(value.real_unchecked());
  if (stored.kind() == ValueKind::Long)
    return stored.integer_unchecked() == value.integer_unchecked();
  return false;
}

}  // namespace orvex::db
