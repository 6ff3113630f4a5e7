// The Qt desktop services under the offscreen platform.
#include "desktop_qt/qt_desktop.h"
#include "qt_test_support.h"
#include "support/scratch_folder.h"

#include <QApplication>
#include <QAbstractButton>
#include <QColorDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

namespace kestrine::desktop {
namespace {

using kestrine::testing::when_modal;
using kestrine::testing::when_shown;
using App = kestrine::testing::QtTestApp;

// The file dialog fills its list on a thread of its own, late on a loaded machine; a
// dialog that an accept left open would wait for ever. One still open after the deadline
// is closed, so the test fails on its result instead of hanging the run.
void close_if_left_open(QFileDialog* d) {
  QTimer::singleShot(60000, d, [d] {
    if (d->isVisible()) d->reject();
  });
}

TEST(DesktopQt, ScreenReportsSaneMetrics) {
  const ScreenInfo without_app = QtScreen().info();
  EXPECT_EQ(without_app.dpi_x, 96);
  App app;
  const ScreenInfo info = QtScreen().info();
  EXPECT_GT(info.dpi_x, 0);
  EXPECT_GT(info.width, 0);
  EXPECT_GT(info.height, 0);
  EXPECT_GT(info.vscroll_width, 0);
  EXPECT_GT(info.menu_height, 0);
}

TEST(DesktopQt, FileDialogChoosesOrCancels) {
  App app;
  const kestrine::testing::ScratchFolder scratch;
  const auto& dir = scratch.path();
  std::ofstream(dir / "line1.dat") << "x";
  FileDialogRequest r;
  r.title = "Open data";
  r.filters = {{"Data", "*.dat"}, {"All Files", "*.*"}};
  r.selected_filter = 1;
  r.folder = dir.string();
  r.file_name = "line1.dat";
  r.path_must_exist = true;

  QString title, filter;
  when_shown([&](QWidget* w) {
    auto* d = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(d, nullptr);
    title = d->windowTitle();
    filter = d->selectedNameFilter();
    static_cast<QDialog*>(d)->accept();
  });
  const auto chosen = QtFileDialogs().run(r);
  ASSERT_TRUE(chosen.has_value());
  ASSERT_EQ(chosen->size(), 1u);
  EXPECT_EQ((*chosen)[0], (dir / "line1.dat").string());
  EXPECT_EQ(title, "Open data");
  EXPECT_EQ(filter, "All Files (*.*)");

  when_shown([](QWidget* w) { qobject_cast<QFileDialog*>(w)->reject(); });
  EXPECT_FALSE(QtFileDialogs().run(r).has_value());

  r.save = true;
  r.confirm_overwrite = true;
  bool confirms = false;
  when_shown([&](QWidget* w) {
    auto* d = qobject_cast<QFileDialog*>(w);
    confirms = !d->testOption(QFileDialog::DontConfirmOverwrite);
    d->reject();
  });
  EXPECT_FALSE(QtFileDialogs().run(r).has_value());
  EXPECT_TRUE(confirms);
}

// A name typed without an extension gets the default one before the dialog asks about
// replacing a file, so the question is about the file that would be written.
TEST(DesktopQt, OpenForSeveralFilesTakesEveryNameOfTheBox) {
  App app;
  const kestrine::testing::ScratchFolder scratch;
  const auto& dir = scratch.path();
  const std::vector<std::string> names = {"line3.bin", "line1.bin", "line5.bin", "line2.bin",
                                          "line4.bin"};
  for (const std::string& n : names) std::ofstream(dir / n) << "x";
  FileDialogRequest r;
  r.title = "Open data";
  r.filters = {{"Data", "*.bin"}, {"All Files", "*.*"}};
  r.folder = dir.string();
  r.multiple = true;
  std::vector<std::string> expected;
  for (const std::string& n : names) expected.push_back((dir / n).string());

  // Typed one key after another: the dialog's completion selects and unselects the named
  // files in its list as the text grows.
  std::string typed;
  for (const std::string& n : names) typed += "\"" + n + "\" ";
  when_shown([&](QWidget* w) {
    auto* d = qobject_cast<QFileDialog*>(w);
    auto* box = d->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(box, nullptr);
    close_if_left_open(d);
    box->setFocus();
    for (std::size_t i = 1; i <= typed.size(); ++i) {
      box->setText(QString::fromStdString(typed.substr(0, i)));
      QApplication::processEvents();
    }
    QMetaObject::invokeMethod(d, "accept");
  });
  std::optional<std::vector<std::string>> chosen = QtFileDialogs().run(r);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, expected);

  // Picked in the list, as with Ctrl-click.
  when_shown([&](QWidget* w) {
    auto* d = qobject_cast<QFileDialog*>(w);
    auto* list = d->findChild<QListView*>("listView");
    ASSERT_NE(list, nullptr);
    close_if_left_open(d);
    for (int k = 0; k < 3000 && list->model()->rowCount(list->rootIndex()) < 5; ++k)
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    list->selectAll();
    QMetaObject::invokeMethod(d, "accept");
  });
  chosen = QtFileDialogs().run(r);
  ASSERT_TRUE(chosen.has_value());
  std::vector<std::string> sorted = *chosen;
  std::sort(sorted.begin(), sorted.end());
  std::vector<std::string> all = expected;
  std::sort(all.begin(), all.end());
  EXPECT_EQ(sorted, all);
}

TEST(DesktopQt, SaveAsksAboutTheNameWithTheDefaultExtension) {
  App app;
  const kestrine::testing::ScratchFolder scratch;
  const auto& dir = scratch.path();
  std::ofstream(dir / "survey.mdb") << "x";
  FileDialogRequest r;
  r.save = true;
  r.confirm_overwrite = true;
  r.default_suffix = "mdb";
  r.filters = {{"Access", "*.mdb"}};
  r.folder = dir.string();

  QString question;
  when_shown([&](QWidget* w) {
    auto* d = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(d, nullptr);
    d->selectFile("survey");
    when_modal([](QWidget* m) { return qobject_cast<QMessageBox*>(m) != nullptr; },
               [&](QWidget* m) {
                 auto* box = qobject_cast<QMessageBox*>(m);
                 question = box->text();
                 box->button(QMessageBox::No)->click();
               });
    static_cast<QDialog*>(d)->accept();  // asks, is told no, and stays open
    d->reject();
  });
  EXPECT_FALSE(QtFileDialogs().run(r).has_value());
  EXPECT_TRUE(question.contains("survey.mdb")) << question.toStdString();

  when_shown([](QWidget* w) {
    auto* d = qobject_cast<QFileDialog*>(w);
    d->selectFile("fresh");
    static_cast<QDialog*>(d)->accept();
  });
  const auto chosen = QtFileDialogs().run(r);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(chosen->at(0), (dir / "fresh.mdb").string());
}

// The chooser opens on the caller's colour and custom colours, and hands back the
// chosen colour and the custom colours as the user left them, also when cancelled.
TEST(DesktopQt, ColourChooserKeepsCustomColoursAndReportsCancel) {
  App app;
  CustomColours custom;
  custom.fill(0xFFFFFF);
  custom[3] = 0x0000FF;  // red, stored blue-green-red

  QColor shown;
  QColor custom_shown;
  when_shown([&](QWidget* w) {
    auto* d = qobject_cast<QColorDialog*>(w);
    ASSERT_NE(d, nullptr);
    shown = d->currentColor();
    custom_shown = QColorDialog::customColor(3);
    QColorDialog::setCustomColor(5, QColor(1, 2, 3));
    d->setCurrentColor(QColor(0x10, 0x20, 0x30));
    d->accept();
  });
  const auto chosen = QtColourChooser().choose(0x00FF00, custom);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, 0x302010u);
  EXPECT_EQ(shown, QColor(0, 255, 0));
  EXPECT_EQ(custom_shown, QColor(255, 0, 0));
  EXPECT_EQ(custom[5], 0x030201u);
  EXPECT_EQ(custom[3], 0x0000FFu);

  when_shown([](QWidget* w) {
    QColorDialog::setCustomColor(0, QColor(9, 9, 9));
    qobject_cast<QColorDialog*>(w)->reject();
  });
  EXPECT_FALSE(QtColourChooser().choose(0, custom).has_value());
  EXPECT_EQ(custom[0], 0x090909u);
}

}  // namespace
}  // namespace kestrine::desktop
