// The file view widget offscreen: the property bag, loading, a click on a data cell and
// "Save Display" through scripted dialogs.
#include "qelfile/file_view.h"

#include "desktop/desktop.h"
#include "file_view_fixture.h"
#include "prompt/scripted_prompt.h"
#include "support/file_bytes.h"
#include "support/qt_app_environment.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace qel {
namespace {

const auto* const kApplication =
    ::testing::AddGlobalTestEnvironment(new kestrine::testing::QtApplicationEnvironment);

// Answers every file dialog with one path and keeps the last request.
class OneFileDialogs : public kestrine::desktop::FileDialogs {
 public:
  explicit OneFileDialogs(std::string path) : path_(std::move(path)) {}
  std::optional<std::vector<std::string>> run(
      const kestrine::desktop::FileDialogRequest& request) override {
    last = request;
    if (path_.empty()) return std::nullopt;
    return std::vector<std::string>{path_};
  }
  kestrine::desktop::FileDialogRequest last;

 private:
  std::string path_;
};

class FileViewWidgetTest : public FileViewFixture {
 protected:
  void TearDown() override {
    kestrine::desktop::install_file_dialogs(nullptr);
    kestrine::prompt::install_prompt(nullptr);
    FileViewFixture::TearDown();
  }
};

TEST_F(FileViewWidgetTest, PropertyBagRoundTripsAndLoads) {
  const std::string path = write("view.txt", "first\r\n  second  \r\n");
  FileView view;
  EXPECT_TRUE(view.saveProperties().isEmpty());
  QSignalSpy changed(&view, &FileView::FilenameChanged);
  view.loadProperties({{"FileName", QString::fromStdString(path)}});
  EXPECT_EQ(view.Filename().toStdString(), path);
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).toString(), "FileName");
  EXPECT_EQ(view.saveProperties().value("FileName").toString().toStdString(), path);
  EXPECT_EQ(view.findChild<QPlainTextEdit*>()->toPlainText(), "first\nsecond\n");

  FileView copy;
  copy.loadProperties(view.saveProperties());
  EXPECT_EQ(copy.Filename(), view.Filename());

  // A missing file empties the name box and the text page, silently.
  auto prompt = std::make_shared<kestrine::prompt::ScriptedPrompt>(
      kestrine::prompt::ScriptedPrompt::Mode::Strict);
  kestrine::prompt::install_prompt(prompt);
  view.setFilename(QString::fromStdString(path + ".gone"));
  EXPECT_TRUE(view.findChild<QPlainTextEdit*>()->toPlainText().isEmpty());
  EXPECT_TRUE(view.saveProperties().isEmpty());
  EXPECT_TRUE(prompt->shown().empty());
}

TEST_F(FileViewWidgetTest, ClickOnADataCellFillsThePanel) {
  FileView view;
  view.resize(1000, 700);
  view.show();
  view.setFilename(QString::fromStdString(write("cells.bin", std::string("\x01\x02\xFF\xFF", 4))));
  QWidget* data = view.dataArea();
  const int cell = data->width() / 16;
  const int row = data->height() / 25;
  QTest::mouseClick(data, Qt::LeftButton, {}, QPoint(2 * cell + cell / 2, row / 2));
  EXPECT_EQ(view.positionBox()->text(), " 3");
  const auto& boxes = view.panelBoxes();
  EXPECT_EQ(boxes[0]->text().trimmed(), "-1");
  EXPECT_EQ(boxes[1]->text().trimmed(), "65535");
  EXPECT_EQ(boxes[2]->text(), "NA");  // would run past the file
  QTest::mouseClick(data, Qt::LeftButton, {}, QPoint(cell / 2, row / 2));
  EXPECT_EQ(boxes[0]->text().trimmed(), "513");

  QString line;
  view.formatList()->setCurrentRow(1);  // Integer
  view.PrintRowr(1, line);
  EXPECT_EQ(line, "     513      -1");
  QByteArray bytes;
  int ierr = 0;
  view.GetBinaryBytes(25, 16, 2, bytes, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_TRUE(bytes.isEmpty());
  EXPECT_EQ(view.Translate("\xC1", view.EBCDIC_To_ASCII_Table()), "A");
}

TEST_F(FileViewWidgetTest, SaveDisplayAsksBeforeReplacing) {
  const std::string out = (folder_ / "shown.txt").string();
  auto dialogs = std::make_shared<OneFileDialogs>(out);
  kestrine::desktop::install_file_dialogs(dialogs);
  auto prompt = std::make_shared<kestrine::prompt::ScriptedPrompt>(
      kestrine::prompt::ScriptedPrompt::Mode::Strict);
  kestrine::prompt::install_prompt(prompt);

  FileView view;
  view.setFilename(QString::fromStdString(write("in.bin", counting(18))));
  QPushButton* save = nullptr;
  for (auto* b : view.findChildren<QPushButton*>())
    if (b->text() == "Save Display") save = b;
  ASSERT_NE(save, nullptr);

  save->click();
  EXPECT_EQ(dialogs->last.title, "Specify the name of file to output");
  const std::string expected = " 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\r\n 10 11\r\n";
  EXPECT_EQ(kestrine::testing::file_bytes(out), expected);
  EXPECT_TRUE(prompt->shown().empty());

  // Now it exists: No keeps it, Yes replaces it.
  view.formatList()->setCurrentRow(1);
  prompt->queue_answer(kestrine::prompt::Answer::No);
  save->click();
  EXPECT_EQ(kestrine::testing::file_bytes(out), expected);
  ASSERT_EQ(prompt->texts().size(), 1u);
  EXPECT_EQ(prompt->texts()[0], "That file already exists. Overwrite it?");
  prompt->queue_answer(kestrine::prompt::Answer::Yes);
  save->click();
  EXPECT_EQ(kestrine::testing::file_bytes(out).substr(0, 8), "     256");
  // Nothing of the write is left beside the file.
  for (const auto& e :
       std::filesystem::directory_iterator(std::filesystem::path(out).parent_path()))
    EXPECT_NE(e.path().filename().string().rfind(".writing-", 0), 0u) << e.path();
}

}  // namespace
}  // namespace qel
