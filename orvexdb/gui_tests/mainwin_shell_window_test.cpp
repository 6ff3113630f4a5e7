// The main window as the start-up and exit reach it: the recent-database items of the
// File menu, the splitter and panel values they store and restore, and the window size.
#include "mainwin_qt/shell/database_form.h"
#include "mainwin_qt/shell/main_window_shell.h"

#include "db/survey_database.h"
#include "support/scratch_folder.h"

#include "dao/dao.h"

#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>

namespace orvex::mainwin_qt {
namespace {

std::vector<std::string> visible_recent(const MainWindowShell& shell) {
  std::vector<std::string> texts;
  for (QAction* a : shell.fileMenu()->actions())
    if (a->objectName() == QLatin1String("menu_MRU_file") && a->isVisible())
      texts.push_back(a->text().toStdString());
  return texts;
}

TEST(MainWindowShell, RecentItemsFollowTheListInOrderAndHideWhenEmpty) {
  DatabaseForm form;
  MainWindowShell shell(form);
  EXPECT_TRUE(visible_recent(shell).empty());
  const std::vector<std::string> three{"1: /d/a.mdb", "2: /d/b.mdb", "3: /d/c.mdb"};
  shell.show_recent_databases(three);
  EXPECT_EQ(visible_recent(shell), three);
  shell.show_recent_databases({"1: /d/c.mdb"});
  EXPECT_EQ(visible_recent(shell), std::vector<std::string>{"1: /d/c.mdb"});
  shell.show_recent_databases({});
  EXPECT_TRUE(visible_recent(shell).empty());
  // Exit stays the last item.
  EXPECT_EQ(shell.fileMenu()->actions().back()->objectName(), QLatin1String("menu_exit"));
}

TEST(MainWindowShell, StoredValuesReadBackAsSet) {
  DatabaseForm form;
  MainWindowShell shell(form);
  for (int32_t s = 0; s < 3; ++s) {
    shell.set_splitter_ratio(s, 0.3f + 0.1f * static_cast<float>(s));
    EXPECT_FLOAT_EQ(shell.splitter_ratio(s), 0.3f + 0.1f * static_cast<float>(s));
  }
  shell.set_panel_colour_section(1, 7);
  shell.set_panel_ratio_top(0, 0.4f);
  shell.set_panel_ratio_left(0, 0.6f);
  EXPECT_EQ(shell.panel_colour_section(1), 7);
  EXPECT_FLOAT_EQ(shell.panel_ratio_top(0), 0.4f);
  EXPECT_FLOAT_EQ(shell.panel_ratio_left(0), 0.6f);
  shell.set_window_size(12000, 10000);
  // One pixel is at most 15 twips at 96 dots per inch.
  EXPECT_LE(std::abs(shell.window_width() - 12000), 15);
  EXPECT_LE(std::abs(shell.window_height() - 10000), 15);
  shell.enable_create_database();
  EXPECT_TRUE(shell.createDatabaseAction()->isVisible());
  shell.set_debug_checked(true);
  EXPECT_TRUE(shell.debugAction()->isChecked());
}

// The window's idle step: when the event loop is about to wait, it writes back what the
// working copy's commit left in the journal; events processed inside long work do not.
TEST(MainWindowShell, TheIdleStepWritesBackWhatAHeldCommitLeft) {
  DatabaseForm form;
  MainWindowShell shell(form);
  kestrine::testing::ScratchFolder folder(false, "idle-step-");
  kestrine::dao::Database& db = db::survey_database().database;
  db = kestrine::dao::Database::Create(folder.path() / "survey.mdb");
  db.Execute("CREATE TABLE Kept (A LONG)");
  db.Execute("INSERT INTO Kept (A) VALUES (1)");
  {
    kestrine::dao::CheckpointHold hold(db);
    db.Execute("SELECT * INTO Copied FROM Kept");
  }
  ASSERT_TRUE(db.CheckpointDue());
  QCoreApplication::processEvents();  // a yield waits for nothing
  EXPECT_TRUE(db.CheckpointDue());
  QEventLoop loop;
  QTimer::singleShot(0, &loop, &QEventLoop::quit);
  loop.exec();
  EXPECT_FALSE(db.CheckpointDue());
  db::reset_survey_database();
}

}  // namespace
}  // namespace orvex::mainwin_qt
