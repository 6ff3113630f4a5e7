// The mesh editor as widgets, offscreen: what the opening shows, the node lines in the
// pictures, the tabs, a count typed key by key, a keep flag clicked, and Continue.
#include "tests/support/settings_test_support.h"

#include "export_qt/mesh_editor_form.h"
#include "export_qt/mesh_picture.h"

#include "export/output_window_state.h"
#include "util/util_state.h"

#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace orvex::export_qt {
namespace {

class MeshEditorFormTest : public util::testing::SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    auto& state = output::output_window_state();
    state.mesh_node_lists = {std::vector<double>{0, 50, 100, 150}, std::vector<double>{0, 50, 100},
                             std::vector<double>{100, 125, 150, 175, 200}};
    util::util_state().dialog_cancelled = -1;
  }
};

TEST_F(MeshEditorFormTest, OpeningShowsAxisXAndDrawsEveryNodeLine) {
  MeshEditorForm form;
  EXPECT_EQ(form.windowTitle(), "Mesh Definitions");
  EXPECT_EQ(form.node_grid()->rowCount(), 3);
  EXPECT_EQ(form.count_box(0)->text(), "9");
  EXPECT_EQ(form.count_box(3)->text(), "2376");
  EXPECT_EQ(form.button("Command_padding")->text(), "Padding Definitions");
  EXPECT_FALSE(form.button("Command_apply_core_mesh_changes")->isEnabled());

  const auto& view = form.editor().view;
  const QImage& plan = form.plan()->image();
  ASSERT_EQ(plan.width(), static_cast<int>(view.plan.width));
  const QRgb ink = form.plan()->palette().color(QPalette::Text).rgb();
  const QRgb paper = form.plan()->palette().color(QPalette::Base).rgb();
  ASSERT_NE(ink, paper);
  // Along Y = 25, inside a core cell, every X node has its line and the cells between
  // are blank.
  const int middle = static_cast<int>(view.plan.height - (25 - view.y_view_min) * view.y_factor);
  const auto& xs = output::output_window_state().mesh_axes[output::kMeshAxisX].node_positions;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    const double x = (xs[i] - view.x_view_min) * view.x_factor;
    EXPECT_EQ(plan.pixel(static_cast<int>(std::floor(x)), middle), ink) << xs[i];
    if (i + 1 < xs.size() && xs[i + 1] - xs[i] >= 50) {
      const double between = (xs[i] + xs[i + 1]) / 2;
      EXPECT_EQ(plan.pixel(static_cast<int>((between - view.x_view_min) * view.x_factor), middle),
                paper);
    }
  }
}

TEST_F(MeshEditorFormTest, TabsShowAndHideTheirFrames) {
  MeshEditorForm form;
  form.show();
  // The padding frames' own flag: the plan frame covers them until "Padding Definitions".
  auto* start = form.findChild<QGroupBox*>("Frame_start_padding");
  form.tabs()->setCurrentIndex(2);
  EXPECT_TRUE(start->isHidden());
  EXPECT_EQ(form.node_grid()->rowCount(), 24);
  form.tabs()->setCurrentIndex(3);
  EXPECT_FALSE(form.findChild<QFrame*>("Frame_mesh_display")->isVisible());
  form.tabs()->setCurrentIndex(0);
  EXPECT_TRUE(form.findChild<QFrame*>("Frame_mesh_display")->isVisible());
  EXPECT_FALSE(start->isHidden());
  // What the plan frame covers is not on show; its button uncovers it.
  EXPECT_FALSE(start->isVisible());
  QTest::mouseClick(form.button("Command_padding"), Qt::LeftButton);
  EXPECT_TRUE(start->isVisible());
  EXPECT_FALSE(form.findChild<QFrame*>("Frame_mesh_plan")->isVisible());
}

TEST_F(MeshEditorFormTest, CountsTypedKeyByKeyAndAKeepFlagClicked) {
  MeshEditorForm form;
  form.show();
  QTest::mouseClick(form.button("Command_padding"), Qt::LeftButton);
  EXPECT_FALSE(form.findChild<QFrame*>("Frame_mesh_plan")->isVisible());
  QLineEdit* count = form.padding_count(output::PaddingSide::Start);
  count->selectAll();
  QTest::keyClicks(count, "12");
  EXPECT_EQ(form.padding_grid(output::PaddingSide::Start)->rowCount(), 12);
  EXPECT_EQ(form.padding_grid(output::PaddingSide::Start)->item(0, 1)->text(), "2048");
  EXPECT_TRUE(form.button("Command_apply_core_mesh_changes")->isEnabled());

  QTableWidget* grid = form.node_grid();
  const QRect keep = grid->visualItemRect(grid->item(1, 1));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, keep.center());
  EXPECT_EQ(form.count_box(0)->text(), "8");
  EXPECT_EQ(grid->item(1, 1)->checkState(), Qt::Unchecked);
}

TEST_F(MeshEditorFormTest, ContinueClosesAcceptedAndClearsTheCancelFlag) {
  MeshEditorForm form;
  form.show();
  QTest::mouseClick(form.button("Command_Done_Mesh"), Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(util::util_state().dialog_cancelled, 0);
}

}  // namespace
}  // namespace orvex::export_qt
