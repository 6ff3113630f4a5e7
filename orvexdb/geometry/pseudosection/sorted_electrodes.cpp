#include "geometry/pseudosection/sorted_electrodes.h"

#include <cmath>

namespace orvex::geometry {

namespace {

constexpr double e = sorted_electrode_tolerance;

bool same(double a, double b) { return std::abs(a - b) < e; }
bool above(double row, double v) { return row - e > v; }
bool not_beyond(double row, double v) { return row + e >= v; }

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

}  // namespace

int32_t insert_sorted_electrode(int32_t id, double x, double y, double z, double value4,
                                double value5, SortedElectrodeList& list) {
  int32_t p = 0;
  if (list.count > 0) {
    if (goes_first(x, y, list)) {
      p = 0;
    } else if (not_beyond(x_of(list, list.count), x)) {
      if (same(x_of(list, list.count), x) && y_of(list, list.count) + e < y) {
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

int32_t find_sorted_electrode(double x, double y, const SortedElectrodeList& list) {
  const int32_t n = list.count;
  if (n == 0 || goes_first(x, y, list)) return -1;
  if (x - x_of(list, n) > e) return -1;
  if (same(x_of(list, n), x) && y - y_of(list, n) > e) return -1;
  const int32_t p = step_back(x, y, list);
  return same(x_of(list, p), x) && same(y_of(list, p), y) ? p : -1;
}

}  // namespace orvex::geometry
