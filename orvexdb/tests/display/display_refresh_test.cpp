// The central redraw, the redraw after an edit, the data-mask box and the display reset,
// with recording panels and recording services of the other areas.
#include "../support/node_display_test_support.h"

#include "display/display_refresh.h"
#include "display/updating_scope.h"
#include "processing/site_map/plan_canvas.h"

#include <QImage>

namespace orvex::display::testing {
namespace {

class DisplayRefreshTest : public NodeDisplayTest {
 protected:
  void SetUp() override {
    NodeDisplayTest::SetUp();
    NodeDisplayServices& services = node_display_state().services;
    services.generate_crossplot = [this] { steps_.push_back("crossplot"); };
    services.select_crossplot_point = [this] { steps_.push_back("crossplot point"); };
    node_display_state().site_map_picture = &canvas_;
    node_display_state().site_map_scale = &scale_;
  }
  void TearDown() override {
    node_display_state().site_map_picture = nullptr;
    node_display_state().site_map_scale = nullptr;
    NodeDisplayTest::TearDown();
  }
  // Line 100N with two cells, shown; the panels' calls cleared.
  void show_two_cells() {
    for (double point : {10.0, 20.0})
      display_reading(lines_[0], {{"PlotPoint", Value(point)},
                                  {"ApparentResistivity", Value(point * 10)},
                                  {"UseRes", Value(-1)},
                                  {"UseIP", Value(-1)}});
    show(3);
    for (auto& p : panels_) p.calls.clear();
    steps_.clear();
  }
  int16_t& site_map_drawn() { return processing::processing_state().site_map.site_map_drawn; }
  // The central redraw with recording repeat views.
  void refresh(bool update_grid) { refresh_database_display(update_grid, views_); }

  QImage image_{200, 200, QImage::Format_RGB32};
  processing::ImageCanvas canvas_{image_};
  processing::ScaleValue scale_;
  std::vector<std::string> steps_;
  DisplayRedraw views_{nullptr, [this] { steps_.push_back("decay graph"); },
                       [this] { steps_.push_back("data list"); }};
};

TEST_F(DisplayRefreshTest, NothingIsDrawnWhileUpdatingClosedOrShowingANode) {
  show_two_cells();
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::function<void()> undo;
  } cases[] = {
      {"updating", [this] { s().display_updating = true; }, [] {}},
      {"node on the way", [this] { s().node_display_busy = true; },
       [this] { s().node_display_busy = false; }},
      {"database closed", [this] { survey().open = false; }, [this] { survey().open = true; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const bool before = k.what == std::string("updating");
    k.arrange();
    refresh(true);
    EXPECT_TRUE(panels_[0].calls.empty());
    EXPECT_TRUE(steps_.empty());
    EXPECT_EQ(s().display_updating, before);
    s().display_updating = false;
    k.undo();
  }
}

TEST_F(DisplayRefreshTest, PlanViewDrawsTheMapThenEveryPanelThenTheMeans) {
  show_two_cells();
  c().Combo_view.select(0);
  c().Check_apply_mask = true;
  s().line_stats_open = true;
  s().crossplot_current = false;
  for (auto& p : panels_) p.calls.clear();
  steps_.clear();
  site_map_drawn() = 0;
  refresh(true);
  EXPECT_EQ(site_map_drawn(), -1) << "the site map was drawn";
  EXPECT_EQ(panels_[0].calls, (std::vector<std::string>{"mask 1", "update 1 1 1"}));
  EXPECT_EQ(panels_[1].calls, (std::vector<std::string>{"mask 1", "update 1 1 1"}));
  EXPECT_EQ(c().repeat.Text_AppRes, "100.00");
  EXPECT_EQ(v().repeat_count, 1);
  EXPECT_EQ(steps_, (std::vector<std::string>{"crossplot"}));
  EXPECT_FALSE(s().display_updating);

  // A current crossplot only has its point marked; a marked point leaves it alone.
  s().crossplot_current = true;
  steps_.clear();
  refresh(false);
  s().crossplot_point_current = true;
  refresh(false);
  EXPECT_EQ(steps_, (std::vector<std::string>{"crossplot point"}));
}

TEST_F(DisplayRefreshTest, EachViewDrawsItsOwnGraph) {
  show_two_cells();
  struct Case {
    int32_t view;
    std::vector<std::string> steps;
    bool means_shown;
  } cases[] = {
      {1, {"decay graph", "decay graph"}, true},
      {2, {"data list"}, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.view);
    c().Combo_view.select(k.view);
    steps_.clear();
    c().repeat.Text_AppRes.clear();
    refresh(false);
    EXPECT_EQ(steps_, k.steps);
    EXPECT_EQ(c().repeat.Text_AppRes, k.means_shown ? "100.00" : "");
  }
}

TEST_F(DisplayRefreshTest, APanelFailureStopsBeforeTheMeansAndTheCrossplot) {
  show_two_cells();
  c().Combo_view.select(2);
  s().line_stats_open = true;
  panels_[0].next_ierr = -1;
  for (auto& p : panels_) p.calls.clear();
  c().repeat.Text_AppRes = "untouched";
  steps_.clear();
  refresh(true);
  EXPECT_EQ(panels_[1].count("update 1 1 1"), 1) << "the next panel still draws";
  EXPECT_EQ(c().repeat.Text_AppRes, "untouched");
  EXPECT_EQ(steps_, (std::vector<std::string>{"data list"}));
}

TEST_F(DisplayRefreshTest, AChangedColourSectionRedrawsTheMapOnlyWhenItShowsValues) {
  show_two_cells();
  c().Combo_view.select(2);
  for (bool display_value : {false, true}) {
    SCOPED_TRACE(display_value);
    c().Check_display_value = display_value;
    v().display_colour_section = 0;
    panels_[0].section = 5;
    site_map_drawn() = -1;
    refresh(false);
    EXPECT_EQ(v().display_colour_section, 5);
    EXPECT_EQ(v().display_colour_index, 105);
    EXPECT_EQ(site_map_drawn(), display_value ? 0 : -1);
  }
}

TEST_F(DisplayRefreshTest, AFailureIsReportedAndEndsTheUpdate) {
  show_two_cells();
  views_.display_repeat_data_list = [] { throw std::runtime_error("list broke"); };
  c().Combo_view.select(2);
  refresh(true);
  ASSERT_FALSE(shown().empty());
  EXPECT_EQ(shown().back(), "An error occurred while refreshing the display: list broke");
  EXPECT_FALSE(s().display_updating);
}

TEST_F(DisplayRefreshTest, UpdateDisplayKeepsThePointAndTheRepeatShown) {
  show_two_cells();
  v().current_plot_point = 2;
  v().current_level = 1;
  c().repeat.VScroll_repeat = 3;
  // The second cell's reading is switched off in memory, as the use-flag box does.
  v().display_readings[2].UseReading = 0;
  update_display();
  EXPECT_EQ(v().current_plot_point, 2);
  EXPECT_EQ(v().current_level, 1);
  EXPECT_EQ(c().repeat.VScroll_repeat, 3);
  EXPECT_FLOAT_EQ(v().cell_values(1, 2, 1), -9999);
  EXPECT_EQ(v().value_ranges[1].max, 100) << "ranges follow the edited cell";
  EXPECT_EQ(panels_[0].count("update 1 2 1"), 1);
}

TEST_F(DisplayRefreshTest, TheMaskBoxRegeneratesTheGridWithoutMaskedReadings) {
  display_reading(lines_[0], {{"ApparentResistivity", Value(100.0)}, {"UseRes", Value(-1)}});
  display_reading(
      lines_[0],
      {{"ApparentResistivity", Value(300.0)}, {"UseRes", Value(-1)}, {"DataMask", Value(1)}});
  show(3);
  EXPECT_FLOAT_EQ(v().cell_values(1, 1, 1), 200);
  for (auto& p : panels_) p.calls.clear();
  c().Check_apply_mask = true;
  apply_mask_clicked();
  EXPECT_FLOAT_EQ(v().cell_values(1, 1, 1), 100);
  EXPECT_EQ(panels_[0].calls, (std::vector<std::string>{"mask 1", "update 1 1 1"}));
}

TEST_F(DisplayRefreshTest, ResetShowsTheFirstNodeWithDataAndHighlightsIt) {
  NodeDisplayServices& services = node_display_state().services;
  services.update_plot_points = [this] { steps_.push_back("plot points"); };
  services.load_survey_tree = [this](int32_t& status) {
    status = 0;
    steps_.push_back("tree");
  };
  services.highlight_node = [this](int32_t node) {
    steps_.push_back("highlight " + std::to_string(node) + " shown " +
                     std::to_string(v().current_node));
  };
  db::open_table_recordset(survey(), survey().structure, "SELECT * FROM [Survey Structure]");
  int32_t status = 0;
  reset_database_display(status);
  EXPECT_EQ(steps_, (std::vector<std::string>{"plot points", "tree"}))
      << "no node holds data: nothing shown, nothing highlighted";
  EXPECT_EQ(v().current_node, -1);

  display_reading(lines_[1], {});
  steps_.clear();
  reset_database_display(status);
  EXPECT_EQ(steps_, (std::vector<std::string>{"plot points", "tree", "highlight 4 shown 4"}));
  EXPECT_EQ(v().display_reading_count, 1) << "the node counts were brought up to date";
  EXPECT_EQ(find_node_with_data(), 4);

  s().node_display_busy = true;
  steps_.clear();
  reset_database_display(status);
  EXPECT_TRUE(steps_.empty());
  s().node_display_busy = false;
}

}  // namespace
}  // namespace orvex::display::testing
