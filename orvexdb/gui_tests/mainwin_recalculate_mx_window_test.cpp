// Current Node > Recalculate > Mx over a line imported from a real instrument file: the
// chargeabilities are recomputed over the Mx window set in the Program Defaults (reached
// from the menu bar), and the closing message names that window.
#include "real_survey_window.h"

#include "base/number_format.h"
#include "mainwin_qt/dialogs/program_defaults_form.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <string>

namespace orvex::mainwin_qt::testing {
namespace {

class RecalculateMxWindowTest : public RealSurveyWindowTest {
 protected:
  void SetUp() override {
    RealSurveyWindowTest::SetUp();
    install_program_defaults_dialog(form_.get());
  }
  // The Mx window typed into the Program Defaults and confirmed with "Done".
  void set_mx_window(const char* start, const char* end) {
    QTimer typist;
    QObject::connect(&typist, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<ProgramDefaultsForm*>(QApplication::activeModalWidget());
      if (!dialog) return;
      dialog->findChild<QLineEdit*>("Text_Mx_start")->setText(start);
      dialog->findChild<QLineEdit*>("Text_Mx_end")->setText(end);
      dialog->doneButton()->click();
    });
    typist.start(20);
    shell_->programDefaultsAction()->trigger();
  }
  void recalculate_mx() {
    for (QAction* item : form_->menuBar()->findChildren<QAction*>("menu_recalc_data"))
      if (item->property("Index").toInt() == 2) return item->trigger();
    FAIL() << "no Recalculate > Mx item";
  }
  // Mx, MxStart and MxEnd of the stored reading.
  std::string stored(int32_t reading) {
    auto rs = db::survey_database().database.OpenRecordset(
        "SELECT Mx, MxStart, MxEnd FROM [Readings Data Table] WHERE ReadingID = " +
        std::to_string(reading));
    using kestrine::base::fixed_text;
    return fixed_text(rs.Fields(0).value().as_double(), 3) + " " +
           fixed_text(rs.Fields(1).value().as_double(), 0) + "-" +
           fixed_text(rs.Fields(2).value().as_double(), 0);
  }
};

TEST_F(RecalculateMxWindowTest, TheWindowOfTheProgramDefaultsIsUsedAndNamed) {
  create_database();
  import_file("iris-prosys/ip_data_normal.bin");
  show_first_node();
  // As the instrument computed it, over its own window.
  EXPECT_EQ(stored(69), "1.338 340-1600");
  struct Case {
    const char* start;
    const char* end;
    const char* reading;
    const char* message;
  };
  const Case cases[] = {
      {"340", "1600", "1.338 340-1600",
       "The Mx values have been recalculated over 340 to 1600 ms, the Mx window of the "
       "Program Defaults"},
      {"590", "1450", "1.345 590-1450",
       "The Mx values have been recalculated over 590 to 1450 ms, the Mx window of the "
       "Program Defaults"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " to " + c.end);
    set_mx_window(c.start, c.end);
    prompt_->clear();
    recalculate_mx();
    ASSERT_FALSE(prompt_->texts().empty());
    EXPECT_EQ(prompt_->texts().back(), c.message);
    EXPECT_EQ(stored(69), c.reading);
  }
}

}  // namespace
}  // namespace orvex::mainwin_qt::testing
