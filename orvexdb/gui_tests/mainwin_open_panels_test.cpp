// Opening a survey in the window as the start-up shows it (the start panel up, the
// working panels hidden): both panels show the first node, drawn at the size they take
// when they are shown, as showing the node again draws them, and no redraw for the
// panels' resizing is left to draw it once more.
#include "real_survey_window.h"

#include "db/survey_database.h"
#include "display/node/node_display_state.h"
#include "display/pseudosection/pseudosection_panel.h"
#include "mainwin/database/database_file_open.h"
#include "mainwin/database/survey_close.h"

#include <QImage>

#include <vector>

namespace orvex::mainwin_qt::testing {
namespace {

class OpenPanelsTest : public RealSurveyWindowTest {
 protected:
  // A window as the start-up leaves it without stored settings, shown.
  void start_window() {
    shell_.reset();
    form_.reset();
    form_ = std::make_unique<DatabaseForm>();
    shell_ = std::make_unique<MainWindowShell>(*form_);
    display::display_state().panel_count = 2;
    shell_->set_panel_colour_section(0, 0);
    shell_->set_panel_colour_section(1, 1);
    form_->show();
    QApplication::processEvents();
  }
  static std::vector<QImage> pictures() {
    std::vector<QImage> shown;
    for (display::PanelApi* panel : display::display_controls().panels)
      if (auto* drawn = dynamic_cast<display::PseudosectionPanel*>(panel))
        shown.push_back(drawn->picture.image());
    return shown;
  }
  static bool holds_a_drawing(const QImage& picture) {
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        if ((picture.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu) return true;
    return false;
  }
};

TEST_F(OpenPanelsTest, BothPanelsShowTheFirstNodeOnceAsShowingItAgainDrawsThem) {
  create_database();
  import_file("iris-prosys/ip_data_normal.bin");
  std::string file = db::survey_database().path;
  mainwin::close_database(*shell_);

  start_window();
  int32_t status = -1;
  mainwin::open_database(*shell_, mainwin::kOpenDatabase, file, status);
  ASSERT_EQ(status, 0);
  // Showing the working panels resized them before the node was drawn at those sizes.
  EXPECT_FALSE(form_->resizeTimer()->isActive()) << "a redraw of the same node is waiting";
  QApplication::processEvents();
  const std::vector<QImage> opened = pictures();
  ASSERT_EQ(opened.size(), 2u);
  for (size_t p = 0; p < opened.size(); ++p) {
    SCOPED_TRACE("panel " + std::to_string(p + 1));
    EXPECT_GT(opened[p].width(), 1);
    EXPECT_GT(opened[p].height(), 1);
    EXPECT_TRUE(holds_a_drawing(opened[p]));
  }

  show_first_node();
  const std::vector<QImage> again = pictures();
  ASSERT_EQ(again.size(), opened.size());
  for (size_t p = 0; p < opened.size(); ++p) {
    SCOPED_TRACE("panel " + std::to_string(p + 1));
    EXPECT_TRUE(again[p] == opened[p]);
  }
}

}  // namespace
}  // namespace orvex::mainwin_qt::testing
