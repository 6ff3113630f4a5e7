// The program started with a survey database on its command line, as `Orvexdb
// survey.mdb` starts it: a database filled by the import of a real instrument file opens,
// its readings get their map positions and plot points, and the window shows, also when
// a step of the start-up reported an error.
#include "../tests/support/real_import_test_support.h"

#include "mainwin_qt/shell/database_form.h"
#include "mainwin_qt/shell/main_window_shell.h"
#include "mainwin_qt/shell/program_start.h"
#include "mainwin_qt/shell/program_windows.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex::mainwin_qt {
namespace {

using kestrine::dao::Value;

class CommandLineOpenTest : public import::testing::RealImportTest {
 protected:
  void SetUp() override {
    RealImportTest::SetUp();
    import_file("iris-prosys/ip_data_normal.bin");
    ASSERT_EQ(readings(), 1249);
  }
  // Starts the program as main() does with the database on its command line, with the
  // program's own message boxes, each noted and closed as a user would; runs the event
  // loop until the window shows. Returns the texts of the boxes.
  std::vector<std::string> start_program(DatabaseForm& form) {
    const std::string database = file_;
    db::reset_survey_database();  // the program starts with no database open
    MainWindowShell shell(form);
    install_program_windows(form);
    std::vector<std::string> boxes;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&boxes] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        boxes.push_back(box->text().toStdString());
        box->done(QMessageBox::Ok);
      }
    });
    closer.start(20);
    EXPECT_TRUE(load_main_window(shell, "/usr/local/bin/Orvexdb", database));
    show_main_window(form);
    QEventLoop loop;
    QTimer shown;
    QObject::connect(&shown, &QTimer::timeout, [&] {
      if (form.isVisible()) loop.quit();
    });
    shown.start(10);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    QApplication::processEvents();
    return boxes;
  }
  long rows_where(const std::string& condition) {
    auto rs = db().OpenRecordset("SELECT COUNT(*) FROM [Readings Data Table] WHERE " + condition);
    return rs.Fields(0).value().as_long();
  }
};

TEST_F(CommandLineOpenTest, ImportedDatabaseOpensAndTheWindowShows) {
  DatabaseForm form;
  EXPECT_EQ(start_program(form), std::vector<std::string>{});
  EXPECT_TRUE(form.isVisible());
  ASSERT_TRUE(db::survey_database().open);
  // Without a survey transform the map positions are the local ones; every reading has
  // them and its plot point.
  EXPECT_EQ(rows_where("IsNull(MapC1X) OR IsNull(MapP2Y) OR IsNull(MapPlotPointX) OR "
                       "MapC1X <> C1X OR MapP2Y <> P2Y OR MapPlotPointX <> PlotPointX"),
            0);
}

TEST_F(CommandLineOpenTest, WindowShowsAfterTheStartUpReportedAnError) {
  // A reading without its array type cannot be placed: the plot-point update
  // says so once and places the others.
  db().Execute(
      "UPDATE [Readings Data Table] SET SurveyType = NULL WHERE ReadingID = (SELECT "
      "MIN(ReadingID) FROM [Readings Data Table])");
  DatabaseForm form;
  const std::vector<std::string> boxes = start_program(form);
  // (The node display reports the reading too when it shows the first line.)
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes[0], "An error occurred while updating the plotpoints: Invalid use of Null");
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(rows_where("IsNull(MapPlotPointX) AND NOT IsNull(SurveyType)"), 0);
}

}  // namespace
}  // namespace orvex::mainwin_qt
