#include "display/readings/display_load.h"

#include "base/background_work.h"
#include "base/installed_slot.h"
#include "db/db_helpers.h"
#include "db/readings/current_reading_dataset.h"
#include "db/readings/survey_types.h"
#include "db/survey_database.h"
#include "display/readings/display_grid.h"
#include "display/readings/display_query.h"
#include "display/readings/display_reading_row.h"
#include "display/display_state.h"
#include "display/node/node_display_state.h"
#include "display/quiet_trace.h"
#include "processing/decay/mx_window_reach.h"
#include "processing/display_reset.h"
#include "processing/processing_state.h"
#include "processing/window_sets/time_window_set.h"
#include "processing/nodes/working_copy.h"
#include "util/runtime/event_pump.h"
#include "util/runtime/mx_window.h"
#include "util/runtime/program_preferences.h"
#include "util/numbers/locale_numbers.h"
#include "util/math/sorted_search.h"
#include "view/view_state.h"

#include "base/scoped_flag.h"
#include "dao/dao.h"
#include "dao/layer_state.h"
#include "debuglog/debug_log.h"
#include "errors/error_report.h"
#include "progress/progress.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <future>
#include <map>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orvex::display {

namespace {

using kestrine::dao::RecordsetType;
using kestrine::dao::Value;

// A window set as the load reads it.
struct StoredWindowSet {
  std::string name;
  int32_t windows = 0;
  std::vector<float> centres, widths;
};

// The sets named by the loaded readings, each read once per load.
class WindowSetLookup {
 public:
  const StoredWindowSet* find(int32_t id) {
    // Readings of one set mostly follow each other.
    if (last_ && last_->first == id) return last_->second ? &*last_->second : nullptr;
    auto it = sets_.find(id);
    if (it == sets_.end()) it = sets_.emplace(id, read(id)).first;
    last_ = &*it;
    return it->second ? &*it->second : nullptr;
  }

 private:
  static std::optional<StoredWindowSet> read(int32_t id) {
    auto rs = db::survey_database().database.OpenRecordset(
        "SELECT Name, NumWindows, Windows, Widths FROM [Output Time Windows] WHERE ID = ?",
        RecordsetType::Snapshot, {Value(id)});
    if (rs.IsEOF()) return std::nullopt;
    StoredWindowSet set;
    const Value name = rs.Fields("Name").value();
    set.name = name.is_null() ? "" : name.as_text();
    const Value count = rs.Fields("NumWindows").value();
    set.windows = count.is_null() ? 0 : count.as_long();
    auto values = [&](const char* column) {
      const Value blob = rs.Fields(column).value();
      std::optional<std::vector<float>> decoded;
      if (!blob.is_null() && set.windows > 0)
        decoded = processing::decode_window_values(blob.as_bytes(), set.windows, false);
      return decoded ? *decoded : std::vector<float>(static_cast<size_t>(std::max(0, set.windows)));
    };
    set.centres = values("Windows");
    set.widths = values("Widths");
    return set;
  }
  std::map<int32_t, std::optional<StoredWindowSet>> sets_;
  const std::pair<const int32_t, std::optional<StoredWindowSet>>* last_ = nullptr;
};

// The window set of a reading: its name, and the current windows when the set is
// another than the one they hold (the set, not its window count, decides).
void apply_window_set(db::ReadingValues& r, WindowSetLookup& lookup) {
  if (r.TimeWindows == 0) {
    r.TimeWindowsName = "Time series data";
    return;
  }
  const StoredWindowSet* set = r.TimeWindows > 0 ? lookup.find(r.TimeWindows) : nullptr;
  if (!set) {
    r.TimeWindowsName = "Unknown";
    return;
  }
  r.TimeWindowsName = set->name;
  NodeDisplayState& n = node_display_state();
  if (n.current_window_set_id == r.TimeWindows) return;
  view::ViewState& s = view::view_state();
  s.current_window_count = set->windows;
  s.current_window_centres.assign(1, 0.0f);
  s.current_window_widths.assign(1, 0.0f);
  s.current_window_centres.insert(s.current_window_centres.end(), set->centres.begin(),
                                  set->centres.end());
  s.current_window_widths.insert(s.current_window_widths.end(), set->widths.begin(),
                                 set->widths.end());
  n.current_window_set_id = r.TimeWindows;
}

// Index (from 1) of an exact value in an axis of entries 1..count, -1 when absent.
int32_t axis_index(const std::vector<double>& axis, int32_t count, double value) {
  if (count < 1) return -1;
  int32_t index = 0;
  const int32_t found = util::search_sorted_variants(
      std::span<const double>(axis).subspan(1, count), value, index, 1);
  return found >= 0 ? found + 1 : -1;
}

// The entries of an axis (entry 0 is unused).
int32_t axis_entries(const std::vector<double>& axis) {
  return axis.empty() ? 0 : static_cast<int32_t>(axis.size()) - 1;
}

// The counts are set with their axes, but a failed load or a partial import can leave
// a count beyond its axis, and every table of the load is indexed by the counts. The
// axes hold what the selection found, so a count is cut to its axis.
void fit_counts_to_axes(view::ViewState& v) {
  struct Axis {
    const char* name;
    int32_t& count;
    const std::vector<double>& values;
  };
  for (const Axis& a : {Axis{"plot point", v.plot_point_count, v.display_plot_points},
                        Axis{"level", v.level_count, v.display_levels}}) {
    const int32_t entries = axis_entries(a.values);
    if (a.count <= entries) continue;
    kestrine::debuglog::write_debug_log(
        0, std::string("load_display_data: the ") + a.name + " count " + std::to_string(a.count) +
               " exceeds the " + std::to_string(entries) + " entries of its axis; the axis holds");
    a.count = entries;
  }
}

void correct_extent(double& lo, double& hi) {
  if (lo > hi) {
    lo = -1;
    hi = 1;
  } else if (lo == hi) {
    lo -= 1;
    hi += 1;
  }
}

// A reading as a new table of readings holds it.
const db::ReadingValues& blank_reading() {
  static const db::ReadingValues blank{};
  return blank;
}

// The readings keep what they held until each is read (load_reading blanks it first, and
// blank_unread_readings those left unread), so that a table of 100,000 large records is
// written once, not sized and then filled. Gives the first reading whose record the sizing
// made: that one and those after it are blank already, and the load does not blank them
// again.
size_t size_tables(int32_t n) {
  view::ViewState& s = view::view_state();
  const int32_t levels = s.level_count, points = s.plot_point_count;
  const size_t held = s.display_readings.size();
  kestrine::base::Background<std::vector<db::ReadingValues>> prepared =
      std::move(node_display_state().prepared_records);
  if (held <= 1 && prepared.valid()) {
    try {
      std::vector<db::ReadingValues> records = prepared.get();
      if (records.size() == static_cast<size_t>(n) + 1) s.display_readings.swap(records);
    } catch (const std::bad_alloc&) {
      // Made for more readings than the machine could hold: the load sizes its own.
    }
  }
  s.display_readings.resize(static_cast<size_t>(n) + 1);
  s.display_readings[0] = blank_reading();
  s.reading_cell.assign(static_cast<size_t>(n) + 1, {0, 0, 0});
  s.cell_reading_range.resize(levels, points, 2, 0);
  s.cell_values.resize(levels, points, 36, 0.0f);
  // Only CSEM readings put values in the CSEM and window tables (a window or CSEM quantity
  // is shown of a CSEM survey only); other displays keep them empty, which at a cell a
  // reading are the larger part of the tables.
  if (s.display_survey_type == db::SurveyType::Csem ||
      s.loaded_survey_type == db::SurveyType::Csem) {
    s.csem_cell_count.assign(static_cast<size_t>(levels + 1) * static_cast<size_t>(points + 1), 0);
    s.csem_cell_values.resize(levels, points, 4, 0.0f);
    s.window_cell_counts.resize(levels, points, std::max(0, s.max_window_count), 0);
    s.window_cell_values.resize(levels, points, std::max(0, s.max_window_count), 0.0f);
  } else {
    std::vector<int32_t>().swap(s.csem_cell_count);
    s.csem_cell_values.clear();
    s.window_cell_counts.clear();
    s.window_cell_values.clear();
  }
  for (view::CellOrder* order :
       {&s.point_order, &s.level_order, &s.difference_order, &s.sum_order}) {
    order->positions.assign(static_cast<size_t>(n) + 1, 0);
    order->first_readings.assign(static_cast<size_t>(n) + 1, 0);
    order->keys.assign(static_cast<size_t>(n) + 1, view::CellOrderKeys{});
  }
  s.cell_count_maxima.fill(0);
  return std::max<size_t>(held, 1);
}

// The readings past those loaded (rows deleted under the walk, or a load cut short) as a
// new table holds them.
void blank_unread_readings() {
  view::ViewState& v = view::view_state();
  for (size_t i = static_cast<size_t>(std::max(0, v.display_reading_count)) + 1;
       i < v.display_readings.size(); ++i)
    v.display_readings[i] = blank_reading();
}

// The cell of a reading in the display's axes.
void place_in_cells(const db::ReadingValues& r, int32_t i) {
  view::ViewState& v = view::view_state();
  if (static_cast<size_t>(i) >= v.reading_cell.size()) v.reading_cell.resize(i + 1);
  v.reading_cell[static_cast<size_t>(i)][1] = axis_index(
      v.display_plot_points, v.plot_point_count, util::round_half_even(r.PlotPoint * 100) / 100);
  v.reading_cell[static_cast<size_t>(i)][2] =
      axis_index(v.display_levels, v.level_count, r.PseudoDepth);
}

// TEM and CSEM displays draw the decay of every reading (the EM profile, the CSEM cells and
// profiles); the others draw only the decays of the cell shown, which are read when it is.
bool decays_when_shown(const view::ViewState& v) {
  for (const int32_t type : {v.display_survey_type, v.loaded_survey_type})
    if (type == db::SurveyType::Tem || type == db::SurveyType::Csem) return false;
  return true;
}

// The reading of the row the recordset stands on, read into its place `i` in the display
// (the tables are sized first; the records from `made` on are blank, each read once); a
// row without an Mx window of its own gets `mx_fallback`.
db::ReadingValues& load_reading(kestrine::dao::Recordset& rs, DisplayRowColumns& columns, int32_t i,
                                size_t made, const util::MxWindow& mx_fallback,
                                int32_t& repaired_rows) {
  view::ViewState& v = view::view_state();
  std::vector<char>& unread = node_display_state().unread_decays;
  const auto at = static_cast<size_t>(i);
  if (at >= v.display_readings.size()) v.display_readings.resize(at + 1);
  if (at >= unread.size()) unread.resize(at + 1, 0);
  db::ReadingValues& r = v.display_readings[at];
  if (at < made) r = blank_reading();
  bool repaired = false;
  const DecayRead decay = decays_when_shown(v) ? DecayRead::WhenShown : DecayRead::WithRow;
  read_display_reading(rs, columns, v.display_survey_type, mx_fallback, repaired, r, decay);
  unread[at] = decay == DecayRead::WhenShown && r.NumSamples >= 1;
  if (repaired) ++repaired_rows;
  place_in_cells(r, i);
  return r;
}

// The current windows, which the window sets of the loaded readings replace.
struct WindowSetState {
  int32_t set_id = 0, count = 0;
  std::vector<float> centres, widths;

  static WindowSetState current() {
    const view::ViewState& s = view::view_state();
    return {node_display_state().current_window_set_id, s.current_window_count,
            s.current_window_centres, s.current_window_widths};
  }
  void restore() const {
    view::ViewState& s = view::view_state();
    node_display_state().current_window_set_id = set_id;
    s.current_window_count = count;
    s.current_window_centres = centres;
    s.current_window_widths = widths;
  }
};

// What one part of the stored-order pass read.
struct PassPart {
  int32_t read = 0, repaired = 0;
  bool one_for_one = true;          // false: a row the dynaset does not hold, or one read twice
  std::vector<const char*> absent;  // the columns a reading asked for that the pass lacks
  std::exception_ptr failure;
};

// Reads each row of `stored` into the place its key has among the dynaset's. A part read
// on a thread of its own stays off the event loop: a handler run in a yield could read the
// readings another thread is writing.
// A part that fails, or meets a row it cannot place, stops the others (`stop`): the load
// reads in display order then.
void read_pass_part(kestrine::dao::Recordset& stored,
                    const std::unordered_map<std::int64_t, int32_t>& place,
                    std::vector<char>& placed, size_t made, const util::MxWindow& mx_fallback,
                    bool yields, std::atomic<bool>& stop, PassPart& part) {
  try {
    DisplayRowColumns columns;
    util::PacedYield yield;
    for (; !stored.IsEOF(); stored.MoveNext()) {
      if (stop.load(std::memory_order_relaxed)) return;
      const auto found = place.find(stored.GetBookmark().key);
      if (found == place.end() || placed[static_cast<size_t>(found->second)]) {
        part.one_for_one = false;
        stop = true;
        return;
      }
      const int32_t i = found->second;
      placed[static_cast<size_t>(i)] = 1;
      load_reading(stored, columns, i, made, mx_fallback, part.repaired);
      ++part.read;
      if (yields) yield();
    }
    for (const char* column : columns.absent())
      if (std::find(part.absent.begin(), part.absent.end(), column) == part.absent.end())
        part.absent.push_back(column);
  } catch (...) {
    part.failure = std::current_exception();
    stop = true;
  }
}

// The stored-order pass in parts (each reading with its share of the conversion), each part
// on a read-only connection of its own, one part on this thread and the others each on a
// thread of its own: the connections are opened and closed here. The keys are cut into a
// few stretches a part, and each part reads the next stretch left when done with one: a
// thread held up (its processor shared with another program) then holds the load up for a
// stretch, not for its share of the rows. Every connection holds a recordset of every
// stretch, opened here, since the layer opens them on this thread only. The stretches'
// bounds are taken on ReadingID, the key the copy stores its rows by (the dynaset's keys).
// Empty where the pass runs as one: a load too small to pay for the connections, an engine
// without the locks for threads, a copy stored by another key (where each part would read
// the whole table), a connection that holds rows the others would not see (a read-only
// survey's copy is its connection's alone), or a connection that cannot be opened.
std::vector<PassPart> read_in_parts(std::span<const std::int64_t> keys, const std::string& select,
                                    const std::unordered_map<std::int64_t, int32_t>& place,
                                    std::vector<char>& placed, size_t made,
                                    const util::MxWindow& mx_fallback) {
  kestrine::dao::Database& database = db::survey_database().database;
  const auto rows = static_cast<int64_t>(keys.size());
  const int64_t least = std::max<int32_t>(1, node_display_state().rows_per_load_part);
  const auto parts = std::min<size_t>(kestrine::base::parallel_parts(8),
                                      static_cast<size_t>(std::max<int64_t>(0, rows / least)));
  if (parts < 2 || !kestrine::dao::Database::ConnectionsRunOnThreads() ||
      database.HoldsUncommittedWrites() || database.HoldsOwnTable("CurReading") ||
      !database.IsRowKey("CurReading", "ReadingID"))
    return {};
  constexpr size_t kStretchesPerPart = 4;
  const auto stretches = std::max<size_t>(
      parts, std::min<size_t>(parts * kStretchesPerPart, static_cast<size_t>(rows / least)));
  std::vector<std::int64_t> sorted(keys.begin(), keys.end());
  std::sort(sorted.begin(), sorted.end());
  const auto bound = [&](size_t n) {
    return Value(sorted[static_cast<size_t>(static_cast<int64_t>(n) * rows /
                                            static_cast<int64_t>(stretches)) -
                        1]);
  };
  std::vector<kestrine::dao::Database> connections;
  std::vector<std::vector<kestrine::dao::Recordset>> of_part(parts);
  try {
    for (size_t k = 0; k < parts; ++k) {
      connections.push_back(kestrine::dao::Database::Open(database.Name(), true));
      for (size_t n = 0; n < stretches; ++n) {
        std::string sql = select;
        std::vector<Value> bounds;
        if (n > 0) sql += " AND [ReadingID] > ?", bounds.push_back(bound(n));
        if (n + 1 < stretches) sql += " AND [ReadingID] <= ?", bounds.push_back(bound(n + 1));
        of_part[k].push_back(
            connections.back().OpenRecordset(sql, RecordsetType::ForwardOnly, bounds));
      }
    }
  } catch (const std::exception& error) {
    kestrine::debuglog::write_debug_log(
        1, std::string("load_display_data: the rows are read on one connection: ") + error.what());
    return {};
  }
  std::vector<PassPart> read(parts);
  std::atomic<bool> stop = false;
  std::atomic<size_t> next_stretch = 0;
  kestrine::base::run_in_parallel(parts, [&](size_t k) {
    for (size_t n; !stop.load(std::memory_order_relaxed) &&
                   (n = next_stretch.fetch_add(1, std::memory_order_relaxed)) < stretches;)
      read_pass_part(of_part[k][n], place, placed, made, mx_fallback, false, stop, read[k]);
  });
  return read;
}

// The display query's rows loaded into their places, read in the order the copy stores
// them. Walked in display order, the dynaset fetches each row by its key: once the copy
// is larger than the engine's page cache, a page read for every row. Read in stored
// order, rows come in batches of neighbours, in one pass of one statement that reads only
// the columns a display reading is read from (a large load in parts, in parallel).
// A row's place is that of its key among the dynaset's (`shown`), which is the bookmark
// of each row read here. False, with the readings partly placed, where the rows read are
// not the dynaset's one for one, or where a reading asked for a column of the copy that
// the pass left out; a reading that fails throws once every part has ended.
bool load_rows_in_stored_order(kestrine::dao::Recordset& shown, const std::string& where,
                               int32_t rows, size_t made, const util::MxWindow& mx_fallback,
                               WindowSetLookup& window_sets, int32_t& repaired_rows) {
  view::ViewState& v = view::view_state();
  const std::span<const std::int64_t> keys = shown.BookmarkKeys();
  if (static_cast<int64_t>(keys.size()) != rows) return false;
  std::unordered_map<std::int64_t, int32_t> place;
  place.reserve(static_cast<size_t>(rows));
  for (int32_t i = 1; i <= rows; ++i)
    if (!place.emplace(keys[static_cast<size_t>(i - 1)], i).second) return false;
  std::string columns_read;
  for (const char* column : display_reading_columns(v.display_survey_type))
    if (db::field_index(shown, column) >= 0)
      columns_read += (columns_read.empty() ? "[" : ", [") + std::string(column) + "]";
  if (columns_read.empty()) return false;
  const std::string select = "Select " + columns_read + " FROM [CurReading] WHERE (" + where + ")";
  std::vector<char> placed(static_cast<size_t>(rows) + 1, 0);
  std::vector<PassPart> parts = read_in_parts(keys, select, place, placed, made, mx_fallback);
  if (parts.empty()) {
    auto stored = db::survey_database().database.OpenRecordset(select, RecordsetType::ForwardOnly);
    parts.emplace_back();
    std::atomic<bool> stop = false;
    read_pass_part(stored, place, placed, made, mx_fallback, true, stop, parts.back());
  }
  int32_t read = 0;
  for (const PassPart& part : parts) {
    if (part.failure) std::rethrow_exception(part.failure);
    repaired_rows += part.repaired;
    read += part.read;
  }
  for (const PassPart& part : parts) {
    if (!part.one_for_one) return false;
    for (const char* column : part.absent)
      if (db::field_index(shown, column) >= 0) return false;
  }
  if (read != rows) return false;
  // The current windows follow the readings in display order.
  for (int32_t i = 1; i <= rows; ++i)
    apply_window_set(v.display_readings[static_cast<size_t>(i)], window_sets);
  v.display_reading_count = rows;
  node_display_state().load_parts = static_cast<int32_t>(parts.size());
  return true;
}

void hide_decay_edit_buttons() { display_controls().decay_edit_buttons_visible.fill(false); }

// Where the windows of the loaded readings that took `mx_fallback` (or hold the same
// window) end, when they end before it does: the sets were read by the load, so no reading
// costs a query here.
std::optional<float> fallback_decays_end(const util::MxWindow& mx_fallback,
                                         WindowSetLookup& window_sets) {
  const view::ViewState& v = view::view_state();
  std::optional<float> end;
  for (int32_t i = 1; i <= v.display_reading_count; ++i) {
    const db::ReadingValues& r = v.display_readings[static_cast<size_t>(i)];
    if (r.MxStart != mx_fallback.start || r.MxEnd != mx_fallback.end || r.TimeWindows < 1 ||
        r.NumSamples < 2 || r.SamplesPerSecond > 0 || r.DataType == db::DataType::FrequencyDomain)
      continue;
    const StoredWindowSet* set = window_sets.find(r.TimeWindows);
    if (!set) continue;
    const auto last = static_cast<size_t>(std::min(set->windows, r.NumSamples));
    if (last < 1 || last > set->centres.size() || last > set->widths.size()) continue;
    const float reach = processing::window_end(set->centres[last - 1], set->widths[last - 1]);
    end = end ? std::max(*end, reach) : reach;
  }
  if (end && processing::ends_before_window(*end, mx_fallback)) return end;
  return std::nullopt;
}

// The status bar says, once a load, when the Program Defaults' window the readings
// without a window of their own took runs past their windows.
void show_fallback_reach(const util::MxWindow& mx_fallback, WindowSetLookup& window_sets) {
  std::string& status = display_controls().StatusBar_display[1];
  NodeDisplayState& n = node_display_state();
  // A note of an earlier load goes; cursor texts stay.
  if (!n.mx_reach_note.empty() && status == n.mx_reach_note) status.clear();
  n.mx_reach_note.clear();
  if (const std::optional<float> end = fallback_decays_end(mx_fallback, window_sets)) {
    n.mx_reach_note = shown_node_reach_note(*end, mx_fallback);
    status = n.mx_reach_note;
  }
}

}  // namespace

std::string shown_node_reach_note(float last_window_end, const util::MxWindow& window) {
  auto rs = db::survey_database().database.OpenRecordset(
      "SELECT Name FROM [Survey Structure] WHERE ID = ?", RecordsetType::Snapshot,
      {Value(db::current_reading_dataset().node_id)});
  const Value name = rs.IsEOF() ? Value() : rs.Fields("Name").value();
  return processing::short_decay_note(name.is_null() ? "the node" : name.as_text(), last_window_end,
                                      window);
}

void clear_graphics_display() {
  DisplayState& s = display_state();
  view::ViewState& v = view::view_state();
  if (processing::DatabaseForm* form = processing::processing_state().database_form) {
    using processing::FormControl;
    form->clear_cells(FormControl::Grid_station_values);
    form->erase(FormControl::Picture_site_map);
    for (FormControl graph :
         {FormControl::Grapher32_data, FormControl::Grapher_res, FormControl::Grapher_mx,
          FormControl::Grapher_electrodes, FormControl::qzGraph_EM_profile})
      form->clear_all(graph);
  }
  const auto& panels = display_controls().panels;
  for (int32_t i = 0; i < s.panel_count && i < static_cast<int32_t>(panels.size()); ++i)
    panels[static_cast<size_t>(i)]->ClearPsueodosectionDisplay();
  processing::processing_state().site_map.site_map_drawn = 0;
  v.decay_graph_valid = false;
  v.decay_graph_skip_details = false;
}

void prepare_display_records(int32_t readings) {
  NodeDisplayState& n = node_display_state();
  n.prepared_records = {};
  if (readings < 1 || view::view_state().display_readings.size() > 1 ||
      kestrine::base::usable_threads() < 2)
    return;
  n.prepared_records = kestrine::base::start_in_background(
      [readings] { return std::vector<db::ReadingValues>(static_cast<size_t>(readings) + 1); });
}

void drop_prepared_display_records() { node_display_state().prepared_records = {}; }

void read_cell_decays(int32_t first, int32_t last) {
  view::ViewState& v = view::view_state();
  std::vector<char>& unread = node_display_state().unread_decays;
  const size_t end = std::min(
      {static_cast<size_t>(std::max(last, 0)) + 1, unread.size(), v.display_readings.size()});
  // What a fault report names stays the statement the display ran.
  std::string& current_sql = kestrine::dao::layer_state().current_sql;
  const std::string shown_sql = current_sql;
  for (size_t at = static_cast<size_t>(std::max(first, 1)); at < end; ++at) {
    if (!unread[at]) continue;
    unread[at] = 0;
    db::ReadingValues& r = v.display_readings[at];
    // A record given a decay since the load keeps it.
    if (r.ReadingData.windows() > 0) continue;
    try {
      auto rs = db::survey_database().database.OpenRecordset(
          "SELECT ReadingData FROM [CurReading] WHERE ReadingID = ?", RecordsetType::Snapshot,
          {Value(r.ReadingID)});
      if (!rs.IsEOF()) read_display_decay(rs.Fields(0).value(), r);
    } catch (const std::exception& error) {
      kestrine::debuglog::write_debug_log(1, "read_cell_decays: the decay of reading " +
                                                 std::to_string(r.ReadingID) +
                                                 " is not shown: " + error.what());
    }
  }
  current_sql = shown_sql;
}

void set_pseudosection_extents() {
  view::ViewState& s = view::view_state();
  const auto& p = s.display_plot_points;
  const auto& l = s.display_levels;
  // Only the entries the axes hold; an empty axis gives the default extent.
  const int32_t np = std::min(s.plot_point_count, axis_entries(p));
  const int32_t nl = std::min(s.level_count, axis_entries(l));
  if (np < 1 || nl < 1) {
    s.pseudosection_x_min = s.pseudosection_y_min = -1;
    s.pseudosection_x_max = s.pseudosection_y_max = 1;
    return;
  }
  const double spacing = np >= 2 ? p[2] - p[1] : 0;
  if (np < 2) {
    s.pseudosection_x_min = p[1] - 1;
    s.pseudosection_x_max = p[1] + 1;
  } else {
    s.pseudosection_x_min = p[1] - 2 * spacing;
    s.pseudosection_x_max = p[static_cast<size_t>(np)] + 2 * spacing;
  }
  correct_extent(s.pseudosection_x_min, s.pseudosection_x_max);
  if (s.loaded_survey_type == db::SurveyType::GradientArray) {
    // With a single plot point there is no spacing; the correction below widens the axis.
    s.pseudosection_y_min = l[1] - spacing / 2;
    s.pseudosection_y_max = l[static_cast<size_t>(nl)] + spacing / 2;
  } else {
    s.pseudosection_y_min = l[1] / 4;
    s.pseudosection_y_max = l[static_cast<size_t>(nl)] * 1.05;
  }
  correct_extent(s.pseudosection_y_min, s.pseudosection_y_max);
}

void load_display_data(const DisplayRedraw& redraw) {
  DisplayState& s = display_state();
  view::ViewState& v = view::view_state();
  NodeDisplayState& n = node_display_state();
  DisplayControls& c = n.controls;
  // A user action during one of the load's yields must not start a second load.
  if (n.load_running) return;
  n.load_parts = 0;
  n.unread_decays.clear();
  db::store_current_reading_dataset();
  clear_graphics_display();
  n.pending_decay_edits = 0;
  // The reloaded records carry no unsaved decay edit.
  n.decay_edit_pending.assign(1, false);
  n.decay_drag_state = -1;
  hide_decay_edit_buttons();
  fit_counts_to_axes(v);
  if (v.display_survey_type == -1 || v.level_count <= 0 || v.plot_point_count <= 0) return;

  const kestrine::base::ScopedFlag running(n.load_running);
  QuietTrace trace("load_display_data");
  int32_t repaired_rows = 0;
  try {
    kestrine::progress::BusyScope busy;
    util::yield_to_events();
    build_display_data_query(v.display_where_clause);
    v.display_reading_count = 0;
    c.Text_data_count.clear();
    db::CurrentReadingDataset& copy = db::current_reading_dataset();
    if (copy.is_open) {
      copy.recordset.Close();
      copy.is_open = false;
    }
    processing::ensure_current_reading_table();
    const bool by_component = v.display_survey_type == db::SurveyType::Rip ||
                              v.display_survey_type == db::SurveyType::Csem;
    const std::string order =
        std::string("PseudoDepth,PlotPoint") + (by_component ? ",Component" : ",ReadingDateTime");
    const std::string sql = "Select * FROM [CurReading] WHERE " + v.display_where_clause +
                            " ORDER BY " + order + (by_component ? "" : ";");
    kestrine::dao::layer_state().current_sql = sql;
    copy.recordset = db::survey_database().database.OpenRecordset(sql, RecordsetType::Dynaset);
    copy.is_open = true;
    copy.is_edited = false;
    kestrine::dao::Recordset& rs = copy.recordset;
    if (rs.IsEOF()) {
      trace.finish();
      util::yield_to_events();
      return;
    }
    v.loaded_survey_type = rs.Fields("SurveyType").value().as_long();
    v.loaded_data_type = rs.Fields("DataType").value().as_long();
    rs.MoveLast();
    const int32_t rows = static_cast<int32_t>(rs.RecordCount());
    n.tem_max_samples = 0;
    n.tem_window_set_id = 0;
    const size_t made = size_tables(rows);
    n.unread_decays.assign(static_cast<size_t>(rows) + 1, 0);
    rs.MoveFirst();
    util::yield_to_events();

    // A dynaset fetches each row as it is reached: one read transaction for the load
    // spares a lock of the file a row; the busy flag keeps commands out of its yields.
    kestrine::dao::Transaction reading(db::survey_database().database);
    const WindowSetState windows_before = WindowSetState::current();
    // The readings' fallback window, read once for the load (its parts read on threads).
    const util::MxWindow mx_fallback = util::program_preferences().mx_window();
    WindowSetLookup window_sets;
    bool loaded = false;
    try {
      loaded = load_rows_in_stored_order(rs, v.display_where_clause, rows, made, mx_fallback,
                                         window_sets, repaired_rows);
    } catch (const std::exception& error) {
      // The walk below meets the same fault where the display order meets it.
      kestrine::debuglog::write_debug_log(
          1, std::string("load_display_data: the rows are read in display order: ") + error.what());
    }
    // What a fault report names is the display query, which the dynaset walk runs.
    kestrine::dao::layer_state().current_sql = sql;
    if (!loaded) {
      windows_before.restore();
      // The records the pass read are no longer blank.
      const size_t remade = size_tables(rows);
      n.unread_decays.assign(static_cast<size_t>(rows) + 1, 0);
      repaired_rows = 0;
      v.display_reading_count = 0;
      DisplayRowColumns columns;
      util::PacedYield yield;
      for (; !rs.IsEOF(); rs.MoveNext()) {
        const int32_t i = v.display_reading_count + 1;
        apply_window_set(load_reading(rs, columns, i, remade, mx_fallback, repaired_rows),
                         window_sets);
        v.display_reading_count = i;
        yield();
      }
    }
    blank_unread_readings();
    show_fallback_reach(mx_fallback, window_sets);
    reading.commit();
    if (repaired_rows > 0)
      kestrine::debuglog::write_debug_log(
          0, "load_display_data: " + std::to_string(repaired_rows) +
                 " readings had empty values that were given neutral values");
    rs.MoveFirst();
    set_pseudosection_extents();
    const auto& panels = c.panels;
    for (int32_t p = 0; p < s.panel_count && p < static_cast<int32_t>(panels.size()); ++p)
      panels[static_cast<size_t>(p)]->set_pseudosection_display_scale();
    c.Text_data_count = std::to_string(v.display_reading_count);
    if (v.display_survey_type == db::SurveyType::Tem)
      kestrine::base::installed(n.services.update_em_averages, "The TEM averaging")(0,
                                                                                    copy.node_id);
    generate_display_data();
    // A colour range taken from the data follows the data just loaded.
    for (int32_t p = 0; p < s.panel_count && p < static_cast<int32_t>(panels.size()); ++p) {
      PanelApi* panel = panels[static_cast<size_t>(p)];
      if (panel->colour_section() >= 0) panel->set_display_index_and_range(panel->colour_section());
    }
    if (c.Check_display_value || c.Check_show_links_0)
      processing::processing_state().site_map.site_map_drawn = 0;
    v.decay_graph_valid = false;
    v.decay_graph_skip_details = false;
    redraw.refresh_database_display(true);
    trace.finish();
  } catch (const std::exception& error) {
    blank_unread_readings();
    kestrine::errors::show_error("An error occurred while loading the data: ", error);
    util::yield_to_events();
    return;
  }
  util::yield_to_events();
}

}  // namespace orvex::display
