// Field and gravity of a body summed over its faces, against closed forms: the prism
// attraction, solid angles of rectangles, dipoles and point masses.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <cstring>

#include "../support/bodies_test_util.h"
#include "common/work_memory.h"

using namespace qel::bodies;
using namespace qel::bodies::testing;

namespace {

constexpr std::array<float, 5> kDensityOne = {0, 0, 0, 0, 1.0F};
constexpr std::array<float, 5> kMagnetisedOnly = {1.0F, 0, 0, 0, 0};

// The run time's team size for the length of a test.
class TeamSize {
 public:
  explicit TeamSize(int n) : saved_(omp_get_max_threads()) { omp_set_num_threads(n); }
  ~TeamSize() { omp_set_num_threads(saved_); }

 private:
  int saved_;
};

double rel(double a, double b) { return std::abs(a - b) / std::abs(b); }

TEST(BodyFaceSummation, CubeGravityAgainstTheQuotedValueAndThePointMass) {
  const Mesh cube = cube_mesh(10, 0, 0, -100);
  const BodyField f = field_of(cube, kDensityOne, magnetised(0, {0, 0, 1}), {0, 0, 0});
  EXPECT_LT(rel(f.grav, 6.669951e-4), 1e-6);
  EXPECT_LT(rel(f.grav, kGravityConstant * 1000 / (100.0 * 100.0)), 1e-4);
  EXPECT_EQ(f.north, 0.0);
  EXPECT_EQ(f.down, 0.0);
}

TEST(BodyFaceSummation, BoxGravityMatchesThePrismFormula) {
  // Box from x 20..120, y -30..70, z -150..-60 seen from points around and above it.
  const Mesh box = box_mesh(20, 120, -30, 70, -150, -60);
  const std::array<double, 3> points[] = {
      {0, 0, 0},         {70, 20, 5},   {-200, 300, 40}, {120, 70, 0},
      {500, -400, -100}, {70, 20, -59}, {150, 20, -100},  // just above the top; beside the box at
                                                          // mid depth
  };
  for (const auto& p : points) {
    SCOPED_TRACE(p[0] * 1000 + p[1]);
    const BodyField f = field_of(box, {0, 0, 0, 0, 2.67F}, magnetised(0, {0, 0, 1}), p);
    const double expect = prism_gravity(kGravityConstant, static_cast<double>(2.67F), 20 - p[0],
                                        120 - p[0], -30 - p[1], 70 - p[1], p[2] + 60, p[2] + 150);
    EXPECT_LT(rel(f.grav, expect), 1e-9);
  }
}

TEST(BodyFaceSummation, CubeMagneticsAgainstQuotedValuesAndDipoles) {
  const Mesh cube = cube_mesh(10, 0, 0, -100);
  const BodyField down = field_of(cube, kMagnetisedOnly, magnetised(100, {0, 0, 1}), {0, 0, 0});
  EXPECT_LT(rel(down.down, 0.015915147), 1e-7);
  EXPECT_LT(rel(down.down, 2 * 100 * 1000 / (kFourPi * 1e6)), 1e-4);  // axial dipole
  EXPECT_NEAR(down.north, 0.0, 1e-15);
  EXPECT_NEAR(down.east, 0.0, 1e-15);
  EXPECT_EQ(down.grav, 0.0);

  const BodyField north = field_of(cube, kMagnetisedOnly, magnetised(100, {1, 0, 0}), {0, 0, 0});
  EXPECT_LT(rel(north.north, -0.0079575734), 1e-7);
  EXPECT_LT(rel(north.north, -100 * 1000 / (kFourPi * 1e6)), 1e-4);  // equatorial dipole
  EXPECT_NEAR(north.down, 0.0, 1e-15);
  EXPECT_NEAR(north.east, 0.0, 1e-15);

  const BodyField east = field_of(cube, kMagnetisedOnly, magnetised(100, {0, 1, 0}), {0, 0, 0});
  EXPECT_LT(rel(east.east, -0.0079575734), 1e-7);
}

TEST(BodyFaceSummation, VerticalMagnetisationMatchesRectangleSolidAngles) {
  // A 100 m cube between z = -150 and -50 magnetised down with M = 1: the field down is
  // M/4π times the solid angle of the top less that of the bottom.
  const Mesh cube = box_mesh(-50, 50, -50, 50, -150, -50);
  const BodyField axis = field_of(cube, kMagnetisedOnly, magnetised(1, {0, 0, 1}), {0, 0, 0});
  EXPECT_LT(rel(axis.down, 1.6937254 / kFourPi), 1e-7);
  const std::array<double, 3> points[] = {{30, -20, 0}, {170, 80, 10}, {-400, 0, 200}};
  for (const auto& p : points) {
    SCOPED_TRACE(p[0]);
    const BodyField f = field_of(cube, kMagnetisedOnly, magnetised(1, {0, 0, 1}), p);
    const double top =
        rectangle_solid_angle(-50 - p[0], 50 - p[0], -50 - p[1], 50 - p[1], p[2] + 50);
    const double bottom =
        rectangle_solid_angle(-50 - p[0], 50 - p[0], -50 - p[1], 50 - p[1], p[2] + 150);
    EXPECT_LT(rel(f.down, (top - bottom) / kFourPi), 1e-9);
  }
}

TEST(BodyFaceSummation, ReversedFacesFlipEveryComponent) {
  const Mesh ico = icosphere(2, 40, 10, -20, -120);
  const Ambient amb = magnetised(500, {0.3, 0.4, std::sqrt(0.75)});
  const BodyField a = field_of(ico, {1, 0, 0, 0, 1.5F}, amb, {0, 0, 0});
  const BodyField b = field_of(ico.reversed(), {1, 0, 0, 0, 1.5F}, amb, {0, 0, 0});
  EXPECT_NEAR(b.north, -a.north, 1e-12 * std::abs(a.north));
  EXPECT_NEAR(b.east, -a.east, 1e-12 * std::abs(a.east));
  EXPECT_NEAR(b.down, -a.down, 1e-12 * std::abs(a.down));
  EXPECT_NEAR(b.grav, -a.grav, 1e-12 * std::abs(a.grav));
}

TEST(BodyFaceSummation, IcosphereGravityMatchesThePointMassOfItsVolume) {
  const Mesh ico = icosphere(3, 500, 0, 0, -1000);
  ASSERT_EQ(ico.face_count(), 1280);
  const BodyField f = field_of(ico, kDensityOne, magnetised(0, {0, 0, 1}), {0, 0, 0});
  EXPECT_LT(rel(f.grav, kGravityConstant * ico.volume() / (1000.0 * 1000.0)), 1e-5);
  // 6.67 against the 6.674 of the published constant: the quoted independent value.
  EXPECT_LT(rel(f.grav * 6.674 / 6.67, 3.46441603), 2e-5);
}

TEST(BodyFaceSummation, SphereMagnetisedAlongTheFieldIsADipole) {
  // A uniformly magnetised sphere's outside field is that of a dipole of moment M·V.
  const Mesh ico = icosphere(3, 500, 0, 0, -1000);
  const BodyField f = field_of(ico, kMagnetisedOnly, magnetised(100, {0, 0, 1}), {0, 0, 0});
  const double moment = 100 * ico.volume();
  EXPECT_LT(rel(f.down, 2 * moment / (kFourPi * 1e9)), 1e-4);
}

BodyField summed(const Mesh& mesh, const Ambient& amb, std::array<double, 3> p, int skip) {
  BodySet set;
  set.add(mesh, {1, 0, 0, 0, 2});
  Work work(1, mesh.face_count());
  setup_body_faces(set.model(), 0, amb, {0, 0, 0}, work.records);
  SumSlots slots;
  BodyField out;
  EXPECT_TRUE(
      sum_body_faces(work.records, 0, mesh.face_count(), skip, p[0], p[1], p[2], slots, out));
  return out;
}

TEST(BodyFaceSummation, ThreadCountChangesOnlyTheLastBits) {
  const Mesh ico = icosphere(3, 500, 100, -200, -1000);
  const Ambient amb = magnetised(1000, {0.5, 0.5, std::sqrt(0.5)});
  BodyField one, many, again;
  {
    TeamSize team(1);
    one = summed(ico, amb, {30, 40, 5}, -1);
  }
  {
    TeamSize team(8);
    many = summed(ico, amb, {30, 40, 5}, -1);
    again = summed(ico, amb, {30, 40, 5}, -1);
  }
  EXPECT_LT(rel(many.north, one.north), 1e-12);
  EXPECT_LT(rel(many.east, one.east), 1e-12);
  EXPECT_LT(rel(many.down, one.down), 1e-12);
  EXPECT_LT(rel(many.grav, one.grav), 1e-12);
  EXPECT_EQ(std::memcmp(&many, &again, sizeof many), 0);
}

TEST(BodyFaceSummation, LeftOutAndDegenerateFacesAddNothing) {
  const Mesh cube = cube_mesh(10, 5, 5, -30);
  const Ambient amb = magnetised(100, {0.6, 0, 0.8});
  const std::array<double, 3> p = {1, 2, 3};
  for (int skip : {0, 5, 11}) {
    Mesh without = cube;
    without.faces.erase(without.faces.begin() + 3 * skip, without.faces.begin() + 3 * skip + 3);
    const BodyField a = summed(cube, amb, p, skip);
    const BodyField b = summed(without, amb, p, -1);
    EXPECT_DOUBLE_EQ(a.down, b.down);
    EXPECT_DOUBLE_EQ(a.north, b.north);
    EXPECT_DOUBLE_EQ(a.grav, b.grav);
  }
  // Degenerate faces anywhere in the list change nothing.
  Mesh with = cube;
  with.faces.insert(with.faces.begin() + 6, {1, 1, 2});
  with.faces.insert(with.faces.end(), {3, 3, 3});
  const BodyField a = summed(cube, amb, p, -1);
  const BodyField b = summed(with, amb, p, -1);
  EXPECT_DOUBLE_EQ(a.down, b.down);
  EXPECT_DOUBLE_EQ(a.east, b.east);
  EXPECT_DOUBLE_EQ(a.grav, b.grav);
}

TEST(BodyFaceSummation, BodyWithoutFacesGivesZeros) {
  Work work(1, 1);
  SumSlots slots;
  BodyField out{1, 2, 3, 4};
  ASSERT_TRUE(sum_body_faces(work.records, 0, 0, -1, 10, 10, 10, slots, out));
  EXPECT_EQ(out.north, 0.0);
  EXPECT_EQ(out.east, 0.0);
  EXPECT_EQ(out.down, 0.0);
  EXPECT_EQ(out.grav, 0.0);
}

TEST(BodyFaceSummation, PointsOnFacePlanesEdgesAndCornersStayFinite) {
  const Mesh cube = box_mesh(0, 10, 0, 10, -20, -10);
  const Ambient amb = magnetised(100, {0.6, 0, 0.8});
  const std::array<double, 3> points[] = {
      {5, 5, -10},    // in the top face
      {30, 5, -10},   // in the top face's plane, outside it
      {5, 30, -10},   // on the line of a top edge
      {15, 10, -10},  // on the line of a top edge beyond its end
      {10, 10, -10},  // at a corner
      {0, 0, -20},    // at a bottom corner
  };
  for (const auto& p : points) {
    SCOPED_TRACE(p[0] * 100 + p[1]);
    const BodyField f = summed(cube, amb, p, -1);
    EXPECT_TRUE(std::isfinite(f.north));
    EXPECT_TRUE(std::isfinite(f.east));
    EXPECT_TRUE(std::isfinite(f.down));
    EXPECT_TRUE(std::isfinite(f.grav));
  }
  // Outside the box in the top face's plane the attraction is that of the prism.
  const BodyField f = summed(cube, amb, {30, 5, -10}, -1);
  EXPECT_LT(rel(f.grav, prism_gravity(kGravityConstant, 2, -30, -20, -5, 5, 0, 10)), 1e-9);
}

TEST(BodyFaceSummation, SheetFieldJustOutsideAndInsideAFace) {
  // One large horizontal face 50 m down, normal up, density SIGMA0 = -M.
  Mesh sheet;
  sheet.add_vertex(-1000, -1000, -50);
  sheet.add_vertex(1000, -1000, -50);
  sheet.add_vertex(0, 1500, -50);
  sheet.faces = {1, 2, 3};
  const Ambient amb = magnetised(100, {0, 0, 1});
  for (double dz : {1e-6, -1e-6}) {
    const BodyField f = summed(sheet, amb, {0, 0, -50 + dz}, -1);
    // The normal (up) component is minus the down component; SIGMA = -100.
    const double normal = -f.down;
    EXPECT_NEAR(normal, dz > 0 ? -50.0 : 50.0, 0.05);
  }
  // Through the edge sums directly: SUMN is ±2π at the middle of the face.
  BodySet set;
  set.add(sheet, {1, 0, 0, 0, 0});
  Work work(1, 1);
  setup_body_faces(set.model(), 0, amb, {0, 0, 0}, work.records);
  const double* rec = work.records.face(0, 0);
  const double up = 0 * rec[SN] - 0 * rec[CS];
  const double vp = 0;
  const FaceSums above = face_edge_sums(work.records, 0, up, vp, -1e-6);  // outer side
  const FaceSums below = face_edge_sums(work.records, 0, up, vp, 1e-6);
  EXPECT_NEAR(above.sumn, 2 * std::numbers::pi, 1e-5);
  EXPECT_NEAR(below.sumn, -2 * std::numbers::pi, 1e-5);
}

TEST(BodyFaceSummation, SlotsThatCannotBeHadAreReported) {
  const Mesh cube = cube_mesh(10, 0, 0, -100);
  BodySet set;
  set.add(cube, kDensityOne);
  Work work(1, 12);
  setup_body_faces(set.model(), 0, magnetised(0, {0, 0, 1}), {0, 0, 0}, work.records);
  qel::set_work_memory_budget(0);
  SumSlots slots;
  BodyField out{1, 1, 1, 1};
  EXPECT_FALSE(sum_body_faces(work.records, 0, 12, -1, 0, 0, 0, slots, out));
  EXPECT_EQ(out.grav, 0.0);
  qel::set_work_memory_budget(-1);
  EXPECT_TRUE(sum_body_faces(work.records, 0, 12, -1, 0, 0, 0, slots, out));
  EXPECT_GT(out.grav, 0.0);
}

}  // namespace
