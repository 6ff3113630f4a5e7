// The splitter offscreen: children placed in pixels from the twips layout, a mouse drag
// of the bar with the Resize signal, Esc during a drag, and the property bag.
#include "qelsplit/splitter.h"

#include "desktop/desktop.h"
#include "support/qt_app_environment.h"

#include <QApplication>
#include <QListView>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace qel {
namespace {

const auto* const kApp =
    ::testing::AddGlobalTestEnvironment(new kestrine::testing::QtApplicationEnvironment);

// 96 dpi: 15 twips a pixel.
class FixedScreen : public kestrine::desktop::Screen {
 public:
  kestrine::desktop::ScreenInfo info() override { return {}; }
};

void send_mouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button,
                Qt::MouseButtons buttons) {
  QMouseEvent e(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, buttons,
                Qt::NoModifier);
  QApplication::sendEvent(target, &e);
}

class SplitterWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kestrine::desktop::install_screen(std::make_shared<FixedScreen>());
    splitter = std::make_unique<Splitter>();
    left = new QWidget(splitter.get());
    left->setObjectName("Picture_left");
    right = new QListView(splitter.get());
    right->setObjectName("List_right");
    splitter->setChild1("picture_left");
    splitter->setChild2("List_right");
    splitter->resize(600, 200);  // 9000 x 3000 twips
    splitter->show();
  }

  std::unique_ptr<Splitter> splitter;
  QWidget* left = nullptr;
  QWidget* right = nullptr;
};

TEST_F(SplitterWidgetTest, PlacesChildrenInPixels) {
  EXPECT_EQ(splitter->SplitterSize(), 270);  // 18 pixels at 15 twips a pixel
  // Bar at 0.5 * 9000 - 135 = 4365 twips = 291 pixels.
  EXPECT_EQ(splitter->bar()->geometry(), QRect(291, 0, 18, 200));
  EXPECT_EQ(left->geometry(), QRect(0, 0, 291, 200));
  // A list view sits one pixel up and left of its slot and two pixels larger.
  EXPECT_EQ(right->geometry(), QRect(309 - 1, -1, 291 + 2, 202));
}

TEST_F(SplitterWidgetTest, DragMovesTheBarAndRaisesResize) {
  QSignalSpy resized(splitter.get(), &Splitter::Resize);
  QWidget* bar = splitter->bar();
  send_mouse(bar, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
  send_mouse(bar, QEvent::MouseMove, {5 + 100, 5}, Qt::NoButton, Qt::LeftButton);
  // 4365 + 1500 = 5865 twips; ratio (5865 + 135) / 9000.
  EXPECT_EQ(splitter->bar()->x(), 391);
  EXPECT_FLOAT_EQ(splitter->RatioFromTop(), 6000.0f / 9000.0f);
  EXPECT_EQ(left->width(), 391);
  EXPECT_EQ(resized.count(), 1);
  // Past the lower bound: clamped at MinSize1 255 twips = 17 pixels.
  send_mouse(bar, QEvent::MouseMove, {-500, 5}, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(splitter->bar()->x(), 17);
  send_mouse(bar, QEvent::MouseMove, {-400, 5}, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(resized.count(), 2);
  send_mouse(bar, QEvent::MouseButtonRelease, {-400, 5}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(resized.count(), 3);
  EXPECT_EQ(left->width(), 17);
}

TEST_F(SplitterWidgetTest, EscapeDuringADragPutsEverythingBack) {
  QWidget* bar = splitter->bar();
  send_mouse(bar, QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton);
  EXPECT_FALSE(splitter->model().dragging());
  send_mouse(bar, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
  send_mouse(bar, QEvent::MouseMove, {65, 5}, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(left->width(), 351);
  QTest::keyClick(bar, Qt::Key_Escape);
  EXPECT_FALSE(splitter->model().dragging());
  EXPECT_FLOAT_EQ(splitter->RatioFromTop(), 0.5f);
  EXPECT_EQ(splitter->bar()->x(), 291);
  EXPECT_EQ(left->width(), 291);
}

TEST_F(SplitterWidgetTest, PropertyBagRoundTrip) {
  splitter->setRatioFromTop(0.673f);
  splitter->setOrientation(OC_VERTICAL);
  const QVariantMap bag = splitter->writeProperties();
  EXPECT_EQ(bag.value("Orientation").toInt(), 2);
  EXPECT_FLOAT_EQ(bag.value("RatioFromTop").toFloat(), 0.673f);
  Splitter other;
  other.readProperties(bag);
  EXPECT_EQ(other.Orientation(), OC_VERTICAL);
  EXPECT_FLOAT_EQ(other.RatioFromTop(), 0.673f);
  EXPECT_EQ(other.Child1(), "picture_left");
}

}  // namespace
}  // namespace qel
