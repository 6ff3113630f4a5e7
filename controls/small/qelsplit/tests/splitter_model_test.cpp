// The splitter's layout rules over a recording surface: the bar position table, the
// setters' range checks, child lookup, the list-view inset, the property bag and the
// 64-bit minimum total.
#include "qelsplit/splitter_model.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace qel {
namespace {

struct FakeControl {
  std::string name;
  std::string type = "PictureBox";
  SplitRect placed{-1, -1, -1, -1};
  int moves = 0;
};

class RecordingSurface : public SplitterSurface {
 public:
  double width = 10000;
  double height = 3000;
  std::vector<FakeControl> controls;
  SplitRect bar;
  int resize_events = 0;

  double inner_width() const override { return width; }
  double inner_height() const override { return height; }
  int32_t control_count() const override { return static_cast<int32_t>(controls.size()); }
  std::string control_name(int32_t i) const override { return controls[i].name; }
  std::string control_type_name(int32_t i) const override { return controls[i].type; }
  void move_control(int32_t i, const SplitRect& r) override {
    controls[i].placed = r;
    ++controls[i].moves;
  }
  void place_bar(const SplitRect& r, int32_t) override { bar = r; }
  void bring_bar_to_front(int32_t) override {}
  void set_redraw(bool) override {}
  void raise_resize() override { ++resize_events; }
};

struct BarCase {
  const char* what;
  int32_t size, min1, min2;
  float ratio;
  double extent;
  int32_t expected;
};

TEST(SplitterBarPosition, FollowsRatioMinimumsAndRounding) {
  const BarCase cases[] = {
      {"middle of 10000", 270, 255, 255, 0.5f, 10000, 4865},
      {"main window's left panel", 125, 2000, 8000, 0.24f, 12000, 2818},
      {"extent at the minimum total", 125, 2000, 8000, 0.24f, 10000, 2000},
      {"extent below the minimum total", 125, 2000, 8000, 0.24f, 9000, 2000},
      {"MinSize2 pushes back", 125, 0, 8000, 0.9f, 12000, 12000 - 8000 - 125},
      {"MinSize1 wins over MinSize2", 100, 3000, 3000, 0.1f, 6200, 3000},
      {"ratio 0 and MinSize1 0", 270, 0, 0, 0.0f, 10000, 0},
      {"ratio 1 ends flush", 270, 0, 0, 1.0f, 10000, 10000 - 270},
      // 0.5 * 1001 - 62 = 438.5: half to even gives 438; 125 div 2 truncates to 62.
      {"half rounds to even", 125, 0, 0, 0.5f, 1001, 438},
      // 0.5 * 1003 - 62 = 439.5 gives 440.
      {"half rounds up to even", 125, 0, 0, 0.5f, 1003, 440},
  };
  for (const auto& c : cases) {
    RecordingSurface surface;
    SplitterModel m(surface);
    m.initialise_new(c.size);
    ASSERT_TRUE(m.setMinSize1(c.min1));
    ASSERT_TRUE(m.setMinSize2(c.min2));
    ASSERT_TRUE(m.setRatioFromTop(c.ratio));
    EXPECT_EQ(m.bar_position_for(c.extent), c.expected) << c.what;
  }
}

class SplitterModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    surface.controls = {{"Picture_left"}, {"Picture_right"}, {"Other"}};
    model.initialise_new(270);
    model.setChild1("Picture_left");
    model.setChild2("Picture_right");
    surface.resize_events = 0;
  }
  const FakeControl& left() const { return surface.controls[0]; }
  const FakeControl& right() const { return surface.controls[1]; }

  RecordingSurface surface;
  SplitterModel model{surface};
};

TEST_F(SplitterModelTest, LaysOutBothChildrenAroundTheBar) {
  model.resized();
  EXPECT_EQ(surface.bar, (SplitRect{4865, 0, 270, 3000}));
  EXPECT_EQ(left().placed, (SplitRect{0, 0, 4865, 3000}));
  EXPECT_EQ(right().placed, (SplitRect{5135, 0, 4865, 3000}));
  EXPECT_EQ(surface.controls[2].moves, 0);
  EXPECT_EQ(surface.resize_events, 1);
}

TEST_F(SplitterModelTest, MainWindowSettingsAtTwoWidths) {
  PropertyBag bag{{"SplitterSize", 125},       {"RatioFromTop", 0.24f}, {"Child1", "Picture_left"},
                  {"Child2", "Picture_right"}, {"MinSize1", 2000},      {"MinSize2", 8000}};
  surface.width = 12000;
  model.read_properties(bag);
  EXPECT_EQ(surface.bar.left, 2818);
  EXPECT_EQ(right().placed.left, 2943);
  EXPECT_EQ(right().placed.width, 9057);
  // Not above the minimum total 10125: the bar sits at MinSize1 and the right child
  // keeps MinSize2, reaching past the edge.
  surface.width = 10000;
  model.resized();
  EXPECT_EQ(surface.bar.left, 2000);
  EXPECT_EQ(right().placed.left, 2125);
  EXPECT_EQ(right().placed.width, 8000);
}

TEST_F(SplitterModelTest, RatioSetterDropsOutOfRangeValuesSilently) {
  model.resized();
  surface.resize_events = 0;
  for (float bad : {1.5f, -0.1f}) {
    EXPECT_FALSE(model.setRatioFromTop(bad));
    EXPECT_FLOAT_EQ(model.RatioFromTop(), 0.5f);
  }
  EXPECT_EQ(surface.resize_events, 0);
  EXPECT_TRUE(model.setRatioFromTop(0.25f));
  EXPECT_EQ(surface.bar.left, 2500 - 135);
  EXPECT_EQ(left().placed.width, 2365);
  EXPECT_EQ(surface.resize_events, 1);
}

TEST_F(SplitterModelTest, RefusedSizesKeepTheirValues) {
  EXPECT_FALSE(model.setSplitterSize(0));
  EXPECT_EQ(model.SplitterSize(), 270);
  EXPECT_FALSE(model.setMinSize1(-1));
  EXPECT_FALSE(model.setMinSizeAux(-5));
  EXPECT_EQ(model.MinSize1(), 255);
  EXPECT_EQ(model.MinSizeAux(), 255);
}

TEST_F(SplitterModelTest, MinimumTotalPastInt32IsRefusedAndConsistent) {
  const int32_t big = std::numeric_limits<int32_t>::max() - 300;
  EXPECT_FALSE(model.setMinSize1(big));
  EXPECT_EQ(model.MinSize1(), 255);
  EXPECT_EQ(model.minimum_total(), 255 + 270 + 255);
  // Exactly at the limit is still accepted.
  EXPECT_TRUE(model.setMinSize1(std::numeric_limits<int32_t>::max() - 270 - 255));
  EXPECT_EQ(model.minimum_total(), std::numeric_limits<int32_t>::max());
  EXPECT_FALSE(model.setSplitterSize(271));
  EXPECT_EQ(model.SplitterSize(), 270);
}

TEST_F(SplitterModelTest, UnknownOrientationMovesNothingButStillRaisesResize) {
  model.resized();
  const SplitRect bar = surface.bar;
  const SplitRect placed = left().placed;
  surface.resize_events = 0;
  model.setOrientation(3);
  EXPECT_EQ(surface.bar, bar);
  EXPECT_EQ(left().placed, placed);
  EXPECT_EQ(surface.resize_events, 1);
  EXPECT_EQ(model.cross_length(), 0);
}

TEST_F(SplitterModelTest, UnmatchedChild1StillLaysOutChild2) {
  model.setChild1("NoSuchControl");
  surface.controls[0].moves = 0;
  surface.resize_events = 0;
  model.resized();
  EXPECT_EQ(left().moves, 0);
  EXPECT_EQ(right().placed, (SplitRect{5135, 0, 4865, 3000}));
  EXPECT_EQ(surface.resize_events, 1);
}

TEST_F(SplitterModelTest, ChildNamesIgnoreCaseAndListViewsAreInset) {
  surface.controls[1].type = "listview";
  model.setChild1("PICTURE_LEFT");
  model.resized();
  EXPECT_EQ(left().placed, (SplitRect{0, 0, 4865, 3000}));
  EXPECT_EQ(right().placed, (SplitRect{5135 - 15, -15, 4865 + 30, 3000 + 30}));
}

TEST_F(SplitterModelTest, VerticalStacksTheChildren) {
  surface.width = 4000;
  surface.height = 10000;
  model.setOrientation(OC_VERTICAL);
  EXPECT_EQ(surface.bar, (SplitRect{0, 4865, 4000, 270}));
  EXPECT_EQ(left().placed, (SplitRect{0, 0, 4000, 4865}));
  EXPECT_EQ(right().placed, (SplitRect{0, 5135, 4000, 4865}));
}

TEST_F(SplitterModelTest, CrossLengthNeverBelowMinSizeAux) {
  surface.height = 100;
  model.resized();
  EXPECT_EQ(model.cross_length(), 255);
  EXPECT_EQ(left().placed.height, 255);
}

TEST(SplitterPropertyBag, WritesOnlyChangedValuesAndReadsThroughTheSetters) {
  RecordingSurface surface;
  SplitterModel m(surface);
  m.initialise_new(270);
  EXPECT_TRUE(m.write_properties().empty());
  m.setRatioFromTop(0.24f);
  m.setChild1("A");
  m.setLiveUpdate(false);
  const PropertyBag written = m.write_properties();
  EXPECT_EQ(written.size(), 3u);
  EXPECT_EQ(std::get<float>(written.at("RatioFromTop")), 0.24f);
  EXPECT_EQ(std::get<std::string>(written.at("Child1")), "A");
  EXPECT_EQ(std::get<bool>(written.at("LiveUpdate")), false);

  // A stored ratio out of range is dropped; a fresh instance keeps 0.5.
  RecordingSurface other_surface;
  SplitterModel loaded(other_surface);
  loaded.read_properties({{"RatioFromTop", 1.7f}, {"SplitterSize", 0}});
  EXPECT_FLOAT_EQ(loaded.RatioFromTop(), 0.5f);
  EXPECT_EQ(loaded.SplitterSize(), 270);
  // Missing values take their defaults, the bar's size 270 included.
  SplitterModel defaults(other_surface);
  defaults.initialise_new(300);
  defaults.read_properties({});
  EXPECT_EQ(defaults.SplitterSize(), 270);
  EXPECT_EQ(defaults.SplitterColor(), 4210752);
  EXPECT_EQ(defaults.Orientation(), OC_HORIZONTAL);
}

TEST_F(SplitterModelTest, DragClampsToTheBoundsAndSetsTheRatio) {
  model.resized();
  model.bar_pressed(true, 100, 10);  // grab 100 twips into the bar
  ASSERT_TRUE(model.dragging());
  surface.resize_events = 0;
  // Target = 100 + 1135 - 100 + 4865 = ... move the bar to 6000.
  model.bar_moved(true, 100 + 6000 - 4865, 10);
  EXPECT_EQ(surface.bar.left, 6000);
  EXPECT_FLOAT_EQ(model.RatioFromTop(), (6000.0f + 135.0f) / 10000.0f);
  EXPECT_EQ(left().placed.width, 6000);
  EXPECT_EQ(surface.resize_events, 1);
  // Far past the upper bound: clamped to 10000 - 255 - 270.
  model.bar_moved(true, 100 + 9000, 10);
  EXPECT_EQ(surface.bar.left, 10000 - 255 - 270);
  EXPECT_EQ(surface.resize_events, 2);
  // Again beyond the same bound: nothing happens.
  model.bar_moved(true, 100 + 5000, 10);
  EXPECT_EQ(surface.resize_events, 2);
  // Moves without the left button are ignored.
  model.bar_moved(false, 100 - 3000, 10);
  EXPECT_EQ(surface.bar.left, 10000 - 255 - 270);
  model.bar_released(true);
  EXPECT_FALSE(model.dragging());
}

TEST_F(SplitterModelTest, EscapeRestoresTheSavedRatioAndOnlyLeftButtonDrags) {
  model.resized();
  model.bar_pressed(false, 0, 0);
  EXPECT_FALSE(model.dragging());
  model.bar_pressed(true, 0, 0);
  model.bar_moved(true, 2000, 0);
  EXPECT_NE(surface.bar.left, 4865);
  model.bar_key(13);
  EXPECT_TRUE(model.dragging());
  model.bar_key(27);
  EXPECT_FALSE(model.dragging());
  EXPECT_FLOAT_EQ(model.RatioFromTop(), 0.5f);
  EXPECT_EQ(surface.bar.left, 4865);
  EXPECT_EQ(left().placed.width, 4865);
}

TEST_F(SplitterModelTest, WithoutLiveUpdateChildrenMoveOnceAtRelease) {
  model.setLiveUpdate(false);
  model.resized();
  const int moves_before = left().moves;
  model.bar_pressed(true, 0, 0);
  model.bar_moved(true, 1000, 0);
  model.bar_moved(true, 1000, 0);
  EXPECT_EQ(left().moves, moves_before);
  model.bar_released(true);
  EXPECT_EQ(left().moves, moves_before + 1);
  EXPECT_EQ(left().placed.width, surface.bar.left);
}

}  // namespace
}  // namespace qel
