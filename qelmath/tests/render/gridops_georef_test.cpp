#include <gtest/gtest.h>

#include <string>

#include "../support/gridops_test_util.h"
#include "qelmath/qel_gridops.h"
#include "support/test_data.h"

namespace {

using namespace gridops_test;
namespace fs = std::filesystem;

TEST(GridopsGeoref, RewritesOnlyOriginAndSpacings) {
  render_test::ScratchDir dir;
  const fs::path copy = dir / "om_float.grd";
  fs::copy_file(kestrine::testing::testdata("geosoft-grids/om_float.grd"), copy);
  const std::string name = copy.string();
  const auto before = render_test::read_all(copy);
  int32_t status = 99;
  {  // The values already there: byte-identical.
    const double x0 = render_test::f64(before, 36), dx = render_test::f64(before, 20);
    const double y0 = render_test::f64(before, 44), dy = render_test::f64(before, 28);
    GRDMODIFY(name.data(), len(name), &x0, &dx, &y0, &dy, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(render_test::read_all(copy), before);
  }
  {  // New values: bytes 21-52 change, nothing else.
    const double x0 = 500000.25, dx = 12.5, y0 = 6100000.75, dy = 7.25;
    GRDMODIFY(name.data(), len(name), &x0, &dx, &y0, &dy, &status);
    EXPECT_EQ(status, 0);
    const auto after = render_test::read_all(copy);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(render_test::f64(after, 20), dx);
    EXPECT_EQ(render_test::f64(after, 28), dy);
    EXPECT_EQ(render_test::f64(after, 36), x0);
    EXPECT_EQ(render_test::f64(after, 44), y0);
    for (size_t i = 0; i < after.size(); ++i)
      if (i < 20 || i >= 52) {
        ASSERT_EQ(after[i], before[i]) << i;
      }
  }
  {  // Single-precision arguments arrive as their exact widened values.
    const float x0 = 0.1f, dx = 0.3f, y0 = -7.7f, dy = 1e-3f;
    GRDMODIFYS(name.data(), len(name), &x0, &dx, &y0, &dy, &status);
    EXPECT_EQ(status, 0);
    const auto after = render_test::read_all(copy);
    EXPECT_EQ(render_test::f64(after, 20), static_cast<double>(dx));
    EXPECT_EQ(render_test::f64(after, 28), static_cast<double>(dy));
    EXPECT_EQ(render_test::f64(after, 36), static_cast<double>(x0));
    EXPECT_EQ(render_test::f64(after, 44), static_cast<double>(y0));
  }
}

TEST(GridopsGeoref, RefusesBlankMissingAndShortFiles) {
  render_test::ScratchDir dir;
  const double v = 1.0;
  int32_t status = 99;
  GRDMODIFY("  ", 2, &v, &v, &v, &v, &status);
  EXPECT_EQ(status, -1);
  const std::string none = (dir / "none.grd").string();
  status = 99;
  GRDMODIFY(none.data(), len(none), &v, &v, &v, &v, &status);
  EXPECT_EQ(status, -1);
  EXPECT_FALSE(fs::exists(none));
  const std::string small = (dir / "small.grd").string();
  render_test::write_all(small, std::vector<uint8_t>(100, 7));
  status = 99;
  GRDMODIFY(small.data(), len(small), &v, &v, &v, &v, &status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(render_test::read_all(small), std::vector<uint8_t>(100, 7));
}

}  // namespace
