#include "dbmaint/locations/node_locations.h"

#include "db/db_helpers.h"
#include "db/null_values.h"
#include "db/survey_database.h"

#include "base/text.h"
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
#include <initializer_list>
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

// The columns of one letter's electrodes: line, then x, y and elevation of each electrode.
std::vector<std::string> letter_columns(int16_t coordinate_mode, std::string_view electrode) {
  const char letter = electrode_letter(electrode);
  const std::string xy = (coordinate_mode == 1 ? "Map" : "") + std::string(1, letter);
  const std::string z(1, letter);
  std::vector<std::string> columns{letter == 'C' ? "TxLine" : "RxLine"};
  for (char n : {'1', '2'}) {
    columns.push_back(xy + n + "X");
    columns.push_back(xy + n + "Y");
    columns.push_back(z + n + "Z");
  }
  return columns;
}

// The one read of the node and the columns of each letter given, in that order.
std::string pass_read(int16_t coordinate_mode, std::initializer_list<std::string_view> letters) {
  std::string read = "SELECT Owner";
  for (std::string_view letter : letters)
    for (const std::string& column : letter_columns(coordinate_mode, letter)) read += "," + column;
  return read + " FROM [Readings Data Table];";
}

// The columns a letter's pass reads: the node at 0, its line at `line` and its six
// coordinates from `line` + 1.
constexpr int kCoordinates = 6;

// Whether the readings table declares a letter's columns as its pass takes them: a
// whole-number node, a text line and double coordinates.
bool declared_as_read(kestrine::dao::Recordset& rs, int line) {
  using kestrine::dao::JetType;
  const JetType node = rs.Fields(0).type();
  if (node != JetType::Long && node != JetType::Integer) return false;
  const JetType text = rs.Fields(line).type();
  if (text != JetType::Text && text != JetType::Memo) return false;
  for (int c = line + 1; c <= line + kCoordinates; ++c)
    if (rs.Fields(c).type() != JetType::Double) return false;
  return true;
}

// The node of the row the pass is at: its kind looked at once, its value read once and
// only where a letter keeps a row, as a read beyond the node's range fails.
class RowNode {
 public:
  explicit RowNode(const kestrine::dao::Field& f) {
    const kestrine::dao::ValueKind kind = f.stored_kind();
    plain_ = kind == kestrine::dao::ValueKind::Null || kind == kestrine::dao::ValueKind::Long;
  }
  bool plain() const { return plain_; }
  bool read(const kestrine::dao::Field& f, std::int32_t& node) {
    if (!read_) {
      has_ = f.read_long(value_);
      read_ = true;
    }
    node = value_;
    return has_;
  }

 private:
  bool plain_ = false, read_ = false, has_ = false;
  std::int32_t value_ = 0;
};

// One letter's union rows with x and y, gathered row by row from the pass: sorted by the
// union's whole row (line without letter case, x, y, node, elevation; Null first) and equal
// rows merged. It gives up (`failed`) where the union's order is not fully given by its
// ORDER BY (two rows of one line and place) or where a value is stored as another kind than
// its column's, which the engine orders apart from the numbers or texts: the query's own
// rows are then used.
class LetterPass {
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

 public:
  explicit LetterPass(int line) : line_column_(line) {}
  bool failed() const { return failed_; }

  // One row's fields; its node, shared by every letter of the row, is read once.
  void add(const std::vector<kestrine::dao::Field>& f, RowNode& node) {
    using kestrine::dao::ValueKind;
    const auto number_kind = [](ValueKind k) {
      return k == ValueKind::Null || k == ValueKind::Long || k == ValueKind::Double;
    };
    // Kinds first: a typed read may convert the value as stored.
    if (!node.plain()) return fail();
    const kestrine::dao::Field& line_field = f[static_cast<std::size_t>(line_column_)];
    const ValueKind line_kind = line_field.stored_kind();
    if (line_kind != ValueKind::Null && line_kind != ValueKind::Text) return fail();
    std::int32_t line_number = -1;  // not yet looked up
    for (int first : {line_column_ + 1, line_column_ + 4}) {
      const auto field = [&](int c) -> const kestrine::dao::Field& {
        return f[static_cast<std::size_t>(c)];
      };
      // x, y and elevation, each with the kind it is stored as.
      double at[3] = {0, 0, 0};
      ValueKind kind[3];
      for (int c = 0; c < 3; ++c)
        if (!number_kind(kind[c] = field(first + c).read_stored_double(at[c]))) return fail();
      if (kind[0] == ValueKind::Null || kind[1] == ValueKind::Null) continue;
      Key k;
      k.x = at[0], k.y = at[1];
      if (line_number < 0) {
        const bool null_line = !line_field.read_text(line_);
        if (previous_number_ >= 0 && null_line == previous_line_null_ &&
            (null_line || line_ == previous_line_)) {
          line_number = previous_number_;
        } else if (null_line) {
          line_number = 0;
        } else {
          // Lines compare as the column's collation does: ASCII letters folded to lower
          // case. That collation stops at a zero byte, which this comparison would not.
          if (line_.find('\0') != std::string::npos) return fail();
          line_number = line_numbers_
                            .try_emplace(kestrine::base::ascii_lower(line_),
                                         static_cast<std::int32_t>(line_numbers_.size()) + 1)
                            .first->second;
        }
        previous_number_ = line_number;
        previous_line_null_ = null_line;
        if (!null_line) previous_line_ = line_;
      }
      k.line = line_number;
      k.has_node = node.read(f[0], k.node);
      k.has_elevation = kind[2] != ValueKind::Null;
      k.elevation = k.has_elevation ? at[2] : 0;
      if (seen_.insert(k).second) keys_.push_back(k);
    }
  }

  // The rows in the union's order; empty with `usable` false where the pass gave up.
  std::vector<ElectrodeRow> finish(bool& usable) {
    using kestrine::dao::Value;
    usable = false;
    if (failed_) return {};
    // Each line's number becomes the rank of its spelling, Null first.
    std::vector<std::pair<const std::string*, std::int32_t>> spellings;
    spellings.reserve(line_numbers_.size());
    for (const auto& [spelling, number] : line_numbers_) spellings.emplace_back(&spelling, number);
    std::sort(spellings.begin(), spellings.end(),
              [](const auto& a, const auto& b) { return *a.first < *b.first; });
    std::vector<std::int32_t> rank(line_numbers_.size() + 1, 0);
    for (std::size_t i = 0; i < spellings.size(); ++i)
      rank[static_cast<std::size_t>(spellings[i].second)] = static_cast<std::int32_t>(i) + 1;
    for (Key& k : keys_) k.line = rank[static_cast<std::size_t>(k.line)];
    std::sort(keys_.begin(), keys_.end(),
              [](const Key& a, const Key& b) { return a.tie() < b.tie(); });
    for (std::size_t i = 1; i < keys_.size(); ++i)
      if (keys_[i].line == keys_[i - 1].line && keys_[i].x == keys_[i - 1].x &&
          keys_[i].y == keys_[i - 1].y)
        return {};
    std::vector<ElectrodeRow> rows;
    rows.reserve(keys_.size());
    for (const Key& k : keys_)
      rows.push_back({k.has_node ? Value(k.node) : Value(), Value(k.x), Value(k.y),
                      k.has_elevation ? Value(k.elevation) : Value()});
    usable = true;
    return rows;
  }

 private:
  void fail() {
    failed_ = true;
    seen_.clear();
    keys_.clear();
  }

  int line_column_;
  bool failed_ = false;
  // Most rows repeat a few places, so they are made distinct before the sort.
  std::unordered_set<Key, KeyHash> seen_;
  std::unordered_map<std::string, std::int32_t> line_numbers_;  // folded spelling: 1, 2, ...
  std::vector<Key> keys_;
  std::string line_, previous_line_;
  bool previous_line_null_ = false;
  std::int32_t previous_number_ = -1;  // none read yet
};

// Walks the read once for every letter's pass, stopping early once all have given up.
// Returns whether the table has any reading.
bool walk(kestrine::dao::Recordset& rs, std::vector<LetterPass*> passes) {
  // The fields stay bound to their columns from row to row.
  std::vector<kestrine::dao::Field> f;
  for (int c = 0; c < rs.FieldCount(); ++c) f.push_back(rs.Fields(c));
  bool any_row = false;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    any_row = true;
    bool live = false;
    RowNode node(f[0]);
    for (LetterPass* p : passes) {
      if (p->failed()) continue;
      p->add(f, node);
      live = live || !p->failed();
    }
    if (!live) break;
  }
  return any_row;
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
  const std::string read = pass_read(coordinate_mode, {electrode});
  std::optional<kestrine::dao::Recordset> rs;
  try {
    rs = database.OpenRecordset(read, kestrine::dao::RecordsetType::ForwardOnly);
  } catch (const kestrine::dao::Error&) {
    // A column the table lacks: the query reports it as it always has.
  }
  if (rs && declared_as_read(*rs, 1)) {
    kestrine::dao::layer_state().current_sql = read;
    try {
      LetterPass pass(1);
      out.any = walk(*rs, {&pass});
      out.rows = pass.finish(out.one_read);
    } catch (const kestrine::dao::Error&) {
      // A node beyond the listing's range, or a failed read: the query reports it.
      out.one_read = false;
    }
  }
  rs.reset();
  if (!out.one_read) out = query_electrode_rows(database, coordinate_mode, electrode);
  return out;
}

BothElectrodeRows both_electrode_rows(kestrine::dao::Database& database, int16_t coordinate_mode) {
  BothElectrodeRows out;
  const std::string read = pass_read(coordinate_mode, {"C", "P"});
  std::optional<kestrine::dao::Recordset> rs;
  try {
    rs = database.OpenRecordset(read, kestrine::dao::RecordsetType::ForwardOnly);
  } catch (const kestrine::dao::Error&) {
    // A column the table lacks: each letter is read on its own.
    return out;
  }
  out.read = true;
  // The potential electrodes' line follows the node, the current line and its coordinates.
  constexpr int kLines[2] = {1, 2 + kCoordinates};
  std::optional<LetterPass> passes[2];
  std::vector<LetterPass*> live;
  for (int i = 0; i < 2; ++i)
    if (declared_as_read(*rs, kLines[i])) live.push_back(&passes[i].emplace(kLines[i]));
  if (live.empty()) return out;
  kestrine::dao::layer_state().current_sql = read;
  try {
    const bool any = walk(*rs, live);
    for (int i = 0; i < 2; ++i) {
      if (!passes[i]) continue;
      out.letters[i].any = any;
      out.letters[i].rows = passes[i]->finish(out.letters[i].one_read);
    }
  } catch (const kestrine::dao::Error&) {
    // A node beyond the listing's range, or a failed read: each query reports it.
    for (ElectrodeRows& letter : out.letters) letter = {};
  }
  return out;
}

ElectrodeRows query_electrode_rows(kestrine::dao::Database& database, int16_t coordinate_mode,
                                   std::string_view electrode) {
  ElectrodeRows out;
  kestrine::dao::Recordset q = db::open_kept(database, locations_query(coordinate_mode, electrode));
  out.any = !(q.IsBOF() && q.IsEOF());
  out.rows = query_rows(q);
  return out;
}

namespace {

// One letter's listing from the rows `rows_of` gives, traced and timed as one lookup; a
// failure is shown and leaves the rows kept so far.
void list_traced(const std::function<ElectrodeRows()>& rows_of, int32_t& position_count,
                 std::vector<NodeLocation>& positions, int32_t& distinct_count,
                 std::vector<int32_t>& distinct_index) {
  namespace debuglog = kestrine::debuglog;
  debuglog::TraceScope trace("initialise_locations");
  debuglog::convert_timers(0);
  debuglog::start_timer(0);
  position_count = 0;
  distinct_count = 0;
  try {
    const ElectrodeRows union_rows = rows_of();
    if (union_rows.any)
      list_locations(union_rows.rows, position_count, positions, distinct_count, distinct_index);
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while initialising the locations: ", e);
  }
  debuglog::stop_timer(0);
  debuglog::convert_timers(0);
  trace.set_totals(std::to_string(std::llround(debuglog::timer_total(0) * 1000.0)));
}

}  // namespace

void initialise_locations(int16_t coordinate_mode, std::string_view electrode,
                          int32_t& position_count, std::vector<NodeLocation>& positions,
                          int32_t& distinct_count, std::vector<int32_t>& distinct_index) {
  list_traced(
      [&] { return electrode_rows(db::survey_database().database, coordinate_mode, electrode); },
      position_count, positions, distinct_count, distinct_index);
}

void initialise_electrode_locations(int16_t coordinate_mode, LocationListing& current,
                                    LocationListing& potential) {
  kestrine::dao::Database& database = db::survey_database().database;
  // The pass is made within the current electrodes' lookup, which it serves first.
  BothElectrodeRows both;
  LocationListing* listings[2] = {&current, &potential};
  for (int i = 0; i < 2; ++i) {
    const std::string_view letter = i == 0 ? "C" : "P";
    LocationListing& l = *listings[i];
    list_traced(
        [&] {
          if (i == 0) both = both_electrode_rows(database, coordinate_mode);
          ElectrodeRows& rows = both.letters[i];
          if (rows.one_read) return std::move(rows);
          return both.read ? query_electrode_rows(database, coordinate_mode, letter)
                           : electrode_rows(database, coordinate_mode, letter);
        },
        l.position_count, l.positions, l.distinct_count, l.distinct_index);
  }
}

}  // namespace orvex::dbmaint
