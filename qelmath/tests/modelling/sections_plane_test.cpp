// Section planes: conversion between plane and model coordinates, the vertical drop onto
// the surface and the search for where the plane meets it.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "modelling/sections/section_plane.h"

using namespace qel::sections;

namespace {

std::vector<double> rotation(double a_deg, double b_deg) {
  const double a = a_deg * std::numbers::pi / 180, b = b_deg * std::numbers::pi / 180;
  return {a_deg, b_deg, std::sin(a), std::sin(b), std::cos(a), std::cos(b)};
}

TEST(SectionPlane, NoRotationIsAShift) {
  const std::vector<double> origin{1000, 2000, 300}, rot = rotation(0, 0);
  double x = 5, y = -7, z = 11;
  transform_section_point(-1, x, y, z, {origin.data(), rot.data()});
  EXPECT_DOUBLE_EQ(x, 1005);
  EXPECT_DOUBLE_EQ(y, 1993);
  EXPECT_DOUBLE_EQ(z, 311);
}

TEST(SectionPlane, AHorizontalPlaneKeepsItsElevation) {
  const std::vector<double> origin{10, 20, 300}, rot = rotation(35, 90);
  for (const double zs : {-50.0, 0.0, 123.0}) {
    double x = 4, y = 6, z = zs;
    transform_section_point(-1, x, y, z, {origin.data(), rot.data()});
    EXPECT_NEAR(z, 300 - 6, 1e-12) << zs;
  }
}

TEST(SectionPlane, ModelToPlaneUndoesPlaneToModel) {
  const std::vector<double> origin{5.0e5, 7.0e6, 250};
  for (const auto& [a, b] : {std::pair{0.0, 0.0}, {30.0, 60.0}, {-120.0, 15.0}, {200.0, 90.0}}) {
    const std::vector<double> rot = rotation(a, b);
    const SectionPlane plane{origin.data(), rot.data()};
    double x = 123.4, y = -56.7, z = 89.1;
    transform_section_point(-1, x, y, z, plane);
    transform_section_point(1, x, y, z, plane);
    EXPECT_NEAR(x, 123.4, 1e-9);
    EXPECT_NEAR(y, -56.7, 1e-9);
    EXPECT_NEAR(z, 89.1, 1e-9);
  }
}

// A 4 x 4 surface over 0..400 in x and y.
struct Surface {
  std::vector<double> xnode{0, 100, 200, 300, 400}, ynode{0, 100, 200, 300, 400};
  std::vector<float> topo;
  explicit Surface(double (*t)(double, double)) {
    for (double y : ynode)
      for (double x : xnode) topo.push_back(static_cast<float>(t(x, y)));
  }
  SurfaceMesh mesh() const { return {4, 4, xnode.data(), ynode.data(), topo.data()}; }
};

TEST(SectionPlane, ProjectionDropsOntoTheBilinearSurface) {
  const Surface s([](double x, double y) { return 100 + 0.1 * x - 0.05 * y; });
  const std::vector<double> origin{50, 60, 0}, rot = rotation(20, 40);
  Point3 local{30, 0, 10}, model;
  const Point3 start = plane_to_model({origin.data(), rot.data()}, local);
  project_to_surface(s.mesh(), {origin.data(), rot.data()}, local, model);
  EXPECT_NEAR(model.x, start.x, 1e-9);
  EXPECT_NEAR(model.y, start.y, 1e-9);
  EXPECT_NEAR(model.z, 100 + 0.1 * start.x - 0.05 * start.y, 1e-4);
  const Point3 back = plane_to_model({origin.data(), rot.data()}, local);
  EXPECT_NEAR(back.z, model.z, 1e-9);
}

TEST(SectionPlane, CrossingOfAnInclinedPlaneWithALevelSurface) {
  const Surface s([](double, double) { return 130.0; });
  const std::vector<double> origin{200, 200, 100}, rot = rotation(0, 45);
  const SectionPlane plane{origin.data(), rot.data()};
  struct Case {
    double z_lo, z_hi;
    bool reaches;
  };
  // The plane meets the surface at local z = 30 / cos 45 = 42.4.
  for (const Case c : {Case{-100, 100, true}, Case{-100, 44, true}, Case{50, 100, false}}) {
    const double box[6] = {0, 0, c.z_lo, 0, 0, c.z_hi};
    Point3 local;
    const Point3 m = find_surface_crossing(s.mesh(), plane, box, 10, 0, local);
    EXPECT_NEAR(m.z, 130.0, 1e-4);
    EXPECT_EQ(std::fabs(local.y) < 0.5, c.reaches) << c.z_lo << ".." << c.z_hi;
  }
  // A horizontal plane returns the first projection.
  const std::vector<double> flat = rotation(0, 90);
  const double box[6] = {0, 0, -10, 0, 0, 10};
  Point3 local;
  const Point3 m = find_surface_crossing(s.mesh(), {origin.data(), flat.data()}, box, 10, 0, local);
  EXPECT_NEAR(m.z, 130.0, 1e-4);
}

}  // namespace
