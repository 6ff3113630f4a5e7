// The derived constants of coordinate systems: ellipsoid codes (known, unknown, the
// sphere), conic parallels in either order, non-conic layout, and a Lambert conformal
// system whose northing agrees with an independent computation.
#include "projection_lists_fixture.h"

#include "qelgrid/projections/coordinate_systems/projection_constants.h"

#include "qelmath_calls/qelmath_calls.h"

#include <array>
#include <cmath>

namespace {

using qelgrid::projections::compute_projection_constants;
using Constants = std::array<double, 20>;

class ProjectionConstantsTest : public qelgrid::testing::ProjectionListsTest {
 protected:
  // Constants of a system; the block starts filled with 7 to show untouched elements.
  static Constants constants_of(int32_t& ellipsoid, int32_t projection, double lon0, double lat0,
                                double sp1, double sp2) {
    Constants c;
    c.fill(7);
    EXPECT_TRUE(compute_projection_constants(ellipsoid, projection, 2, lon0, lat0, sp1, sp2, 0, 0,
                                             0.9996, 6, c));
    return c;
  }
};

TEST_F(ProjectionConstantsTest, EllipsoidCodes) {
  struct Case {
    int32_t code;
    int32_t code_after;
    double a, b, e2, f;
  };
  const Case cases[] = {
      {20, 20, 6378137, 6356752.3142, 0.00669437999014, 1 / 298.257223563},
      {0, 1, 6378160, 6378160 * (1 - 1 / 298.25), 1 - std::pow(1 - 1 / 298.25, 2), 1 / 298.25},
      {24, 1, 6378160, 6378160 * (1 - 1 / 298.25), 1 - std::pow(1 - 1 / 298.25, 2), 1 / 298.25},
      {23, 23, 6378137, 6378137, 0, 0},
  };
  for (const auto& c : cases) {
    int32_t code = c.code;
    const Constants k = constants_of(code, 2, 147, 0, -99999, -99999);
    EXPECT_EQ(code, c.code_after) << c.code;
    EXPECT_DOUBLE_EQ(k[7], c.a) << c.code;
    EXPECT_NEAR(k[8], c.b, 5e-5) << c.code;
    EXPECT_NEAR(k[10], c.e2, 5e-15) << c.code;
    EXPECT_DOUBLE_EQ(k[12], c.f) << c.code;
    if (c.code == 23) {
      EXPECT_EQ(k[9], 0);   // e
      EXPECT_EQ(k[11], 0);  // e'^2
    }
  }
}

TEST_F(ProjectionConstantsTest, TransverseMercatorLeavesTheConeConstantsAlone) {
  int32_t code = 20;
  const Constants k = constants_of(code, 2, -177, 0, -99999, -99999);
  EXPECT_EQ(k[0], 2);
  EXPECT_EQ(k[1], 2);
  EXPECT_EQ(k[4], -177);  // degrees, as given
  EXPECT_EQ(k[5], 6);
  EXPECT_EQ(k[13], 0.9996);
  for (int i = 16; i < 20; ++i) EXPECT_EQ(k[i], 7) << "constant " << i + 1;
}

TEST_F(ProjectionConstantsTest, ConicParallelsInEitherOrderGiveTheSameCone) {
  for (const int32_t projection : {3, 4, 5}) {
    int32_t code = 12;
    const Constants one = constants_of(code, projection, 135, -32, -10, -40);
    const Constants other = constants_of(code, projection, 135, -32, -40, -10);
    EXPECT_EQ(one, other) << projection;
    EXPECT_TRUE(std::isfinite(one[17]) && one[17] != 0) << projection;
  }
}

// Lambert conformal, parallels -10 and -40, origin -32/135, GRS80, no false origin: on
// the central meridian at -20 the northing is rho0 - rho(-20), 1286793.6004 m (computed
// apart from the library from the ellipsoidal formulas with degrees / (180/pi)).
TEST_F(ProjectionConstantsTest, LambertConformalNorthingMatchesAnIndependentValue) {
  int32_t code = 12;
  Constants k{};
  ASSERT_TRUE(compute_projection_constants(code, 3, 2, 135, -32, -10, -40, 0, 0, 1, 0, k));
  double lon = 135, lat = -20, easting = 0, northing = 0;
  int32_t zone = 0, status = -1;
  kestrine::qelmath::qelmath_calls().LL2EN(&lon, &lat, &zone, &easting, &northing, k.data(),
                                           &status);
  ASSERT_EQ(status, 0);
  EXPECT_NEAR(northing, 1286793.6004, 1e-3);
  EXPECT_NEAR(easting, 0, 1e-6);
  EXPECT_NEAR(k[19], -12313462.8679, 1e-3);  // rho0
}

TEST(ProjectionConstantsUnbound, WithoutTheLibraryNothingChanges) {
  int32_t code = 20;
  Constants k{};
  k.fill(3);
  EXPECT_FALSE(compute_projection_constants(code, 2, 1, 0, 0, 0, 0, 0, 0, 1, 6, k));
  EXPECT_EQ(k[0], 3);
}

}  // namespace
