// A node of a couple of thousand readings, distinct and repeated positions, shown in
// full: what the display holds (the readings in display order, the cells, the four
// orders, the values and ranges the panels draw, the panels' calls) is the same as when
// the display was first built, by a digest recorded then.
#include "../support/display_digest.h"
#include "../support/node_display_test_support.h"

#include "dao/transaction.h"

#include <cmath>
#include <numbers>

namespace orvex::display::testing {
namespace {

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
    orvex::testing::DisplayDigest d;
    orvex::testing::add_display(d, v());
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
