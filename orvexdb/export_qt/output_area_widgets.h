// Widgets of the output window that hand one event of theirs to the window: the site
// map picture its mouse moves, the drop-down dipole list the loss of its focus.
#pragma once

#include <QFocusEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>

#include <functional>

namespace orvex::export_qt {

class SiteMapPicture final : public QLabel {
 public:
  SiteMapPicture() {
    setMouseTracking(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }
  std::function<void(double x, double y)> moved;

 protected:
  void mouseMoveEvent(QMouseEvent* event) override {
    if (moved) moved(event->position().x(), event->position().y());
    QLabel::mouseMoveEvent(event);
  }
};

class DropDownList final : public QListWidget {
 public:
  std::function<void()> focus_lost;

 protected:
  void focusOutEvent(QFocusEvent* event) override {
    QListWidget::focusOutEvent(event);
    if (focus_lost) focus_lost();
  }
};

}  // namespace orvex::export_qt
