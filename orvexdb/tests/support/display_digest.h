// A digest of what the display of a node holds: the readings in display order with their
// cells, the axes, the cell grid and its values, the value ranges, the four orders, the
// current point and the extents. Two displays with the same digest show the same; the
// display tests and the display benchmark record it.
#pragma once

#include "view/view_state.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace orvex::testing {

// FNV-1a over the exact bytes of each value added.
class DisplayDigest {
 public:
  template <typename T>
  void add(const T& v) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    for (unsigned char b : bytes) mix(b);
  }
  template <typename T>
  void add_all(const std::vector<T>& values) {
    add(values.size());
    for (const T& v : values) add(v);
  }
  void add(const std::string& text) {
    add(text.size());
    for (char c : text) mix(static_cast<unsigned char>(c));
  }
  std::string hex() const {
    static const char digits[] = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 0; i < 16; ++i) out[15 - i] = digits[(hash_ >> (4 * i)) & 0xF];
    return out;
  }

 private:
  void mix(unsigned char b) {
    hash_ ^= b;
    hash_ *= 0x100000001b3ULL;
  }
  uint64_t hash_ = 0xcbf29ce484222325ULL;
};

inline void add_cell_order(DisplayDigest& d, const view::CellOrder& order, int32_t readings) {
  d.add(order.count);
  for (int32_t e = 1; e <= order.count; ++e) {
    d.add(order.keys[static_cast<size_t>(e)]);
    d.add(order.first_readings[static_cast<size_t>(e)]);
  }
  for (int32_t r = 1; r <= readings; ++r) d.add(order.positions[static_cast<size_t>(r)]);
}

inline void add_display(DisplayDigest& d, const view::ViewState& st) {
  d.add(st.display_reading_count);
  for (int32_t r = 1; r <= st.display_reading_count; ++r) {
    const db::ReadingRecord& rec = st.display_readings[static_cast<size_t>(r)];
    for (double value : {rec.PlotPoint, rec.PseudoDepth, rec.ApparentResistivity, rec.Mx,
                         rec.GeometricFactor, rec.ReadingDateTime})
      d.add(value);
    d.add(rec.ReadingID);
    d.add(rec.UseReading);
    d.add(rec.DataMask);
    d.add(rec.TimeWindowsName);
    d.add(st.reading_cell[static_cast<size_t>(r)]);
  }
  d.add(st.plot_point_count);
  d.add(st.level_count);
  for (int32_t p = 1; p <= st.plot_point_count; ++p)
    d.add(st.display_plot_points[static_cast<size_t>(p)]);
  for (int32_t l = 1; l <= st.level_count; ++l) d.add(st.display_levels[static_cast<size_t>(l)]);
  d.add_all(st.cell_reading_range.values);
  d.add_all(st.cell_values.values);
  for (const auto& range : st.value_ranges) d.add(range);
  d.add(st.cell_count_maxima);
  for (const view::CellOrder* order :
       {&st.point_order, &st.level_order, &st.difference_order, &st.sum_order})
    add_cell_order(d, *order, st.display_reading_count);
  d.add(st.current_plot_point);
  d.add(st.current_level);
  for (double extent : {st.pseudosection_x_min, st.pseudosection_x_max, st.pseudosection_y_min,
                        st.pseudosection_y_max})
    d.add(extent);
}

}  // namespace orvex::testing
