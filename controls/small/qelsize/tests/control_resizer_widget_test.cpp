// The control resizer on a real window offscreen: recording at load, scaling after the
// window grows, its own icon size, and the refusal of a parent that is not a window.
#include "qelsize/control_resizer.h"

#include "qelsize/layout_store.h"
#include "support/qt_app_environment.h"

#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <stdexcept>

namespace qel {
namespace {

const auto* const kApp =
    ::testing::AddGlobalTestEnvironment(new kestrine::testing::QtApplicationEnvironment);

TEST(ControlResizerWidget, ScalesTheWindowsControlsFromTheirRecords) {
  layout_store() = LayoutStore{};
  QWidget window;
  window.setObjectName("Form_point_transform");
  window.resize(500, 400);
  auto* edit = new QLineEdit(&window);
  edit->setObjectName("Text_x");
  edit->setGeometry(50, 40, 100, 20);
  auto* resizer = new ControlResizer(&window);
  resizer->move(5, 5);
  window.show();
  resizer->ResetControls();
  EXPECT_EQ(edit->geometry(), QRect(50, 40, 100, 20));

  window.resize(600, 400);  // 120% wide
  resizer->ResizeControls();
  EXPECT_EQ(edit->geometry(), QRect(60, 40, 120, 20));
  EXPECT_EQ(resizer->size(), resizer->image()->size());
  EXPECT_EQ(resizer->pos(), QPoint(6, 5));
  layout_store() = LayoutStore{};
}

TEST(ControlResizerWidget, RefusesAParentThatIsNotAWindow) {
  QWidget window;
  auto* panel = new QWidget(&window);
  ControlResizer inner(panel);
  EXPECT_THROW(inner.ResetControls(), std::logic_error);
  ControlResizer orphan;
  EXPECT_THROW(orphan.ResizeControls(), std::logic_error);
}

}  // namespace
}  // namespace qel
