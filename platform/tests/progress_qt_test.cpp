#include "progress_qt/qt_progress.h"
#include "qt_test_support.h"

#include <QApplication>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>

using namespace kestrine::progress;

namespace {

using App = kestrine::testing::QtTestApp;

// A window with the three widgets a status bar holds.
struct StatusWindow {
  QWidget window;
  QLabel* label = new QLabel(&window);
  QProgressBar* bar = new QProgressBar(&window);
  QPushButton* cancel = new QPushButton("Cancel", &window);
  StatusWindow() {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(label);
    layout->addWidget(bar);
    layout->addWidget(cancel);
    window.show();
  }
};

bool busy_pointer_shown() {
  const QCursor* c = QApplication::overrideCursor();
  return c && c->shape() == Qt::WaitCursor;
}

}  // namespace

TEST(ProgressQt, DrivesTheLabelTheBarAndTheBusyPointer) {
  App app;
  StatusWindow w;
  QtProgress progress(w.label, w.bar, w.cancel);
  EXPECT_TRUE(w.bar->isHidden());
  EXPECT_TRUE(w.cancel->isHidden());

  progress.set_busy(true);
  EXPECT_TRUE(busy_pointer_shown());
  EXPECT_TRUE(w.cancel->isVisible());
  progress.set_busy(true);  // a second call does not stack the pointer
  progress.set_text("Importing \xc3\xa4.csv");
  EXPECT_EQ(w.label->text(), QString::fromUtf8("Importing \xc3\xa4.csv"));

  struct Case {
    double fraction;
    int value;
  };
  for (const Case& c : {Case{0.25, 250}, Case{0.0004, 0}, Case{1.7, 1000}, Case{-1, 0},
                        Case{std::nan(""), 0}, Case{0.5, 500}}) {
    progress.set_fraction(c.fraction);
    EXPECT_EQ(w.bar->value(), c.value) << c.fraction;
  }
  EXPECT_TRUE(w.bar->isVisible());

  progress.set_busy(false);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(w.bar->isHidden());
  EXPECT_TRUE(w.cancel->isHidden());
  EXPECT_EQ(w.label->text(), QString::fromUtf8("Importing \xc3\xa4.csv"));  // the text stays
}

TEST(ProgressQt, AClickOnCancelIsSeenByTheLoopUntilTheNextWork) {
  App app;
  StatusWindow w;
  QtProgress progress(w.label, w.bar, w.cancel);
  progress.set_busy(true);
  EXPECT_FALSE(progress.cancelled());
  // The click waits in the event queue, as it would while the loop runs.
  QMetaObject::invokeMethod(w.cancel, "click", Qt::QueuedConnection);
  EXPECT_TRUE(progress.cancelled());
  EXPECT_TRUE(progress.cancelled());
  progress.set_busy(false);
  progress.set_busy(true);
  EXPECT_FALSE(progress.cancelled());
  progress.set_busy(false);
}

TEST(ProgressQt, WithoutWidgetsOrAfterTheyAreGoneNothingBreaks) {
  App app;
  {
    QtProgress bare(nullptr, nullptr);
    bare.set_text("x");
    bare.set_fraction(0.5);
    bare.set_busy(true);
    EXPECT_FALSE(bare.cancelled());
    // Destroyed while busy: the pointer goes back.
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  auto w = std::make_unique<StatusWindow>();
  QtProgress progress(w->label, w->bar, w->cancel);
  w.reset();
  progress.set_busy(true);
  progress.set_text("after the window closed");
  progress.set_fraction(0.3);
  EXPECT_FALSE(progress.cancelled());
  progress.set_busy(false);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
