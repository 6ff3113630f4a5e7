// The EM output window as widgets: the main window's "EM modelling" item refuses without
// a control, and the form hands its boxes to the window's check.
#include "eminv_qt/em_output_window_form.h"
#include "mainwin_qt/shell/database_form.h"
#include "mainwin_qt/shell/main_window_shell.h"

#include "db/readings/current_reading_dataset.h"
#include "db/survey_database.h"
#include "eminv/em_inversion_state.h"

#include "prompt/prompt.h"
#include "prompt/scripted_prompt.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace orvex::eminv_qt {
namespace {

using kestrine::prompt::ScriptedPrompt;

class EmOutputWindowFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = kestrine::prompt::install_prompt(prompt_);
    db::reset_survey_database();
    eminv::reset_em_inversion_state();
  }
  void TearDown() override { kestrine::prompt::install_prompt(previous_); }
  std::shared_ptr<ScriptedPrompt> prompt_ =
      std::make_shared<ScriptedPrompt>(ScriptedPrompt::Mode::Strict);
  std::shared_ptr<kestrine::prompt::Prompt> previous_;
};

TEST_F(EmOutputWindowFormTest, TheMenuItemRefusesWithoutAControl) {
  mainwin_qt::DatabaseForm form;
  mainwin_qt::MainWindowShell shell(form);
  auto* menu = form.menuBar()->findChild<QMenu*>(QStringLiteral("menu_EM_modelling"));
  ASSERT_NE(menu, nullptr);
  QAction* item = nullptr;
  for (QAction* a : menu->actions())
    if (a->objectName() == QStringLiteral("menu_output_emlayer_inversion")) item = a;
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text().toStdString(), "Output EMLayer inversion");
  db::current_reading_dataset().node_id = 1;
  item->trigger();
  db::current_reading_dataset().node_id = 0;
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"There are no control parameters defined"});
}

TEST_F(EmOutputWindowFormTest, OutputDataChecksTheBoxesAsTyped) {
  EmOutputWindowForm form;
  form.zCellBox()->setText(QStringLiteral("abc"));
  form.outputButton()->click();
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"The z cell size is invalid"});
  // Read back from the definitions: the boxes show the stored values.
  eminv::em_inversion_state().output_definitions.ZCellSize = 10;
  eminv::em_inversion_state().output_definitions.MaxError = 0.5f;
  form.window().display_output_values();
  form.load();
  EXPECT_EQ(form.zCellBox()->text().toStdString(), "10.0");
  EXPECT_EQ(form.maxErrorBox()->text().toStdString(), "0.50");
}

}  // namespace
}  // namespace orvex::eminv_qt
