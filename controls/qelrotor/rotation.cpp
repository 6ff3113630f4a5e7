#include "qelrotor/rotation.h"

#include <QEvent>
#include <QFont>

namespace qel {

namespace {
// Positions in twips as the control lays them out, shown at 15 twips a pixel.
QRect px(int left, int top, int width, int height) {
  const double t = OrientationDisplay::kTwipsPerPixel;
  return QRect(qRound(left / t), qRound(top / t), qRound(width / t), qRound(height / t));
}
}  // namespace

Rotation::Rotation(QWidget* parent) : QWidget(parent) {
  setFixedSize(px(0, 0, 7180, 5230).size());
  const QRect picture_rects[4] = {px(30, 30, 5625, 4395), px(5670, 30, 1455, 1455),
                                  px(5670, 1500, 1455, 1455), px(5670, 2970, 1455, 1455)};
  const char* picture_tips[4] = {"Perspective View", "XY plane", "XZ Plane", "YZ Plane"};
  for (int i = 0; i < 4; ++i) {
    pictures_[i] = new QLabel(this);
    pictures_[i]->setGeometry(picture_rects[i]);
    pictures_[i]->setToolTip(picture_tips[i]);
  }
  QFont bold("Arial", 9);
  bold.setBold(true);
  struct Pair {
    const char* caption;
    QRect label, box;
    const char* text;
    const char* tip;
  };
  const Pair pairs[4] = {
      {"Azimuth", px(120, 4710, 795, 285), px(900, 4680, 825, 315), "0",
       "Angle from due north measured in degrees clockwise"},
      {"Inclination", px(1890, 4710, 945, 285), px(2895, 4680, 825, 315), "90",
       "Angle between the XY plane and rotation vector measured in degrees"},
      {"Rotation", px(3900, 4710, 765, 285), px(4740, 4680, 825, 315), "0.5",
       "Rotational increment in degrees"},
      {"fps", px(5790, 4710, 375, 285), px(6165, 4680, 915, 315), "15",
       "Number of frames per second for AVI capture"},
  };
  for (int i = 0; i < 4; ++i) {
    auto* label = new QLabel(pairs[i].caption, this);
    label->setGeometry(pairs[i].label);
    label->setFont(bold);
    boxes_[i] = new QLineEdit(pairs[i].text, this);
    boxes_[i]->setGeometry(pairs[i].box);
    boxes_[i]->setFont(bold);
    boxes_[i]->setToolTip(pairs[i].tip);
    boxes_[i]->installEventFilter(this);
    const auto b = static_cast<RotationModel::Box>(i);
    connect(boxes_[i], &QLineEdit::textChanged, this, [this, b](const QString& t) {
      if (syncing_) return;
      model_.set_text(b, t);
      sync_widgets();
    });
    if (i == 3) frames_label_ = label;
  }
  model_.property_changed = [this](const QString& name) { emit propertyChanged(name); };
  model_.redraw = [this] {
    display_.redraw(model_);
    for (int i = 0; i < 4; ++i)
      pictures_[i]->setPixmap(
          QPixmap::fromImage(i == 0 ? display_.perspective() : display_.plan(i - 1)));
  };
  model_.redraw();
  sync_widgets();
}

void Rotation::sync_widgets() {
  // The model owns the texts; the boxes only show them.
  syncing_ = true;
  for (int i = 0; i < 4; ++i) {
    const QString t = model_.text(static_cast<RotationModel::Box>(i));
    if (boxes_[i]->text() != t) boxes_[i]->setText(t);
  }
  boxes_[3]->setVisible(model_.frames_box_visible());
  boxes_[3]->setToolTip(model_.frames_tool_tip());
  frames_label_->setVisible(model_.frames_box_visible());
  frames_label_->setText(model_.frames_caption());
  frames_label_->setFont(QFont("MS Sans Serif", 8, QFont::Bold));
  syncing_ = false;
}

bool Rotation::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::FocusOut)
    for (int i = 0; i < 4; ++i)
      if (watched == boxes_[i]) {
        model_.focus_lost(static_cast<RotationModel::Box>(i));
        sync_widgets();
      }
  return QWidget::eventFilter(watched, e);
}

bool Rotation::Quaternion(QList<double>& quat) {
  rotor::Quat q{};
  model_.read_quaternion(q);
  quat = {q[0], q[1], q[2], q[3]};
  return true;
}

bool Rotation::setQuaternion(const QList<double>& quat, bool) {
  const bool ok = model_.write_quaternion(std::vector<double>(quat.begin(), quat.end()));
  sync_widgets();
  return ok;
}

void Rotation::initProperties() {
  model_.init_new();
  sync_widgets();
}

void Rotation::readProperties(const QVariantMap& bag) {
  model_.load(bag);
  sync_widgets();
}

}  // namespace qel
