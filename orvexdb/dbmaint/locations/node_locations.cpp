#include "dbmaint/locations/node_locations.h"

#include "db/db_helpers.h"
#include "db/null_values.h"
#include "db/survey_database.h"

#include "dao/dao.h"
#include "dao/layer_state.h"
#include "debuglog/debug_log.h"
#include "debuglog/profiling_timers.h"
#include "errors/error_report.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace orvex::dbmaint {

namespace {

// Positions closer than this in both x and y are one place.
constexpr double kSamePlace = 0.1;

// The electrode letter names columns, so it must be a single letter.
char electrode_letter(std::string_view electrode) {
  if (electrode.size() != 1 || !std::isalpha(static_cast<unsigned char>(electrode[0])))
    throw std::invalid_argument("Invalid electrode letter");
  return electrode[0];
}

// The query whose rows the listing follows: both electrodes of every reading, duplicates
// removed, in line, x, y order.
std::string locations_query(int16_t coordinate_mode, std::string_view electrode) {
  const char letter = electrode_letter(electrode);
  const std::string line = letter == 'C' ? "TxLine" : "RxLine";
  const std::string xy = (coordinate_mode == 1 ? "Map" : "") + std::string(1, letter);
  const std::string z(1, letter);
  const auto member = [&](char n) {
    return "SELECT DISTINCT Owner," + line + "," + xy + n + "X," + xy + n + "Y," + z + n +
           "Z FROM [Readings Data Table]";
  };
  return member('1') + " UNION " + member('2') + " ORDER BY " + line + "," + xy + "1X," + xy +
         "1Y;";
}

// The columns both electrodes need: node, line, then x, y and elevation of each electrode.
std::vector<std::string> electrode_columns(int16_t coordinate_mode, std::string_view electrode) {
  const char letter = electrode_letter(electrode);
  const std::string xy = (coordinate_mode == 1 ? "Map" : "") + std::string(1, letter);
  const std::string z(1, letter);
  std::vector<std::string> columns{"Owner", letter == 'C' ? "TxLine" : "RxLine"};
  for (char n : {'1', '2'}) {
    columns.push_back(xy + n + "X");
    columns.push_back(xy + n + "Y");
    columns.push_back(z + n + "Z");
  }
  return columns;
}

// Whether the readings table declares the columns as the one read takes them: a whole-number
// node, a text line and double coordinates.
bool declared_as_read(kestrine::dao::Recordset& rs) {
  using kestrine::dao::JetType;
  for (int c = 0; c < rs.FieldCount(); ++c) {
    const JetType type = rs.Fields(c).type();
    const bool as_read = c == 0   ? type == JetType::Long || type == JetType::Integer
                         : c == 1 ? type == JetType::Text || type == JetType::Memo
                                  : type == JetType::Double;
    if (!as_read) return false;
  }
  return true;
}

// The union's rows with x and y, in its order, from one pass: sorted by the union's whole
// row (line without letter case, x, y, node, elevation; Null first) and equal rows merged.
// Empty with `usable` false where the union's order is not fully given by its ORDER BY (two
// rows of one line and place) or where a value is stored as another kind than its column's,
// which the engine orders apart from the numbers or texts: the query's own rows are then
// used.
std::vector<ElectrodeRow> read_rows(kestrine::dao::Recordset& rs, bool& any_row, bool& usable) {
  using kestrine::dao::Value;
  using kestrine::dao::ValueKind;
  any_row = false;
  usable = false;
  struct Key {
    std::int32_t line = 0;  // its folded spelling's number, then its rank; 0 for Null
    double x = 0, y = 0;
    bool has_node = false;
    std::int32_t node = 0;
    bool has_elevation = false;
    double elevation = 0;
    auto tie() const { return std::tie(line, x, y, has_node, node, has_elevation, elevation); }
    bool operator==(const Key& o) const { return tie() == o.tie(); }
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      // Adding 0.0 makes -0.0, which compares equal to 0.0, hash as it does.
      std::size_t h = std::hash<std::int32_t>()(k.line);
      for (std::size_t part : {std::hash<double>()(k.x + 0.0), std::hash<double>()(k.y + 0.0),
                               std::hash<std::int32_t>()(k.has_node ? k.node : -1),
                               std::hash<double>()(k.has_elevation ? k.elevation + 0.0 : -1.5)})
        h = h * 1000003u ^ part;
      return h;
    }
  };
  // Most rows repeat a few places, so they are made distinct before the sort.
  std::unordered_set<Key, KeyHash> seen;
  std::unordered_map<std::string, std::int32_t> line_numbers;  // folded spelling: 1, 2, ...
  std::vector<Key> keys;
  std::string line, previous_line;
  bool previous_line_null = false;
  std::int32_t previous_number = -1;  // none read yet
  const auto number_kind = [](ValueKind k) {
    return k == ValueKind::Null || k == ValueKind::Long || k == ValueKind::Double;
  };
  // The fields stay bound to their columns from row to row.
  std::vector<kestrine::dao::Field> f;
  for (int c = 0; c < rs.FieldCount(); ++c) f.push_back(rs.Fields(c));
  for (; !rs.IsEOF(); rs.MoveNext()) {
    any_row = true;
    // Kinds first: a typed read may convert the value as stored.
    const ValueKind node_kind = f[0].stored_kind();
    if (node_kind != ValueKind::Null && node_kind != ValueKind::Long) return {};
    const ValueKind line_kind = f[1].stored_kind();
    if (line_kind != ValueKind::Null && line_kind != ValueKind::Text) return {};
    std::int32_t line_number = -1;  // not yet looked up
    for (int first : {2, 5}) {
      for (int c = first; c < first + 3; ++c)
        if (!number_kind(f[c].stored_kind())) return {};
      Key k;
      if (!f[first].read_double(k.x) || !f[first + 1].read_double(k.y)) continue;
      if (line_number < 0) {
        const bool null_line = !f[1].read_text(line);
        if (previous_number >= 0 && null_line == previous_line_null &&
            (null_line || line == previous_line)) {
          line_number = previous_number;
        } else if (null_line) {
          line_number = 0;
        } else {
          // Lines compare as the column's collation does: ASCII letters folded to lower
          // case. That collation stops at a zero byte, which this comparison would not.
          if (line.find('\0') != std::string::npos) return {};
          std::string folded = line;
          for (char& ch : folded)
            if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
          line_number = line_numbers
                            .try_emplace(std::move(folded),
                                         static_cast<std::int32_t>(line_numbers.size()) + 1)
                            .first->second;
        }
        previous_number = line_number;
        previous_line_null = null_line;
        if (!null_line) previous_line = line;
      }
      k.line = line_number;
      k.has_node = f[0].read_long(k.node);
      k.has_elevation = f[first + 2].read_double(k.elevation);
      if (!k.has_elevation) k.elevation = 0;
      if (seen.insert(k).second) keys.push_back(k);
    }
  }
  // Each line's number becomes the rank of its spelling, Null first.
  std::vector<std::pair<const std::string*, std::int32_t>> spellings;
  spellings.reserve(line_numbers.size());
  for (const auto& [spelling, number] : line_numbers) spellings.emplace_back(&spelling, number);
  std::sort(spellings.begin(), spellings.end(),
            [](const auto& a, const auto& b) { return *a.first < *b.first; });
  std::vector<std::int32_t> rank(line_numbers.size() + 1, 0);
  for (std::size_t i = 0; i < spellings.size(); ++i)
    rank[static_cast<std::size_t>(spellings[i].second)] = static_cast<std::int32_t>(i) + 1;
  for (Key& k : keys) k.line = rank[static_cast<std::size_t>(k.line)];
  std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.tie() < b.tie(); });
  for (std::size_t i = 1; i < keys.size(); ++i)
    if (keys[i].line == keys[i - 1].line && keys[i].x == keys[i - 1].x &&
        keys[i].y == keys[i - 1].y)
      return {};
  std::vector<ElectrodeRow> rows;
  rows.reserve(keys.size());
  for (const Key& k : keys)
    rows.push_back({k.has_node ? Value(k.node) : Value(), Value(k.x), Value(k.y),
                    k.has_elevation ? Value(k.elevation) : Value()});
  usable = true;
  return rows;
}

// The query's own rows with x and y, in its order.
std::vector<ElectrodeRow> query_rows(kestrine::dao::Recordset& rs) {
  std::vector<ElectrodeRow> rows;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    kestrine::dao::Value x = rs.Fields(2).value(), y = rs.Fields(3).value();
    if (x.is_null() || y.is_null()) continue;
    rows.push_back({rs.Fields(0).value(), std::move(x), std::move(y), rs.Fields(4).value()});
  }
  return rows;
}

void list_locations(const std::vector<ElectrodeRow>& rows, int32_t& position_count,
                    std::vector<NodeLocation>& positions, int32_t& distinct_count,
                    std::vector<int32_t>& distinct_index) {
  // Made afresh, holding only the rows kept, also when a later row fails.
  positions.clear();
  positions.reserve(rows.size());
  distinct_index.clear();
  int32_t previous_node = -1;
  double previous_x = db::kNullCoord, previous_y = db::kNullCoord;
  for (const ElectrodeRow& r : rows) {
    const NodeLocation row{r.node.as_long(), r.x.as_double(), r.y.as_double(),
                           r.elevation.as_double()};
    const bool moved =
        std::abs(row.x - previous_x) > kSamePlace || std::abs(row.y - previous_y) > kSamePlace;
    if (!moved && row.node == previous_node) continue;
    if (moved) {
      distinct_index.push_back(position_count);
      ++distinct_count;
    }
    positions.push_back(row);
    ++position_count;
    previous_node = row.node;
    previous_x = row.x;
    previous_y = row.y;
  }
}

}  // namespace

ElectrodeRows electrode_rows(kestrine::dao::Database& database, int16_t coordinate_mode,
                             std::string_view electrode) {
  ElectrodeRows out;
  const std::vector<std::string> columns = electrode_columns(coordinate_mode, electrode);
  std::string read = "SELECT ";
  for (std::size_t c = 0; c < columns.size(); ++c) read += (c ? "," : "") + columns[c];
  read += " FROM [Readings Data Table];";
  std::optional<kestrine::dao::Recordset> rs;
  try {
    rs = database.OpenRecordset(read, kestrine::dao::RecordsetType::ForwardOnly);
  } catch (const kestrine::dao::Error&) {
    // A column the table lacks: the query reports it as it always has.
  }
  if (rs && declared_as_read(*rs)) {
    kestrine::dao::layer_state().current_sql = read;
    try {
      out.rows = read_rows(*rs, out.any, out.one_read);
    } catch (const kestrine::dao::Error&) {
      // A node beyond the listing's range, or a failed read: the query reports it.
      out.one_read = false;
    }
  }
  rs.reset();
  if (!out.one_read) {
    kestrine::dao::Recordset q =
        db::open_kept(database, locations_query(coordinate_mode, electrode));
    out.any = !(q.IsBOF() && q.IsEOF());
    out.rows = query_rows(q);
  }
  return out;
}

void initialise_locations(int16_t coordinate_mode, std::string_view electrode,
                          int32_t& position_count, std::vector<NodeLocation>& positions,
                          int32_t& distinct_count, std::vector<int32_t>& distinct_index) {
  namespace debuglog = kestrine::debuglog;
  debuglog::TraceScope trace("initialise_locations");
  debuglog::convert_timers(0);
  debuglog::start_timer(0);
  position_count = 0;
  distinct_count = 0;
  try {
    const ElectrodeRows union_rows =
        electrode_rows(db::survey_database().database, coordinate_mode, electrode);
    if (union_rows.any)
      list_locations(union_rows.rows, position_count, positions, distinct_count, distinct_index);
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while initialising the locations: ", e);
  }
  debuglog::stop_timer(0);
  debuglog::convert_timers(0);
  trace.set_totals(std::to_string(std::llround(debuglog::timer_total(0) * 1000.0)));
}

}  // namespace orvex::dbmaint
