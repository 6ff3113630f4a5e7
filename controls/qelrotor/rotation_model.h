// The state and behaviour of the rotation control without its widgets: the azimuth,
// inclination and rotation of an orientation, the frames value, the four entry boxes,
// the persisted bag and the two conversions to and from a quaternion.
#pragma once

#include "qelrotor/rotation_math.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <vector>

namespace qel {

class RotationModel {
 public:
  enum Box { AzimuthBox = 0, InclinationBox, RotationBox, FramesBox };

  RotationModel();

  // Calls made for the container and the display.
  std::function<void(const QString& name)> property_changed;
  std::function<void()> redraw;

  float azimuth() const { return azimuth_; }
  float inclination() const { return inclination_; }
  float rotation() const { return rotation_; }
  int frames() const { return frames_; }
  bool distance_mode() const { return distance_mode_; }

  // Out-of-range values are ignored.
  void set_azimuth(float value);
  void set_inclination(float value);
  void set_rotation(float value);
  void set_frames(int value);

  // The orientation as a unit quaternion (x, y, z, w); always true.
  bool read_quaternion(rotor::Quat& quat);
  // Sets the four values from a quaternion. False, with nothing changed, when `quat`
  // is not four finite numbers or names no direction the control can show.
  bool write_quaternion(const std::vector<double>& quat);

  // The entry boxes: their texts, and what typing and leaving them do.
  QString text(Box b) const { return texts_[b]; }
  void set_text(Box b, const QString& text);
  void focus_lost(Box b);
  bool frames_box_visible() const { return frames_visible_; }
  QString frames_caption() const { return frames_caption_; }
  QString frames_tool_tip() const { return frames_tool_tip_; }

  // Life cycle: a newly placed control, a loaded bag and the bag to save.
  void init_new();
  void load(const QVariantMap& bag);
  QVariantMap save() const;

  // The work arrays the display rebuilds while the orientation came from a quaternion.
  rotor::Mat4& view_matrix() { return view_matrix_; }
  rotor::Vec4& rotation_axis() { return rotation_axis_; }
  rotor::Vec4& spoke_vector() { return spoke_vector_; }

 private:
  void report(const char* name);
  void do_redraw();
  void write_angle(float& value, float value_lo, float value_hi, Box box, const char* name,
                   float v);
  void change_handling(Box b);
  // Carries +z onto t; false when t has no horizontal part to turn about.
  bool tilt(const rotor::Vec4& t, double& theta);

  float azimuth_ = 0, inclination_ = 0, rotation_ = 0;
  int frames_ = 0;
  bool distance_mode_ = false;
  rotor::Mat4 view_matrix_{};
  rotor::Vec4 rotation_axis_{}, rotated_z_axis_{}, tilted_spoke_{}, spoke_vector_{};
  QString texts_[4] = {"0", "90", "0.5", "15"};
  bool frames_visible_ = true;
  QString frames_caption_ = "fps";
  QString frames_tool_tip_ = "Number of frames per second for AVI capture";
};

}  // namespace qel
