#include "db/readings/electrode_location_index.h"

#include "errors/error_report.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <map>
#include <new>
#include <utility>

namespace orvex::db {

namespace {

ElectrodeLocationIndex g_reading_index;
ElectrodeLocationIndex g_inversion_locations_index;

constexpr double kCoordinateTolerance = 0.1;
constexpr double kPositionMatch = 2.0;

// -1, 0 or 1 by character code.
int compare_text(std::string_view a, std::string_view b) {
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The text keys of the by-lines order: the component first, so that entries of one
// component stand together and the search, which compares it first, finds them.
std::array<std::string_view, 5> text_keys(const ElectrodeLocationIndex& index, int32_t e) {
  const auto& n = index.line_names[e];
  return {index.components[e], n[0], n[1], n[2], n[3]};
}

// Three-way by the first value pair at least `tolerance` apart.
int compare_within(const double* a, const double* b, int count, double tolerance) {
  for (int i = 0; i < count; ++i)
    if (std::abs(a[i] - b[i]) >= tolerance) return a[i] - b[i] > tolerance ? 1 : -1;
  return 0;
}

}  // namespace

ElectrodeLocationIndex& reading_index() { return g_reading_index; }
ElectrodeLocationIndex& inversion_locations_index() { return g_inversion_locations_index; }

void reset_location_indexes() {
  g_reading_index = {};
  g_inversion_locations_index = {};
}

void ElectrodeLocationIndex::allocate(int32_t highest) {
  ElectrodeLocationIndex fresh;
  fresh.grow_to(highest);
  *this = std::move(fresh);
}

namespace {

// Slots 0 to slots-1 of the array. Its memory grows to at least twice what it held, so that
// the many steps of half the size a file's readings make move each entry about once, not
// at every step (a reading's line names are four texts to move).
template <class Array>
void make_room(Array& array, size_t slots) {
  if (array.capacity() < slots) array.reserve(std::max(slots, 2 * array.capacity()));
  array.resize(slots);
}

}  // namespace

void ElectrodeLocationIndex::grow_to(int32_t highest) {
  const auto slots = static_cast<size_t>(highest) + 1;
  // A vector whose elements move without throwing keeps its contents when growing fails,
  // so a failed allocation leaves every entry as it was.
  make_room(electrode_coordinates, slots);
  make_room(line_names, slots);
  make_room(electrode_positions, slots);
  make_room(components, slots);
  make_room(reading_ids, slots);
  make_room(owner_ids, slots);
  make_room(coordinate_order, slots);
  make_room(line_order, slots);
  capacity = highest;
}

namespace {

// Whether two different values u < v of one coordinate are far enough apart for every
// tolerant comparison to order them as their values do.
bool apart(double u, double v) {
  const double t = kLocationOrderTolerance;
  return v - u > t && v > u + t && u <= v - t;
}

// A value that the tolerance does not change (a magnitude near 1e15 or above, or an
// infinity): the built order stops at it when both entries hold it.
bool absorbs_tolerance(double x) { return !(x - kLocationOrderTolerance < x); }

// Takes the coordinates and positions of entries first..last into the record of what the
// index holds, clearing coordinates_apart or positions_ordered when they no longer hold.
void note_values(ElectrodeLocationIndex& index, int32_t first, int32_t last) {
  for (int32_t e = first; e <= last && index.positions_ordered; ++e)
    for (double p : index.electrode_positions[e])
      if (std::isnan(p)) index.positions_ordered = false;
  if (!index.coordinates_apart) return;
  std::vector<double> added;
  std::vector<double> merged;
  for (size_t i = 0; i < 8 && index.coordinates_apart; ++i) {
    added.clear();
    bool no_number = false;
    for (int32_t e = first; e <= last; ++e) {
      const double v = index.electrode_coordinates[e][i];
      no_number = no_number || std::isnan(v);
      // Readings in turn often share a coordinate (a line's northing): a value equal to the
      // one before adds nothing to the distinct values.
      if (added.empty() || v != added.back()) added.push_back(v);
    }
    if (no_number) {
      index.coordinates_apart = false;
      break;
    }
    std::sort(added.begin(), added.end());
    added.erase(std::unique(added.begin(), added.end()), added.end());
    std::vector<double>& distinct = index.distinct_coordinates[i];
    merged.clear();
    std::merge(distinct.begin(), distinct.end(), added.begin(), added.end(),
               std::back_inserter(merged));
    merged.erase(std::unique(merged.begin(), merged.end()), merged.end());
    for (size_t k = 1; k < merged.size(); ++k)
      if (!apart(merged[k - 1], merged[k])) index.coordinates_apart = false;
    for (double v : added)
      if (absorbs_tolerance(v)) index.tolerance_absorbed = true;
    distinct.swap(merged);
  }
  // Without the property the values are of no further use.
  if (!index.coordinates_apart) index.distinct_coordinates = {};
}

// The orders the comparisons give when the values lie apart: as added entries sink,
// lexicographic by the eight coordinates; as built ones do, the same up to the first
// coordinate both hold at a value the tolerance does not change, where the built rule
// counts them equal.
bool coordinates_before(const ElectrodeLocationIndex& index, int32_t a, int32_t b,
                        LocationSinking sinking) {
  const auto& ca = index.electrode_coordinates[a];
  const auto& cb = index.electrode_coordinates[b];
  for (size_t i = 0; i < 8; ++i) {
    if (ca[i] < cb[i]) return true;
    if (ca[i] > cb[i]) return false;
    if (sinking == LocationSinking::Built && absorbs_tolerance(ca[i])) return false;
  }
  return false;
}

// Sorts positions from+1..to of the order and merges them behind the sorted positions
// 1..from: equal entries keep the order in which they came, as sinking each in does. The
// new positions are often in order already (a file's readings come along its lines), and
// then one pass shows it.
template <class Before>
void merge_in(std::vector<int32_t>& order, int32_t from, int32_t to, Before before) {
  int32_t* const first = order.data() + 1;
  if (!std::is_sorted(first + from, first + to, before))
    std::stable_sort(first + from, first + to, before);
  std::inplace_merge(first, first + from, first + to, before);
}

// The by-lines sort key of an entry sorted in: the rank of its texts among the texts of
// the entries sorted in with it, then its positions. Comparing ranks orders entries as
// comparing their texts does, without reading five texts for every comparison.
struct LineKey {
  uint32_t texts;
  int32_t entry;
  std::array<double, 4> positions;
};

bool line_key_before(const LineKey& a, const LineKey& b) {
  if (a.texts != b.texts) return a.texts < b.texts;
  for (size_t i = 0; i < 4; ++i) {
    if (a.positions[i] < b.positions[i]) return true;
    if (a.positions[i] > b.positions[i]) return false;
  }
  return false;
}

// The by-lines order of positions from+1..to (no position NaN) as merge_in with
// precedes_by_lines gives it, written there; false, with nothing changed, when there is
// no memory for the keys.
bool sort_by_line_keys(ElectrodeLocationIndex& index, int32_t from, int32_t to) {
  int32_t* const first = index.line_order.data() + 1;
  using Texts = std::array<std::string_view, 5>;
  try {
    // The distinct texts of the new entries, each to the number of its first sight; the
    // map holds them in the order of compare_text (by character code, field by field).
    std::map<Texts, uint32_t> seen;
    std::vector<LineKey> keys(static_cast<size_t>(to - from));
    Texts last{};
    uint32_t last_seen = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
      const int32_t e = first[from + static_cast<int32_t>(i)];
      const Texts texts = text_keys(index, e);
      // A file's readings come a line at a time: most share the texts of the one before.
      if (i == 0 || texts != last) {
        last_seen = seen.try_emplace(texts, static_cast<uint32_t>(seen.size())).first->second;
        last = texts;
      }
      keys[i] = {last_seen, e, index.electrode_positions[e]};
    }
    std::vector<uint32_t> rank_of(seen.size());
    uint32_t rank = 0;
    for (const auto& [texts, number] : seen) rank_of[number] = rank++;
    for (LineKey& k : keys) k.texts = rank_of[k.texts];
    if (!std::is_sorted(keys.begin(), keys.end(), line_key_before))
      std::stable_sort(keys.begin(), keys.end(), line_key_before);
    for (size_t i = 0; i < keys.size(); ++i) first[from + static_cast<int32_t>(i)] = keys[i].entry;
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// Sorts positions from+1..to of the by-lines order (no position NaN) and merges them
// behind the sorted positions 1..from, as merge_in with precedes_by_lines does.
void merge_in_by_lines(ElectrodeLocationIndex& index, int32_t from, int32_t to) {
  const auto after = [&](int32_t a, int32_t b) { return precedes_by_lines(index, b, a); };
  if (!sort_by_line_keys(index, from, to)) {
    merge_in(index.line_order, from, to, after);
    return;
  }
  int32_t* const first = index.line_order.data() + 1;
  std::inplace_merge(first, first + from, first + to, after);
}

// Entry k at position k sinks from the back past every entry that belongs after it.
void sink_by_coordinates(ElectrodeLocationIndex& index, int32_t k, LocationSinking sinking) {
  auto& order = index.coordinate_order;
  for (int32_t m = k; m > 1; --m) {
    const bool after =
        sinking == LocationSinking::Added
            ? compare_location_coordinates(index, order[m - 1], order[m], kLocationOrderTolerance) >
                  0
            : precedes_by_coordinates(index, order[m - 1], order[m], kLocationOrderTolerance);
    if (!after) break;
    std::swap(order[m - 1], order[m]);
  }
}

void sink_by_lines(ElectrodeLocationIndex& index, int32_t k) {
  auto& order = index.line_order;
  for (int32_t m = k; m > 1; --m) {
    if (!precedes_by_lines(index, order[m - 1], order[m])) break;
    std::swap(order[m - 1], order[m]);
  }
}

}  // namespace

void settle_location_orders(ElectrodeLocationIndex& index, LocationSinking sinking) {
  const int32_t from = std::max(index.ordered_count, 0);
  const int32_t to = index.entry_count;
  if (from >= to) {
    index.ordered_count = std::max(to, 0);
    return;
  }
  note_values(index, from + 1, to);
  // Sorted positions that followed the other rule are in no order the merge could use
  // once the rules differ.
  if (from > 0 && sinking != index.ordered_by && index.tolerance_absorbed) {
    index.coordinates_apart = false;
    index.distinct_coordinates = {};
  }
  index.ordered_by = sinking;
  if (!index.coordinates_apart) {
    for (int32_t k = from + 1; k <= to; ++k) sink_by_coordinates(index, k, sinking);
  } else {
    merge_in(index.coordinate_order, from, to,
             [&](int32_t a, int32_t b) { return coordinates_before(index, a, b, sinking); });
  }
  if (index.positions_ordered) {
    merge_in_by_lines(index, from, to);
  } else {
    for (int32_t k = from + 1; k <= to; ++k) sink_by_lines(index, k);
  }
  index.ordered_count = to;
}

void add_location_to_index(ElectrodeLocationIndex& index, const ReadingWithTexts& reading,
                           int32_t reading_id, int32_t& status) {
  try {
    if (index.entry_count <= 0) {
      index.allocate(ElectrodeLocationIndex::kGrowth);
      index.entry_count = 0;
    } else if (index.capacity <= index.entry_count) {
      index.grow_to(index.capacity + std::max(ElectrodeLocationIndex::kGrowth, index.capacity / 2));
    }
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while building the location lookup list: ", e);
    status = -1;
    return;
  }
  const int32_t n = ++index.entry_count;
  index.coordinate_order[n] = n;
  index.line_order[n] = n;
  index.reading_ids[n] = reading_id;
  const ReadingWithTexts& r = reading;
  index.electrode_coordinates[n] = {r.C1X, r.C1Y, r.C2X, r.C2Y, r.P1X, r.P1Y, r.P2X, r.P2Y};
  index.line_names[n] = {r.TxLine, r.Tx2Line, r.RxLine, r.Rx2Line};
  index.electrode_positions[n] = {r.C1, r.C2, r.P1, r.P2};
  index.components[n] = r.Component;
}

int32_t compare_location_coordinates(const ElectrodeLocationIndex& index, int32_t a, int32_t b,
                                     double tolerance) {
  return compare_within(index.electrode_coordinates[a].data(),
                        index.electrode_coordinates[b].data(), 8, tolerance);
}

int32_t compare_location_lines(const ElectrodeLocationIndex& index, int32_t a, int32_t b,
                               double tolerance) {
  const auto ka = text_keys(index, a);
  const auto kb = text_keys(index, b);
  for (size_t i = 0; i < ka.size(); ++i)
    if (const int c = compare_text(ka[i], kb[i]); c != 0) return c;
  return compare_within(index.electrode_positions[a].data(), index.electrode_positions[b].data(), 4,
                        tolerance);
}

bool precedes_by_coordinates(const ElectrodeLocationIndex& index, int32_t a, int32_t b,
                             double tolerance) {
  const auto& ca = index.electrode_coordinates[a];
  const auto& cb = index.electrode_coordinates[b];
  for (int i = 0; i < 8; ++i) {
    if (ca[i] > cb[i] + tolerance) return true;
    if (ca[i] <= cb[i] - tolerance) return false;
  }
  return false;
}

bool precedes_by_lines(const ElectrodeLocationIndex& index, int32_t a, int32_t b) {
  const auto ka = text_keys(index, a);
  const auto kb = text_keys(index, b);
  for (size_t i = 0; i < ka.size(); ++i)
    if (const int c = compare_text(ka[i], kb[i]); c != 0) return c > 0;
  const auto& pa = index.electrode_positions[a];
  const auto& pb = index.electrode_positions[b];
  for (int i = 0; i < 4; ++i) {
    if (pa[i] > pb[i]) return true;
    if (pa[i] < pb[i]) return false;
  }
  return false;
}

int32_t find_location_by_coordinates(ElectrodeLocationIndex& index,
                                     const std::array<double, 8>& coordinates) {
  if (index.entry_count <= 0) return -1;
  settle_location_orders(index);
  // The first coordinate at least the tolerance apart, or -1 when all agree.
  auto deciding = [&](int32_t e) {
    for (int i = 0; i < 8; ++i)
      if (std::abs(index.electrode_coordinates[e][i] - coordinates[i]) >= kCoordinateTolerance)
        return i;
    return -1;
  };
  int32_t low = 1, high = index.entry_count;
  for (;;) {
    const int32_t mid = (low + high) / 2;
    const int32_t e = index.coordinate_order[mid];
    const int d = deciding(e);
    if (d < 0) return mid;
    if (high == low + 1) {
      low = high;
    } else if (mid == low) {
      break;
    } else if (index.electrode_coordinates[e][d] > coordinates[d]) {
      high = mid;
    } else {
      low = mid;
    }
  }
  for (int32_t p = 1; p <= index.entry_count; ++p)
    if (deciding(index.coordinate_order[p]) < 0) return p;
  return -1;
}

int32_t find_location_by_lines(ElectrodeLocationIndex& index, std::string_view component,
                               std::string_view tx_line, std::string_view tx2_line,
                               std::string_view rx_line, std::string_view rx2_line, double c1,
                               double c2, double p1, double p2) {
  if (index.entry_count <= 0) return -1;
  settle_location_orders(index);
  const std::array<std::string_view, 5> texts{component, tx_line, tx2_line, rx_line, rx2_line};
  const std::array<double, 4> positions{c1, c2, p1, p2};
  // -1, 0 or 1: how the entry stands against the search values.
  auto compare_entry = [&](int32_t e) {
    const auto keys = text_keys(index, e);
    for (size_t i = 0; i < keys.size(); ++i)
      if (const int c = compare_text(keys[i], texts[i]); c != 0) return c;
    for (int i = 0; i < 4; ++i) {
      const double diff = index.electrode_positions[e][i] - positions[i];
      if (std::abs(diff) >= kPositionMatch) return diff > 1 ? 1 : -1;
    }
    return 0;
  };
  int32_t low = 1, high = index.entry_count;
  for (;;) {
    const int32_t mid = (low + high) / 2;
    const int c = compare_entry(index.line_order[mid]);
    if (c == 0) return mid;
    if (high == low + 1) {
      low = high;
    } else if (mid == low) {
      return -1;
    } else if (c > 0) {
      high = mid;
    } else {
      low = mid;
    }
  }
}

}  // namespace orvex::db
