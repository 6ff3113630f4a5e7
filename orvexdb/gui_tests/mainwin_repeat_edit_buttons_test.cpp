// The repeat panel's "Recalc Res" and "Edit coords" buttons on the main window, and the
// coordinate edit through the real "Edit Electrode Coordinates" window: applied, and
// closed by its frame.
#include "../tests/support/util_test_support.h"

#include "commands/main_window_services.h"
#include "mainwin_qt/shell/database_form.h"
#include "mainwin_qt/dialogs/electrode_coordinate_form.h"
#include "util/util_state.h"
#include "view/view_state.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace orvex::mainwin_qt {
namespace {

using Dialog = mainwin::ElectrodeCoordinateDialog;

class RepeatEditButtons : public util::testing::UtilTest {
 protected:
  // One cell with one repeat, stations 1 to 4 on line 100N; no database is open, so
  // the edit stays with the display reading.
  void one_repeat() {
    view::ViewState& s = view::view_state();
    db::ReadingValues r;
    r.ReadingID = 7;
    r.SurveyType = 1;
    r.TxLine = "100N";
    r.C1 = r.C1X = 1, r.C2 = r.C2X = 2, r.P1 = r.P1X = 3, r.P2 = r.P2X = 4;
    s.display_readings = {db::ReadingValues{}, r};
    s.repeat_list = {{0, 0, 0, 0}, {0, 1, 7, 0}};
    s.repeat_count = 1;
    s.current_repeat = 1;
  }
  // Runs `user` on the dialog once it is shown modally.
  static void when_shown(std::function<void(ElectrodeCoordinateForm&)> user) {
    QTimer::singleShot(0, [user] {
      auto* dialog = qobject_cast<ElectrodeCoordinateForm*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      user(*dialog);
    });
  }
  const db::ReadingValues& reading() { return view::view_state().display_readings.at(1); }
};

TEST_F(RepeatEditButtons, TheButtonsOpenTheDialogAndOnlyApplyEdits) {
  DatabaseForm form;
  QWidget* frame = form.control(mainwin::Ctl::Frame_repeat_buttons);
  auto* recalc = frame->findChild<QPushButton*>("Command_recalc_res");
  auto* edit = frame->findChild<QPushButton*>("Command_edit_coords");
  ASSERT_NE(recalc, nullptr);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(recalc->text(), "Recalc Res");
  EXPECT_EQ(edit->text(), "Edit coords");
  // Without a current repeat neither does anything.
  recalc->click();
  edit->click();

  one_repeat();
  when_shown([](ElectrodeCoordinateForm& dialog) {
    EXPECT_EQ(dialog.positionBox(Dialog::C1)->text(), "1.0");
    dialog.positionBox(Dialog::C1)->setText("11");
    dialog.close();
  });
  edit->click();
  EXPECT_EQ(util::util_state().dialog_cancelled, -1);
  EXPECT_EQ(reading().C1, 1);

  when_shown([](ElectrodeCoordinateForm& dialog) {
    dialog.positionBox(Dialog::C1)->setText("11");
    dialog.applyButton()->click();
  });
  edit->click();
  EXPECT_EQ(util::util_state().dialog_cancelled, 0);
  EXPECT_EQ(reading().C1, 11);
  EXPECT_EQ(reading().C1X, 11);
  EXPECT_EQ(reading().P2X, 4);
}

}  // namespace
}  // namespace orvex::mainwin_qt
