// The rotation control's picture, rendered offscreen at 15 twips a pixel.
#include "support/application_environment.h"
#include "qelrotor/orientation_display.h"
#include "qelrotor/rotation.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace qel {
namespace {

struct App {
  int argc = 1;
  char name[9] = "qelrotor";
  char* argv[2] = {name, nullptr};
  kestrine::testing::TestApplication<QApplication> app{argc, argv};
};

const QRgb kCyan = qRgb(0, 255, 255), kBlue = qRgb(0, 0, 255), kGreen = qRgb(0, 255, 0);

int count(const QImage& img, QRgb colour) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
  return n;
}

// Whether a colour lies within a pixel or two of a point given in twips.
bool near(const QImage& img, QPointF twips, QRgb colour) {
  const QPoint c = OrientationDisplay::pixel(twips).toPoint();
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const QPoint p = c + QPoint(dx, dy);
      if (img.valid(p) && (img.pixel(p) & 0xFFFFFF) == (colour & 0xFFFFFF)) return true;
    }
  return false;
}

QRect bounds(const QImage& img, QRgb colour) {
  QRect r;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if ((img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) r |= QRect(x, y, 1, 1);
  return r;
}

TEST(OrientationDisplay, FreshControlDrawsTheAxisNorth) {
  App app;
  RotationModel m;
  OrientationDisplay d;
  d.redraw(m);
  const double W = 5625 / 2.0, H = 4395 / 2.0, Wv = 1455 / 2.0;
  for (double f : {0.1, 0.35, 0.6})
    EXPECT_TRUE(near(d.perspective(), {W, H - f * 0.7 * W}, kCyan)) << f;
  EXPECT_FALSE(near(d.perspective(), {W + 0.35 * W, H}, kCyan));
  // XY: to (Wv, Hv - Wv); XZ: nothing beyond the centre; YZ: to (2 Wv, Hv).
  EXPECT_TRUE(near(d.plan(0), {Wv, 0.5 * Wv}, kCyan));
  EXPECT_FALSE(near(d.plan(1), {1.5 * Wv, Wv}, kCyan));
  EXPECT_FALSE(near(d.plan(1), {Wv, 0.5 * Wv}, kCyan));
  EXPECT_TRUE(near(d.plan(2), {1.5 * Wv, Wv}, kCyan));
  EXPECT_EQ(count(d.perspective(), kBlue), 0);
}

TEST(OrientationDisplay, NegativeInclinationIsBlueEverywhere) {
  App app;
  RotationModel m;
  m.set_azimuth(30);
  m.set_inclination(-40);
  OrientationDisplay d;
  d.redraw(m);
  EXPECT_GT(count(d.perspective(), kBlue), 0);
  for (int v = 0; v < 3; ++v) {
    EXPECT_GT(count(d.plan(v), kBlue), 0) << v;
    EXPECT_EQ(count(d.plan(v), kCyan), 0) << v;
  }
}

TEST(OrientationDisplay, ArrowKeepsItsSizeOnAnySurface) {
  App app;
  RotationModel m;
  m.set_inclination(30);
  OrientationDisplay small;
  OrientationDisplay large(QSize(11250, 8790), 2910);
  small.redraw(m);
  large.redraw(m);
  const QRect a = bounds(small.perspective(), kGreen), b = bounds(large.perspective(), kGreen);
  ASSERT_FALSE(a.isEmpty());
  EXPECT_NEAR(a.width(), b.width(), 1);
  EXPECT_NEAR(a.height(), b.height(), 1);
  // A half circle of radius 0.15 at scale 1000: 300 twips across, 20 pixels.
  EXPECT_NEAR(std::max(a.width(), a.height()), 20, 2);
}

TEST(OrientationDisplay, QuaternionAddsTheBlackPointer) {
  App app;
  RotationModel m;
  m.load({{"Azimuth", 30.0}, {"Inclination", 45.0}, {"Rotation", 60.0}});
  OrientationDisplay before;
  before.redraw(m);
  rotor::Quat q{};
  m.read_quaternion(q);
  ASSERT_TRUE(m.write_quaternion({q[0], q[1], q[2], q[3]}));
  OrientationDisplay after;
  after.redraw(m);
  int black_added = 0, other_added = 0;
  for (int y = 0; y < after.perspective().height(); ++y)
    for (int x = 0; x < after.perspective().width(); ++x) {
      const QRgb a = after.perspective().pixel(x, y) & 0xFFFFFF;
      if (a != (before.perspective().pixel(x, y) & 0xFFFFFF))
        (a == 0 ? black_added : other_added)++;
    }
  EXPECT_GT(black_added, 10);
  // The pointer has length 0.2 about the axis: its spoke is perpendicular to the axis.
  const rotor::Vec4& p = m.spoke_vector();
  EXPECT_NEAR(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), 0.2, 1e-6);
}

TEST(RotationWidget, BoxesShowAndEditTheValues) {
  App app;
  Rotation r;
  std::vector<QString> changed;
  QObject::connect(&r, &Rotation::propertyChanged, [&](const QString& n) { changed.push_back(n); });
  r.initProperties();
  EXPECT_EQ(r.box(RotationModel::InclinationBox)->text(), "90.000");
  EXPECT_TRUE(r.box(RotationModel::FramesBox)->isHidden());
  EXPECT_TRUE(r.framesLabel()->isHidden());
  r.setProperty("azimuth", 12.3456f);
  EXPECT_EQ(r.box(RotationModel::AzimuthBox)->text(), "12.346");
  EXPECT_FLOAT_EQ(r.property("azimuth").toFloat(), 12.346f);
  r.box(RotationModel::RotationBox)->setText("45");
  EXPECT_EQ(r.rotationValue(), 45);
  changed.clear();
  QList<double> q;
  ASSERT_TRUE(r.Quaternion(q));
  ASSERT_TRUE(r.setQuaternion(q));
  EXPECT_EQ(r.framesLabel()->text(), "Dist");
  EXPECT_FALSE(r.framesLabel()->isHidden());
  for (const char* name : {"Azimuth", "Inclination", "Rotation", "FramesPerSec"})
    EXPECT_NE(std::find(changed.begin(), changed.end(), QString(name)), changed.end()) << name;
  EXPECT_FALSE(r.setQuaternion({1, 2, 3}));
}

}  // namespace
}  // namespace qel
