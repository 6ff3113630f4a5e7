// The output window's "Area Selection" tab over a drawn site map: the clip rectangle,
// the shift buttons, the pan and zoom bars, "Reset", the read-out and the coordinates
// handler's clip values.
#include "../support/survey_db_test_support.h"

#include "db/survey_recordsets.h"
#include "export/output_window_state.h"
#include "export/window/output_window.h"
#include "processing/processing_state.h"
#include "processing/nodes/node_tree.h"
#include "processing/site_map/site_map_data.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace orvex::output {
namespace {

using kestrine::dao::Value;

// A root with one checked line under it; keys "ID_" + the node's ID.
class AreaSelectionTree final : public processing::NodeTree {
 public:
  explicit AreaSelectionTree(int32_t line) : line_(line) {}
  int32_t NodeCount() const override { return 2; }
  bool NodeChecked(int32_t) const override { return true; }
  int32_t NodeParent(int32_t node) const override { return node == 2 ? 1 : 0; }
  std::string GetNodeKey(int32_t node) const override {
    return "ID_" + std::to_string(node == 2 ? line_ : 1);
  }

 private:
  int32_t line_;
};

// A 1000 by 1000 survey from (0, 0) to (1000, 1000) on a 400 by 400 picture: after
// "Reset" the view runs from -100 to 1100 on both axes, three units to a pixel.
class AreaSelectionTest : public db::testing::SurveyDbTest {
 protected:
  void SetUp() override {
    SurveyDbTest::SetUp();
    db::open_table_recordset(survey(), survey().structure, "SELECT * FROM [Survey Structure]");
    reset_output_window_state();
    processing::processing_state().site_map = {};
    const int32_t line = add_node("Line 1", 1);
    tree_.emplace(line);
    for (const double at : {0.0, 1000.0})
      db().Execute(
          "INSERT INTO [Readings Data Table] (Owner, UseReading, PlotPointX, PlotPointY) "
          "VALUES (?, -1, ?, ?)",
          {Value(line), Value(at), Value(at)});
    image_.fill(Qt::white);
    w.site_map = {&*tree_, &canvas_};
    w.controls.output_coordinates.index = 0;
    w.output_coordinates_click();
    w.reset_click();
  }
  void TearDown() override {
    processing::processing_state().site_map = {};
    SurveyDbTest::TearDown();
  }
  const processing::SiteMapView& view() const {
    return processing::processing_state().site_map.view;
  }
  // A pixel of the outline lies at or next to the position.
  bool outlined_near(int x, int y) const {
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (image_.pixelColor(x + dx, y + dy) == QColor(Qt::black)) return true;
    return false;
  }
  void set_limits(const char* min_x, const char* max_x, const char* min_y, const char* max_y) {
    AreaSelectionControls& a = w.controls.area;
    a.min_x = min_x, a.max_x = max_x, a.min_y = min_y, a.max_y = max_y;
  }

  std::optional<AreaSelectionTree> tree_;
  QImage image_{400, 400, QImage::Format_RGB32};
  processing::ImageCanvas canvas_{image_};
  OutputWindow w;
};

TEST_F(AreaSelectionTest, ResetFitsTheViewToTheCheckedNodes) {
  EXPECT_DOUBLE_EQ(view().x_min, -100);
  EXPECT_DOUBLE_EQ(view().x_max, 1100);
  EXPECT_NEAR(view().x_scale, 1.0 / 3, 1e-12);
}

TEST_F(AreaSelectionTest, LimitsAreTakenOnlyWhenCheckedNumericAndOrdered) {
  struct Case {
    const char* name;
    int32_t apply, rx;
    const char *min_x, *max_x, *min_y, *max_y;
    int16_t valid;
  };
  const Case cases[] = {
      {"unchecked: only the flags", 0, 1, "100", "900", "200", "800", 0},
      {"Max X equal to Min X", 1, 0, "100", "100", "200", "800", 0},
      {"Max Y below Min Y", 1, 0, "100", "900", "800", "200", 0},
      {"a limit that is no number", 1, 0, "100", "9x0", "200", "800", 0},
      {"a comma is no decimal point", 1, 0, "100,5", "900", "200", "800", 0},
      {"an empty limit", 1, 0, "100", "900", "", "800", 0},
      {"valid", 1, 1, "100", "900", "200", "800", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OutputWindowState& state = output_window_state();
    state.clip_min_x = state.clip_max_x = state.clip_min_y = state.clip_max_y = -7;
    image_.fill(Qt::white);
    w.controls.area.apply_limits = c.apply;
    w.controls.command.clip_electrodes = c.rx;
    set_limits(c.min_x, c.max_x, c.min_y, c.max_y);
    w.display_output_limits();
    EXPECT_EQ(w.edited_options().clip_to_limits, c.apply == 1 ? -1 : 0);
    EXPECT_EQ(w.edited_options().clip_rx_electrodes, c.rx == 1 ? -1 : 0);
    EXPECT_EQ(w.edited_options().clip_limits_valid, c.valid);
    if (c.valid == 0) {
      EXPECT_EQ(state.clip_max_x, -7);
      // Nothing was drawn.
      EXPECT_FALSE(outlined_near(200, 100));
      continue;
    }
    EXPECT_EQ(state.clip_min_x, 100);
    EXPECT_EQ(state.clip_max_x, 900);
    EXPECT_EQ(state.clip_min_y, 200);
    EXPECT_EQ(state.clip_max_y, 800);
    // The outline runs from ((100 + 100) / 3, 400 - (200 + 100) / 3) to
    // ((900 + 100) / 3, 400 - (800 + 100) / 3); its inside stays unfilled.
    EXPECT_TRUE(outlined_near(200, 300));
    EXPECT_TRUE(outlined_near(200, 100));
    EXPECT_TRUE(outlined_near(67, 200));
    EXPECT_TRUE(outlined_near(333, 200));
    EXPECT_EQ(image_.pixelColor(200, 200), QColor(Qt::white));
  }
}

TEST_F(AreaSelectionTest, ShiftButtonsMoveTheirLimitsByTheirAxisStep) {
  struct Case {
    const char* name;
    bool right;
    int32_t index;
    const char *step_x, *step_y;
    const char *min_x, *max_x, *min_y, *max_y;  // before
    const char *to_min_x, *to_max_x, *to_min_y, *to_max_y, *to_step_x, *to_step_y;
  };
  const Case cases[] = {
      {"> 1 fills the empty boxes from the view first", true, 1, "", "200", "", "", "", "",
       "-100.0", "1200.0", "-100.0", "1100.0", "100", "200"},
      {"<< 10 moves both X limits by the X step", false, 10, "50", "200", "0", "500", "0", "500",
       "-50.0", "450.0", "0", "500", "50", "200"},
      {">> 11 with an empty X step", true, 11, "", "200", "0", "500", "0", "500", "100.0", "600.0",
       "0", "500", "100", "200"},
      {"< 2 with a Y step that is no number", false, 2, "50", "abc", "0", "500", "0", "500", "0",
       "500", "-100.0", "500", "50", "100"},
      {">> 13 moves both Y limits by the Y step", true, 13, "50", "200", "0", "500", "0", "500",
       "0", "500", "200.0", "700.0", "50", "200"},
      {"< 0 keeps the point under any locale", false, 0, "0.5", "1", "10.25", "500", "0", "500",
       "9.8", "500", "0", "500", "0.5", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AreaSelectionControls& a = w.controls.area;
    a.step_x = c.step_x, a.step_y = c.step_y;
    set_limits(c.min_x, c.max_x, c.min_y, c.max_y);
    if (c.right)
      w.shift_click(true, c.index);
    else
      w.shift_click(false, c.index);
    EXPECT_EQ(a.min_x, c.to_min_x);
    EXPECT_EQ(a.max_x, c.to_max_x);
    EXPECT_EQ(a.min_y, c.to_min_y);
    EXPECT_EQ(a.max_y, c.to_max_y);
    EXPECT_EQ(a.step_x, c.to_step_x);
    EXPECT_EQ(a.step_y, c.to_step_y);
  }
  // Each written box runs the limits through: clipping on, the rectangle follows.
  w.controls.area.apply_limits = 1;
  set_limits("0", "500", "0", "500");
  w.controls.area.step_x = "50";
  w.shift_click(true, 11);
  EXPECT_EQ(w.edited_options().clip_limits_valid, -1);
  EXPECT_EQ(output_window_state().clip_min_x, 50);
  EXPECT_EQ(output_window_state().clip_max_x, 550);
}

TEST_F(AreaSelectionTest, BarsPanAndZoomAndTheMouseReadsThePosition) {
  const double extent = view().x_extent;
  w.x_centre_scroll(3);
  EXPECT_NEAR(view().x_centre, 500 - 0.3 * extent, 1e-9);
  EXPECT_EQ(w.controls.area.x_centre_bar, 0);
  w.y_centre_scroll(-2);
  EXPECT_NEAR(view().y_centre, 500 + 0.2 * extent, 1e-9);
  EXPECT_EQ(w.controls.area.y_centre_bar, 0);

  // Nothing moves while a handler is at work.
  output_window_state().events_busy = -1;
  w.x_centre_scroll(5);
  EXPECT_NEAR(view().x_centre, 500 - 0.3 * extent, 1e-9);
  output_window_state().events_busy = 0;

  for (const int zoom : {-5, 5}) {
    w.site_scale.set_value(zoom);
    w.scale_scroll();
    EXPECT_NEAR(view().x_extent / (extent * std::pow(1.585, -zoom)), 1, 1e-6) << zoom;
    EXPECT_EQ(output_window_state().events_busy, 0);
  }
  EXPECT_NEAR(extent * std::pow(1.585, 5) / extent, 10.003, 1e-3);

  w.reset_click();
  EXPECT_EQ(w.site_scale.value(), 0);
  EXPECT_DOUBLE_EQ(view().x_centre, 500);
  w.site_map_mouse_move(200, 100);
  EXPECT_EQ(w.controls.area.easting, "500.0");
  EXPECT_EQ(w.controls.area.northing, "800.0");
  w.site_map_mouse_move(201, 100);
  EXPECT_EQ(w.controls.area.easting, "503.0");
  processing::processing_state().site_map.view.x_scale = 0;
  w.site_map_mouse_move(10, 10);
  EXPECT_EQ(w.controls.area.easting, "503.0");
}

TEST_F(AreaSelectionTest, ChoosingCoordinatesResetsTheClipValuesNotTheBoxes) {
  w.controls.area.apply_limits = 1;
  set_limits("100", "900", "200", "800");
  w.display_output_limits();
  ASSERT_EQ(w.edited_options().clip_limits_valid, -1);
  w.select(w.controls.output_coordinates, 0);
  const OutputWindowState& state = output_window_state();
  EXPECT_EQ(w.edited_options().clip_limits_valid, 0);
  EXPECT_DOUBLE_EQ(state.clip_min_x, view().x_min);
  EXPECT_DOUBLE_EQ(state.clip_max_x, view().x_max);
  EXPECT_DOUBLE_EQ(state.clip_min_y, view().y_min);
  EXPECT_DOUBLE_EQ(state.clip_max_y, view().y_max);
  EXPECT_EQ(w.controls.area.min_x, "100");
  EXPECT_EQ(w.controls.area.max_y, "800");
}

}  // namespace
}  // namespace orvex::output
