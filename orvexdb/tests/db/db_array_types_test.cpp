// Array-type names, their codes and the geometric term of electrode arrays.
#include "db/readings/array_types.h"
#include "db/readings/geometric_factor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace orvex::db {
namespace {

TEST(ArrayTypes, NamesAndAliasesGiveTheirCodes) {
  struct Case {
    std::string name;
    int32_t code;
  };
  const Case cases[] = {
      {" PLDP ", 2},
      {"pldp", 1},
      {"grd", 3},
      {"Gradient_Array", 3},
      {"GrAdIeNt", 3},
      {"GRAD", 3},
      {"grad", 1},
      {"gradient array", 1},
      {"Gradient Array", 3},
      {"DPPL", 2},
      {"Wenner VES", 1},
      {"VULCAN", 10},
      {"SCHL", 11},
      {"Schlumberger", 1},
      {"", 1},
      {std::string("TEM\0x", 5), 4},
      {"D-P", 8},
      {"POLE_POLE", 5},
      {"Downhole Pole-Pole", 7},
      {"MMR", 6},
      {"RIP", 9},
      {"DIPOLE_DIPOLE", 1},
      {"tem", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(array_type_code(c.name), c.code) << "[" << c.name << "]";
}

TEST(ArrayTypes, CodesGiveTheStoredNamesAndBack) {
  EXPECT_EQ(array_type_name(0), "Dipole-Dipole");
  EXPECT_EQ(array_type_name(12), "Dipole-Dipole");
  EXPECT_EQ(array_type_name(-3), "Dipole-Dipole");
  EXPECT_EQ(array_type_name(3), "Gradient Array");
  EXPECT_EQ(array_type_name(11), "SCHL");
  for (int32_t code = 1; code <= 11; ++code)
    EXPECT_EQ(array_type_code(array_type_name(code)), code) << code;
}

constexpr double N = -99999;
constexpr double kUnset = -1e32;

TEST(GeometricFactor, SurfaceArraysAndTheirPoleForms) {
  struct Case {
    const char* what;
    ElectrodePosition p1, p2, c1, c2;
    double g;
  };
  const Case cases[] = {
      {"dipole-dipole C2 C1 P1 P2", {20, 0, 0}, {30, 0, 0}, {10, 0, 0}, {0, 0, 0}, -1.0 / 30},
      {"pole-dipole, C2 at the marker", {10, 0, 0}, {20, 0, 0}, {0, 0, 0}, {N, N, 0}, -0.05},
      {"pole-pole, P1 and C2 at the marker", {N, N, 0}, {10, 0, 0}, {0, 0, 0}, {N, N, 0}, 0.1},
      {"pole-pole, P1 on P2 and C2 on C1", {10, 0, 0}, {10, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0.1},
      {"dipole-pole", {N, N, 0}, {30, 0, 0}, {10, 0, 0}, {0, 0, 0}, 1.0 / 20 - 1.0 / 30},
      {"P1 on C1, C2 absent", {0, 0, 0}, {10, 0, 0}, {0, 0, 0}, {N, N, 0}, 0.0},
      {"pole-pole on one spot", {N, N, 0}, {0, 0, 0}, {0, 0, 0}, {N, N, 0}, 0.0},
      {"unset depths count as surface",
       {20, 0, kUnset},
       {30, 0, kUnset},
       {10, 0, kUnset},
       {0, 0, kUnset},
       -1.0 / 30},
      {"buried, C1 = C2, P1 = P2",
       {10, 0, 5},
       {10, 0, 5},
       {0, 0, 10},
       {0, 0, 10},
       0.5 * (1 / std::sqrt(125.0) + 1 / std::sqrt(325.0))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double g = calculate_geometric_factor(c.p1, c.p2, c.c1, c.c2);
    EXPECT_NEAR(g, c.g, 1e-12);
    EXPECT_EQ(g,
              calculate_geometric_factor(c.p1.x, c.p1.y, c.p1.depth, c.p2.x, c.p2.y, c.p2.depth,
                                         c.c1.x, c.c1.y, c.c1.depth, c.c2.x, c.c2.y, c.c2.depth));
  }
  const double g = calculate_geometric_factor({20, 0, 0}, {30, 0, 0}, {10, 0, 0}, {0, 0, 0});
  EXPECT_NEAR(2 * std::numbers::pi / g, -188.5, 0.05);
  EXPECT_NEAR(calculate_geometric_factor({10, 0, 5}, {10, 0, 5}, {0, 0, 10}, {0, 0, 10}), 0.07246,
              5e-6);
}

TEST(GeometricFactor, BuriedArraysTendToTheSurfaceTermAndKeepDistantMarkers) {
  // Depths near 0 give the surface dipole-dipole term.
  const double shallow =
      calculate_geometric_factor({20, 0, 1e-6}, {30, 0, 1e-6}, {10, 0, 1e-6}, {0, 0, 1e-6});
  EXPECT_NEAR(shallow, -1.0 / 30, 1e-9);
  // Below the surface a marker position is a distant electrode, not an absent one; C2 on
  // C1 drops out.
  const double buried = calculate_geometric_factor({N, 0, 1}, {10, 0, 1}, {0, 0, 1}, {0, 0, 1});
  const double expected = 0.5 * ((1 / 10.0 - 1 / 99999.0) +
                                 (1 / std::sqrt(104.0) - 1 / std::sqrt(99999.0 * 99999 + 4)));
  EXPECT_NEAR(buried, expected, 1e-15);
}

// Over straight distances in three dimensions: flat electrodes give the surface term,
// electrodes down two holes the term of their straight distances (no image), and a second
// electrode on its partner, or below it in the same hole, is told apart by its elevation.
TEST(GeometricFactor, InThreeDimensionsOverStraightDistances) {
  const struct {
    const char* what;
    ElectrodePoint p1, p2, c1, c2;
    double g;
  } cases[] = {
      {"flat", {20, 0, 0}, {30, 0, 0}, {10, 0, 0}, {0, 0, 0}, 1.0 / 20 - 0.1 - 1.0 / 30 + 0.05},
      {"two holes",
       {0.07, 0, -0.04},
       {0.15, 0, -0.04},
       {0.07, 0, -0.02},
       {0.15, 0, -0.02},
       -2 * (1 / 0.02 - 1 / std::hypot(0.08, 0.02))},
      {"second current electrode on the first",
       {20, 0, 0},
       {30, 0, 0},
       {10, 0, 5},
       {10, 0, 5},
       1 / std::hypot(20.0, 5.0) - 1 / std::hypot(10.0, 5.0)},
      {"second current electrode below the first",
       {20, 0, 0},
       {30, 0, 0},
       {10, 0, -5},
       {10, 0, -10},
       1 / std::hypot(20.0, 5.0) - 1 / std::hypot(10.0, 5.0) - 1 / std::hypot(20.0, 10.0) +
           1 / std::hypot(10.0, 10.0)},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(geometric_factor_in_3d(c.p1, c.p2, c.c1, c.c2), c.g, 1e-9) << c.what;
  // The instrument's factor of the two holes: K = 2 pi / |G|, 0.083 m.
  EXPECT_NEAR(2 * std::numbers::pi / std::fabs(cases[1].g), 0.08295, 1e-5);
}

TEST(GeometricFactor, PairTermOnTheSurfaceAndBuried) {
  EXPECT_DOUBLE_EQ(calc_electrode_pair_term(0, 0, 0, -4, 3, 0), 0.2);
  const double r = std::sqrt(25.0 + 4.0), r_image = std::sqrt(25.0 + 64.0);
  EXPECT_DOUBLE_EQ(calc_electrode_pair_term(0, 0, 3, 3, 4, 5), 2 / r + 2 / r_image);
  EXPECT_THROW(calc_electrode_pair_term(1, 1, 0, 1, 1, 0), std::domain_error);
  EXPECT_THROW(calc_electrode_pair_term(1, 1, 2, 1, 1, 2), std::domain_error);
}

TEST(GeometricFactor, StoredFactorByDataType) {
  // A dipole-dipole with a = 10, n = 1: G = -1/30. Time-domain readings store G / 2π,
  // frequency-domain ones 2G / π², both with the stored π (3.14159265358979).
  const double g = calculate_geometric_factor({20, 0, 0}, {30, 0, 0}, {10, 0, 0}, {0, 0, 0});
  EXPECT_NEAR(stored_geometric_factor(g, false), -0.00530516476972984, 1e-15);
  EXPECT_NEAR(stored_geometric_factor(g, true), -0.00675474557615587, 1e-15);
  EXPECT_EQ(stored_geometric_factor(0, true), 0);
}

// A Vp formed from a resistivity is the potential of P1 less that of P2 that a current
// into C1 and out of C2 sets up over a half-space of that resistivity, worked out here
// from the point sources, with a remote electrode (laid on its partner) taking no part.
TEST(GeometricFactor, VoltageFromResistivityHasTheMeasuredSign) {
  struct Case {
    const char* what;
    ElectrodePosition p1, p2, c1, c2;
    bool c2_remote, p2_remote;
    int32_t survey_type;
  };
  const Case cases[] = {
      {"dipole-dipole in line order",
       {20, 0, 0},
       {30, 0, 0},
       {0, 0, 0},
       {10, 0, 0},
       false,
       false,
       1},
      {"dipole-dipole C2 C1 P1 P2", {20, 0, 0}, {30, 0, 0}, {10, 0, 0}, {0, 0, 0}, false, false, 1},
      {"dipole-dipole leftwards",
       {-20, 5, 0},
       {-30, 5, 0},
       {0, 5, 0},
       {-10, 5, 0},
       false,
       false,
       1},
      {"pole-dipole", {20, 0, 0}, {30, 0, 0}, {0, 0, 0}, {0, 0, 0}, true, false, 2},
      {"dipole-pole", {30, 0, 0}, {30, 0, 0}, {0, 0, 0}, {10, 0, 0}, false, true, 8},
      {"pole-pole", {10, 0, 0}, {10, 0, 0}, {0, 0, 0}, {0, 0, 0}, true, true, 5},
      {"buried dipole-dipole", {20, 0, 5}, {30, 0, 5}, {0, 0, 5}, {10, 0, 5}, false, false, 1},
  };
  const double rho = 120, current = 500;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto source_term = [](const ElectrodePosition& a, const ElectrodePosition& b) {
      const double h = std::hypot(a.x - b.x, a.y - b.y);
      const double direct = std::hypot(h, a.depth - b.depth);
      const double image = std::hypot(h, a.depth + b.depth);
      return 0.5 * (1 / direct + 1 / image);
    };
    const auto potential = [&](const ElectrodePosition& at) {
      double sum = source_term(at, c.c1);
      if (!c.c2_remote) sum -= source_term(at, c.c2);
      return rho * current / (2 * std::numbers::pi) * sum;
    };
    const double measured = potential(c.p1) - (c.p2_remote ? 0.0 : potential(c.p2));
    const double k =
        stored_geometric_factor(calculate_geometric_factor(c.p1, c.p2, c.c1, c.c2), false);
    ASSERT_NE(k, 0);
    const double vp = primary_voltage_from_resistivity(rho, current, k, c.survey_type, c.p1, c.p2);
    EXPECT_NEAR(vp, measured, 1e-6 * std::fabs(measured));
    EXPECT_NEAR(std::fabs(vp / current / k), rho, 1e-9);
  }
  // The MMR term has no sign: nor has the Vp formed with it.
  EXPECT_GT(primary_voltage_from_resistivity(50, 1000, 0.01, 6, {20, 0, 0}, {30, 0, 0}), 0);
}

}  // namespace
}  // namespace orvex::db
