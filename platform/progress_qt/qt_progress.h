// The progress service of the windowed program: the status-bar label shows the text, the
// progress bar the fraction, the application shows the busy pointer while work runs, and
// the optional Cancel button asks the work to stop. The widgets belong to the main
// window; install this once they exist.
#pragma once

#include "progress/progress.h"

#include <QAbstractButton>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QProgressBar>

namespace kestrine::progress {

class QtProgress : public Progress {
 public:
  // Any widget may be null; its part of the service then shows nothing. The bar is
  // hidden until a fraction is set, the button while the program is idle.
  QtProgress(QLabel* label, QProgressBar* bar, QAbstractButton* cancel = nullptr);
  ~QtProgress() override;
  QtProgress(const QtProgress&) = delete;
  QtProgress& operator=(const QtProgress&) = delete;

  void set_text(std::string_view text) override;
  void set_fraction(double fraction) override;
  void set_busy(bool busy) override;
  // Lets pending events through first, so that a click on Cancel is seen.
  bool cancelled() override;

  // The steps the bar is divided into.
  static constexpr int bar_steps = 1000;

 private:
  QPointer<QLabel> label_;
  QPointer<QProgressBar> bar_;
  QPointer<QAbstractButton> cancel_;
  QObject connections_;  // ends the button's connection with this object
  bool busy_ = false;
  bool cancel_requested_ = false;
};

}  // namespace kestrine::progress
