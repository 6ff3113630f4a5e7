// The EM import form offscreen: the plan's colours on an image, a file chosen in the
// list and previewed, the buttons enabled after it, Done, the "EM data" menu item and
// the form shown by the opening command.
#include "../tests/support/util_test_support.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "import/import_options.h"
#include "import/tem/tem_import_state.h"
#include "mainwin/em_import/em_import_dialog.h"
#include "mainwin_qt/import/em_import_form.h"
#include "mainwin_qt/shell/database_form.h"
#include "mainwin_qt/shell/main_window_shell.h"

#include <gtest/gtest.h>

namespace orvex::mainwin_qt {
namespace {

using mainwin::EmImportDialog;
using mainwin::EmPlanPoint;

const char* const kEmFormFile =
    "Gilvane processing file\r\nLINE:100\r\nSTATION EAST NORTH FLAGS CH1 CH2\r\n"
    "/TIMESSTART= 0.04 0.09\r\n/TIMESEND= 0.06 0.11\r\n"
    "1 100 200 0000 5 4\r\n2 140 200 0001 5 4\r\n3 180 260 0000 5 4\r\n";

class EmImportFormTest : public util::testing::UtilTest {};

TEST_F(EmImportFormTest, PlanColoursOnAnImage) {
  std::filesystem::create_directories(path("prc"));
  write_file("prc/a.prc", kEmFormFile);
  EmImportDialog dialog;
  dialog.picture_width = 300;
  dialog.picture_height = 200;
  dialog.set_folder(path("prc"));
  dialog.choose_file(0);
  dialog.slider_changed(1);
  ASSERT_EQ(dialog.plan.size(), 4u);

  QImage image(300, 200, QImage::Format_RGB32);
  QPainter painter(&image);
  paint_em_plan(painter, image.size(), dialog.plan);
  painter.end();
  const auto pixel = [&](const EmPlanPoint& p) {
    return image.pixelColor(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  EXPECT_EQ(pixel(dialog.plan[0]), QColor(0, 255, 0));  // the mean
  EXPECT_EQ(pixel(dialog.plan[1]), QColor(0, 0, 255));  // the reading at the slider
  EXPECT_EQ(pixel(dialog.plan[2]), QColor(255, 0, 0));  // skipped
  EXPECT_EQ(pixel(dialog.plan[3]), QColor(0, 0, 0));    // used
  EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::white));
  // A current point is five pixels wide, the others two.
  const EmPlanPoint& current = dialog.plan[1];
  EXPECT_EQ(image.pixelColor(static_cast<int>(current.x) + 2, static_cast<int>(current.y)),
            QColor(0, 0, 255));
  const EmPlanPoint& other = dialog.plan[3];
  EXPECT_EQ(image.pixelColor(static_cast<int>(other.x) + 3, static_cast<int>(other.y)),
            QColor(Qt::white));
}

TEST_F(EmImportFormTest, ChoosingAFilePreviewsItAndDoneCloses) {
  std::filesystem::create_directories(path("prc"));
  write_file("prc/a.prc", kEmFormFile);
  EmImportDialog dialog;
  dialog.load();
  dialog.set_folder(path("prc"));
  EmImportForm form(dialog);
  form.show();
  EXPECT_FALSE(form.importButton(0)->isEnabled());
  ASSERT_EQ(form.fileList()->count(), 1);
  EXPECT_EQ(form.fileList()->item(0)->text(), "a.prc");
  QListWidget* list = form.fileList();
  const QRect cell = list->visualItemRect(list->item(0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(dialog.file_index, 0);
  EXPECT_TRUE(form.importButton(0)->isEnabled());
  EXPECT_TRUE(form.importButton(1)->isEnabled());
  EXPECT_TRUE(form.findChild<QPlainTextEdit*>("Text_file")
                  ->toPlainText()
                  .startsWith("Gilvane processing file"));
  EXPECT_EQ(import::tem_import_state().tem_reading_count, 3);

  // The read-out under the mouse.
  QTest::mouseMove(form.plan(), QPoint(form.plan()->width() / 2, form.plan()->height() / 2));
  EXPECT_EQ(form.statusPanel(0)->text(), "Location");

  import::import_options().import_nothing_stored = -1;
  dialog.imported_total = 2;
  form.doneButton()->click();
  EXPECT_TRUE(dialog.closed);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(import::import_options().import_nothing_stored, 0);
}

TEST_F(EmImportFormTest, TheEmDataItemOpensTheForm) {
  DatabaseForm main;
  MainWindowShell shell(main);
  install_em_import_form(&main);
  QAction* item = main.findChild<QAction*>("menu_import_gilvane");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(), "EM data");
  bool shown = false;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* form = qobject_cast<EmImportForm*>(w)) {
        shown = true;
        form->reject();  // the close box: nothing imported
      }
  });
  item->trigger();
  EXPECT_TRUE(shown);
  EXPECT_EQ(import::import_options().import_nothing_stored, -1);
  mainwin::reset_em_import_services();
}

}  // namespace
}  // namespace orvex::mainwin_qt
