// "Scale decays" shows the flip/scale form installed over the main window: Proceed
// leaves the factor for the command, the close box counts as Cancel.
#include "../tests/support/settings_test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include "display/decay/decay_commands.h"
#include "mainwin_qt/dialogs/flip_scale_form.h"
#include "processing/processing_state.h"
#include "util/util_state.h"

namespace orvex::mainwin_qt {
namespace {

class FlipScaleInstall : public util::testing::SettingsTest {
 protected:
  void TearDown() override {
    display::decay_command_services() = {};
    SettingsTest::TearDown();
  }
};

TEST_F(FlipScaleInstall, TheInstalledFormAnswersTheScaleCommand) {
  install_flip_scale_dialog(nullptr);
  auto& show = display::decay_command_services().show_flip_scale_dialog;
  ASSERT_TRUE(show);

  QTimer::singleShot(0, [] {
    auto* shown = qobject_cast<FlipScaleForm*>(QApplication::activeModalWidget());
    ASSERT_NE(shown, nullptr);
    shown->scaleBox()->setEditText("-0.5");
    shown->proceedButton()->click();
  });
  util::util_state().dialog_cancelled = -1;
  show();
  EXPECT_EQ(util::util_state().dialog_cancelled, 0);
  EXPECT_EQ(processing::processing_state().decay_scale, -0.5f);

  QTimer::singleShot(0, [] {
    auto* shown = qobject_cast<FlipScaleForm*>(QApplication::activeModalWidget());
    ASSERT_NE(shown, nullptr);
    shown->close();
  });
  util::util_state().dialog_cancelled = 0;
  show();
  EXPECT_EQ(util::util_state().dialog_cancelled, -1);
  EXPECT_EQ(processing::processing_state().decay_scale, -0.5f);
}

}  // namespace
}  // namespace orvex::mainwin_qt
