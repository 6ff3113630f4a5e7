// A file dialog listing the folder of an open survey opens none of the engine's side
// files: the engine keeps its locks on them, so another client that opens the survey
// afterwards sees it is not alone, and the program goes on writing.

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "dao/dao.h"
#include "dao_test_support.h"
#include "desktop_qt/qt_desktop.h"
#include "qt_test_support.h"
#include "support/engine_locks.h"
#include "support/scratch_folder.h"

namespace kestrine::desktop {
namespace {

using kestrine::dao::Database;
using kestrine::dao::DatabaseLock;
using kestrine::dao::Value;
using kestrine::testing::shared_memory_marked_in_use;
using kestrine::testing::when_shown;
namespace fs = std::filesystem;

// The names a dialog shows in its folder, once the folder is listed and the list's
// details (icons, types) are gathered.
std::set<std::string> names_listed(QFileDialog* dialog) {
  std::set<std::string> names;
  auto* model = dialog->findChild<QFileSystemModel*>();
  auto* view = dialog->findChild<QAbstractItemView*>("listView");
  if (!model || !view) return names;
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 1500) {
    QApplication::processEvents(QEventLoop::AllEvents, 50);
    const QModelIndex root = view->rootIndex();
    const int rows = view->model()->rowCount(root);
    names.clear();
    for (int r = 0; r < rows; ++r)
      names.insert(view->model()->index(r, 0, root).data().toString().toStdString());
    if (names.count("survey.mdb") && clock.elapsed() > 800) break;
  }
  return names;
}

TEST(DesktopQtSurveyFolder, ListingTheFolderOfAnOpenSurveyKeepsTheEnginesLocks) {
  kestrine::testing::QtTestApp app;
  const kestrine::testing::ScratchFolder scratch;
  const fs::path file = scratch / "survey.mdb";
  Database db = Database::Create(file);
  db.Hold(DatabaseLock::for_writing(file));
  db.Execute("CREATE TABLE [Readings] (ID LONG, Label TEXT(32))");
  db.Execute("INSERT INTO [Readings] (ID, Label) VALUES (1, 'before')");
  ASSERT_TRUE(shared_memory_marked_in_use(file));

  FileDialogRequest r;
  r.title = "Open data";
  r.filters = {{"All Files", "*.*"}};
  r.folder = scratch.path().string();
  std::set<std::string> listed;
  when_shown([&](QWidget* w) {
    auto* d = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(d, nullptr);
    listed = names_listed(d);
    d->reject();
  });
  EXPECT_FALSE(QtFileDialogs().run(r).has_value());
  EXPECT_EQ(listed, std::set<std::string>{"survey.mdb"});

  // The engine's mark is still there: another client knows it is not alone...
  EXPECT_TRUE(shared_memory_marked_in_use(file));
  // (The engine's own shell: a client of another process that knows nothing of this one.)
  const QString shell = QStandardPaths::findExecutable("sqlite3");
  if (shell.isEmpty()) GTEST_SKIP() << "the sqlite3 shell is not installed";
  QProcess other;
  other.start(shell, {QString::fromStdString(file.string()),
                      "PRAGMA busy_timeout = 5000; INSERT INTO Readings (ID, Label) VALUES (2, "
                      "'other');"});
  ASSERT_TRUE(other.waitForFinished(30000));
  EXPECT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();
  // ... and the program goes on writing, losing nothing.
  db.Execute("INSERT INTO [Readings] (ID, Label) VALUES (3, 'after')");
  EXPECT_EQ(dao_test::flat(db, "SELECT Label FROM [Readings] ORDER BY ID"), "before;other;after");
  db.Close();
}

// The folder trees of the windows list every file of a folder they show, even when they
// show only folders.
TEST(DesktopQtSurveyFolder, AFolderTreeOverTheSurveysFolderKeepsTheEnginesLocks) {
  kestrine::testing::QtTestApp app;
  const kestrine::testing::ScratchFolder scratch;
  const fs::path file = scratch / "survey.mdb";
  Database db = Database::Create(file);
  db.Execute("CREATE TABLE [Readings] (ID LONG)");
  ASSERT_TRUE(shared_memory_marked_in_use(file));
  {
    QFileSystemModel folders;
    folders.setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    keep_database_side_files_closed(folders);
    bool loaded = false;
    QObject::connect(&folders, &QFileSystemModel::directoryLoaded, [&] { loaded = true; });
    folders.setRootPath(QString::fromStdString(scratch.path().string()));
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 1500 && !(loaded && clock.elapsed() > 800))
      QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(loaded);
  }
  EXPECT_TRUE(shared_memory_marked_in_use(file));
  db.Execute("INSERT INTO [Readings] (ID) VALUES (1)");
  db.Close();
}

}  // namespace
}  // namespace kestrine::desktop
