// The rotation control: the orientation of a rotation as azimuth, inclination and
// rotation (degrees) or as a quaternion, with four entry boxes and its picture.
#pragma once

#include "qelrotor/orientation_display.h"
#include "qelrotor/rotation_model.h"

#include <QLabel>
#include <QLineEdit>
#include <QVariantMap>
#include <QWidget>

namespace qel {

class Rotation : public QWidget {
  Q_OBJECT
  Q_PROPERTY(float azimuth READ azimuth WRITE setAzimuth)
  Q_PROPERTY(float Inclination READ Inclination WRITE setInclination)
  Q_PROPERTY(float Rotation READ rotationValue WRITE setRotation)
  Q_PROPERTY(int FramesPerSec READ FramesPerSec WRITE setFramesPerSec)

 public:
  explicit Rotation(QWidget* parent = nullptr);

  float azimuth() const { return model_.azimuth(); }
  void setAzimuth(float v) {
    model_.set_azimuth(v);
    sync_widgets();
  }
  float Inclination() const { return model_.inclination(); }
  void setInclination(float v) {
    model_.set_inclination(v);
    sync_widgets();
  }
  float rotationValue() const { return model_.rotation(); }
  void setRotation(float v) {
    model_.set_rotation(v);
    sync_widgets();
  }
  int FramesPerSec() const { return model_.frames(); }
  void setFramesPerSec(int v) {
    model_.set_frames(v);
    sync_widgets();
  }
  // The orientation quaternion (x, y, z, w); always true.
  Q_INVOKABLE bool Quaternion(QList<double>& quat);
  // Sets the orientation from a quaternion; false, with nothing changed, when it is not
  // four finite numbers the control can show. `iset` is not used.
  Q_INVOKABLE bool setQuaternion(const QList<double>& quat, bool iset = false);

  // The container's side: a newly placed control, and the property bag.
  void initProperties();
  void readProperties(const QVariantMap& bag);
  QVariantMap writeProperties() const { return model_.save(); }

  RotationModel& model() { return model_; }
  const OrientationDisplay& display() const { return display_; }
  QLineEdit* box(RotationModel::Box b) const { return boxes_[b]; }
  QLabel* framesLabel() const { return frames_label_; }

 signals:
  void propertyChanged(const QString& name);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void sync_widgets();
  RotationModel model_;
  OrientationDisplay display_;
  QLabel* pictures_[4] = {};
  QLineEdit* boxes_[4] = {};
  QLabel* frames_label_ = nullptr;
  bool syncing_ = false;
};

}  // namespace qel
