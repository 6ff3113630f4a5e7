// The About box, the memory monitor, the file-environment window and the small windows,
// driven offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "mainwin/diagnostics/memory_probe.h"
#include "mainwin_qt/dialogs/about_form.h"
#include "mainwin_qt/dialogs/file_environment_form.h"
#include "mainwin_qt/dialogs/memory_monitor_form.h"
#include "mainwin_qt/dialogs/small_windows.h"
#include "prompt/prompt.h"
#include "prompt/scripted_prompt.h"

namespace orvex::mainwin_qt {
namespace {

using kestrine::prompt::ScriptedPrompt;

class SmallWindows : public ::testing::Test {
 protected:
  void SetUp() override { kestrine::prompt::install_prompt(prompt_); }
  void TearDown() override {
    for (const auto& q : prompt_->unscripted()) ADD_FAILURE() << "unscripted: " << q.text;
  }
  std::shared_ptr<ScriptedPrompt> prompt_ =
      std::make_shared<ScriptedPrompt>(ScriptedPrompt::Mode::Strict);
};

mainwin::PathSources path_of(std::string process_path) {
  mainwin::PathSources s = mainwin::system_path_sources();
  s.system_path = [] { return std::string(); };
  s.process_path = [process_path] { return process_path; };
  return s;
}

TEST_F(SmallWindows, AboutBoxShowsVersionAndClearsTheSearchForABlankName) {
  AboutForm about;
  EXPECT_EQ(about.versionLabel()->text(), "Version 5.8.72");
  EXPECT_EQ(about.titleLabel()->text(), "Kestrine");
  about.show();
  EXPECT_FALSE(about.findPanel()->isVisible());
  about.findPanelButton()->click();
  EXPECT_TRUE(about.findPanel()->isVisible());
  about.filePathBox()->setText("left from before");
  about.fileNameBox()->setText("   ");
  about.findButton()->click();
  EXPECT_TRUE(about.filePathBox()->text().isEmpty());
  // With no system information program set, the one message.
  prompt_->queue_answer(kestrine::prompt::Answer::Ok);
  about.systemInfoButton()->click();
  EXPECT_EQ(prompt_->texts(),
            (std::vector<std::string>{"System Information Is Unavailable At This Time"}));
  about.doneButton()->click();
  EXPECT_FALSE(about.isVisible());
}

TEST_F(SmallWindows, MemoryMonitorProbeCaptionsAndLabels) {
  MemoryMonitorForm form;
  EXPECT_EQ(form.windowTitle(), "Maximum Memory");
  EXPECT_EQ(form.timer()->interval(), 1000);
  EXPECT_TRUE(form.timer()->isActive());
  EXPECT_TRUE(form.useArrayBox()->isChecked());
  EXPECT_TRUE(form.typeOption(0)->isChecked());
  EXPECT_EQ(form.changeLabel(0)->text(), "0 bytes");
  EXPECT_TRUE(form.loadLabel()->text().endsWith("%"));
  EXPECT_EQ(form.sizeLabel()->text(), "0MB");

  form.monitor().probe().set_budget(mainwin::MemoryProbe::kBlockBytes);
  form.typeOption(1)->click();  // Byte
  form.actionButton()->click();
  EXPECT_EQ(form.actionButton()->text(), "Stop");
  EXPECT_EQ(form.timer()->interval(), 100);
  form.tick();
  EXPECT_EQ(form.sizeLabel()->text(), "25MB");
  form.tick();  // a second block would pass the budget
  EXPECT_EQ(form.actionButton()->text(), "Reset");
  EXPECT_EQ(form.timer()->interval(), 1000);
  form.actionButton()->click();
  EXPECT_EQ(form.actionButton()->text(), "Start");
  EXPECT_EQ(form.sizeLabel()->text(), "0MB");
  EXPECT_EQ(form.monitor().probe().held_bytes(), 0u);
}

TEST_F(SmallWindows, FileEnvironmentWindowReportsAndCopies) {
  FileEnvironmentForm form(nullptr, path_of("/nonexistent-folder"));
  EXPECT_TRUE(form.windowTitle().startsWith("Check File Environment "));
  EXPECT_FALSE(form.currentFolderBox()->text().isEmpty());
  form.reportButton(2)->click();
  const QString shown = form.reportBox()->toPlainText();
  EXPECT_TRUE(shown.contains("System PATH environment variables\n")) << shown.toStdString();
  EXPECT_TRUE(
      shown.contains("/nonexistent-folder/\n\tFull Path Name: /nonexistent-folder/\n"
                     "\tFolder does not exist"));
  form.copyButton()->click();
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), form.check().report());
  // A blank file name leaves the report as it was.
  form.fileNameBox()->setText("  ");
  form.reportButton(0)->click();
  EXPECT_EQ(form.reportBox()->toPlainText(), shown);
}

TEST_F(SmallWindows, FileViewerOpensOnceAndSystemFilesRunsModally) {
  QWidget main_window;
  SmallWindowCommands commands(&main_window);
  FileViewerForm* first = commands.menu_file_view();
  EXPECT_TRUE(first->isVisible());
  EXPECT_TRUE(first->fileViewFrame()->isVisible());
  EXPECT_FALSE(first->reportFrame()->isVisible());
  EXPECT_EQ(commands.menu_file_view(), first);
  EXPECT_EQ(main_window.findChildren<FileViewerForm*>().size(), 1);
  first->doneButton()->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(commands.fileViewer(), nullptr);
  FileViewerForm* again = commands.menu_file_view();
  EXPECT_NE(again, nullptr);
  again->close();

  bool modal = false;
  QTimer::singleShot(0, [&] {
    QWidget* w = QApplication::activeModalWidget();
    modal = w && w->objectName() == "Form_find_file";
    if (w) static_cast<QDialog*>(w)->accept();
  });
  commands.menu_system_files();
  EXPECT_TRUE(modal);
}

TEST_F(SmallWindows, DataSourcePromptAnswers) {
  {
    DataSourcePrompt prompt;
    EXPECT_EQ(prompt.windowTitle(), "DataSource Type");
    EXPECT_EQ(prompt.selectedSource(), 0);
    prompt.sourceOption(1)->click();
    prompt.show();
    prompt.okButton()->click();
    EXPECT_FALSE(prompt.pCancel);
    EXPECT_FALSE(prompt.isVisible());
    EXPECT_EQ(prompt.selectedSource(), 1);
  }
  {
    DataSourcePrompt prompt;
    prompt.pCancel = false;
    prompt.show();
    prompt.cancelButton()->click();
    EXPECT_TRUE(prompt.pCancel);
  }
  WhatsNewForm whats_new;
  EXPECT_EQ(whats_new.windowTitle(), "vorlund System Files");
  EXPECT_TRUE(whats_new.reportBox()->toPlainText().isEmpty());
}

}  // namespace
}  // namespace orvex::mainwin_qt
