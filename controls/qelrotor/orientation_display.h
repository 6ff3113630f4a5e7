// The rotation control's picture of its orientation: an oblique view of the axes, the
// rotation axis, the sense of rotation and (for a quaternion) the angle pointer, and
// the axis projected onto the XY, XZ and YZ planes. Sizes are in twips.
#pragma once

#include "qelrotor/rotation_model.h"

#include <QImage>

namespace qel {

class OrientationDisplay {
 public:
  static constexpr double kTwipsPerPixel = 15;
  static constexpr int kPerspectiveWidth = 5625, kPerspectiveHeight = 4395, kPlanSize = 1455;

  explicit OrientationDisplay(QSize perspective_twips = {kPerspectiveWidth, kPerspectiveHeight},
                              int plan_twips = kPlanSize);

  // Repaints all four surfaces from the model; rebuilds the model's view matrix, axis
  // and spoke while its distance mode is on.
  void redraw(RotationModel& model);

  const QImage& perspective() const { return perspective_; }
  const QImage& plan(int v) const { return plans_[v]; }
  // Pixel position of a point given in twips.
  static QPointF pixel(QPointF twips) { return twips / kTwipsPerPixel; }

 private:
  QSizeF perspective_twips_;
  double plan_twips_;
  QImage perspective_;
  QImage plans_[3];
};

}  // namespace qel
