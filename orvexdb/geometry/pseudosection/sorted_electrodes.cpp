#include "geometry/pseudosection/sorted_electrodes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <tuple>
#include <vector>

namespace orvex::geometry {

namespace {

constexpr double kTolerance = sorted_electrode_tolerance;

bool same(double a, double b) { return std::abs(a - b) < kTolerance; }
bool above(double row, double v) { return row - kTolerance > v; }
bool not_beyond(double row, double v) { return row + kTolerance >= v; }

double x_of(const SortedElectrodeList& l, int32_t p) { return l.rows[static_cast<size_t>(p)][0]; }
double y_of(const SortedElectrodeList& l, int32_t p) { return l.rows[static_cast<size_t>(p)][1]; }

bool goes_first(double x, double y, const SortedElectrodeList& l) {
  return above(x_of(l, 1), x) || (same(x_of(l, 1), x) && above(y_of(l, 1), y));
}

// From the last row back to the last row not above (x, y).
int32_t step_back(double x, double y, const SortedElectrodeList& l) {
  int32_t p = l.count;
  while (p > 1 && above(x_of(l, p), x)) --p;
  while (p > 1 && same(x_of(l, p), x) && above(y_of(l, p), y)) --p;
  return p;
}

// a < b, and each tolerance test above tells them apart as the exact comparison does.
bool clear(double a, double b) { return !same(a, b) && above(b, a) && !not_beyond(a, b); }

// Two neighbouring positions, (ax, ay) before (bx, by), that keep the list searchable.
bool clear_pair(double ax, double ay, double bx, double by) {
  return ax != bx ? clear(ax, bx) : clear(ay, by);
}

// The walk's place for (x, y) found by a search of a searchable list: p with the new row
// to go after row p, and whether row p is (x, y) itself. False where (x, y) lies within
// the tolerance of a neighbour, or is not a number: the list is then no longer
// searchable.
bool searched_place(double x, double y, const SortedElectrodeList& l, int32_t& p, bool& held) {
  if (!std::isfinite(x) || !std::isfinite(y)) return false;
  const auto first = l.rows.begin() + 1;
  const auto at =
      std::lower_bound(first, first + l.count, std::pair{x, y},
                       [](const std::array<double, 5>& row, std::pair<double, double> k) {
                         return row[0] < k.first || (row[0] == k.first && row[1] < k.second);
                       });
  const auto next = static_cast<int32_t>(at - first) + 1;
  if (next <= l.count && x_of(l, next) == x && y_of(l, next) == y) {
    p = next;
    held = true;
    return true;
  }
  p = next - 1;
  held = false;
  if (p >= 1 && !clear_pair(x_of(l, p), y_of(l, p), x, y)) return false;
  return next > l.count || clear_pair(x, y, x_of(l, next), y_of(l, next));
}

// Entries of whole keys that come ordered by y, then x (a display's cells closing level by
// level): for equal x they already stand in the order sought, y then entry, so a stable
// sort by x alone gives it. x is then sorted by its offset from the smallest, a digit of
// 11 bits at a time. False, with `order` unset, for entries in another order or with an x
// of 32 bits or more from the smallest.
bool order_by_x_of_y_ordered(std::span<const SortedElectrodeEntry> entries,
                             std::vector<uint32_t>& order) {
  const size_t n = entries.size();
  if (n < 2) return false;
  double low = entries[0].row[0], high = low;
  for (size_t i = 1; i < n; ++i) {
    const auto& a = entries[i - 1].row;
    const auto& b = entries[i].row;
    if (b[1] < a[1] || (b[1] == a[1] && b[0] < a[0])) return false;
    low = std::min(low, b[0]);
    high = std::max(high, b[0]);
  }
  if (!(high - low < 4294967296.0)) return false;
  std::vector<uint32_t> keys(n), next_keys(n), next(n);
  order.resize(n);
  for (uint32_t i = 0; i < n; ++i) {
    keys[i] = static_cast<uint32_t>(entries[i].row[0] - low);
    order[i] = i;
  }
  constexpr int kDigit = 11;
  const auto span = static_cast<uint32_t>(high - low);
  for (int shift = 0; shift < 32 && (span >> shift) != 0; shift += kDigit) {
    std::array<uint32_t, (1u << kDigit) + 1> starts{};
    for (const uint32_t k : keys) ++starts[((k >> shift) & ((1u << kDigit) - 1)) + 1];
    for (size_t d = 1; d < starts.size(); ++d) starts[d] += starts[d - 1];
    for (size_t i = 0; i < n; ++i) {
      const uint32_t at = starts[(keys[i] >> shift) & ((1u << kDigit) - 1)]++;
      next_keys[at] = keys[i];
      next[at] = order[i];
    }
    keys.swap(next_keys);
    order.swap(next);
  }
  return true;
}

}  // namespace

int32_t insert_sorted_electrode(int32_t id, double x, double y, double z, double value4,
                                double value5, SortedElectrodeList& list) {
  int32_t p = 0;
  bool held = false;
  if (list.searchable && !searched_place(x, y, list, p, held)) list.searchable = false;
  if (list.searchable) {
    if (held) return p;
  } else if (list.count > 0) {
    if (goes_first(x, y, list)) {
      p = 0;
    } else if (not_beyond(x_of(list, list.count), x)) {
      if (same(x_of(list, list.count), x) && y_of(list, list.count) + kTolerance < y) {
        p = list.count;
      } else {
        p = step_back(x, y, list);
        if (same(x_of(list, p), x) && same(y_of(list, p), y)) return p;
      }
    } else {
      p = list.count;
    }
  }
  list.rows.resize(static_cast<size_t>(list.count) + 1);
  list.ids.resize(static_cast<size_t>(list.count) + 1);
  list.rows.insert(list.rows.begin() + p + 1, std::array<double, 5>{x, y, z, value4, value5});
  list.ids.insert(list.ids.begin() + p + 1, id);
  ++list.count;
  return p + 1;
}

SortedElectrodeList sorted_electrode_list(std::span<const SortedElectrodeEntry> entries) {
  SortedElectrodeList list;
  const auto whole = [](double v) { return std::isfinite(v) && std::trunc(v) == v; };
  const bool exact = std::all_of(
      entries.begin(), entries.end(),
      [&](const SortedElectrodeEntry& e) { return whole(e.row[0]) && whole(e.row[1]); });
  if (!exact) {
    for (const SortedElectrodeEntry& e : entries)
      insert_sorted_electrode(e.id, e.row[0], e.row[1], e.row[2], e.row[3], e.row[4], list);
    return list;
  }
  // Ties in the entries' order, so that the first of equal positions leads its run. The
  // keys are sorted beside their entry's index, not through it, and entries that come in
  // order (as a display's cells often do) are not sorted at all.
  std::vector<uint32_t> order;
  if (!order_by_x_of_y_ordered(entries, order)) {
    struct Key {
      double x, y;
      uint32_t entry;
    };
    std::vector<Key> keys(entries.size());
    for (uint32_t i = 0; i < keys.size(); ++i) keys[i] = {entries[i].row[0], entries[i].row[1], i};
    const auto before = [](const Key& a, const Key& b) {
      return std::tie(a.x, a.y, a.entry) < std::tie(b.x, b.y, b.entry);
    };
    if (!std::is_sorted(keys.begin(), keys.end(), before))
      std::sort(keys.begin(), keys.end(), before);
    order.resize(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) order[i] = keys[i].entry;
  }
  list.rows.reserve(entries.size() + 1);
  list.ids.reserve(entries.size() + 1);
  for (const uint32_t entry : order) {
    const SortedElectrodeEntry& e = entries[entry];
    const auto& last = list.rows.back();
    if (list.count > 0 && last[0] == e.row[0] && last[1] == e.row[1]) continue;
    list.rows.push_back(e.row);
    list.ids.push_back(e.id);
    ++list.count;
  }
  return list;
}

int32_t find_sorted_electrode(double x, double y, const SortedElectrodeList& list) {
  const int32_t n = list.count;
  if (n == 0 || goes_first(x, y, list)) return -1;
  if (x - x_of(list, n) > kTolerance) return -1;
  if (same(x_of(list, n), x) && y - y_of(list, n) > kTolerance) return -1;
  const int32_t p = step_back(x, y, list);
  return same(x_of(list, p), x) && same(y_of(list, p), y) ? p : -1;
}

}  // namespace orvex::geometry
