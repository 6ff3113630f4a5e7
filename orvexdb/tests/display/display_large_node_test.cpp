// A node of a couple of thousand readings, distinct and repeated positions, shown in
// full: what the display holds (the readings in display order, the cells, the four
// orders, the values and ranges the panels draw, the panels' calls) is the same as when
// the display was first built, by a digest recorded then.
#include "../support/node_display_test_support.h"

#include "dao/transaction.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <sstream>

namespace orvex::display::testing {
namespace {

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
    std::ostringstream out;
    out << std::hex << hash_;
    return out.str();
  }

 private:
  void mix(unsigned char b) {
    hash_ ^= b;
    hash_ *= 0x100000001b3ULL;
  }
  uint64_t hash_ = 0xcbf29ce484222325ULL;
};

void add_order(DisplayDigest& d, const view::CellOrder& order, int32_t readings) {
  d.add(order.count);
  for (int32_t e = 1; e <= order.count; ++e) {
    d.add(order.keys[static_cast<size_t>(e)]);
    d.add(order.first_readings[static_cast<size_t>(e)]);
  }
  for (int32_t r = 1; r <= readings; ++r) d.add(order.positions[static_cast<size_t>(r)]);
}

class LargeNodeDisplayTest : public NodeDisplayTest {
 protected:
  // A dipole-dipole line (or a gradient-array survey) of `stations` stations read at six
  // levels, every ninth position read a second time later with other values (half of
  // them a little deeper), some readings left out or masked.
  void add_line_readings(int32_t owner, int32_t survey_type, int32_t stations) {
    kestrine::dao::Transaction batch(db());
    const double a = 25;
    int32_t k = 0;
    for (int32_t pass = 0; pass < 2; ++pass)
      for (int32_t s = 0; s < stations; ++s)
        for (int32_t n = 1; n <= 6; ++n, ++k) {
          const int32_t position = s * 6 + n;
          if (pass == 1 && position % 9 != 0) continue;
          const double c2 = s * a, c1 = c2 - a, p1 = c2 + n * a, p2 = p1 + a;
          const double g = std::numbers::pi * n * (n + 1) * (n + 2) * a;
          const double rho = 100 + ((s * 13 + n * 5 + pass * 31) % 97) + 0.125 * (k % 8);
          const double mx = 5 + 0.25 * ((s * 7 + n * 3 + pass * 11) % 40);
          // Half the repeats a little deeper: the same level, but sorted after the
          // level's other readings, so that their cells open a second time.
          const double depth_shift = pass == 1 && position % 18 == 0 ? 0.02 : 0;
          display_reading(owner, {{"SurveyType", Value(survey_type)},
                                  {"C1X", Value(c1)},
                                  {"C2X", Value(c2)},
                                  {"P1X", Value(p1)},
                                  {"P2X", Value(p2)},
                                  {"PlotPoint", Value((c2 + p1) / 2)},
                                  {"PseudoDepth", Value(n * a / 2 + depth_shift)},
                                  {"NLevel", Value(n)},
                                  {"GeometricFactor", Value(g)},
                                  {"ApparentResistivity", Value(rho)},
                                  {"Mx", Value(mx)},
                                  {"Gain", Value(1.0)},
                                  {"UseRes", Value(-1)},
                                  {"UseIP", Value(-1)},
                                  {"UseReading", Value(k % 37 != 0)},
                                  {"DataMask", Value(k % 53 == 0 ? 1 : 0)},
                                  {"ReadingDateTime", Value(46000.0 + pass + k * 1e-4)}});
        }
    batch.commit();
  }

  // Everything the display of the node holds and the panels were told.
  std::string display_digest() {
    DisplayDigest d;
    const view::ViewState& st = v();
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
      add_order(d, *order, st.display_reading_count);
    d.add(st.current_plot_point);
    d.add(st.current_level);
    for (double extent : {st.pseudosection_x_min, st.pseudosection_x_max, st.pseudosection_y_min,
                          st.pseudosection_y_max})
      d.add(extent);
    for (const RecordingPanel& panel : panels_)
      for (const std::string& call : panel.calls) d.add(call);
    return d.hex();
  }
};

TEST_F(LargeNodeDisplayTest, ANodeOfThousandsOfReadingsShowsAsRecorded) {
  struct Case {
    const char* what;
    int32_t survey_type;
    int32_t stations;
    int32_t tree_node;
    int32_t readings;
    const char* digest;
  };
  const Case cases[] = {
      {"dipole-dipole, repeats at every ninth position", 1, 300, 3, 2000, "39fe5a3db15db90b"},
      {"gradient array: the diagonal orders hold the level keys", 3, 120, 4, 800,
       "7281ef820371341e"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    add_line_readings(lines_[static_cast<size_t>(k.tree_node - 3)], k.survey_type, k.stations);
    for (RecordingPanel& panel : panels_) panel.calls.clear();
    show(k.tree_node, false);
    ASSERT_EQ(v().display_reading_count, k.readings);
    EXPECT_EQ(display_digest(), k.digest);
  }
}

}  // namespace
}  // namespace orvex::display::testing
