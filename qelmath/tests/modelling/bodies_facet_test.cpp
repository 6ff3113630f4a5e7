// The faceted-body response: the triangle solid angle, prism gravity, gradients and
// field against closed forms, datum modes, the control word and points on edge lines.
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "../support/bodies_test_util.h"
#include "common/work_memory.h"
#include "modelling/bodies/facet_kernel.h"
#include "qelmath/qel_facets.h"
#include "support/file_bytes.h"
#include "support/scratch_folder.h"

using namespace qel::bodies;
using namespace qel::bodies::testing;

namespace {

TEST(FacetSolidAngle, TrianglesSeenFromAPoint) {
  struct Case {
    Vec3 a, b, c;
    double expect;
  };
  const Case cases[] = {
      {{1, 0, 1}, {0, 1, 1}, {-1, -1, 1}, std::numbers::pi / 3},
      {{1, 0, -1}, {0, 1, -1}, {-1, -1, -1}, -std::numbers::pi / 3},
      {{-100, -100, 10}, {100, -100, 10}, {0, 150, 10}, 5.48653375},  // seen from close by
  };
  for (const Case& c : cases) EXPECT_NEAR(triangle_solid_angle(c.a, c.b, c.c, 1), c.expect, 1e-8);
  EXPECT_NEAR(triangle_solid_angle({1, 0, 1}, {0, 1, 1}, {-1, -1, 1}, -1), -std::numbers::pi / 3,
              1e-15);
}

struct FacetRun {
  int32_t ncorn = 4;
  std::vector<double> vert;
  std::vector<int32_t> faces;
  int32_t ioff = 0;
  std::vector<float> susc = {0.0F}, dens = {1.0F};
  float fn = 0, fe = 0, fd = 1;
  double dn = 0, de = 0, dd = 1;
  std::vector<double> obs = {0, 0, 0};
  std::vector<double> out;

  int32_t faces_given = 0;  // faces in the table, whatever NCORN says

  explicit FacetRun(const QuadBox& box)
      : vert(box.vert), faces(box.faces), faces_given(static_cast<int32_t>(box.faces.size() / 4)) {}
  int32_t nface() const { return faces_given; }
  int32_t nobs() const { return static_cast<int32_t>(obs.size() / 3); }
  double col(int32_t i, int c) const { return out[i + static_cast<size_t>(c - 1) * nobs()]; }
  int32_t run(int32_t ictl = 0) {
    if (out.empty()) out.assign(15 * static_cast<size_t>(nobs()), 0.0);
    const int32_t nf = nface(), np = static_cast<int32_t>(susc.size()), no = nobs();
    CALCULATE_FACET_RESPONSE_V3(&ncorn, vert.data(), &nf, faces.data(), &ioff, &np, susc.data(),
                                dens.data(), &fn, &fe, &fd, &dn, &de, &dd, &no, obs.data(),
                                out.data(), &ictl);
    return ictl;
  }
};

TEST(FacetResponse, CubeGravityAndGradients) {
  FacetRun r(kCube);
  ASSERT_EQ(r.run(), 0);
  EXPECT_NEAR(r.col(0, 2), 0.6289795, 1e-7);
  EXPECT_NEAR(r.col(0, 11), 112.971485, 1e-5);
  EXPECT_NEAR(r.col(0, 6), -56.485743, 1e-5);
  EXPECT_NEAR(r.col(0, 9), -56.485743, 1e-5);
  for (int c : {1, 3, 4, 5, 7, 8, 10}) EXPECT_LT(std::abs(r.col(0, c)), 1e-12) << c;
  EXPECT_NEAR(r.col(0, 6) + r.col(0, 9) + r.col(0, 11), 0.0, 1e-9);
  EXPECT_NEAR(r.col(0, 2), prism_gravity(kFacetGravity, 1, -50, 50, -50, 50, 50, 150), 1e-12);
}

TEST(FacetResponse, BoxGravityAgainstThePrismFormulaAround) {
  FacetRun r(QuadBox(20, 120, -30, 70, -150, -60));
  r.dens = {2.5F};
  const std::vector<std::array<double, 3>> points = {
      {0, 0, 0}, {70, 20, 5}, {-200, 300, 40}, {500, -400, -100}, {150, 20, -100}, {150, 70, -60}};
  r.obs.assign(3 * points.size(), 0.0);
  for (size_t i = 0; i < points.size(); ++i)
    for (int c = 0; c < 3; ++c) r.obs[i + c * points.size()] = points[i][c];
  ASSERT_EQ(r.run(), 0);
  for (int32_t i = 0; i < r.nobs(); ++i) {
    const auto& p = points[i];
    const double g = prism_gravity(kFacetGravity, 2.5, 20 - p[0], 120 - p[0], -30 - p[1], 70 - p[1],
                                   p[2] + 60, p[2] + 150);
    EXPECT_NEAR(r.col(i, 2), g, 1e-4 * std::abs(g)) << i;
    // Laplace's equation (to the extrapolation's accuracy on the edge line).
    EXPECT_NEAR(r.col(i, 6) + r.col(i, 9) + r.col(i, 11), 0.0, 1e-5 * (1 + std::abs(r.col(i, 11))))
        << i;
  }
}

TEST(FacetResponse, CubeFieldIsTheSolidAngleDifference) {
  FacetRun mag(kCube);
  mag.susc = {1.0F};
  mag.dens = {0.0F};
  ASSERT_EQ(mag.run(), 0);
  const double omega = 4 * std::asin(0.5) - 4 * std::asin(0.1);
  EXPECT_NEAR(mag.col(0, 5), -omega, 1e-6);
  EXPECT_NEAR(mag.col(0, 1), omega, 1e-6);
  for (int c : {2, 3, 4, 6, 7, 8, 9, 10, 11}) EXPECT_LT(std::abs(mag.col(0, c)), 1e-12) << c;
  // Poisson's relation: the field of a unit vertical magnetisation is the vertical
  // gradient of the unit-density attraction.
  FacetRun grav(kCube);
  ASSERT_EQ(grav.run(), 0);
  EXPECT_NEAR(mag.col(0, 5), -grav.col(0, 11) / kFacetGradient, 1e-12);
}

TEST(FacetResponse, TurnSharedPropertiesAndAccumulation) {
  FacetRun ccw(kCube), cw(QuadBox(-50, 50, -50, 50, -150, -50, true));
  for (FacetRun* r : {&ccw, &cw}) {
    r->susc = {0.3F};
    r->fn = 0.4F;
    r->fd = 0.9F;
    r->dn = 0.6;
    r->dd = 0.8;
    r->obs = {30, -20, 10};
  }
  ASSERT_EQ(ccw.run(), 0);
  ASSERT_EQ(cw.run(), 0);
  for (int c = 1; c <= 11; ++c) EXPECT_NEAR(cw.col(0, c), -ccw.col(0, c), 1e-12) << c;

  // Six equal per-face properties give what one shared property gives.
  FacetRun each = ccw;
  each.out.clear();
  each.susc.assign(6, 0.3F);
  each.dens.assign(6, 1.0F);
  ASSERT_EQ(each.run(), 0);
  for (int c = 1; c <= 11; ++c) EXPECT_NEAR(each.col(0, c), ccw.col(0, c), 1e-12) << c;
  // Properties only on the top face.
  FacetRun top = each;
  top.out.clear();
  top.susc = {0, 0, 0, 0, 0, 0};
  top.dens = {1, 0, 0, 0, 0, 0};
  ASSERT_EQ(top.run(), 0);
  EXPECT_LT(top.col(0, 2), 0.0);  // the top face alone has the opposite sign to the body

  // A second call adds as much again; columns 12 to 15 are left alone.
  FacetRun twice = ccw;
  for (int32_t c = 12; c <= 15; ++c) twice.out[c - 1] = 7.0;
  ASSERT_EQ(twice.run(), 0);
  for (int c = 1; c <= 11; ++c) EXPECT_NEAR(twice.col(0, c), 2 * ccw.col(0, c), 1e-12) << c;
  for (int c = 12; c <= 15; ++c) EXPECT_EQ(twice.col(0, c), 7.0);
}

TEST(FacetResponse, DatumModes) {
  // Wholly above zero: nothing in modes 1 to 4.
  for (int32_t mode : {1, 2, 3, 4, 9}) {
    FacetRun r(QuadBox(-50, 50, -50, 50, 10, 100));
    r.susc = {0.5F};
    r.obs = {0, 0, 200};
    ASSERT_EQ(r.run(mode), 0);
    for (int c = 1; c <= 15; ++c) EXPECT_EQ(r.col(0, c), 0.0) << mode;
  }
  // A box across zero: 4 and above act as 1; mode 3 is the flattened face less the
  // lowered one in gravity and their sum in the field.
  auto run = [](int32_t mode) {
    FacetRun r(QuadBox(-50, 50, -50, 50, -80, 40));
    r.susc = {0.5F};
    r.fn = 0.5F;
    r.fd = 0.8F;
    r.obs = {10, 20, 60};
    EXPECT_EQ(r.run(mode), 0);
    return r;
  };
  const FacetRun m0 = run(0), m1 = run(1), m2 = run(2), m3 = run(3), m4 = run(4);
  for (int c = 1; c <= 11; ++c) EXPECT_EQ(m4.col(0, c), m1.col(0, c)) << c;
  EXPECT_NE(m1.col(0, 2), m0.col(0, 2));
  EXPECT_NEAR(m3.col(0, 2), m2.col(0, 2) - m1.col(0, 2), 1e-12);
  for (int c : {1, 3, 4, 5})
    EXPECT_NEAR(m3.col(0, c), m1.col(0, c) + m2.col(0, c), 1e-12 * (1 + std::abs(m1.col(0, c))));
  // Lowering the corners above zero gives the box cut at zero (faces lying in the zero
  // plane are skipped in both).
  FacetRun below(QuadBox(-50, 50, -50, 50, -80, 0));
  below.susc = {0.5F};
  below.fn = 0.5F;
  below.fd = 0.8F;
  below.obs = {10, 20, 60};
  ASSERT_EQ(below.run(1), 0);
  for (int c = 1; c <= 11; ++c)
    EXPECT_NEAR(m1.col(0, c), below.col(0, c), 1e-9 * (1 + std::abs(below.col(0, c)))) << c;
}

TEST(FacetResponse, ControlWordAndRefusals) {
  {
    kestrine::testing::ScratchFolder folder(true);
    const int saved = omp_get_max_threads();
    FacetRun r(kCube);
    EXPECT_EQ(r.run(-1500), 0);
    EXPECT_EQ(omp_get_max_threads(), 1);
    omp_set_num_threads(saved);
    EXPECT_NEAR(r.col(0, 2), 0.6289795, 1e-7);  // datum mode 0
    EXPECT_TRUE(std::filesystem::exists(folder / "debug_calc_00500_args.dat"));
    EXPECT_TRUE(std::filesystem::exists(folder / "debug_calc_00500_gzz.dat"));
    EXPECT_FALSE(std::filesystem::exists(folder / "debug_calc_00500.dat"));
    std::ifstream gzz(folder / "debug_calc_00500_gzz.dat");
    std::string blank, counts, blank2, point;
    std::getline(gzz, blank);
    std::getline(gzz, counts);
    std::getline(gzz, blank2);
    std::getline(gzz, point);
    EXPECT_EQ(counts, "       1       1");
    EXPECT_EQ(point, "          0.0000          0.0000          0.0000          0.6290");
    std::ifstream args(folder / "debug_calc_00500_args.dat");
    std::string line;
    std::getline(args, line);
    std::getline(args, line);
    EXPECT_EQ(line, "       4       0       6");
  }
  struct Case {
    int32_t ncorn;
    int64_t budget;
    int32_t status;
  };
  for (const Case& c : {Case{4, 0, -1}, Case{5, -1, -2}, Case{2, -1, -2}, Case{0, -1, -2}}) {
    FacetRun r(kCube);
    r.out.assign(15, 3.0);
    r.ncorn = c.ncorn;
    qel::set_work_memory_budget(c.budget);
    EXPECT_EQ(r.run(), c.status) << c.ncorn;
    qel::set_work_memory_budget(-1);
    for (double v : r.out) EXPECT_EQ(v, 3.0);
  }
}

size_t count_of(const std::vector<std::string>& lines, const std::string& text) {
  return static_cast<size_t>(std::count(lines.begin(), lines.end(), text));
}

TEST(FacetTrace, FileNamesFollowTheControlWord) {
  struct Case {
    int32_t ictl;
    const char* number;
    bool trace;
  };
  for (const Case& c :
       {Case{-1001, "00001", false}, Case{-2001, "01001", true}, Case{-2005, "01005", true}}) {
    kestrine::testing::ScratchFolder folder(true);
    const int saved = omp_get_max_threads();
    FacetRun r(kCube);
    EXPECT_EQ(r.run(c.ictl), 0);
    omp_set_num_threads(saved);
    const std::string stem = std::string("debug_calc_") + c.number;
    EXPECT_TRUE(std::filesystem::exists(folder / (stem + "_args.dat"))) << c.ictl;
    EXPECT_TRUE(std::filesystem::exists(folder / (stem + "_gzz.dat"))) << c.ictl;
    EXPECT_EQ(std::filesystem::exists(folder / (stem + ".dat")), c.trace) << c.ictl;
  }
}

TEST(FacetTrace, RecordsOfEveryFacePointPassAndEdge) {
  kestrine::testing::ScratchFolder folder(true);
  const int saved = omp_get_max_threads();
  FacetRun r(kCube);
  // Face 2 has neither density nor susceptibility: skipped without a record.
  r.susc = {0, 0, 0, 0, 0, 0};
  r.dens = {1, 0, 1, 1, 1, 1};
  ASSERT_EQ(r.run(-2001), 0);
  omp_set_num_threads(saved);
  const auto lines = kestrine::testing::file_lines(folder / "debug_calc_01001.dat");
  ASSERT_GT(lines.size(), 20u);
  // The expected texts were written by a gfortran program with the same formats.
  const std::vector<std::string> top = {
      "-2001",
      "",
      "curface     1     5     6     8",
      "           -50.0           -50.0           -50.0",
      "            50.0           -50.0           -50.0",
      "            50.0            50.0           -50.0",
      "",
      "base           -50.0           -50.0            50.0",
      "             0.0           100.0             0.0",
      "           100.0           100.0             0.0",
      "normal",
      "  0.0000E+00  0.0000E+00 -0.2000E+05",
      "  0.1000E+03  0.1000E+05",
      "  0.1000E+03  0.1000E+05",
      "  0.1000E+03  0.1000E+05",
      "PD",
      "  0.0000E+00",
      "xloc",
      "  0.5000E+02  0.5000E+02 -0.5000E+02",
      "obs to T1",
      " -0.5000E+02 -0.5000E+02  0.5000E+02",
  };
  for (size_t k = 0; k < top.size(); ++k) EXPECT_EQ(lines[k], top[k]) << k;
  EXPECT_EQ(lines[23], "clLoop,r,xdist,dp");
  EXPECT_EQ(lines[24].substr(0, 4), "   1");
  EXPECT_EQ(lines[25], "fsign,wOS,omega");
  EXPECT_EQ(lines[27], "ncorn,p1,p2   1");
  EXPECT_EQ(lines.back(), "normal end");
  // Five faces, one pass each (no point needs a shift), four edges a pass.
  size_t faces = 0;
  for (const auto& l : lines) faces += l.rfind("curface", 0) == 0;
  EXPECT_EQ(faces, 5u);
  EXPECT_EQ(count_of(lines, "obs to T1"), 5u);
  EXPECT_EQ(count_of(lines, "edge"), 20u);
  EXPECT_EQ(count_of(lines, "shift"), 0u);
  for (const auto& l : lines) EXPECT_NE(l.rfind("curface     2", 0), 0u);
  size_t gzz = 0;
  for (const auto& l : lines) gzz += l.rfind("Gzz ", 0) == 0 && l.size() == 20;
  EXPECT_EQ(gzz, 5u);
}

TEST(FacetTrace, ShiftsAndExtrapolationAreRecorded) {
  kestrine::testing::ScratchFolder folder(true);
  const int saved = omp_get_max_threads();
  FacetRun r(kCube);
  r.obs = {50, 100, -50};  // on the line of a top edge
  ASSERT_EQ(r.run(-2002), 0);
  omp_set_num_threads(saved);
  const auto lines = kestrine::testing::file_lines(folder / "debug_calc_01002.dat");
  EXPECT_GT(count_of(lines, "shift"), 0u);
  EXPECT_GT(count_of(lines, "extrapolate"), 0u);
  EXPECT_GT(count_of(lines, "obs to T1"), 6u);
  // A shift ends its pass: the next record begins a new one.
  for (size_t k = 0; k + 2 < lines.size(); ++k) {
    if (lines[k] == "shift") {
      EXPECT_EQ(lines[k + 2], "obs to T1") << k;
    }
  }
}

TEST(FacetResponse, PointsOnEdgeLinesAndInFacePlanes) {
  struct Case {
    std::array<double, 3> point;
    double expect;
    double tolerance;  // relative
  };
  const Case cases[] = {
      {{50, 100, -50}, 0.178511536, 1e-4},   // on the line of a top edge, outside the body
      {{60, 100, -50}, 0.161489046, 1e-11},  // in the top face's plane, off its edge lines
  };
  for (const Case& c : cases) {
    FacetRun r(kCube);
    r.obs = {c.point[0], c.point[1], c.point[2]};
    ASSERT_EQ(r.run(), 0);
    EXPECT_TRUE(std::isfinite(r.col(0, 2)));
    EXPECT_NEAR(r.col(0, 2), c.expect, std::max(c.tolerance, 1e-8) * c.expect);
    const double prism =
        prism_gravity(kFacetGravity, 1, -50 - c.point[0], 50 - c.point[0], -50 - c.point[1],
                      50 - c.point[1], c.point[2] + 50, c.point[2] + 150);
    EXPECT_NEAR(r.col(0, 2), prism, c.tolerance * prism);
  }
}

TEST(FacetResponse, LongPrismMatchesTheTwoDimensionalBody) {
  // 200 km along strike, 100 m × 100 m section from 50 to 150 m deep; the published
  // two-dimensional values rescaled from G = 6.674 to 6.67.
  FacetRun r(QuadBox(-50, 50, -100000, 100000, -150, -50));
  ASSERT_EQ(r.run(), 0);
  EXPECT_NEAR(r.col(0, 2), 1.31426638863 * 6.67 / 6.674, 1e-4 * 1.31426638863);
  EXPECT_NEAR(r.col(0, 11), 123.78092947 * 6.67 / 6.674, 1e-4 * 123.78092947);
}

TEST(FacetResponse, FaceWithANonFiniteGravityAddsNoGravityAlone) {
  FacetRun whole(kCube);
  ASSERT_EQ(whole.run(), 0);
  FacetRun broken(kCube);
  // A seventh face with a corner at an undefined position.
  broken.vert.insert(broken.vert.end(), {std::nan(""), 0.0, -100.0});
  broken.faces.insert(broken.faces.end(), {1, 2, 9, 1});
  broken.faces_given = 7;
  broken.dens.assign(7, 1.0F);
  broken.susc.assign(7, 0.0F);
  {
    // On several threads the bad face shares a thread with good ones.
    const int saved = omp_get_max_threads();
    omp_set_num_threads(2);
    ASSERT_EQ(broken.run(), 0);
    omp_set_num_threads(saved);
  }
  EXPECT_NEAR(broken.col(0, 2), whole.col(0, 2), 1e-12);
}

}  // namespace
