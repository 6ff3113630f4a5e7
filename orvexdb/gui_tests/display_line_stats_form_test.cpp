// The line-statistics and data-mask windows, offscreen: their lists and boxes reach the
// behaviour, and the crossplot reaches the graph control.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <memory>
#include <optional>

#include "../tests/support/config_folder_override.h"
#include "display/statistics/crossplot_state.h"
#include "display/display_state.h"
#include "display/node/node_display_state.h"
#include "mainwin_qt/display/line_stats_form.h"
#include "prompt/prompt.h"
#include "prompt/scripted_prompt.h"
#include "qelplot/grapher.h"
#include "view/view_state.h"

namespace orvex::mainwin_qt {
namespace {

using kestrine::prompt::ScriptedPrompt;

class LineStatsForms : public ::testing::Test {
 protected:
  void SetUp() override {
    kestrine::prompt::install_prompt(prompt_);
    config_folder_.emplace(config_.path().toStdString());
    view::ViewState& d = view::view_state();
    d.display_plot_points = {0, 25, 50};
    d.plot_point_count = 2;
    d.display_levels = {0, 12.5, 25};
    d.level_count = 2;
    d.display_readings.assign(1, db::ReadingWithTexts{});
    d.reading_cell.assign(1, {0, 0, 0});
    for (int k = 1; k <= 2; ++k) {
      db::ReadingWithTexts r;
      r.UseReading = r.UseRes = r.UseIP = -1;
      r.PlotPoint = 25.0 * k;
      r.ApparentResistivity = 100.0 * k;
      r.Mx = 10.0 * k;
      r.SD = k;
      r.TransmitterCurrent = 1;
      d.display_readings.push_back(r);
      d.reading_cell.push_back({0, k, k});
    }
    d.display_reading_count = 2;
  }
  void TearDown() override {
    for (const auto& q : prompt_->unscripted()) ADD_FAILURE() << "unscripted: " << q.text;
    config_folder_.reset();
  }
  std::shared_ptr<ScriptedPrompt> prompt_ =
      std::make_shared<ScriptedPrompt>(ScriptedPrompt::Mode::Strict);
  QTemporaryDir config_;
  std::optional<orvex::testing::ConfigFolderOverride> config_folder_;
};

TEST_F(LineStatsForms, TheCrossplotFollowsTheListsAndTheMaskBoxes) {
  auto* form = new LineStatsForm;
  EXPECT_EQ(form->windowTitle(), "Data Statistics Display");
  EXPECT_EQ(form->leftAxis()->count(), 11);
  EXPECT_EQ(form->leftAxis()->currentText(), "Rho");
  EXPECT_EQ(form->rightAxis()->currentText(), "Mx");
  EXPECT_EQ(display::crossplot_state().point_count, 2);
  EXPECT_TRUE(display::display_state().line_stats_open);

  form->leftAxis()->activated(display::kQuantitySD);
  EXPECT_EQ(display::crossplot_state().left_quantity, display::kQuantitySD);
  EXPECT_EQ(display::crossplot_state().plot_data.at(1, 2), 2.0);

  form->maskDepth()->setText("20");
  form->maskButton(0)->click();
  EXPECT_EQ(view::view_state().display_readings[1].DataMask, 0);
  EXPECT_EQ(view::view_state().display_readings[2].DataMask, 1);

  form->close();  // deleted on close
  EXPECT_FALSE(display::display_state().line_stats_open);
}

TEST_F(LineStatsForms, TheRightAxisOfTheGraphCarriesTheRightQuantity) {
  auto* form = new LineStatsForm;
  form->resize(900, 600);
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
  auto* graph = form->findChild<qel::Grapher*>();
  ASSERT_NE(graph, nullptr);
  // "Rho" (100, 200) on the left, "Mx" (10, 20) on the right.
  EXPECT_EQ(graph->YAxisMin(), 100);
  EXPECT_EQ(graph->YAxisMax(), 200);
  EXPECT_EQ(graph->YRightAxisMin(), 10);
  EXPECT_NEAR(graph->YRightAxisMax(), 20, 1e-4);
  // One quantity on both lists: the right side repeats the left one.
  form->rightAxis()->activated(display::kQuantityRho);
  EXPECT_GE(graph->YRightAxisMin(), graph->YRightAxisMax());
  form->close();
}

TEST_F(LineStatsForms, TheDataMaskBoxesAreCheckedBeforeAnythingIsWritten) {
  DataMaskForm form;
  EXPECT_EQ(form.windowTitle(), "Mask Data for Export");
  form.box(0)->setText("25");
  form.applyButton(1)->click();
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{
                "You must specify either a minimum or maximum depth to use for masking"});
}

}  // namespace
}  // namespace orvex::mainwin_qt
