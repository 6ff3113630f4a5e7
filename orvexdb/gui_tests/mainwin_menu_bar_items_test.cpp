// The main window's menu bar over a survey made from a real instrument file: the two
// items of the bar itself open their windows when triggered, and the File items that act
// on the open survey, with the caption, follow whether one is open.
#include "real_survey_window.h"

#include "mainwin_qt/dialogs/program_defaults_form.h"
#include "mainwin_qt/display/line_stats_form.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <string>

namespace orvex::mainwin_qt::testing {
namespace {

class MenuBarItemsTest : public RealSurveyWindowTest {
 protected:
  void SetUp() override {
    RealSurveyWindowTest::SetUp();
    install_program_defaults_dialog(form_.get());
    install_line_stats_window(form_.get());
  }
  // The window that triggering the item opens, as its object name; a modal dialog is
  // noted and cancelled as a user would close it.
  std::string window_opened_by(QAction* item) {
    std::string modal;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        modal = dialog->objectName().toStdString();
        dialog->reject();
      }
    });
    closer.start(20);
    QTimer::singleShot(10000, [] {
      if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    item->trigger();
    QApplication::processEvents();
    if (!modal.empty()) return modal;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != form_.get() && w->isVisible() && w->parentWidget() == form_.get())
        return w->objectName().isEmpty() ? w->windowTitle().toStdString()
                                         : w->objectName().toStdString();
    return {};
  }
};

TEST_F(MenuBarItemsTest, TheBarsOwnItemsOpenTheirWindows) {
  create_database();
  import_file("iris-prosys/ip_data_normal.bin");
  show_first_node();
  form_->show();
  QApplication::processEvents();
  struct Case {
    QAction* item;
    const char* caption;
    const char* window;
  };
  const Case cases[] = {
      {shell_->programDefaultsAction(), "Program Defaults/Data ranges", "Form_Plot_Info"},
      {shell_->lineStatsAction(), "Display Line Stats", "Data Statistics Display"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    ASSERT_NE(c.item, nullptr);
    EXPECT_EQ(c.item->text().toStdString(), c.caption);
    // An item of the bar, not a menu that would open an empty list.
    EXPECT_EQ(c.item->menu(), nullptr);
    EXPECT_TRUE(form_->menuBar()->actions().contains(c.item));
    EXPECT_TRUE(c.item->isVisible());
    EXPECT_EQ(window_opened_by(c.item), c.window);
  }
}

TEST_F(MenuBarItemsTest, CloseAndSaveAsActOnlyOnAnOpenSurveyAndTheCaptionFollows) {
  QAction* close = shell_->closeDatabaseAction();
  QAction* save = shell_->saveDatabaseAction();
  const auto state = [&] {
    return std::to_string(close->isEnabled()) + std::to_string(save->isEnabled()) + " " +
           form_->windowTitle().toStdString();
  };
  EXPECT_EQ(state(), "00 IP Database");
  create_database();
  EXPECT_EQ(state(), "11 IP DATABASE survey.mdb");
  close->trigger();
  EXPECT_FALSE(db::survey_database().open);
  EXPECT_EQ(state(), "00 IP Database");
  // The window-opening items stay with the survey's menus.
  EXPECT_FALSE(shell_->programDefaultsAction()->isVisible());
  EXPECT_FALSE(shell_->lineStatsAction()->isVisible());
}

}  // namespace
}  // namespace orvex::mainwin_qt::testing
