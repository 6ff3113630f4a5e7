// The main window offscreen: its panel tree of splitters, the resize chain from the
// window down to the pseudosection panels, the redraw timer, and the window as the
// processing layer's form for the display reset.
#include "mainwin_qt/shell/database_form.h"

#include "commands/main_window_services.h"
#include "processing/display_reset.h"
#include "processing/processing_state.h"
#include "qelsplit/splitter.h"
#include "view/view_state.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace orvex::mainwin_qt {
namespace {

using mainwin::Ctl;

TEST(DatabaseFormWindow, HasThePanelTreeWithItsSplitterSettings) {
  DatabaseForm form;
  EXPECT_EQ(processing::processing_state().database_form, &form);
  struct Case {
    Ctl splitter;
    int orientation, size;
    float ratio;
    int min1, min2;
    const char* child1;
    const char* child2;
  };
  const Case cases[] = {
      {Ctl::Splitter_database, 1, 125, 0.24f, 2000, 8000, "Picture_display_list",
       "Picture_splitter_right"},
      {Ctl::Splitter_pseudosection, 2, 125, 0.673f, 255, 2600, "Picture_pseudosection_upper",
       "Picture_pseudo_lower"},
      {Ctl::Splitter_plot_display, 2, 75, 0.8f, 255, 255, "Picture_plot_upper",
       "Picture_plot_lower"},
  };
  for (const auto& c : cases) {
    qel::Splitter* s = form.splitter(c.splitter);
    ASSERT_NE(s, nullptr) << mainwin::control_name(c.splitter);
    EXPECT_EQ(s->Orientation(), c.orientation);
    EXPECT_EQ(s->SplitterSize(), c.size);
    EXPECT_FLOAT_EQ(s->RatioFromTop(), c.ratio);
    EXPECT_EQ(s->MinSize1(), c.min1);
    EXPECT_EQ(s->MinSize2(), c.min2);
    EXPECT_EQ(s->Child1(), c.child1);
    EXPECT_EQ(s->Child2(), c.child2);
  }
  EXPECT_TRUE(form.splitter(Ctl::Splitter_database)->isHidden());
  EXPECT_FALSE(form.control(Ctl::Picture_database)->isHidden());
  EXPECT_NE(form.graph(Ctl::Grapher_electrodes), nullptr);
  EXPECT_NE(form.control(Ctl::QelPseudosectionDisplay, 1), nullptr);
}

TEST(DatabaseFormWindow, WindowResizeRunsThePanelChain) {
  DatabaseForm form;
  form.splitter(Ctl::Splitter_database)->show();
  form.show();
  form.resize(1000, 700);  // 15000 x 10500 twips at 96 dpi
  QApplication::processEvents();
  const mainwin::ControlBox client = form.box(Ctl::Splitter_database);
  EXPECT_EQ(client.width, form.centralWidget()->width() * 15);
  // The left panel ends at the bar: 0.24 of the width less half the bar.
  const mainwin::ControlBox left = form.box(Ctl::Picture_display_list);
  EXPECT_NEAR(left.width, 0.24 * client.width - 62, 15);
  // The left panel's tree is 72 twips narrower than the panel.
  EXPECT_NEAR(form.box(Ctl::TreeView_structure).width, left.width - 72, 15);
  // The two pseudosection panels share the lower panel's height.
  const mainwin::ControlBox p0 = form.box(Ctl::QelPseudosectionDisplay, 0);
  const mainwin::ControlBox p1 = form.box(Ctl::QelPseudosectionDisplay, 1);
  const mainwin::ControlBox lower = form.box(Ctl::Picture_pseudo_lower);
  EXPECT_NEAR(p0.height, lower.height / 2.0, 15);
  EXPECT_NEAR(p1.top, lower.height / 2.0, 15);
  EXPECT_EQ(p1.width, lower.width);
  // The upper right panel is wide enough: its layout armed the timer.
  EXPECT_TRUE(form.resizeTimer()->isActive());
  EXPECT_EQ(form.resizeTimer()->interval(), mainwin::kResizeTimerInterval);
}

TEST(DatabaseFormWindow, TimerTickDisarmsAndRedrawsThroughTheServices) {
  DatabaseForm form;
  std::vector<std::string> log;
  commands::MainWindowDisplay display;
  display.refresh_database_display = [&](bool& flag) {
    log.push_back(flag ? "refresh True" : "refresh False");
  };
  display.clear_site_map_drawn = [&] { log.push_back("site map"); };
  form.resizeTimer()->start(500);
  form.timerResizeTick(display);
  EXPECT_FALSE(form.resizeTimer()->isActive());
  EXPECT_TRUE(log.empty());  // nothing on display
  auto& d = view::view_state();
  d.plot_point_count = 3;
  d.pseudosection_x_max = 10;
  d.pseudosection_y_max = 5;
  form.timerResizeTick(display);
  // Combo_view has no selection yet: the plan view's site map is drawn again.
  EXPECT_EQ(log, (std::vector<std::string>{"site map", "refresh True"}));
}

TEST(DatabaseFormWindow, DisplayResetReturnsToTheStartPanel) {
  DatabaseForm form;
  form.splitter(Ctl::Splitter_database)->show();
  form.control(Ctl::Picture_database)->hide();
  form.set_program_label(2, "Loading");
  processing::clear_database_form();
  EXPECT_TRUE(form.splitter(Ctl::Splitter_database)->isHidden());
  EXPECT_FALSE(form.control(Ctl::Picture_database)->isHidden());
  EXPECT_TRUE(static_cast<QLabel*>(form.control(Ctl::Label_program, 2))->text().isEmpty());
}

TEST(DatabaseFormWindow, ClosingTheWindowUninstallsIt) {
  { DatabaseForm form; }
  EXPECT_EQ(processing::processing_state().database_form, nullptr);
}

}  // namespace
}  // namespace orvex::mainwin_qt
