// The site map's zoom bar, centre bars, "Reset" button and the dot size box.
#include "../support/display_interaction_test_support.h"

#include "mainwin/panels/site_map_view_controls.h"
#include "processing/processing_state.h"

namespace orvex::display::testing {
namespace {

class SiteMapViewControlsTest : public DisplayInteractionTest {
 protected:
  void SetUp() override {
    DisplayInteractionTest::SetUp();
    processing::SiteMapView& v = view();
    v.x_centre = 1000;
    v.y_centre = 500;
    v.x_extent = 200;
    v.y_extent = 100;
    redraw_.refresh_database_display = [this](bool grid) {
      if (s().display_updating) return;
      refreshes_.push_back(grid);
      enabled_while_drawing_.push_back(ui().VScroll_scale_enabled && ui().VScroll_y_centre_enabled);
    };
    // The window moves its bars when the program resets them, and their Change runs.
    ui().centre_bars_reset = [this] {
      mainwin::HScroll_x_centre_change(ui().HScroll_x_centre, redraw_);
      mainwin::VScroll_y_centre_change(ui().VScroll_y_centre, redraw_);
    };
  }
  processing::SiteMapView& view() { return processing::processing_state().site_map.view; }
  int16_t& drawn() { return processing::processing_state().site_map.site_map_drawn; }
  std::vector<bool> enabled_while_drawing_;
};

TEST_F(SiteMapViewControlsTest, ACentreBarMovesTheViewOnceAndReturnsToRest) {
  struct Case {
    const char* what;
    std::function<void()> move;
    double x_centre, y_centre;
  } cases[] = {
      {"x scroll of 3 moves 0.3 widths towards smaller x",
       [this] { mainwin::HScroll_x_centre_scroll(3, redraw_); }, 1000 - 60, 500},
      {"x change runs the scroll", [this] { mainwin::HScroll_x_centre_change(-10, redraw_); },
       1000 + 200, 500},
      {"y scroll of -2 moves 0.2 heights up",
       [this] { mainwin::VScroll_y_centre_scroll(-2, redraw_); }, 1000, 500 + 20},
      {"y change runs the scroll", [this] { mainwin::VScroll_y_centre_change(5, redraw_); }, 1000,
       500 - 50},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    view().x_centre = 1000;
    view().y_centre = 500;
    drawn() = -1;
    refreshes_.clear();
    enabled_while_drawing_.clear();
    k.move();
    EXPECT_DOUBLE_EQ(view().x_centre, k.x_centre);
    EXPECT_DOUBLE_EQ(view().y_centre, k.y_centre);
    EXPECT_EQ(drawn(), 0);
    EXPECT_EQ(refreshes_, std::vector<bool>{false}) << "one move, one redraw";
    EXPECT_EQ(ui().HScroll_x_centre, 0);
    EXPECT_EQ(ui().VScroll_y_centre, 0);
    EXPECT_TRUE(ui().VScroll_y_centre_enabled);
  }
  // The y bar is disabled while its redraw runs.
  EXPECT_EQ(enabled_while_drawing_, std::vector<bool>{false});
  // A window that did not install its bars' reset is a fault, not a bar left off rest.
  ui().centre_bars_reset = nullptr;
  try {
    mainwin::HScroll_x_centre_scroll(3, redraw_);
    ADD_FAILURE() << "the bars' reset was skipped";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "The site map's centre-bar reset is not installed");
  }
}

TEST_F(SiteMapViewControlsTest, BarsSetByTheProgramDoNothing) {
  s().display_updating = true;
  mainwin::HScroll_x_centre_scroll(4, redraw_);
  mainwin::VScroll_y_centre_change(4, redraw_);
  mainwin::VScroll_scale_change(redraw_);
  s().display_updating = false;
  EXPECT_EQ(view().x_centre, 1000);
  EXPECT_EQ(view().y_centre, 500);
  EXPECT_TRUE(refreshes_.empty());
}

TEST_F(SiteMapViewControlsTest, TheZoomBarRedrawsTheMap) {
  drawn() = -1;
  mainwin::VScroll_scale_change(redraw_);
  EXPECT_EQ(drawn(), 0);
  EXPECT_EQ(refreshes_, std::vector<bool>{false});
  EXPECT_EQ(enabled_while_drawing_, std::vector<bool>{false});
  EXPECT_TRUE(ui().VScroll_scale_enabled);
}

TEST_F(SiteMapViewControlsTest, ResetFitsTheCheckedNodesAndRedrawsTheGrids) {
  display_reading(lines_[0], {{"PlotPointX", Value(0.0)}, {"PlotPointY", Value(0.0)}});
  display_reading(lines_[0], {{"PlotPointX", Value(100.0)}, {"PlotPointY", Value(40.0)}});
  processing::initialise_site_map_data(*tree_, 0, 0, {});
  view().zoom = 1;
  view().x_centre = 7777;
  drawn() = -1;
  mainwin::Command_reset_click(redraw_);
  EXPECT_DOUBLE_EQ(view().x_centre, 50);
  EXPECT_DOUBLE_EQ(view().y_centre, 20);
  EXPECT_EQ(view().zoom, 0) << "the next drawing fits the extent and puts the zoom bar to 0";
  EXPECT_EQ(drawn(), 0);
  EXPECT_EQ(refreshes_, std::vector<bool>{true});
}

TEST_F(SiteMapViewControlsTest, DotSizeTakesNumbersOfFiveOrMore) {
  struct Case {
    const char* text;
    float dot_size;
    bool redrawn;
  } cases[] = {{"4", 10, false}, {"abc", 10, false},    {"", 10, false},
               {"5", 5, true},   {"12.5", 12.5f, true}, {"-7", 12.5f, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    refreshes_.clear();
    mainwin::Text_dot_size_change(k.text, redraw_);
    EXPECT_EQ(v().dot_size, k.dot_size);
    EXPECT_EQ(refreshes_.size(), k.redrawn ? 1u : 0u);
    EXPECT_EQ(ui().Text_dot_size, k.text);
  }
}

}  // namespace
}  // namespace orvex::display::testing
