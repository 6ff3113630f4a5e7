// The transform driver end to end against fields known in closed form: a point mass
// 100 m below the centre of a 201 x 151 grid of 10 m cells (G*m = 1; x east, y north,
// z down) and induced dipoles at the same depth.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>

#include "../support/transforms_driver_test_util.h"
#include "../support/transforms_point_mass_test_util.h"

namespace {

using namespace transform_driver_test;
using namespace qel::transforms;
using namespace point_mass_test;

struct AnalyticCase {
  const char* what;
  int32_t code;
  std::array<float, 8> rp;
  Field input, want;
  double tolerance;
};

std::vector<AnalyticCase> cases() {
  const Vec f45 = unit(45, 30);
  return {
      {"upward continuation by 50 m", 101, {50}, gravity(kDepth), gravity(kDepth + 50), 1e-2},
      {"vertical derivative",
       102,
       {1},
       gravity(kDepth),
       [](double x, double y) { return (2 * kDepth * kDepth - x * x - y * y) / r5(x, y); },
       1e-2},
      {"x derivative",
       204,
       {1, 90},
       gravity(kDepth),
       [](double x, double y) { return -3 * kDepth * x / r5(x, y); },
       1e-2},
      {"y derivative",
       204,
       {1, 0},
       gravity(kDepth),
       [](double x, double y) { return -3 * kDepth * y / r5(x, y); },
       1e-2},
      {"reduction to the pole",
       201,
       {30, 45, 30, 45},
       total_field(f45),
       total_field({0, 0, 1}),
       2e-2},
  };
}

class DriverAnalytic : public DriverTest {
 protected:
  TestGrid filtered(const AnalyticCase& c, const std::string& input) {
    TransformRequest q = request(input, c.code);
    q.padding = 10;
    q.option_digits = 2;
    q.rparams = c.rp;
    q.iparams = {0, 0, 0};
    const TransformResult r = run(q);
    EXPECT_EQ(r.status, 0) << c.what;
    const auto back = transform_grids_test::read_grid(path("out.grd"));
    return back.grid;
  }
};

TEST_F(DriverAnalytic, PointMassAndDipoleAgainstClosedForms) {
  for (const AnalyticCase& c : cases()) {
    write("in.grd", sampled(c.input, 1));
    const TestGrid out = filtered(c, "in.grd");
    ASSERT_EQ(out.nx, kNx) << c.what;
    EXPECT_LE(relative_error(out, c.want), c.tolerance) << c.what;
  }
}

TEST_F(DriverAnalytic, RowsFromTheNorthAndConvertedInputsGiveTheSameResult) {
  const AnalyticCase c = cases()[1];
  write("south.grd", sampled(c.input, 1));
  write("north.grd", sampled(c.input, -2));
  const TestGrid from_south = filtered(c, "south.grd");
  const TestGrid from_north = filtered(c, "north.grd");
  // A Surfer grid made by an outside program from the same cells.
  const std::string xyz = path("cells.xyz");
  {
    std::ofstream f(xyz);
    f.precision(10);
    const TestGrid g = sampled(c.input, 1);
    for (int32_t r = 0; r < kNy; ++r)
      for (int32_t col = 0; col < kNx; ++col)
        f << x_of(col) << ' ' << y_of(r) << ' ' << g.at(col, r) << '\n';
  }
  const std::string cmd = "cd '" + dir_.path().string() +
                          "' && gmt xyz2grd cells.xyz -R-1000/1000/-750/750 -I10 -Gcells.nc "
                          "2>/dev/null && gdal_translate -q -of GSBG cells.nc surfer.grd "
                          "2>/dev/null && echo ok";
  ASSERT_EQ(transform_grids_test::command_output(cmd), "ok\n");
  const TestGrid from_surfer = filtered(c, "surfer.grd");
  for (const TestGrid* g : {&from_north, &from_surfer}) {
    ASSERT_EQ(g->z.size(), from_south.z.size());
    double worst = 0.0, peak = 0.0;
    for (size_t k = 0; k < g->z.size(); ++k) {
      worst = std::max(worst, static_cast<double>(std::fabs(g->z[k] - from_south.z[k])));
      peak = std::max(peak, static_cast<double>(std::fabs(from_south.z[k])));
    }
    EXPECT_LE(worst / peak, 1e-5);
  }
  EXPECT_TRUE(
      has_line(lines_of(path("out_trs.log")), "Convert the input grid file to standard Geosoft"));
  EXPECT_TRUE(scratch_left().empty());
}

// The same filters from an independent program: gmt grdfft on the same grid.
TEST_F(DriverAnalytic, AgreesWithAnIndependentFilterProgram) {
  struct Gmt {
    size_t case_index;
    const char* option;
  } runs[] = {{0, "-C50"}, {1, "-D"}, {2, "-A90"}, {3, "-A180"}};
  for (const Gmt& g : runs) {
    const AnalyticCase c = cases()[g.case_index];
    write("in.grd", sampled(c.input, 1));
    const TestGrid ours = filtered(c, "in.grd");
    const TestGrid in = sampled(c.input, 1);
    {
      std::ofstream f(path("cells.xyz"));
      f.precision(10);
      for (int32_t r = 0; r < kNy; ++r)
        for (int32_t col = 0; col < kNx; ++col)
          f << x_of(col) << ' ' << y_of(r) << ' ' << in.at(col, r) << '\n';
    }
    const std::string cmd = "cd '" + dir_.path().string() +
                            "' && gmt xyz2grd cells.xyz -R-1000/1000/-750/750 -I10 -Gin.nc "
                            "2>/dev/null && gmt grdfft in.nc " +
                            g.option +
                            " -N+l -Gout.nc 2>/dev/null && gmt grd2xyz out.nc 2>/dev/null";
    const std::string text = transform_grids_test::command_output(cmd);
    ASSERT_FALSE(text.empty()) << g.option;
    TestGrid theirs{kNx, kNy, 1};
    theirs.z.assign(static_cast<size_t>(kNx * kNy), 0.0f);
    std::istringstream s(text);
    double x, y, z;
    while (s >> x >> y >> z) {
      const int32_t col = static_cast<int32_t>(std::lround(x / kCell)) + kNx / 2;
      const int32_t r = static_cast<int32_t>(std::lround(y / kCell)) + kNy / 2;
      if (col >= 0 && col < kNx && r >= 0 && r < kNy) theirs.at(col, r) = static_cast<float>(z);
    }
    const double sign = 1.0;
    double worst = 0.0, peak = 0.0;
    for (int32_t r = kMargin; r < kNy - kMargin; ++r)
      for (int32_t col = kMargin; col < kNx - kMargin; ++col) {
        peak = std::max(peak, static_cast<double>(std::fabs(ours.at(col, r))));
        worst = std::max(worst, std::fabs(ours.at(col, r) - sign * theirs.at(col, r)));
      }
    EXPECT_LE(worst / peak, c.tolerance) << g.option;
  }
}

}  // namespace
