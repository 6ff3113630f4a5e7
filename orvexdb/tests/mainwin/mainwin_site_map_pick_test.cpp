// Pointing on the site map: the pick condition, the nearest used reading of the stored
// rows (after an edited working copy went back), the node shown and the cell made
// current, and the coordinates under the pointer.
#include "../support/display_interaction_test_support.h"

#include "db/readings/current_reading_dataset.h"
#include "db/survey_recordsets.h"
#include "display/decay/decay_edit_saving.h"
#include "mainwin/panels/cell_navigation.h"
#include "mainwin/panels/site_map_pick.h"
#include "processing/processing_state.h"

namespace orvex::display::testing {
namespace {

using mainwin::site_map_mouse_down;
using mainwin::site_map_mouse_move;
using mainwin::site_map_pick_criteria;

constexpr double kPictureHeight = 2000;

class SiteMapPickTest : public DisplayInteractionTest {
 protected:
  void SetUp() override {
    DisplayInteractionTest::SetUp();
    map_drawn();
  }
  // The map as last drawn: one picture unit a metre, origin at the bottom left, with
  // positions.
  void map_drawn() {
    processing::SiteMapView& v = processing::processing_state().site_map.view;
    v.x_min = v.y_min = 0;
    v.x_scale = v.y_scale = 1;
    processing::processing_state().site_map.data.plot_point_count = 1;
  }
  // A reading of the node at the same position in local and map coordinates.
  int32_t placed(int32_t owner, double x, double y, double plot_point, double depth,
                 bool used = true) {
    return display_reading(owner, {{"PlotPoint", Value(plot_point)},
                                   {"PseudoDepth", Value(depth)},
                                   {"PlotPointX", Value(x)},
                                   {"PlotPointY", Value(y)},
                                   {"MapPlotPointX", Value(x)},
                                   {"MapPlotPointY", Value(y)},
                                   {"UseReading", Value(used)}});
  }
  void ready() { db::reopen_readings_recordset(); }
  // Shows the line as a tree click does; the map stays as drawn.
  void show_line(int32_t node) {
    click(node);
    map_drawn();
  }
  // A click at site-map position (X, Y).
  void pick_at(double X, double Y) {
    site_map_mouse_down(1, 0, static_cast<float>(X), static_cast<float>(kPictureHeight - Y), save_,
                        redraw_);
  }
  std::pair<double, double> current_cell_values() {
    if (v().current_plot_point < 1 || v().current_level < 1) return {0, 0};
    return {v().display_plot_points[static_cast<size_t>(v().current_plot_point)],
            v().display_levels[static_cast<size_t>(v().current_level)]};
  }
  // Saves nothing unless a test gives its double.
  DecayEditSave save_ = [](int16_t) {};
};

TEST(SiteMapPickCriteria, RadiusByArrayAndCoordinates) {
  struct Case {
    double x, y;
    int32_t coordinates, survey_type;
    const char* criteria;
  } cases[] = {
      {1234.5, 678.9, 1, 9, "Sqr((MapPlotPointX - 1234.5)^2 + (MapPlotPointY - 678.9)^2) < 150"},
      {1234.5, 678.9, 1, 1, "Sqr((MapPlotPointX - 1234.5)^2 + (MapPlotPointY - 678.9)^2) < 50"},
      {1234.5, 678.9, 0, 9, "Sqr((PlotPointX - 1234.5)^2 + (PlotPointY - 678.9)^2) < 50"},
      // A negative number keeps its space after the minus: "--" would start a comment.
      {-1234.5, -678.94, 0, 1, "Sqr((PlotPointX - -1234.5)^2 + (PlotPointY - -678.9)^2) < 50"},
      {1234.46, 7, 1, 3, "Sqr((MapPlotPointX - 1234.5)^2 + (MapPlotPointY - 7.0)^2) < 50"},
  };
  for (const Case& k : cases)
    EXPECT_EQ(site_map_pick_criteria(k.x, k.y, k.coordinates, k.survey_type), k.criteria);
}

TEST_F(SiteMapPickTest, TheRadiusIs150OnlyForRipInMapCoordinates) {
  placed(lines_[0], 5000, 5000, 100, 10);
  placed(lines_[1], 1000, 500, 200, 20);
  ready();
  struct Case {
    const char* what;
    int32_t coordinates, survey_type;
    double distance;
    bool found;
  } cases[] = {
      {"RIP in map coordinates, 120 away", 1, 9, 120, true},
      {"another array in map coordinates, 120 away", 1, 1, 120, false},
      {"RIP in local coordinates, 120 away", 0, 9, 120, false},
      {"local coordinates, 40 away", 0, 1, 40, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    show_line(3);
    c().Combo_coordinates.deselect();
    if (k.coordinates == 1) c().Combo_coordinates.select(1);
    v().display_survey_type = k.survey_type;
    map_drawn();
    refreshes_.clear();
    pick_at(1000 - k.distance, 500);
    EXPECT_EQ(v().current_node, k.found ? 4 : 3);
    EXPECT_EQ(refreshes_, k.found ? std::vector<bool>{false} : std::vector<bool>{});
    if (!k.found) continue;
    EXPECT_EQ(current_cell_values(), std::make_pair(200.0, 20.0));
    EXPECT_TRUE(view_->NodeHilited(4));
    EXPECT_FALSE(view_->NodeHilited(3));
    EXPECT_FALSE(s().crossplot_current);
  }
}

TEST_F(SiteMapPickTest, TheNearestUsedReadingIsPicked) {
  placed(lines_[0], 5000, 5000, 100, 10);
  placed(lines_[1], 1040, 500, 100, 10);                  // first in table order, 40 away
  placed(lines_[1], 1005, 500, 200, 10, /*used=*/false);  // nearest, but not drawn
  placed(lines_[1], 1000, 520, 300, 10);                  // 20 away
  ready();
  show_line(3);
  pick_at(1000, 500);
  EXPECT_EQ(v().current_node, 4);
  EXPECT_EQ(current_cell_values(), std::make_pair(300.0, 10.0));
}

// Another reading's node reloads the readings: unsaved decay edits are settled first, and
// Cancel keeps the point on display.
TEST_F(SiteMapPickTest, UnsavedDecayEditsAreSettledBeforeAnotherReadingIsShown) {
  placed(lines_[1], 1000, 500, 300, 10);
  ready();
  std::vector<int16_t> modes;
  save_ = [&](int16_t mode) {
    modes.push_back(mode);
    node_display_state().pending_decay_edits = 0;
  };
  struct Case {
    const char* what;
    kestrine::prompt::Answer answer;
    std::vector<int16_t> modes;
    int32_t shown;
  } cases[] = {
      {"Cancel stays", kestrine::prompt::Answer::Cancel, {}, 3},
      {"Yes saves, then shows", kestrine::prompt::Answer::Yes, {2}, 4},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    show_line(3);
    modes.clear();
    node_display_state().pending_decay_edits = 1;
    prompt_->queue_answer(k.answer);
    pick_at(1000, 500);
    EXPECT_EQ(prompt_->shown().back().text, mainwin::kUnsavedDecayEditsQuestion);
    EXPECT_EQ(modes, k.modes);
    EXPECT_EQ(v().current_node, k.shown);
  }
}

TEST_F(SiteMapPickTest, TheLevelIsTheRoundedPseudodepthAndThePanelsDrawAnew) {
  placed(lines_[0], 5000, 5000, 100, 10);
  placed(lines_[1], 100, 100, 100, 12.34);
  placed(lines_[1], 300, 100, 200, 20);
  ready();
  show_line(3);
  pick_at(300, 100);
  EXPECT_EQ(current_cell_values(), std::make_pair(200.0, 20.0));
  // The node is on display now: a second pick only moves the cell. (The redraw after the
  // first pick has drawn the map anew.)
  map_drawn();
  v().decay_graph_valid = true;
  refreshes_.clear();
  pick_at(101, 100);
  EXPECT_EQ(v().current_node, 4);
  EXPECT_EQ(current_cell_values(), std::make_pair(100.0, 12.3));
  EXPECT_FALSE(v().decay_graph_valid);
  EXPECT_EQ(refreshes_, std::vector<bool>{false});
}

TEST_F(SiteMapPickTest, AnEditedWorkingCopyIsWrittenBackBeforeTheSearch) {
  placed(lines_[0], 100, 100, 100, 10);
  const int32_t moved = placed(lines_[0], 0, 0, 200, 20);
  ready();
  show_line(3);
  ASSERT_EQ(current_cell_values(), std::make_pair(100.0, 10.0));
  // The reading was moved in the working copy only.
  db().Execute("UPDATE [CurReading] SET PlotPointX = 700, PlotPointY = 700 WHERE ReadingID = ?",
               {Value(moved)});
  db::current_reading_dataset().is_edited = true;
  refreshes_.clear();
  pick_at(700, 700);
  EXPECT_EQ(current_cell_values(), std::make_pair(200.0, 20.0));
  EXPECT_EQ(refreshes_, std::vector<bool>{false});
  auto rs = db().OpenRecordset("SELECT PlotPointX FROM [Readings Data Table] WHERE ReadingID = ?",
                               kestrine::dao::RecordsetType::Snapshot, {Value(moved)});
  EXPECT_EQ(rs.Fields(0).value().as_double(), 700);
  EXPECT_FALSE(db::current_reading_dataset().is_edited);
}

TEST_F(SiteMapPickTest, NothingHappensWithoutAMapOrAMatchOrWhileANodeIsShown) {
  placed(lines_[1], 1000, 500, 200, 20);
  ready();
  show_line(3);
  struct Case {
    const char* what;
    std::function<void()> arrange;
  } cases[] = {
      {"no match", [] {}},
      {"no site map drawn yet", [] { processing::processing_state().site_map.view.x_scale = 0; }},
      {"a node being shown", [this] { s().node_display_busy = true; }},
      {"a site map without positions",
       [] { processing::processing_state().site_map.data.plot_point_count = 0; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    k.arrange();
    refreshes_.clear();
    const int32_t point = v().current_plot_point, level = v().current_level;
    pick_at(k.what == std::string("no match") ? 3000 : 1000, 500);
    EXPECT_EQ(v().current_node, 3);
    EXPECT_EQ(std::make_pair(v().current_plot_point, v().current_level),
              std::make_pair(point, level));
    EXPECT_TRUE(refreshes_.empty());
    s().node_display_busy = false;
  }
}

TEST_F(SiteMapPickTest, PointerPositionInTheStatusBar) {
  site_map_mouse_move(1234.5f, static_cast<float>(kPictureHeight - 678.9));
  EXPECT_EQ(ui().Status_site_map[1], "1234.5");
  EXPECT_EQ(ui().Status_site_map[2], "678.9");
  // Before a map is drawn the bar keeps its texts.
  processing::processing_state().site_map.view.x_scale = 0;
  site_map_mouse_move(10, 10);
  EXPECT_EQ(ui().Status_site_map[1], "1234.5");
}

}  // namespace
}  // namespace orvex::display::testing
