#include "qelrotor/rotation_model.h"
#include "base/angles.h"
#include "base/numbers.h"

#include <QLocale>

#include <charconv>
#include <cmath>

namespace qel {

using namespace rotor;

namespace {
// Degrees to radians when the quaternion is read, radians to degrees when written.
constexpr double kPiRead = kestrine::base::pi_for_degrees;
constexpr double kPiWrite = 3.1415926324;

QString angle_text(double v) { return QString::number(v, 'f', 3); }
QString frames_text(double v) { return QString::number(v, 'f', 0); }

// The toolkit's test of whether a text is a number, and its value.
std::optional<double> numeric(const QString& text) {
  bool ok = false;
  const double v = QLocale().toDouble(text.trimmed(), &ok);
  if (!ok) return std::nullopt;
  return v;
}

// The leading number of a text, "." as the decimal point, the rest ignored.
double leading_number(const QString& text) {
  const std::string s = text.trimmed().toStdString();
  double v = 0;
  const char* first = s.data();
  if (!s.empty() && s[0] == '+') ++first;
  std::from_chars(first, s.data() + s.size(), v);
  return v;
}

using kestrine::base::round_half_even;
}  // namespace

RotationModel::RotationModel() {
  // Creation draws once with everything at 0.
  do_redraw();
  distance_mode_ = false;
}

void RotationModel::report(const char* name) {
  if (property_changed) property_changed(QString::fromLatin1(name));
}

void RotationModel::do_redraw() {
  if (redraw) redraw();
}

void RotationModel::write_angle(float& value, float lo, float hi, Box box, const char* name,
                                float v) {
  if (!(v >= lo && v <= hi)) return;
  value = v;
  report(name);
  // The text write runs the box's change handling at once, inside this write.
  set_text(box, angle_text(v));
  do_redraw();
}

void RotationModel::set_azimuth(float v) {
  write_angle(azimuth_, -360, 360, AzimuthBox, "Azimuth", v);
}
void RotationModel::set_inclination(float v) {
  write_angle(inclination_, -180, 180, InclinationBox, "Inclination", v);
}
void RotationModel::set_rotation(float v) {
  write_angle(rotation_, -360, 360, RotationBox, "Rotation", v);
}

void RotationModel::set_frames(int v) {
  if (v <= 0) {
    frames_ = 0;
    report("FramesPerSec");
    frames_visible_ = false;
    return;
  }
  if (v > 60 && !distance_mode_) return;
  frames_ = v;
  report("FramesPerSec");
  set_text(FramesBox, frames_text(v));
}

void RotationModel::set_text(Box b, const QString& text) {
  if (texts_[b] == text) return;
  texts_[b] = text;
  change_handling(b);
}

void RotationModel::change_handling(Box b) {
  const auto number = numeric(texts_[b]);
  if (!number) return;
  const double v = b == AzimuthBox ? *number : leading_number(texts_[b]);
  if (!std::isfinite(v) || std::fabs(v) > 3.4e38) return;  // not a single-precision value
  switch (b) {
    case AzimuthBox:
      if (v < -360 || v > 360) return;
      azimuth_ = static_cast<float>(v);
      report("Azimuth");
      break;
    case InclinationBox:
      if (v < -180 || v > 180) return;
      inclination_ = static_cast<float>(v);
      report("Inclination");
      break;
    case RotationBox:
      if (v < -180 || v > 180) return;
      rotation_ = static_cast<float>(v);
      report("Rotation");
      break;
    case FramesBox: {
      const float f = static_cast<float>(v);
      if (!(f > 0) || (f > 60 && !distance_mode_)) return;
      frames_ = static_cast<int>(round_half_even(f));
      report("FramesPerSec");
      return;  // frames changes draw nothing
    }
  }
  do_redraw();
}

void RotationModel::focus_lost(Box b) {
  const auto number = numeric(texts_[b]);
  if (number) {
    const double lead = b == AzimuthBox ? *number : leading_number(texts_[b]);
    const bool same = b == FramesBox
                          ? lead == frames_
                          : static_cast<float>(lead) == (b == AzimuthBox       ? azimuth_
                                                         : b == InclinationBox ? inclination_
                                                                               : rotation_);
    if (same) return;
  }
  if (b == FramesBox)
    set_text(b, frames_text(frames_));
  else
    set_text(b, angle_text(b == AzimuthBox       ? azimuth_
                           : b == InclinationBox ? inclination_
                                                 : rotation_));
}

bool RotationModel::tilt(const Vec4& t, double& theta) {
  if (t[2] > 0.99999) {
    theta = 0;
    rotation_axis_ = {1, 0, 0, 0};
    return true;
  }
  if (t[2] < -0.99999) {
    theta = kPi;
    rotation_axis_ = {1, 0, 0, 0};
    return true;
  }
  const double h = std::sqrt(t[0] * t[0] + t[1] * t[1]);
  if (!(h > 0)) return false;
  theta = arc_cos(t[2]);
  rotation_axis_ = {-t[1] / h, t[0] / h, 0, 0};
  matrix_from_axis_angle(view_matrix_, theta, rotation_axis_);
  const double e = std::fabs(view_matrix_[2] - t[0]) + std::fabs(view_matrix_[6] - t[1]) +
                   std::fabs(view_matrix_[10] - t[2]);
  if (e > 0.1) {
    rotation_axis_[0] = -rotation_axis_[0];
    rotation_axis_[1] = -rotation_axis_[1];
  }
  return true;
}

bool RotationModel::read_quaternion(Quat& quat) {
  const double a = azimuth_ * kPiRead / 180;
  const double i = inclination_ * kPiRead / 180;
  const double r = rotation_ * kPiRead / 180;
  const Vec4 t{std::cos(i) * std::sin(a), std::cos(i) * std::cos(a), std::sin(i), 0};
  const Quat turn{0, 0, std::sin(r / 2), std::cos(r / 2)};
  double theta = 0;
  tilt(t, theta);  // t is a unit vector: it always has a turn
  quaternion_from_axis_angle(rotation_axis_, theta, quat);
  quaternion_product(quat, turn, quat, 1);
  for (int k = 0; k < 3; ++k) quat[k] = -quat[k];
  return true;
}

bool RotationModel::write_quaternion(const std::vector<double>& values) {
  if (values.size() != 4) return false;
  for (double v : values)
    if (!std::isfinite(v)) return false;
  const Quat q{values[0], values[1], values[2], values[3]};

  // Everything is worked out on copies first, so a quaternion the control cannot show
  // changes nothing.
  RotationModel work = *this;
  work.property_changed = nullptr;
  work.redraw = nullptr;
  Mat4& m = work.view_matrix_;
  quaternion_to_matrix(m, q);
  work.rotated_z_axis_ = {m[2], m[6], m[10], 0};
  double d = 0, inc = 0, az = 0;
  double y = work.rotated_z_axis_[1];
  vector_to_spherical(work.rotated_z_axis_[0], y, work.rotated_z_axis_[2], d, inc, az);
  work.rotated_z_axis_[1] = y;
  inc = static_cast<float>(inc);
  az = static_cast<float>(az);
  work.tilted_spoke_ = {m[1] + m[2], m[5] + m[6], m[9] + m[10], 0};
  double theta = 0;
  if (!work.tilt(work.rotated_z_axis_, theta)) return false;
  matrix_from_axis_angle(m, -theta, work.rotation_axis_);
  const Vec4& s = work.tilted_spoke_;
  for (int r = 0; r < 3; ++r)
    work.spoke_vector_[r] = m[4 * r] * s[0] + m[4 * r + 1] * s[1] + m[4 * r + 2] * s[2];
  double sy = work.spoke_vector_[1];
  float rho = static_cast<float>(bearing_angle(work.spoke_vector_[0], sy));
  if (std::fabs(rho) > 3.14159f) rho = 0;
  if (!std::isfinite(d) || !std::isfinite(inc) || !std::isfinite(az) || !std::isfinite(rho) ||
      d > 2147483647.0)
    return false;

  view_matrix_ = work.view_matrix_;
  rotated_z_axis_ = work.rotated_z_axis_;
  tilted_spoke_ = work.tilted_spoke_;
  rotation_axis_ = work.rotation_axis_;
  spoke_vector_ = work.spoke_vector_;
  spoke_vector_[1] = sy;

  rotation_ = static_cast<float>(rho * 180 / kPiWrite);
  report("Rotation");
  set_text(RotationBox, angle_text(rotation_));
  inclination_ = static_cast<float>(inc * 180 / kPiWrite);
  report("Inclination");
  set_text(InclinationBox, angle_text(inclination_));
  azimuth_ = static_cast<float>(az * 180 / kPiWrite);
  report("Azimuth");
  set_text(AzimuthBox, angle_text(azimuth_));
  frames_caption_ = "Dist";
  frames_tool_tip_ = "Distance of Viewer from the centre of the model";
  frames_visible_ = true;
  frames_ = static_cast<int>(round_half_even(d));
  report("FramesPerSec");
  set_text(FramesBox, frames_text(d));
  distance_mode_ = true;
  do_redraw();
  return true;
}

void RotationModel::init_new() {
  set_azimuth(0);
  set_inclination(90);
  set_rotation(0.5f);
  set_frames(0);
}

void RotationModel::load(const QVariantMap& bag) {
  set_azimuth(bag.value("Azimuth", 0.0f).toFloat());
  set_inclination(bag.value("Inclination", 90.0f).toFloat());
  set_rotation(bag.value("Rotation", 0.5f).toFloat());
  set_frames(bag.value("FramesPerSec", 0).toInt());
  distance_mode_ = false;
}

QVariantMap RotationModel::save() const {
  QVariantMap bag;
  if (azimuth_ != 0.0f) bag["Azimuth"] = azimuth_;
  if (inclination_ != 90.0f) bag["Inclination"] = inclination_;
  if (rotation_ != 0.5f) bag["Rotation"] = rotation_;
  if (frames_ != 0) bag["FramesPerSec"] = frames_;
  return bag;
}

}  // namespace qel
