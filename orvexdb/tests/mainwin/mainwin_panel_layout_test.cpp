// The main window's panel layouts as formulas over boxes: one table per panel, the
// guards that keep small panels as they were, no negative sizes, the window's own
// resize, and the redraw timer's tick recorded through the window and its services.
#include "mainwin/shell/main_window_layout.h"

#include "commands/main_window_services.h"
#include "display/display_state.h"
#include "processing/processing_state.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex::mainwin {
namespace {

using C = Ctl;

struct Expect {
  Ctl control;
  int32_t index;
  enum Field { Left, Top, Width, Height } field;
  int32_t value;
};

int32_t field_of(const ControlBox& b, Expect::Field f) {
  switch (f) {
    case Expect::Left:
      return b.left;
    case Expect::Top:
      return b.top;
    case Expect::Width:
      return b.width;
    default:
      return b.height;
  }
}

void check(const PanelBoxes& b, const std::vector<Expect>& table) {
  for (const auto& e : table)
    EXPECT_EQ(field_of(b.get(e.control, e.index), e.field), e.value)
        << control_name(e.control) << "(" << e.index << ") field " << e.field;
}

// Design heights and widths that the formulas read.
PanelBoxes left_panel_design() {
  PanelBoxes b;
  b.at(C::Frame_select_data) = {0, 0, 3000, 2400};
  b.at(C::Frame_pseudosection_display_options) = {0, 0, 3000, 900};
  b.at(C::Command_show_list) = {0, 0, 3000, 300};
  b.at(C::Frame_database_stats) = {0, 0, 3600, 600};
  b.at(C::Command_done_EMLayer_progress) = {0, 0, 600, 300};
  b.at(C::Combo_data_type) = {1000, 0, 0, 300};
  b.at(C::Combo_Rx_line, 1).visible = false;
  b.at(C::Combo_Tx_line, 1).visible = true;
  return b;
}

TEST(MainWindowLeftPanel, FormulasAtWidth2900) {
  PanelBoxes b = left_panel_design();
  ASSERT_TRUE(layout_display_list(2900, 9000, b));
  const int32_t s = 2900 - 72;  // Frame_select_data width
  check(b, {
               {C::TreeView_structure, 0, Expect::Width, 2828},
               // ends 15 twips above the selection frame
               {C::TreeView_structure, 0, Expect::Height, 9000 - 2400 - 900 - 300 - 75 - 15},
               {C::Text_num_data, 0, Expect::Width, 3600 - 1920},
               {C::Text_NumSkipped, 0, Expect::Width, 3600 - 1920},
               {C::Frame_pseudosection_display_options, 0, Expect::Top, 9000 - 900 - 30},
               {C::Frame_pseudosection_display_options, 0, Expect::Width, 2765},
               {C::Command_show_list, 0, Expect::Width, 2765},
               {C::Command_show_list, 0, Expect::Top, 9000 - 900 - 375},
               {C::Frame_select_data, 0, Expect::Width, s},
               {C::Frame_select_data, 0, Expect::Top, 9000 - 2400 - 900 - 300 - 75},
               {C::Frame_EMLayer_process, 0, Expect::Top, 5325},
               {C::Frame_EMLayer_process, 0, Expect::Width, s},
               {C::TextBox_EMLayer_progress, 0, Expect::Width, s - 120},
               {C::ProgressBar, 0, Expect::Width, s - 120},
               {C::Command_done_EMLayer_progress, 0, Expect::Left, s - 600},
               {C::Combo_view, 0, Expect::Width, s - 1035},
               {C::Combo_array, 0, Expect::Width, s - 1035},
               // (2828 - 1035) / 2 - 15 = 881.5, half to even
               {C::Combo_data_type, 0, Expect::Width, 882},
               {C::Combo_frequency, 0, Expect::Width, 882},
               {C::Combo_frequency, 0, Expect::Left, 1000 + 882 + 15},
               // item (1) hidden: item (0) as wide as Combo_array
               {C::Combo_Rx_line, 0, Expect::Width, s - 1035},
               // item (1) shown: both as wide as Combo_data_type, (1) under Combo_frequency
               {C::Combo_Tx_line, 0, Expect::Width, 882},
               {C::Combo_Tx_line, 1, Expect::Width, 882},
               {C::Combo_Tx_line, 1, Expect::Left, 1897},
               {C::Text_data_count, 0, Expect::Width, s - 1035},
               {C::Frame_database_stats, 0, Expect::Width, s},
               {C::Frame_database_stats, 0, Expect::Top, 5325},
               {C::TreeView_filelist, 0, Expect::Top, 5325 + 600 - 30},
               // S/3 + 125 = 1067.67; 2S/3 + 125 = 2010.33
               {C::Check_use_data, 4, Expect::Left, 1068},
               {C::Check_use_data, 5, Expect::Left, 2010},
           });
}

TEST(MainWindowLeftPanel, GuardKeepsSmallPanelsAsTheyWere) {
  for (auto [w, h] : {std::pair{1999, 9000}, std::pair{3000, 3999}}) {
    PanelBoxes b = left_panel_design();
    const auto before = b.all();
    EXPECT_FALSE(layout_display_list(w, h, b));
    EXPECT_EQ(b.all(), before);
  }
  PanelBoxes b = left_panel_design();
  EXPECT_TRUE(layout_display_list(2000, 4000, b));
}

TEST(MainWindowRightPanel, SplitterAboveTheStatusBar) {
  PanelBoxes b;
  b.at(C::StatusBar_display).height = 300;
  layout_splitter_right(9000, 7000, b);
  check(b, {{C::Splitter_pseudosection, 0, Expect::Width, 9000},
            {C::Splitter_pseudosection, 0, Expect::Height, 6625},  // ends above the bar
            {C::StatusBar_display, 0, Expect::Top, 6640},
            {C::StatusBar_display, 0, Expect::Width, 9000}});
  // Lower than the status bar: the splitter gets no height rather than a negative one.
  layout_splitter_right(9000, 200, b);
  EXPECT_EQ(b.get(C::Splitter_pseudosection).height, 0);
}

PanelBoxes upper_panel_design() {
  PanelBoxes b;
  b.at(C::Frame_node_description) = {0, 0, 0, 900};
  b.at(C::Frame_current_point_values) = {60, 0, 0, 600};
  b.at(C::VScroll_y_centre).width = 255;
  b.at(C::Command_reset).width = 300;
  b.at(C::Frame_repeat_buttons).width = 1200;
  b.at(C::VScroll_repeat).width = 255;
  b.at(C::Frame_repeats_left) = {100, 400, 0, 3000};
  for (Ctl c : {C::Text_repeat_C1, C::Text_repeat_C2, C::Text_repeat_P1, C::Text_repeat_P2})
    b.at(c, 0).left = 1500;
  b.at(C::Text_repeat_TxLine, 0).left = 1500;
  b.at(C::Check_display_value).width = 1200;
  b.at(C::Check_show_elev).width = 1000;
  b.at(C::Check_hide_plotpoints).width = 1400;
  b.at(C::Check_show_links, 0).width = 1100;
  b.at(C::Check_show_links, 1).width = 1300;
  return b;
}

TEST(MainWindowUpperPanel, FormulasInMapCoordinates) {
  PanelBoxes b = upper_panel_design();
  ASSERT_TRUE(layout_pseudosection_upper(10000, 8000, 1, b));
  const int32_t n = 10000 - 135;
  // The views lie between the node frame and the point values, 15 and 30 twips clear.
  const int32_t f_top = 900 + 15;
  const int32_t f_height = 8000 - f_top - 600 - 30;
  const int32_t pan_top = f_height - 760 + 15;
  const int32_t left_width = 4078;  // (n - 255 - 1200 - 255) / 2 = 4077.5, half to even
  const int32_t row = 4078 - 1875;
  const int32_t narrow = 341;  // (row - 840) / 4 = 340.75
  check(b,
        {
            {C::Frame_node_description, 0, Expect::Width, n},
            {C::Check_use_data, 0, Expect::Left, n - 1710},
            {C::Check_use_data, 2, Expect::Left, n - 1710},
            {C::Text_description, 0, Expect::Width, 10000 - 2150},
            {C::Frame_plan_display, 0, Expect::Width, n},
            {C::Frame_plan_display, 0, Expect::Height, f_height},
            {C::Frame_plan_display, 0, Expect::Top, f_top},
            {C::VScroll_scale, 0, Expect::Height, f_height - 760},
            {C::VScroll_y_centre, 0, Expect::Left, n - 315},
            {C::Command_reset, 0, Expect::Left, n - 315 - 300 - 15},
            {C::Command_reset, 0, Expect::Top, pan_top},
            {C::HScroll_x_centre, 0, Expect::Top, pan_top},
            {C::HScroll_x_centre, 0, Expect::Width, n - 315 - 300 - 15 - 15},
            {C::Picture_site_map, 0, Expect::Width, n - 660},
            {C::Picture_site_map, 0, Expect::Height, f_height - 760},
            // the check boxes packed from the right edge, 60 twips apart
            {C::Check_show_links, 1, Expect::Left, n - 60 - 1300},
            {C::Check_show_links, 1, Expect::Top, pan_top + 15},
            {C::Check_show_links, 0, Expect::Left, n - 120 - 1300 - 1100},
            {C::Check_display_value, 0, Expect::Left, n - 300 - 1300 - 1100 - 1400 - 1000 - 1200},
            {C::Check_display_value, 0, Expect::Top, pan_top + 15},
            {C::Status_site_map, 0, Expect::Top, pan_top + 15},
            {C::Status_site_map, 0, Expect::Width, n - 360 - 6000},
            {C::Splitter_plot_display, 0, Expect::Top, f_top},
            {C::Splitter_plot_display, 0, Expect::Width, n},
            {C::Splitter_plot_display, 0, Expect::Height, f_height},
            {C::Frame_data_display, 0, Expect::Top, f_top},
            {C::Frame_data_display, 0, Expect::Height, f_height},
            {C::Frame_repeat_buttons, 0, Expect::Left, n - 1200},
            {C::Label_graph, 0, Expect::Width, n - 360},
            {C::Text_repeat_file, 0, Expect::Width, n - 2280},
            {C::Frame_repeats_left, 0, Expect::Width, left_width},
            {C::Frame_repeats_right, 0, Expect::Width, left_width},
            {C::Frame_repeats_right, 0, Expect::Left, 100 + left_width + 75},
            {C::VScroll_repeat, 0, Expect::Left, n - 1200 - 255},
            {C::VScroll_repeat, 0, Expect::Top, 400},
            {C::VScroll_repeat, 0, Expect::Height, 3000},
            {C::Frame_current_point_values, 0, Expect::Top, 8000 - 600},
            {C::Frame_current_point_values, 0, Expect::Width, 10000 - 60},
            {C::Frame_current_point_values, 0, Expect::Left, 60},
            {C::Text_repeat_date, 0, Expect::Width, row},
            {C::Text_repeat_error, 1, Expect::Width, row},
            {C::Text_repeat_TxLine, 0, Expect::Width, 1094},  // (2203 - 15) / 2
            {C::Text_repeat_TxLine, 1, Expect::Left, 1500 + 1094 + 15},
            {C::Text_repeat_C1, 0, Expect::Width, narrow},
            {C::Text_repeat_C1, 1, Expect::Width, 511},  // 1.5 x 340.75 = 511.1
            {C::Text_repeat_C1, 1, Expect::Left, 1500 + narrow + 5},
            {C::Text_repeat_C1, 2, Expect::Left, 1500 + narrow + 5 + 511 + 5},
            {C::Text_repeat_C2, 2, Expect::Left, 1500 + narrow + 5 + 511 + 5},
            {C::Text_repeat_C2, 0, Expect::Left, 1500},
            {C::Text_repeat_P2, 1, Expect::Width, 511},
            {C::Text_repeat_Tx_dipole, 0, Expect::Left, 1500 + narrow + 5 + 511 + 50},
            {C::Text_repeat_Rx_dipole, 0, Expect::Left, 1500 + narrow + 5 + 511 + 15},
        });
  EXPECT_TRUE(b.get(C::Text_repeat_C1, 2).visible);
}

TEST(MainWindowUpperPanel, LocalCoordinatesShowOneElectrodeBox) {
  PanelBoxes b = upper_panel_design();
  ASSERT_TRUE(layout_pseudosection_upper(10000, 8000, 0, b));
  const int32_t row = 4078 - 1875;
  for (Ctl c : {C::Text_repeat_C1, C::Text_repeat_C2, C::Text_repeat_P1, C::Text_repeat_P2}) {
    for (int32_t i = 0; i < 3; ++i) {
      EXPECT_EQ(b.get(c, i).width, row - 840) << control_name(c) << i;
      EXPECT_EQ(b.get(c, i).left, 1500) << control_name(c) << i;
    }
    EXPECT_FALSE(b.get(c, 1).visible);
    EXPECT_FALSE(b.get(c, 2).visible);
  }
  EXPECT_EQ(b.get(C::Text_repeat_Tx_dipole).left, 1500 + row - 840 + 50);
}

TEST(MainWindowUpperPanel, NarrowOrLowPanels) {
  PanelBoxes narrow = upper_panel_design();
  const auto before = narrow.all();
  EXPECT_FALSE(layout_pseudosection_upper(7999, 8000, 1, narrow));
  EXPECT_EQ(narrow.all(), before);
  // A low panel: the formulas go below zero, the sizes stop at zero.
  PanelBoxes low = upper_panel_design();
  ASSERT_TRUE(layout_pseudosection_upper(8000, 300, 1, low));
  for (const auto& [key, box] : low.all()) {
    EXPECT_GE(box.width, 0) << control_name(key.first);
    EXPECT_GE(box.height, 0) << control_name(key.first);
  }
  EXPECT_EQ(low.get(C::Picture_site_map).height, 0);
}

TEST(MainWindowPlotPanels, DecayGraphBesideTheToggleFrame) {
  PanelBoxes b;
  b.at(C::Frame_toggle).width = 1500;
  b.at(C::Grapher32_data) = {20, 30, 100, 100};
  layout_plot_upper(9000, 4000, b);
  check(b, {{C::Frame_toggle, 0, Expect::Left, 7500},
            {C::Grapher32_data, 0, Expect::Left, 20},
            {C::Grapher32_data, 0, Expect::Width, 7470},
            {C::Grapher32_data, 0, Expect::Height, 4000},
            {C::Frame_toggle, 0, Expect::Height, 4000}});
  layout_plot_upper(1000, 4000, b);
  EXPECT_EQ(b.get(C::Grapher32_data).width, 0);
}

TEST(MainWindowPlotPanels, LowerGraphsTakeTheGridsFormerHeight) {
  PanelBoxes b;
  b.at(C::Grid_station_values) = {3000, 100, 2000, 1001};
  b.at(C::Grapher_res) = {0, 0, 2900, 0};
  b.at(C::Grapher_mx) = {0, 0, 2900, 0};
  b.at(C::Grapher_electrodes) = {0, 50, 2500, 0};
  ASSERT_TRUE(layout_plot_lower(9000, 3000, b));
  check(b, {{C::Grapher_res, 0, Expect::Height, 470},  // 1001 / 2 - 30 = 470.5
            {C::Grapher_mx, 0, Expect::Top, 600},      // 100 + 500.5
            {C::Grapher_mx, 0, Expect::Height, 470},
            {C::Grapher_electrodes, 0, Expect::Left, 9000 - 2500 - 30},
            {C::Grapher_electrodes, 0, Expect::Top, 50},
            {C::Grapher_electrodes, 0, Expect::Height, 3000},
            {C::Grid_station_values, 0, Expect::Height, 3000},
            // from its own left edge to 30 twips before the electrode graph
            {C::Grid_station_values, 0, Expect::Width, 9000 - 2500 - 30 - 30 - 3000}});
  PanelBoxes low = b;
  const auto before = low.all();
  EXPECT_FALSE(layout_plot_lower(2001, 449, low));
  EXPECT_EQ(low.all(), before);
  EXPECT_TRUE(layout_plot_lower(2000, 449, low));
}

TEST(MainWindowPlotPanels, PseudosectionPanelsShareTheHeight) {
  PanelBoxes b;
  layout_pseudo_lower(9000, 5001, b);
  check(b, {{C::QelPseudosectionDisplay, 0, Expect::Height, 2500},  // 2500.5, half to even
            {C::QelPseudosectionDisplay, 1, Expect::Top, 2500},
            {C::QelPseudosectionDisplay, 1, Expect::Width, 9000}});
}

TEST(MainWindowResize, MinimisedMovesNothing) {
  PanelBoxes b;
  layout_window(true, 12000, 9000, b);
  EXPECT_TRUE(b.all().empty());
  layout_window(false, 12000, 9000, b);
  check(b, {{C::Splitter_database, 0, Expect::Width, 12000},
            {C::Picture_database, 0, Expect::Height, 9000},
            {C::Label_program, 0, Expect::Left, 12000 - 5805},
            {C::Label_program, 0, Expect::Top, 9000 - 1935},
            {C::Label_program, 2, Expect::Left, 12000 - 5805 + 60},
            {C::Label_program, 3, Expect::Top, 9000 - 395}});
}

// The window and its services in one log, so the order of calls shows.
class RecordingWindow : public ResizeTimerTarget {
 public:
  explicit RecordingWindow(std::vector<std::string>& log) : log_(log) {}
  void disarm_resize_timer() override { log_.push_back("disarm"); }
  int32_t combo_view_index() const override { return view; }
  void refresh_graph(Ctl graph, int32_t iAct) override {
    log_.push_back(std::string(control_name(graph)) + " " + std::to_string(iAct));
  }
  int32_t view = 0;

 private:
  std::vector<std::string>& log_;
};

class ResizeTimerTickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display_.clear_site_map_drawn = [this] { log.push_back("site map"); };
    display_.refresh_database_display = [this](bool& flag) {
      log.push_back(flag ? "refresh True" : "refresh False");
    };
    auto& d = view::view_state();
    d.plot_point_count = 12;
    d.pseudosection_x_min = 0;
    d.pseudosection_x_max = 100;
    d.pseudosection_y_min = 1;
    d.pseudosection_y_max = 6;
  }
  void TearDown() override {
    display::reset_display_state();
    view::reset_view_state();
  }
  void tick() { resize_timer_tick(window, display_); }
  std::vector<std::string> log;
  RecordingWindow window{log};
  commands::MainWindowDisplay display_;
};

TEST_F(ResizeTimerTickTest, PlanViewRedrawsSiteMapDisplayAndGraphsInOrder) {
  tick();
  EXPECT_EQ(log,
            (std::vector<std::string>{"disarm", "site map", "refresh True", "Grapher_res 0",
                                      "Grapher_mx 0", "Grapher32_data 0", "Grapher_electrodes 0"}));
}

TEST_F(ResizeTimerTickTest, OtherViewsKeepTheSiteMapDrawn) {
  for (int32_t view : {1, 2}) {
    log.clear();
    window.view = view;
    tick();
    EXPECT_EQ(log.size(), 6u);
    EXPECT_EQ(log[1], "refresh True");
  }
  log.clear();
  window.view = -1;  // nothing selected counts as the plan view
  tick();
  EXPECT_EQ(log[1], "site map");
}

TEST_F(ResizeTimerTickTest, OnlyDisarmsWithoutDataOnBothAxes) {
  auto& d = view::view_state();
  struct Case {
    int32_t points;
    double x_max, y_max;
  };
  for (const Case c : {Case{0, 100, 6}, Case{12, 0, 6}, Case{12, 100, 1}}) {
    log.clear();
    d.plot_point_count = c.points;
    d.pseudosection_x_max = c.x_max;
    d.pseudosection_y_max = c.y_max;
    tick();
    EXPECT_EQ(log, (std::vector<std::string>{"disarm"}));
  }
}

TEST(MainWindowDisplay, TheProgramsClearsTheSiteMapFlag) {
  processing::processing_state().site_map.site_map_drawn = -1;
  commands::program_main_window_display().clear_site_map_drawn();
  EXPECT_EQ(processing::processing_state().site_map.site_map_drawn, 0);
}

}  // namespace
}  // namespace orvex::mainwin

namespace orvex::mainwin {
namespace {

TEST(MainWindowControlNames, EveryControlHasItsName) {
  for (int i = 0; i < static_cast<int>(Ctl::Count_); ++i)
    EXPECT_FALSE(control_name(static_cast<Ctl>(i)).empty()) << i;
  EXPECT_EQ(control_name(Ctl::QelPseudosectionDisplay), "QelPseudosectionDisplay");
  EXPECT_EQ(control_name(Ctl::qzGraph_EM_profile), "qzGraph_EM_profile");
}

}  // namespace
}  // namespace orvex::mainwin
