// The import window's form driven offscreen: loading shows the first file, the widgets
// reach the command through the control record, and the option handlers show and hide
// their widgets.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QApplication>
#include <QWheelEvent>

#include <filesystem>
#include <fstream>
#include <memory>

#include "db/survey_database.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/window/import_window_state.h"
#include "mainwin_qt/import/import_form.h"
#include "progress/progress.h"
#include "prompt/prompt.h"
#include "prompt/scripted_prompt.h"
#include "support/scratch_folder.h"

namespace orvex::mainwin_qt {
namespace {

using kestrine::prompt::ScriptedPrompt;

class ImportFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kestrine::prompt::install_prompt(prompt_);
    file_ = (scratch_.path() / "dump.txt").string();
    std::ofstream(file_, std::ios::binary) << "S C I N T R E X\nfirst reading\n";
    import::import_options().import_file_names = {file_};
    import::import_options().import_file_count = 1;
  }
  void TearDown() override {
    for (const auto& q : prompt_->unscripted()) ADD_FAILURE() << "unscripted: " << q.text;
  }
  template <typename W>
  W* child(QWidget& form, const char* name) {
    W* w = form.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  std::shared_ptr<ScriptedPrompt> prompt_ =
      std::make_shared<ScriptedPrompt>(ScriptedPrompt::Mode::Strict);
  kestrine::testing::ScratchFolder scratch_{false, "orvex-import-form-"};
  std::string file_;
};

TEST_F(ImportFormTest, LoadShowsTheFileAndTheTabs) {
  ImportForm form;
  form.show();
  EXPECT_EQ(form.windowTitle(), "Import IP Data file");
  EXPECT_EQ(form.textPane()->toPlainText(), "S C I N T R E X\nfirst reading\n");
  EXPECT_EQ(child<QLineEdit>(form, "Text_file_name")->text(), "dump.txt");
  ASSERT_EQ(form.tabs()->count(), 4);
  EXPECT_EQ(form.tabs()->tabText(0), "Data format");
  EXPECT_EQ(form.tabs()->tabText(3), "Coordinate scaling");
  auto* arraytype = child<QComboBox>(form, "Combo_arraytype");
  EXPECT_EQ(arraytype->count(), 9);
  EXPECT_EQ(arraytype->currentText(), "As Defined in File");
  EXPECT_EQ(form.commandButton(3)->text(), "Import Data (no scan)");
  EXPECT_EQ(child<QLineEdit>(form, "Text_pole_spacing")->toolTip(),
            "The station spacing used when collecting pole-pole data");
}

TEST_F(ImportFormTest, TypedOptionsReachTheCommand) {
  ImportForm form;
  form.show();
  child<QLineEdit>(form, "Text_Rx_line_number_0")->setText("150");
  form.commandButton(1)->click();
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{"You must specify the Tx if you define the Rx line number"});
  prompt_->clear();
  child<QLineEdit>(form, "Text_Rx_line_number_0")->clear();
  child<QLineEdit>(form, "Text_coord_scale_0")->setText("0");
  form.commandButton(0)->click();
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{"The coordinate scale value must be non-zero"});
}

// While a file is read, "Number of data" shows nothing of the file read before it.
TEST_F(ImportFormTest, TheCountOfTheFileBeforeIsClearedWhileAFileIsRead) {
  struct CountAtWork : kestrine::progress::SilentProgress {
    QLineEdit* box = nullptr;
    std::vector<std::string> seen;
    void set_busy(bool busy) override {
      if (busy && box) seen.push_back(box->text().toStdString());
    }
  };
  auto progress = std::make_shared<CountAtWork>();
  const auto before = kestrine::progress::install_progress(progress);
  ImportForm form;
  form.show();
  progress->box = child<QLineEdit>(form, "Text_num_input");
  ASSERT_NE(progress->box, nullptr);
  // The count a run before left shown.
  progress->box->setText("57");
  form.commandButton(1)->click();
  kestrine::progress::install_progress(before);
  ASSERT_FALSE(progress->seen.empty());
  for (const std::string& shown : progress->seen) EXPECT_EQ(shown, "");
  // The run's own count is shown when it ends.
  EXPECT_EQ(progress->box->text().toStdString(), import::import_window_state().count_box);
  prompt_->clear();
}

TEST_F(ImportFormTest, HandlersShowAndHideWidgets) {
  ImportForm form;
  form.show();
  form.tabs()->setCurrentIndex(1);
  auto* infinite = child<QCheckBox>(form, "Check_ignore_fixed_Tx_electrode");
  auto* line = child<QLineEdit>(form, "Text_Fixed_Tx_Line");
  EXPECT_TRUE(line->isVisible());
  infinite->click();
  EXPECT_FALSE(line->isVisible());
  infinite->click();
  EXPECT_TRUE(line->isVisible());
  form.tabs()->setCurrentIndex(0);
  auto* arraytype = child<QComboBox>(form, "Combo_arraytype");
  arraytype->setCurrentIndex(7);
  emit arraytype->activated(7);
  EXPECT_EQ(child<QComboBox>(form, "Combo_Tx_current_0")->currentText(), "Current in Amp");
  EXPECT_EQ(child<QComboBox>(form, "Combo_datatype")->currentText(), "Frequency Domain");
}

// The wheel over an option combo box is left to the page it sits on (which scrolls)
// unless the user put the focus in the box; with the focus it changes the choice.
TEST_F(ImportFormTest, TheWheelChangesAComboOnlyWhenItHasTheFocus) {
  ImportForm form;
  form.show();
  auto* combo = child<QComboBox>(form, "Combo_arraytype");
  EXPECT_EQ(combo->focusPolicy(), Qt::StrongFocus);
  const auto wheel_down = [&] {
    const QPointF at(combo->width() / 2.0, combo->height() / 2.0);
    QWheelEvent event(at, combo->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(combo, &event);
    return event.isAccepted();
  };
  const int choice = combo->currentIndex();
  ASSERT_FALSE(combo->hasFocus());
  EXPECT_FALSE(wheel_down());
  EXPECT_EQ(combo->currentIndex(), choice);

  form.activateWindow();
  combo->setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(combo->hasFocus());
  EXPECT_TRUE(wheel_down());
  EXPECT_NE(combo->currentIndex(), choice);
}

TEST_F(ImportFormTest, DoneClosesAndKeepsTheOptions) {
  import::import_options().import_nothing_stored = -1;
  db::survey_database().path = "/data/Survey 1.mdb";
  QWidget main_window;
  install_import_window_services(&main_window);
  {
    ImportForm form;
    form.show();
    import::import_window_state().import_reading_total = 2;
    form.doneButton()->click();
    EXPECT_FALSE(form.isVisible());
  }
  EXPECT_EQ(import::import_options().import_nothing_stored, 0);
  EXPECT_EQ(import::import_window_state().import_reading_total, 0);
  EXPECT_EQ(main_window.windowTitle(), "IP DATABASE Survey 1.mdb");
  db::survey_database().path.clear();
}

}  // namespace
}  // namespace orvex::mainwin_qt
