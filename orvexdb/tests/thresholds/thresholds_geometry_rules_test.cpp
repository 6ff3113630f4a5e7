// The coupling and distance rules: the electrode classification at its edges, the
// boundaries of the two tests, local against map coordinates, and the counts over a
// generated 500-reading survey against an implementation of their own
// (thresholds_geometry_counts.py).
#include "../support/thresholds_test_support.h"

#include "thresholds/threshold_rules.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace orvex::thresholds::testing {
namespace {

constexpr double kMissing = -99999;

TEST(ElectrodeGeometry, CouplingOfEachArrangement) {
  // C1 at 0, P1 at 10, P2 at 20 on the x axis; C2 as the case puts it.
  const auto at = [](double c2x, double c2y, double p1x = 10) {
    return ElectrodeCoordinates{0, 0, c2x, c2y, p1x, 0, 20, 0};
  };
  const double pole_dipole = std::fabs(1.0 / 20 - 1.0 / 10) * 10 * 100;  // 50
  struct Case {
    const char* what;
    ElectrodeCoordinates e;
    double coupling;
  } cases[] = {
      {"C1 and C2 0.009 apart make a pole", at(0.005, 0.004), pole_dipole},
      {"C2 missing makes a pole", at(kMissing, kMissing), pole_dipole},
      {"C1 and C2 0.01 apart make a dipole", at(-0.006, 0.004),
       std::fabs(1.0 / 20 - 1.0 / 10 - 1.0 / std::hypot(20.006, 0.004) +
                 1.0 / std::hypot(10.006, 0.004)) *
           10 * 100},
      {"pole-pole at a positive distance",
       ElectrodeCoordinates{0, 0, kMissing, kMissing, kMissing, kMissing, 20, 0}, 100},
      {"pole-pole on one spot",
       ElectrodeCoordinates{5, 5, kMissing, kMissing, kMissing, kMissing, 5, 5}, -1},
      {"dipole transmitter, pole receiver", ElectrodeCoordinates{0, 0, -10, 0, 20, 0, 20, 0},
       std::fabs(1.0 / 20 - 1.0 / 30) * 20 * 100},
      {"a receiver electrode on a transmitter electrode", at(-10, 0, 0), -1},
  };
  for (const Case& c : cases) EXPECT_NEAR(electrode_coupling(c.e), c.coupling, 1e-9) << c.what;
  EXPECT_EQ(shortest_electrode_distance(ElectrodeCoordinates{0, 0, 100, 0, 30, 40, 200, 0}), 50);
}

class GeometryRulesTest : public ThresholdTest {
 protected:
  // A reading with the same electrodes in local coordinates and, shifted, in map ones.
  int32_t electrodes(int32_t owner, const std::array<double, 8>& local,
                     const std::array<double, 8>& map) {
    static const char* const kLocal[] = {"C1X", "C1Y", "C2X", "C2Y", "P1X", "P1Y", "P2X", "P2Y"};
    static const char* const kMap[] = {"MapC1X", "MapC1Y", "MapC2X", "MapC2Y",
                                       "MapP1X", "MapP1Y", "MapP2X", "MapP2Y"};
    Columns c;
    for (size_t i = 0; i < 8; ++i) {
      c.emplace_back(kLocal[i], Value(local[i]));
      c.emplace_back(kMap[i], Value(map[i]));
    }
    return add(owner, c);
  }
  int32_t coupling(int32_t node, int32_t iCoord, float thresh, bool test_only = true,
                   const std::string& flag = "UseReading") {
    int32_t n = 0, ierr = 7;
    apply_coupling_threshold(tree, node, iCoord, flag, thresh, test_only, n, ierr);
    EXPECT_EQ(ierr, 0);
    return n;
  }
  int32_t distance(int32_t node, int32_t iCoord, float thresh, int32_t iTest,
                   bool test_only = true) {
    int32_t n = 0, ierr = 7;
    apply_distance_threshold(tree, node, iCoord, "UseReading", thresh, iTest, test_only, n, ierr);
    EXPECT_EQ(ierr, 0);
    return n;
  }
};

TEST_F(GeometryRulesTest, DistanceEqualToTheThresholdPassesEitherWay) {
  // Shortest distance 10 locally, 40 on the map.
  electrodes(line_a, {0, 0, -10, 0, 10, 0, 20, 0}, {0, 0, -40, 0, 40, 0, 80, 0});
  struct Case {
    int32_t iCoord;
    float thresh;
    int32_t iTest;
    int32_t fails;
  } cases[] = {
      {0, 10, 0, 0}, {0, 10, 1, 0}, {0, 10.5f, 0, 1}, {0, 9.5f, 1, 1},
      {1, 40, 0, 0}, {1, 40, 1, 0}, {1, 10, 1, 1},    {1, 41, 0, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(distance(line_a, c.iCoord, c.thresh, c.iTest), c.fails)
        << c.iCoord << " " << c.thresh << " " << c.iTest;
}

TEST_F(GeometryRulesTest, CouplingTurnsOffFailingReadingsOfEachLeafAndDatesOnlyThose) {
  // Pole-dipole with coupling 50; on the map the receiver sits on C1 (coupling -1).
  const int32_t weak = electrodes(line_a, {0, 0, kMissing, kMissing, 10, 0, 20, 0},
                                  {0, 0, kMissing, kMissing, 0, 0, 20, 0});
  const int32_t masked = electrodes(line_a, {0, 0, kMissing, kMissing, 10, 0, 20, 0},
                                    {0, 0, kMissing, kMissing, 10, 0, 20, 0});
  db().Execute("UPDATE [Readings Data Table] SET DataMask = 1 WHERE ReadingID = ?",
               {Value(masked)});
  const int32_t strong = electrodes(line_b, {0, 0, kMissing, kMissing, kMissing, kMissing, 5, 0},
                                    {0, 0, kMissing, kMissing, kMissing, kMissing, 5, 0});
  EXPECT_EQ(coupling(survey_node, 0, 50), 0);  // equal to the threshold passes
  EXPECT_EQ(coupling(survey_node, 0, 50.5f), 2);
  EXPECT_EQ(coupling(survey_node, 1, 0.5f), 1);  // only the map's -1
  EXPECT_EQ(coupling(survey_node, 0, 100), 2);   // pole-pole 100 passes up to 100
  EXPECT_EQ(coupling(survey_node, 0, 100.5f), 3);
  EXPECT_EQ(coupling(survey_node, 0, 60, false, "DataMask"), 1);  // the mask 1 is skipped
  EXPECT_EQ(flags(weak), "1111");
  EXPECT_EQ(flags(masked), "1111");
  EXPECT_EQ(flags(strong), "1110");
  EXPECT_TRUE(revised(line_a));
  EXPECT_FALSE(revised(line_b));
}

// The generator of thresholds_geometry_counts.py, step for step.
class Fixture500 {
 public:
  double draw() {
    state_ = (state_ * 1103515245ULL + 12345ULL) % 2147483648ULL;
    return static_cast<double>(state_ % 40001) / 100.0 - 200.0;
  }

 private:
  unsigned long long state_ = 12345;
};

TEST_F(GeometryRulesTest, CountsOverAGeneratedSurveyMatchAnImplementationOfTheirOwn) {
  Fixture500 gen;
  {
    kestrine::dao::BulkWrite scope(db());
    for (int i = 0; i < 500; ++i) {
      std::array<double, 8> local{}, map{};
      for (size_t k = 0; k < 8; ++k) {
        local[k] = gen.draw();
        map[k] = k % 2 == 0 ? local[k] * 1.5 + 1000.0 : local[k] * 0.5 - 300.0;
      }
      for (auto* c : {&local, &map}) {
        auto& e = *c;
        switch (i % 10) {
          case 0:
            e[2] = e[3] = kMissing;
            break;
          case 1:
            e[2] = e[0] + 0.005, e[3] = e[1] + 0.004;
            break;
          case 2:
            e[4] = e[5] = kMissing;
            break;
          case 3:
            e[6] = e[0], e[7] = e[1];
            break;
          case 4:
            e[2] = e[3] = e[4] = e[5] = kMissing;
            break;
          default:
            break;
        }
      }
      electrodes(i < 250 ? line_a : line_b, local, map);
    }
  }
  // Expected counts printed by thresholds_geometry_counts.py.
  struct CouplingCase {
    int32_t iCoord;
    float thresh;
    int32_t count;
  } coupling_cases[] = {{0, 1, 54}, {0, 5, 73}, {0, 20, 129}, {0, 50, 278},
                        {1, 1, 54}, {1, 5, 71}, {1, 20, 130}, {1, 50, 248}};
  for (const auto& c : coupling_cases)
    EXPECT_EQ(coupling(survey_node, c.iCoord, c.thresh), c.count) << c.iCoord << " " << c.thresh;
  struct DistanceCase {
    int32_t iCoord;
    float thresh;
    int32_t iTest, count;
  } distance_cases[] = {{0, 20, 0, 110},  {0, 20, 1, 390},  {0, 80, 0, 226},  {0, 80, 1, 274},
                        {0, 150, 0, 378}, {0, 150, 1, 122}, {1, 20, 0, 115},  {1, 20, 1, 385},
                        {1, 80, 0, 250},  {1, 80, 1, 250},  {1, 150, 0, 398}, {1, 150, 1, 102}};
  for (const auto& c : distance_cases)
    EXPECT_EQ(distance(survey_node, c.iCoord, c.thresh, c.iTest), c.count)
        << c.iCoord << " " << c.thresh << " " << c.iTest;
  // A real run turns off exactly what the test run counted, and a second run finds none.
  EXPECT_EQ(coupling(survey_node, 0, 20, false), 129);
  auto off = db().OpenRecordset("SELECT COUNT(*) FROM [Readings Data Table] WHERE UseReading = No");
  EXPECT_EQ(off.Fields(0).value().as_long(), 129);
  EXPECT_EQ(coupling(survey_node, 0, 20, false), 0);
}

}  // namespace
}  // namespace orvex::thresholds::testing
