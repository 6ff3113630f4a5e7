// The main window hands its drag timer, graph events and keys to the reading editor.
#include "mainwin_qt/shell/database_form.h"

#include "display/decay/decay_edit_state.h"
#include "display/display_state.h"
#include "display/node/node_display_state.h"
#include "display/repeats/profile_graph_clicks.h"
#include "display/editor/reading_editor_keys.h"
#include "qelplot/grapher.h"
#include "view/view_state.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex::mainwin_qt {
namespace {

using mainwin::Ctl;

TEST(ReadingEditorWiring, TheDragTimerIsTheWindowsOneShotTimerWhileTheWindowLives) {
  {
    DatabaseForm form;
    auto* timer = form.findChild<QTimer*>(QStringLiteral("Timer_decay_edit"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isSingleShot());
    display::OneShotTimer* t = display::decay_edit_state().Timer_decay_edit;
    t->set_interval(250);
    t->set_enabled(true);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 250);
    t->set_enabled(false);
    EXPECT_FALSE(timer->isActive());
  }
  // Gone with the window: the built-in timer takes over.
  display::OneShotTimer* t = display::decay_edit_state().Timer_decay_edit;
  ASSERT_NE(t, nullptr);
  t->set_enabled(true);
  EXPECT_TRUE(t->enabled());
  t->set_enabled(false);
}

TEST(ReadingEditorWiring, KeysPressedInTheWindowReachTheShortcutsAndGraphMovesTheStatus) {
  std::vector<std::string> calls;
  display::ReadingEditorKeyCommands keys;
  keys.toggle_repeat = [&](int32_t a, int32_t r, int32_t t) {
    calls.push_back(std::to_string(a) + "," + std::to_string(r) + "," + std::to_string(t));
  };
  DatabaseForm form(nullptr, keys);
  display::display_state().panel_count = 2;
  QWidget* target = form.control(Ctl::Grapher32_data);
  ASSERT_NE(target, nullptr);
  QTest::keyClick(target, Qt::Key_F4);
  QTest::keyClick(target, Qt::Key_Minus, Qt::KeypadModifier);
  QTest::keyClick(target, Qt::Key_Insert);
  EXPECT_EQ(calls, (std::vector<std::string>{"-1,0,1", "-1,0,2", "1,0,2"}));

  // Typing into a text box is text: a digit in an error box reaches the box and switches
  // no repeat's flags.
  view::view_state().repeat_count = 3;
  auto* error_box = qobject_cast<QLineEdit*>(form.control(Ctl::Text_repeat_error, 0));
  ASSERT_NE(error_box, nullptr);
  calls.clear();
  QTest::keyClicks(error_box, "2.5");
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(error_box->text().toStdString(), "2.5");
  // The keypad's digits are not shortcuts; the main keyboard's are.
  QTest::keyClick(target, Qt::Key_2, Qt::KeypadModifier);
  EXPECT_TRUE(calls.empty());
  QTest::keyClick(target, Qt::Key_2);
  EXPECT_EQ(calls, std::vector<std::string>{"0,2,2"});
  view::view_state().repeat_count = 0;

  emit form.graph(Ctl::Grapher_res)->MouseMove(0, 0, 1, 1, 1, 4.4, 2, -1e32, 0);
  EXPECT_EQ(display::display_controls().StatusBar_display[1], "App Res");
  display::display_state().panel_count = 0;
}

}  // namespace
}  // namespace orvex::mainwin_qt
