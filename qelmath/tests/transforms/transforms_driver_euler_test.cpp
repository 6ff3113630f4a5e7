// Euler deconvolution through the transform driver on derivative grids of the in-memory
// transform.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "transforms/transform_log.h"
#include "../support/transforms_driver_test_util.h"
#include "../support/transforms_point_mass_test_util.h"

namespace {

using namespace transform_driver_test;
using namespace point_mass_test;

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

class DriverEuler : public DriverTest {
 protected:
  // The point mass 100 below (0, 0), scaled to survey-like amplitudes so that the
  // misfit test (field units times length against the level) tells good windows from
  // poor ones; levels between -50 and -200 are kept.
  TransformResult euler(int32_t sense) {
    const Field g = gravity(kDepth);
    write("in.grd", sampled([g](double x, double y) { return 1.0E7 * g(x, y); }, sense));
    TransformRequest q = request("in.grd", 107, "sol.txt");
    q.padding = 10;
    q.window_width = 4;
    q.iparams = {2, 0, 0};
    q.rparams = {0.0f, 0.0f, 2.0f, -50.0f, -200.0f, 10.0f, 0.0f, 0.0f};
    return run(q);
  }
};

TEST_F(DriverEuler, PointMassSolutionsAndLog) {
  const TransformResult r = euler(1);
  const auto sol = lines_of(path("sol.txt"));
  ASSERT_GT(sol.size(), 2u);
  EXPECT_EQ(r.status, static_cast<int32_t>(sol.size()) - 2);
  EXPECT_EQ(sol[0].substr(0, 63),
            "\\Euler solutions structural index used: 2.0, filter width :   7");
  std::vector<double> dx, dy, z;
  for (size_t i = 2; i < sol.size(); ++i) {
    ASSERT_EQ(sol[i].size(), 82u);
    dx.push_back(std::fabs(std::stod(sol[i].substr(0, 9))));
    dy.push_back(std::fabs(std::stod(sol[i].substr(10, 10))));
    z.push_back(std::stod(sol[i].substr(21, 14)));
  }
  EXPECT_LT(median(dx), kCell);
  EXPECT_LT(median(dy), kCell);
  // The transform's vertical derivative of a grid cut off at its edges pulls the levels
  // up; the median stays within a quarter of the depth.
  EXPECT_NEAR(median(z), -kDepth, 0.25 * kDepth);

  const auto log = lines_of(path("sol_trs.log"));
  const char* summary[] = {" x deriv range : ", " y deriv range : ", " z deriv range : ",
                           " total number of solutions : ", " total number of rejects : "};
  auto at = std::find_if(log.begin(), log.end(),
                         [](const std::string& l) { return l.rfind(" x deriv range : ", 0) == 0; });
  ASSERT_NE(at, log.end());
  for (const char* s : summary) {
    ASSERT_NE(at, log.end());
    EXPECT_EQ(at->rfind(s, 0), 0u) << s;
    ++at;
  }
  EXPECT_TRUE(
      has_line(log, "Number of solutions found: " + qel::transforms::int_field(r.status, 8)));
  EXPECT_TRUE(has_line(log, "Transform complete"));
  EXPECT_TRUE(scratch_left().empty());
}

TEST_F(DriverEuler, NorthFirstAndSouthFirstCopiesGiveTheSameSolutions) {
  const TransformResult south = euler(1);
  const auto first = lines_of(path("sol.txt"));
  const TransformResult north = euler(-2);
  EXPECT_EQ(south.status, north.status);
  EXPECT_EQ(lines_of(path("sol.txt")), first);
}

}  // namespace
