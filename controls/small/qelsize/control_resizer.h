// ControlResizer: placed on a dialog, it keeps the dialog's controls proportional to the
// client area. ResetControls records the present layout (in the load handler);
// ResizeControls scales every control from its record (in the resize handler). The
// records live in the thread's shared layout store.
#pragma once

#include <QWidget>

class QLabel;

namespace qel {

class ControlResizer : public QWidget {
  Q_OBJECT

 public:
  explicit ControlResizer(QWidget* parent = nullptr);

  // Both fail with std::logic_error when the resizer's parent is not a window.
  Q_INVOKABLE void ResizeControls();
  Q_INVOKABLE void ResetControls();
  Q_INVOKABLE void About();

  QLabel* image() const { return image_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* form() const;

  QLabel* image_ = nullptr;
};

}  // namespace qel
