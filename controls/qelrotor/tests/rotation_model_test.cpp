// The rotation control's values, entry boxes, bag and quaternion conversions.
#include "qelrotor/rotation_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace qel {
namespace {

struct Model {
  RotationModel m;
  std::vector<std::string> reports;
  int redraws = 0;
  Model() {
    m.property_changed = [this](const QString& n) { reports.push_back(n.toStdString()); };
    m.redraw = [this] { ++redraws; };
  }
};

std::vector<double> read(RotationModel& m) {
  rotor::Quat q{};
  EXPECT_TRUE(m.read_quaternion(q));
  return {q[0], q[1], q[2], q[3]};
}

void expect_near(const std::vector<double>& got, const std::vector<double>& want, double tol) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], tol) << "element " << i;
}

TEST(RotationModel, NewlyPlacedControl) {
  Model t;
  t.m.init_new();
  EXPECT_EQ(t.m.azimuth(), 0);
  EXPECT_EQ(t.m.inclination(), 90);
  EXPECT_EQ(t.m.rotation(), 0.5f);
  EXPECT_EQ(t.m.frames(), 0);
  EXPECT_EQ(t.m.text(RotationModel::AzimuthBox), "0.000");
  EXPECT_EQ(t.m.text(RotationModel::InclinationBox), "90.000");
  EXPECT_EQ(t.m.text(RotationModel::RotationBox), "0.500");
  EXPECT_FALSE(t.m.frames_box_visible());
  for (const char* name : {"Azimuth", "Inclination", "Rotation", "FramesPerSec"})
    EXPECT_NE(std::find(t.reports.begin(), t.reports.end(), name), t.reports.end()) << name;
}

TEST(RotationModel, AngleWrites) {
  Model t;
  t.m.init_new();
  const int redraws = t.redraws;
  t.reports.clear();
  t.m.set_azimuth(400);
  t.m.set_inclination(-181);
  EXPECT_EQ(t.m.azimuth(), 0);
  EXPECT_EQ(t.m.inclination(), 90);
  EXPECT_EQ(t.redraws, redraws);
  EXPECT_TRUE(t.reports.empty());

  t.m.set_rotation(270);
  EXPECT_EQ(t.m.text(RotationModel::RotationBox), "270.000");
  EXPECT_EQ(t.m.rotation(), 270);  // the box rejects its own text, so the full value stays
  t.m.set_text(RotationModel::RotationBox, "300");
  EXPECT_EQ(t.m.rotation(), 270);
  t.m.focus_lost(RotationModel::RotationBox);
  EXPECT_EQ(t.m.text(RotationModel::RotationBox), "270.000");

  t.m.set_azimuth(12.3456f);
  EXPECT_EQ(t.m.azimuth(), 12.346f);

  t.m.set_text(RotationModel::InclinationBox, "steep");
  EXPECT_EQ(t.m.inclination(), 90);
  t.m.focus_lost(RotationModel::InclinationBox);
  EXPECT_EQ(t.m.text(RotationModel::InclinationBox), "90.000");

  t.m.set_text(RotationModel::InclinationBox, "12");
  t.m.focus_lost(RotationModel::InclinationBox);
  EXPECT_EQ(t.m.text(RotationModel::InclinationBox), "12");  // equal: left as typed
  EXPECT_EQ(t.m.inclination(), 12);
}

TEST(RotationModel, FramesWritesAndTyping) {
  Model t;
  t.m.init_new();
  t.m.set_frames(60);
  EXPECT_EQ(t.m.frames(), 60);
  t.m.set_frames(61);
  EXPECT_EQ(t.m.frames(), 60);
  t.m.set_frames(-5);
  EXPECT_EQ(t.m.frames(), 0);
  EXPECT_FALSE(t.m.frames_box_visible());
  t.m.set_frames(15);
  EXPECT_EQ(t.m.frames(), 15);
  EXPECT_FALSE(t.m.frames_box_visible());

  struct Typed {
    const char* text;
    int expected;
  };
  for (const Typed c :
       std::vector<Typed>{{"0.4", 0}, {"59.5", 60}, {"60.4", 60}, {"7", 7}, {"-3", 7}, {"x", 7}}) {
    t.m.set_text(RotationModel::FramesBox, QString::fromLatin1(c.text));
    EXPECT_EQ(t.m.frames(), c.expected) << c.text;
  }

  ASSERT_TRUE(t.m.write_quaternion({0, 0, 0, 1}));
  t.m.set_frames(61);
  EXPECT_EQ(t.m.frames(), 61);
  EXPECT_TRUE(t.m.frames_box_visible());
}

TEST(RotationModel, BagRoundTripAndRejectedValues) {
  Model t;
  t.m.load({{"Azimuth", 30.5}, {"Inclination", 45.0}, {"Rotation", -10.0}, {"FramesPerSec", 25}});
  EXPECT_EQ(t.m.azimuth(), 30.5f);
  EXPECT_EQ(t.m.inclination(), 45);
  EXPECT_EQ(t.m.rotation(), -10);
  EXPECT_EQ(t.m.frames(), 25);
  const QVariantMap bag = t.m.save();
  Model u;
  u.m.load(bag);
  EXPECT_EQ(u.m.save(), bag);
  // A control never initialised holds 0 everywhere, which differs from the defaults.
  EXPECT_EQ(Model().m.save().value("Inclination").toFloat(), 0.0f);

  Model w;
  w.m.load({{"FramesPerSec", 75}, {"Azimuth", 500.0}});
  EXPECT_EQ(w.m.frames(), 0);
  EXPECT_EQ(w.m.text(RotationModel::FramesBox), "15");
  EXPECT_EQ(w.m.azimuth(), 0);
  EXPECT_FALSE(w.m.distance_mode());
}

TEST(RotationModel, ReadingTheQuaternion) {
  struct Case {
    float az, inc, rot;
    std::vector<double> q;
  };
  const std::vector<Case> cases = {
      {0, 90, 0.5f, {0, 0, -0.00436331, 0.99999048}},
      {30, 45, 0, {-0.331414, 0.191342, 0, 0.923880}},
  };
  for (const auto& c : cases) {
    Model t;
    t.m.load({{"Azimuth", c.az}, {"Inclination", c.inc}, {"Rotation", c.rot}});
    const int redraws = t.redraws;
    expect_near(read(t.m), c.q, 5e-7);
    EXPECT_EQ(t.redraws, redraws);
  }
}

TEST(RotationModel, WritingTheQuaternion) {
  const double s10 = std::sin(10 * M_PI / 180), c10 = std::cos(10 * M_PI / 180);
  struct Case {
    std::vector<double> q;
    float az, inc, rot;
  };
  const std::vector<Case> cases = {
      {{0, 0, 0, 1}, 0, 90, 0},
      {{0, 0, 0, 0}, 0, 90, 0},
      {{1, 0, 0, 0}, 0, -90, 0},
      {{0, 0, s10, c10}, 0, 90, -20},
      {{-0.331414, 0.191342, 0, 0.923880}, 30, 45, 0},
  };
  for (const auto& c : cases) {
    Model t;
    t.m.init_new();
    t.reports.clear();
    ASSERT_TRUE(t.m.write_quaternion(c.q));
    EXPECT_NEAR(t.m.azimuth(), c.az, 1e-3);
    EXPECT_NEAR(t.m.inclination(), c.inc, 1e-3);
    EXPECT_NEAR(t.m.rotation(), c.rot, 1e-3);
    EXPECT_EQ(t.m.frames(), 1);
    EXPECT_TRUE(t.m.distance_mode());
    EXPECT_EQ(t.m.frames_caption(), "Dist");
    EXPECT_TRUE(t.m.frames_box_visible());
    EXPECT_EQ(t.m.frames_tool_tip(), "Distance of Viewer from the centre of the model");
    for (const char* name : {"Azimuth", "Inclination", "Rotation", "FramesPerSec"})
      EXPECT_NE(std::find(t.reports.begin(), t.reports.end(), name), t.reports.end()) << name;
  }
}

TEST(RotationModel, QuaternionsRoundTrip) {
  Model t;
  t.m.load({{"Azimuth", 30.0}, {"Inclination", 45.0}, {"Rotation", 10.0}});
  ASSERT_TRUE(t.m.write_quaternion(read(t.m)));
  EXPECT_NEAR(t.m.azimuth(), 30, 1e-3);
  EXPECT_NEAR(t.m.inclination(), 45, 1e-3);
  EXPECT_NEAR(t.m.rotation(), 10, 1e-3);

  std::mt19937 gen(20261217);
  std::uniform_real_distribution<float> az(-179, 179), inc(-85, 85), rot(-179, 179);
  for (int k = 0; k < 200; ++k) {
    Model r;
    const float a = az(gen), i = inc(gen), o = rot(gen);
    r.m.load({{"Azimuth", a}, {"Inclination", i}, {"Rotation", o}});
    const float a3 = r.m.azimuth(), i3 = r.m.inclination(), o3 = r.m.rotation();
    ASSERT_TRUE(r.m.write_quaternion(read(r.m)));
    EXPECT_NEAR(r.m.azimuth(), a3, 1e-3) << a << " " << i << " " << o;
    EXPECT_NEAR(r.m.inclination(), i3, 1e-3) << a << " " << i << " " << o;
    EXPECT_NEAR(r.m.rotation(), o3, 1e-3) << a << " " << i << " " << o;
  }
}

TEST(RotationModel, QuaternionsItCannotShowChangeNothing) {
  const double nan = std::nan("");
  const std::vector<std::vector<double>> bad = {
      {nan, 0, 0, 1}, {0, 0, 0, INFINITY}, {0, 0, 1}, {0, 0, 0, 1, 0}, {0.5, 0, 0, 0},
  };
  for (const auto& q : bad) {
    Model t;
    t.m.init_new();
    t.reports.clear();
    const int redraws = t.redraws;
    EXPECT_FALSE(t.m.write_quaternion(q)) << q.size();
    EXPECT_EQ(t.m.azimuth(), 0);
    EXPECT_EQ(t.m.inclination(), 90);
    EXPECT_EQ(t.m.rotation(), 0.5f);
    EXPECT_EQ(t.m.frames(), 0);
    EXPECT_FALSE(t.m.distance_mode());
    EXPECT_TRUE(t.reports.empty());
    EXPECT_EQ(t.redraws, redraws);
  }
}

}  // namespace
}  // namespace qel
