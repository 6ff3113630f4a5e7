#include "display/selection/distinct_column_values.h"

#include "db/db_helpers.h"

#include "base/text.h"
#include "dao/layer_state.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace orvex::display {

namespace {

using kestrine::dao::RecordsetType;
using kestrine::dao::Value;
using kestrine::dao::ValueKind;

// The engine's classes of stored values, in its order: Null, numbers, text, binary.
int storage_class(const Value& v) {
  switch (v.kind()) {
    case ValueKind::Null:
      return 0;
    case ValueKind::Long:
    case ValueKind::Double:
      return 1;
    case ValueKind::Text:
      return 2;
    default:
      return 3;
  }
}

// An integer against a real as the engine compares them: by their exact values.
int compare_integer_real(int64_t i, double r) {
  if (r < -9223372036854775808.0) return 1;
  if (r >= 9223372036854775808.0) return -1;
  const auto whole = static_cast<int64_t>(r);
  if (i != whole) return i < whole ? -1 : 1;
  const auto back = static_cast<double>(whole);
  return back == r ? 0 : (back < r ? -1 : 1);
}

int compare_numbers(const Value& a, const Value& b) {
  const bool ai = a.kind() == ValueKind::Long, bi = b.kind() == ValueKind::Long;
  if (ai && bi) {
    const int64_t x = a.integer_unchecked(), y = b.integer_unchecked();
    return x == y ? 0 : (x < y ? -1 : 1);
  }
  if (ai) return compare_integer_real(a.integer_unchecked(), b.real_unchecked());
  if (bi) return -compare_integer_real(b.integer_unchecked(), a.real_unchecked());
  const double x = a.real_unchecked(), y = b.real_unchecked();
  return x == y ? 0 : (x < y ? -1 : 1);
}

// Text as the survey database's text columns compare it: ASCII letters without case.
int compare_text(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(kestrine::base::ascii_lower(a[i]));
    const auto y = static_cast<unsigned char>(kestrine::base::ascii_lower(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

const std::string& text_of(const Value& v) {
  static const std::string none;
  const std::string* text = v.text_ptr();
  return text ? *text : none;
}

// Null, numbers or text (binary values never reach here).
int compare_stored(const Value& a, const Value& b) {
  const int ca = storage_class(a), cb = storage_class(b);
  if (ca != cb) return ca < cb ? -1 : 1;
  if (ca == 1) return compare_numbers(a, b);
  if (ca == 2) return compare_text(text_of(a), text_of(b));
  return 0;
}

// The class of stored values a column's type holds: 1 numbers, 2 text, 0 any other type.
int typed_class(const Value& typed) {
  switch (typed.kind()) {
    case ValueKind::Long:
    case ValueKind::Single:
    case ValueKind::Double:
      return 1;
    case ValueKind::Text:
      return 2;
    default:
      return 0;
  }
}

bool is_non_negative(const Value& stored) {
  return storage_class(stored) == 1 && compare_numbers(stored, Value(int64_t{0})) >= 0;
}

}  // namespace

DistinctColumnValues::DistinctColumnValues(kestrine::dao::Database& database, std::string table,
                                           std::vector<std::string> columns)
    : database_(database), table_(std::move(table)) {
  // Each column twice: as its type reads it, and (through an expression, which has no
  // type) as it is stored, which is what the engine orders and compares. The pair is
  // taken from the distinct rows of the columns once each: the same rows in the same
  // order, for a third less of the engine's work than a DISTINCT over both.
  std::string pairs, once;
  for (size_t i = 0; i < columns.size(); ++i) {
    const std::string name = db::bracketed_name(columns[i]);
    pairs += (i ? ", " : "") + name + ", +" + name;
    once += (i ? ", " : "") + name;
    columns_.push_back(Column{columns[i], {}, {}, {}, {}, true});
  }
  const std::string sql = "SELECT " + pairs + " FROM (SELECT DISTINCT " + once + " FROM " +
                          db::bracketed_name(table_) + ")";
  kestrine::dao::layer_state().current_sql = sql;
  try {
    auto rs = database_.OpenRecordset(sql, RecordsetType::Snapshot);
    if (rs.FieldCount() != static_cast<int>(2 * columns_.size()))
      throw std::runtime_error("The values of " + table_ + " could not be read in one pass");
    for (; !rs.IsEOF(); rs.MoveNext())
      for (size_t i = 0; i < columns_.size(); ++i) {
        columns_[i].rows_stored.push_back(rs.Fields(static_cast<int>(2 * i + 1)).value());
        columns_[i].rows_typed.push_back(rs.Fields(static_cast<int>(2 * i)).value());
      }
  } catch (const std::exception&) {
    // A file without one of the columns: each column's own query reads it, or fails as
    // it always did.
    for (Column& c : columns_) c = Column{c.name, {}, {}, {}, {}, false};
    return;
  }
  for (Column& c : columns_) {
    for (size_t row = 0; row < c.rows_stored.size(); ++row) {
      const int kind = storage_class(c.rows_stored[row]);
      if (kind == 0) continue;
      if (kind == 3 || kind != typed_class(c.rows_typed[row])) c.ordered = false;
    }
    if (!c.ordered) continue;
    std::vector<size_t> every(c.rows_stored.size());
    for (size_t row = 0; row < every.size(); ++row) every[row] = row;
    c.ordered = distinct_in_order(c, every, c.stored, c.typed);
    if (!c.ordered) c.stored.clear(), c.typed.clear();
  }
}

bool DistinctColumnValues::distinct_in_order(const Column& c, std::vector<size_t> rows,
                                             std::vector<Value>& stored,
                                             std::vector<Value>& typed) {
  std::stable_sort(rows.begin(), rows.end(), [&c](size_t a, size_t b) {
    return compare_stored(c.rows_stored[a], c.rows_stored[b]) < 0;
  });
  for (size_t row : rows) {
    const Value& value = c.rows_stored[row];
    if (!stored.empty() && compare_stored(stored.back(), value) == 0) {
      // Equal numbers read alike; texts equal but for case leave the choice of the
      // one shown to the engine.
      if (storage_class(value) == 2 && text_of(value) != text_of(stored.back())) return false;
      continue;
    }
    stored.push_back(value);
    typed.push_back(c.rows_typed[row]);
  }
  return true;
}

DistinctColumnValues::Column& DistinctColumnValues::column(std::string_view name) {
  for (Column& c : columns_)
    if (kestrine::base::equal_ignoring_ascii_case(c.name, name)) return c;
  throw std::logic_error("The column " + std::string(name) + " was not read");
}

std::vector<Value> DistinctColumnValues::query(const std::string& sql) {
  kestrine::dao::layer_state().current_sql = sql;
  auto rs = database_.OpenRecordset(sql, RecordsetType::Dynaset);
  std::vector<Value> values;
  for (; !rs.IsEOF(); rs.MoveNext()) values.push_back(rs.Fields(0).value());
  return values;
}

std::vector<Value> DistinctColumnValues::values(std::string_view name, bool non_negative) {
  const Column& c = column(name);
  // Text compares with the number as text; the engine's query settles that.
  const bool text = std::any_of(c.stored.begin(), c.stored.end(),
                                [](const Value& v) { return storage_class(v) == 2; });
  if (!c.ordered || (non_negative && text)) {
    const std::string col = db::bracketed_name(c.name);
    return query("SELECT DISTINCT " + col + " FROM " + db::bracketed_name(table_) +
                 (non_negative ? " WHERE " + col + ">=0" : "") + " ORDER BY " + col + ";");
  }
  std::vector<Value> values;
  for (size_t i = 0; i < c.stored.size(); ++i)
    if (!non_negative || is_non_negative(c.stored[i])) values.push_back(c.typed[i]);
  return values;
}

std::optional<std::vector<Value>> DistinctColumnValues::values_where(
    std::string_view name, const std::vector<TextEquals>& conditions) {
  if (!holds(name)) return std::nullopt;
  const Column& c = column(name);
  if (!c.ordered) return std::nullopt;
  std::vector<const Column*> tested;
  for (const TextEquals& condition : conditions) {
    if (!holds(condition.column)) return std::nullopt;
    const Column& t = column(condition.column);
    if (!t.ordered) return std::nullopt;
    for (const Value& v : t.stored)
      if (storage_class(v) == 1) return std::nullopt;
    tested.push_back(&t);
  }
  std::vector<size_t> rows;
  for (size_t row = 0; row < c.rows_stored.size(); ++row) {
    bool met = true;
    for (size_t k = 0; k < tested.size() && met; ++k) {
      const Value& v = tested[k]->rows_stored[row];
      met = storage_class(v) == 2 && compare_text(text_of(v), conditions[k].text) == 0;
    }
    if (met) rows.push_back(row);
  }
  std::vector<Value> stored, typed;
  if (!distinct_in_order(c, std::move(rows), stored, typed)) return std::nullopt;
  return typed;
}

bool DistinctColumnValues::holds(std::string_view name) const {
  return std::any_of(columns_.begin(), columns_.end(), [name](const Column& c) {
    return kestrine::base::equal_ignoring_ascii_case(c.name, name);
  });
}

Value DistinctColumnValues::maximum(std::string_view name) {
  const Column& c = column(name);
  if (!c.ordered) {
    const std::vector<Value> most = query("SELECT MAX(" + db::bracketed_name(c.name) +
                                          ") AS MaxNum FROM " + db::bracketed_name(table_));
    return most.empty() ? Value() : most.front();
  }
  // The aggregate's value has no type: it reads as stored.
  return c.stored.empty() ? Value() : c.stored.back();
}

}  // namespace orvex::display
