#include "qelsize/control_resizer.h"

#include "prompt/prompt.h"
#include "qelsize/widget_layout.h"

#include <QIcon>
#include <QLabel>
#include <QStyle>

#include <stdexcept>

namespace qel {

ControlResizer::ControlResizer(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ControlResizer"));
  image_ = new QLabel(this);
  image_->setObjectName(QStringLiteral("Image1"));
  image_->setPixmap(style()->standardIcon(QStyle::SP_TitleBarMaxButton).pixmap(16, 16));
  image_->setFixedSize(16, 16);
  resize(image_->size());
}

QWidget* ControlResizer::form() const {
  QWidget* parent = parentWidget();
  if (!parent || !parent->isWindow())
    throw std::logic_error("The control resizer must be placed directly on a form");
  return parent;
}

void ControlResizer::ResizeControls() {
  WidgetForm f(*form());
  ResizeFormControls(f);
}

void ControlResizer::ResetControls() {
  WidgetForm f(*form());
  ResetFormControls(f);
}

void ControlResizer::About() {
  kestrine::prompt::message_box("Control Re-Sizer\nKestrine", "ControlResizer - Kestrine",
                                kestrine::prompt::Buttons::Ok, kestrine::prompt::Icon::Information);
}

void ControlResizer::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The resizer keeps the size of its icon whatever a pass gives it.
  image_->move(0, 0);
  if (size() != image_->size()) resize(image_->size());
}

}  // namespace qel
