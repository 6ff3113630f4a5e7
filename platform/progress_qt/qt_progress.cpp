#include "progress_qt/qt_progress.h"

#include <QApplication>
#include <QCursor>
#include <QString>

#include <cmath>

namespace kestrine::progress {

namespace {

// Repaints what changed without taking the user's input, so that reports from a long
// loop show while a click cannot start other work in the middle of it.
void show_now() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

}  // namespace

QtProgress::QtProgress(QLabel* label, QProgressBar* bar, QAbstractButton* cancel)
    : label_(label), bar_(bar), cancel_(cancel) {
  if (bar_) {
    bar_->setRange(0, bar_steps);
    bar_->setValue(0);
    bar_->hide();
  }
  if (cancel_) {
    cancel_->hide();
    QObject::connect(cancel_, &QAbstractButton::clicked, &connections_,
                     [this] { cancel_requested_ = true; });
  }
}

QtProgress::~QtProgress() {
  if (busy_) QApplication::restoreOverrideCursor();
}

void QtProgress::set_text(std::string_view text) {
  QLabel* label = label_.data();
  if (!label) return;
  label->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
  show_now();
}

void QtProgress::set_fraction(double fraction) {
  QProgressBar* bar = bar_.data();
  if (!bar) return;
  bar->setValue(static_cast<int>(std::lround(clamped_fraction(fraction) * bar_steps)));
  bar->show();
  show_now();
}

void QtProgress::set_busy(bool busy) {
  if (busy == busy_) return;
  busy_ = busy;
  if (busy) {
    cancel_requested_ = false;
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  } else {
    QApplication::restoreOverrideCursor();
    if (QProgressBar* bar = bar_.data()) {
      bar->setValue(0);
      bar->hide();
    }
  }
  if (QAbstractButton* button = cancel_.data()) button->setVisible(busy);
  show_now();
}

bool QtProgress::cancelled() {
  QCoreApplication::processEvents();
  return cancel_requested_;
}

}  // namespace kestrine::progress
