// The decay buttons in the main window's repeat buttons frame: their captions in order,
// and a click without a current repeat leaves everything as it was.
#include "../tests/support/util_test_support.h"

#include "mainwin_qt/shell/database_form.h"
#include "mainwin_qt/editor/decay_command_buttons.h"
#include "view/view_state.h"

#include <QPushButton>

#include <string>
#include <vector>

namespace orvex::mainwin_qt {
namespace {

class DecayCommandButtons : public util::testing::UtilTest {};

TEST_F(DecayCommandButtons, TheFrameHoldsTheButtonsInOrder) {
  DatabaseForm form;
  install_decay_command_buttons(form);
  QWidget* frame = form.control(mainwin::Ctl::Frame_repeat_buttons);
  ASSERT_NE(frame, nullptr);
  struct Face {
    int index;
    const char* caption;
  } faces[] = {{0, "Flip decay"},  {1, "Recalc Mx"},    {3, "Rem EM"},
               {4, "Clear edits"}, {5, "Scale decays"}, {7, "Delete Repeat"}};
  int previous_bottom = 0;
  for (const Face& f : faces) {
    auto* b = frame->findChild<QPushButton*>(QString("Command_recalc_Mx_%1").arg(f.index));
    ASSERT_NE(b, nullptr) << f.caption;
    EXPECT_EQ(b->text().toStdString(), f.caption);
    EXPECT_GE(b->geometry().top(), previous_bottom) << f.caption;
    previous_bottom = b->geometry().bottom();
  }
  // Nothing to work on: the click changes nothing and asks nothing.
  view::view_state().repeat_count = 0;
  frame->findChild<QPushButton*>("Command_recalc_Mx_7")->click();
  frame->findChild<QPushButton*>("Command_recalc_Mx_5")->click();
  EXPECT_TRUE(prompt_->texts().empty());
}

}  // namespace
}  // namespace orvex::mainwin_qt
