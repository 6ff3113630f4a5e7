// The pseudosection panel as a widget offscreen: key preview through its children,
// quiet splitter lets against reported drags, and its list and properties as the main
// window sets them.
#include "display_qt/qel_pseudosection_display.h"

#include "display/display_state.h"
#include "qelplot/grapher.h"
#include "qelsplit/splitter.h"
#include "view/view_state.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace orvex::display_qt {
namespace {

class PseudosectionWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.resize(900, 340);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  }
  template <typename T>
  T* child(const char* name) {
    return w.findChild<T*>(QString::fromLatin1(name));
  }
  QelPseudosectionDisplay w;
};

TEST_F(PseudosectionWidgetTest, NavigationKeysReachThePanelBeforeTheFocusedChild) {
  QSignalSpy next(&w, &QelPseudosectionDisplay::SelectNextRepeat);
  auto* picture = child<QWidget>("Picture_pseudosection");
  ASSERT_NE(picture, nullptr);
  picture->setFocus();
  QTest::keyClick(picture, Qt::Key_Home);
  QTest::keyClick(picture, Qt::Key_PageDown);
  QTest::keyClick(picture, Qt::Key_A);
  auto* graph = child<qel::Grapher>("qzGraph_diagonal");
  QTest::keyClick(graph, Qt::Key_Up);
  ASSERT_EQ(next.count(), 3);
  EXPECT_EQ(next[0][0].toInt(), 0);
  EXPECT_EQ(next[1][0].toInt(), 7);
  EXPECT_EQ(next[2][0].toInt(), 1);

  // With the colour list focused, Down moves the list, Left still navigates.
  auto* list = child<QComboBox>("Combo_colour_section");
  ASSERT_NE(list, nullptr);
  list->setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(w.panel().colour_list_has_focus);
  QTest::keyClick(list, Qt::Key_Down);
  QTest::keyClick(list, Qt::Key_Left);
  EXPECT_EQ(next.count(), 4);
  EXPECT_EQ(next[3][0].toInt(), 3);
  EXPECT_EQ(list->currentIndex(), 1);
  EXPECT_EQ(w.CurrentDisplayColourSection(), 1);
}

TEST_F(PseudosectionWidgetTest, RatioLetsAreQuietWhileADragIsReported) {
  QSignalSpy top(&w, &QelPseudosectionDisplay::SplitterProfilePseudosectionResize);
  QSignalSpy left(&w, &QelPseudosectionDisplay::SplitterDiagonalPseudosectionResize);
  // Each let keeps its own splitter's event back (a narrower left pane still resizes the
  // picture below the other splitter).
  w.setProperty("SplitterRatioTop", 0.5f);
  EXPECT_EQ(top.count(), 0);
  w.setProperty("SplitterRatioLeft", 0.6f);
  EXPECT_EQ(left.count(), 0);
  EXPECT_FLOAT_EQ(w.property("SplitterRatioTop").toFloat(), 0.5f);
  EXPECT_FLOAT_EQ(w.property("SplitterRatioLeft").toFloat(), 0.6f);
  top.clear();
  // The user's drag moves the same splitters without the lets.
  child<qel::Splitter>("Splitter_pseudosection_profile")->setRatioFromTop(0.4f);
  child<qel::Splitter>("Splitter_pseudosection_diagonal")->setRatioFromTop(0.7f);
  EXPECT_GE(top.count(), 1);
  EXPECT_GE(left.count(), 1);
  EXPECT_FLOAT_EQ(top.last()[0].toFloat(), 0.4f);
}

TEST_F(PseudosectionWidgetTest, ListButtonsAndPropertiesFollowThePanel) {
  auto* list = child<QComboBox>("Combo_colour_section");
  EXPECT_EQ(list->count(), 24);
  EXPECT_EQ(list->currentText(), QStringLiteral("Resistivity"));
  display::display_state().colour_section_display_mode[3] = 1;
  w.setProperty("CurrentDisplayColourSection", 3);
  EXPECT_EQ(w.property("CurrentDisplayColourSection").toInt(), 3);
  EXPECT_EQ(list->currentIndex(), 3);
  EXPECT_EQ(child<QPushButton>("Command_show_grid")->text(), QStringLiteral("Show Dots"));

  view::view_state().display_survey_type = 4;
  w.ClearPsueodosectionDisplay();
  int hidden = 0;
  for (auto* b : w.findChildren<QPushButton*>(QStringLiteral("Command_nextrepeat")))
    hidden += b->isHidden();
  EXPECT_EQ(hidden, 4) << "the corner buttons for TEM";

  QSignalSpy mode(&w, &QelPseudosectionDisplay::PseudosectionDisplayModeChanged);
  QTest::mouseClick(child<QPushButton>("Command_show_grid"), Qt::LeftButton);
  ASSERT_EQ(mode.count(), 1);
  EXPECT_EQ(mode[0][0].toInt(), 0);
  w.setProperty("IPDiagonalProfileValid", true);
  EXPECT_TRUE(w.property("IPDiagonaProfileValid").toBool());
}

}  // namespace
}  // namespace orvex::display_qt
