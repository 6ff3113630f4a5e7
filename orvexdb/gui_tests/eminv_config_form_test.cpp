// The "EM Inversion configuration data" form follows its window: it installs itself for
// the result display, shows the grids it is given, hands cell clicks and buttons over
// and clears the open flag when it closes.
#include "tests/eminv/eminv_config_window_test_support.h"

#include "eminv_qt/em_config_form.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace orvex::eminv_qt {
namespace {

class EmConfigFormTest : public eminv::testing::EmConfigTest {};

TEST_F(EmConfigFormTest, FormShowsTheStationAndHandsClicksToTheWindow) {
  auto form = std::make_unique<EmConfigForm>(nullptr);
  eminv::EmConfigView* view = eminv::em_result_display_state().controls.config_window;
  ASSERT_EQ(view, &form->window());
  set_station({{0.1f, 1}, {0.2f, 2}});
  view->show();
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(view::view_state().em_inversion_config_open);
  view->set_text(eminv::ConfigBox::Text_controlID, 0, "1");
  view->display_EM_decay();

  auto* name = form->findChild<QLineEdit*>(QStringLiteral("Text_control_name"));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->text(), QStringLiteral("control"));
  auto* grid = form->findChild<QTableWidget*>(QStringLiteral("GridEMDecay"));
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->rowCount(), 3);
  EXPECT_EQ(grid->item(2, eminv::kDecayUseColumn)->text(), QStringLiteral("Force On"));
  emit grid->cellClicked(2, eminv::kDecayUseColumn);
  EXPECT_EQ(grid->item(2, eminv::kDecayUseColumn)->text(), QStringLiteral("No"));

  // "Save settings for this reading" without a stored inversion does nothing.
  for (QPushButton* b : form->findChildren<QPushButton*>(QStringLiteral("Command_save_flags")))
    b->click();
  EXPECT_TRUE(messages().empty());

  form->unload();
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(view::view_state().em_inversion_config_open);
  form.reset();
  EXPECT_EQ(eminv::em_result_display_state().controls.config_window, nullptr);
}

}  // namespace
}  // namespace orvex::eminv_qt
