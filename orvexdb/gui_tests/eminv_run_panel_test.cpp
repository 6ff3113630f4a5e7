// The run panel's widgets follow the run state, and its buttons and the "EM modelling"
// menu's run items reach the run commands.
#include "tests/eminv/eminv_records_test_support.h"

#include "eminv/run_commands/em_run_commands.h"
#include "eminv/run_driver/em_run_state.h"
#include "eminv_qt/em_modelling_menu.h"
#include "eminv_qt/em_run_panel.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

namespace orvex::eminv_qt {
namespace {

class RunPanelFormTest : public eminv::testing::EmRecordsTest {
 protected:
  void SetUp() override {
    EmRecordsTest::SetUp();
    eminv::reset_em_run_state();
    auto* log = new QPlainTextEdit(&frame_);
    log->setObjectName(QStringLiteral("TextBox_EMLayer_progress"));
    (new QProgressBar(&frame_))->setObjectName(QStringLiteral("ProgressBar"));
    for (int i = 0; i < 2; ++i) {
      buttons_[i] = new QPushButton(&frame_);
      buttons_[i]->setObjectName(QStringLiteral("Command_stop_EMLayer"));
      buttons_[i]->setProperty("Index", i);
    }
    skip_ = new QLineEdit(&frame_);
    skip_->setObjectName(QStringLiteral("Text_EMLayer_skip"));
    done_ = new QPushButton(&frame_);
    done_->setObjectName(QStringLiteral("Command_done_EMLayer_progress"));
    bind_em_run_panel(&frame_);
  }
  void TearDown() override {
    eminv::reset_em_run_state();
    EmRecordsTest::TearDown();
  }
  QGroupBox frame_;
  QPushButton* buttons_[2] = {};
  QLineEdit* skip_ = nullptr;
  QPushButton* done_ = nullptr;
};

TEST_F(RunPanelFormTest, TheMenuArmsThePanelAndDoneClosesIt) {
  QMainWindow window;
  add_em_modelling_menu(window.menuBar(), &window);
  QAction* item = window.findChild<QAction*>(QStringLiteral("menu_run_emlayer_inversion_3"));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(), "Run progressive EMLayer inversion");
  item->trigger();
  EXPECT_EQ(eminv::em_run_state().em_run_mode, 3);
  show_em_run_panel(&frame_);
  EXPECT_FALSE(frame_.isHidden());
  EXPECT_EQ(buttons_[0]->text(), "Start");
  EXPECT_EQ(buttons_[1]->text(), "Pause");
  EXPECT_FALSE(buttons_[1]->isEnabled());
  EXPECT_EQ(skip_->text(), "1");
  skip_->setText("3");
  emit skip_->textEdited("3");
  EXPECT_EQ(eminv::em_run_state().panel.skip_text, "3");
  ASSERT_NE(window.findChild<QAction*>(QStringLiteral("menu_emlayer_run_forward_model_4")),
            nullptr);
  ASSERT_NE(window.findChild<QAction*>(QStringLiteral("menu_emlayer_decimate")), nullptr);

  // Pause of a running run posts the request; Done hides the panel.
  eminv::em_run_state().panel.stop_caption[1] = "Pause";
  buttons_[1]->setEnabled(true);
  buttons_[1]->click();
  EXPECT_EQ(eminv::em_run_state().em_run_state, 1);
  done_->click();
  EXPECT_TRUE(frame_.isHidden());
  EXPECT_FALSE(eminv::em_run_state().panel.frame_visible);
}

}  // namespace
}  // namespace orvex::eminv_qt
