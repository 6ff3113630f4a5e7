// The measure and profile line on a real viewer: the status bar while a line is drawn,
// the line left on the picture and removed by the next one, the pointer over a shown
// profile line, the drag of its ends or of the whole line with the profile drawn again,
// the position shown on the profile graph or the strip of a colour image, and the line
// drawn at its new place after a zoom or pan that kept the profile.
#include "qelgrid/viewer/grid_viewer.h"

#include "qelgrid/viewer/profile/profile_views.h"
#include "qelplot/grapher.h"
#include "viewer_mouse_steps_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qelgrid::viewer {
namespace {

using qelgrid::testing::MouseStepsTest;

class ViewerLineInteractionTest : public MouseStepsTest {
 protected:
  void SetUp() override {
    MouseStepsTest::SetUp();
    // The work grid's value at a point is its x less 1000.
    v.grid_calls().cell_values = [](const std::string&, const GridIntegerHeader&,
                                    const GridRealHeader&, const std::vector<double>& x,
                                    const std::vector<double>&, std::vector<float>& values) {
      for (size_t i = 0; i < x.size() && i < values.size(); ++i)
        values[i] = static_cast<float>(x[i] - 1000);
      return 0;
    };
    graph()->resize(400, 100);
  }
  qel::Grapher* graph() { return v.findChild<qel::Grapher*>(QStringLiteral("Graph_profile")); }
  QWidget* strip() { return v.findChild<QWidget*>(QStringLiteral("Picture_profile")); }
  // Two clicks, the mouse moving between them as a user's does.
  void draw_line(QPoint a, QPoint b) {
    click(a);
    hover(b);
    click(b);
  }
  // A profile of the line from pixel (100, 100) to (300, 100): (1024.5, 524.5) to
  // (1074.5, 524.5), on a clean picture.
  void show_profile(bool colour_image = false) {
    v.toolbar_button_click(3);
    v.repaint_picture();
    v.state().is_picture = colour_image;
    v.toolbar_button_click(8);
    draw_line({100, 100}, {300, 100});
    ASSERT_TRUE(v.profile_section().shown);
  }
  // The picture at a pixel is the view with the not-XOR line over it.
  bool line_drawn_at(int px, int py) const {
    return shown().pixel(px, py) == inverted(v.buffers().view().pixel(px, py));
  }
  bool clean_at(int px, int py) const {
    return shown().pixel(px, py) == v.buffers().view().pixel(px, py);
  }
  static int changed_in(const QImage& a, const QImage& b, const QRect& r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (a.valid(x, y) && a.pixel(x, y) != b.pixel(x, y)) ++n;
    return n;
  }
};

TEST_F(ViewerLineInteractionTest, MeasureLineShowsLengthAndAzimuthWhileItIsDrawn) {
  v.toolbar_button_click(7);
  hover({100, 100});
  v.picture_mouse_down(1, 0, 100, 100);
  v.picture_mouse_up(1, 0, 100, 100);
  EXPECT_TRUE(v.cursor_section().line_in_progress);
  EXPECT_EQ(panel(4), "1024.5");
  EXPECT_EQ(panel(5), "524.5");
  EXPECT_EQ(panel(6), "0");
  EXPECT_EQ(panel(7), "0");
  struct Case {
    const char* name;
    QPoint at;
    const char *x, *y, *length, *azimuth;
  };
  const Case cases[] = {
      {"east", {140, 100}, "1034.5", "524.5", "10.0", "90.0"},
      {"north", {100, 60}, "1024.5", "534.5", "10.0", "0.0"},
      {"west", {60, 100}, "1014.5", "524.5", "10.0", "-90.0"},
      {"south", {100, 140}, "1024.5", "514.5", "10.0", "180.0"},
      {"north-north-east", {130, 60}, "1032.0", "534.5", "12.5", "36.9"},
      {"back at the start", {100, 100}, "1024.5", "524.5", "0.0", "0.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hover(c.at);
    EXPECT_EQ(panel(4), c.x);
    EXPECT_EQ(panel(5), c.y);
    EXPECT_EQ(panel(6), c.length);
    EXPECT_EQ(panel(7), c.azimuth);
    // The start stays in panels 1 and 2.
    EXPECT_EQ(panel(1), "1024.5");
    EXPECT_EQ(panel(2), "524.5");
  }
  hover({140, 100});
  click({140, 100});
  EXPECT_FALSE(v.cursor_section().line_in_progress);
  EXPECT_TRUE(line_drawn_at(120, 100));
  // The next line's first click takes the last one and the crosses at its ends away.
  hover({200, 150});
  click({200, 150});
  EXPECT_TRUE(v.cursor_section().line_in_progress);
  EXPECT_TRUE(clean_at(120, 100));
  EXPECT_TRUE(clean_at(100, 95));
  EXPECT_TRUE(clean_at(140, 95));
}

TEST_F(ViewerLineInteractionTest, PointerTellsWhatAPressOnTheProfileLineWouldDrag) {
  show_profile();
  struct Case {
    const char* name;
    QPoint at;
    Qt::CursorShape pointer;
  };
  // Ten pixels are 2.5 units either side; a tenth of the line is 5 units.
  const Case cases[] = {
      {"near the first end", {105, 103}, Qt::SizeHorCursor},
      {"before the first end, within a tenth", {85, 100}, Qt::SizeHorCursor},
      {"near the second end", {295, 97}, Qt::SizeHorCursor},
      {"the middle, inside the band", {200, 108}, Qt::SizeAllCursor},
      {"the middle, beyond the band", {200, 111}, Qt::BitmapCursor},
      {"past the second end", {330, 100}, Qt::BitmapCursor},
      {"before the first end", {70, 100}, Qt::BitmapCursor},
  };
  for (const Case& c : cases) {
    hover(c.at);
    EXPECT_EQ(picture()->cursor().shape(), c.pointer) << c.name;
  }
  const ProfileLine& line = v.profile_section().line;
  struct Hit {
    double x, y;
    int32_t hit;
    double along, across;
  };
  // Across is positive to the right of the line's direction (east here: south).
  for (const Hit h : {Hit{1025.75, 523.75, 1, 1.25, 0.75}, Hit{1049.5, 522.5, 3, 25, 2},
                      Hit{1049.5, 527, 0, 25, -2.5}, Hit{1073, 524.5, 2, 48.5, 0},
                      Hit{1080, 524.5, 0, 55.5, 0}}) {
    const ProfileLineHit got = hit_test_profile_line(line, h.x, h.y, kUpp);
    EXPECT_EQ(got.along, h.along) << h.x << "," << h.y;
    EXPECT_EQ(got.across, h.across) << h.x << "," << h.y;
    EXPECT_EQ(got.hit, h.hit) << h.x << "," << h.y;
  }
  ProfileLine none;
  EXPECT_EQ(hit_test_profile_line(none, 0, 0, 1).hit, ProfileHitNone);
}

TEST_F(ViewerLineInteractionTest, DraggingAnEndOrTheLineDrawsTheProfileAgain) {
  struct Case {
    const char* name;
    QPoint press;
    std::vector<QPoint> path;
    double x1, y1, x2, y2;  // the vertices afterwards
  };
  const std::vector<Case> cases{
      {"the first end", {102, 100}, {{112, 120}, {122, 140}}, 1029.5, 514.5, 1074.5, 524.5},
      {"the second end", {298, 100}, {{288, 100}, {278, 100}}, 1024.5, 524.5, 1069.5, 524.5},
      {"the whole line", {200, 100}, {{210, 90}, {220, 80}}, 1029.5, 529.5, 1079.5, 529.5},
      {"the first end past the second",
       {102, 100},
       {{250, 100}, {380, 100}},
       1074.5,
       524.5,
       1094,
       524.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    show_profile();
    drag(1, c.press, c.path);
    EXPECT_TRUE(v.profile_section().shown);
    EXPECT_FALSE(v.cursor_section().line_in_progress);
    EXPECT_EQ(v.profile_section().drag_end, 0);
    EXPECT_EQ(v.profile_section().line.vertex_x[0], c.x1);
    EXPECT_EQ(v.profile_section().line.vertex_y[0], c.y1);
    EXPECT_EQ(v.profile_section().line.vertex_x[1], c.x2);
    EXPECT_EQ(v.profile_section().line.vertex_y[1], c.y2);
    // The profile is sampled again from the first vertex.
    ASSERT_FALSE(v.profile_section().samples.x.empty());
    EXPECT_EQ(v.profile_section().samples.x.front(), c.x1);
    EXPECT_EQ(v.profile_section().samples.value.front(), static_cast<float>(c.x1 - 1000));
    // The line on the picture where it now lies, the old one gone.
    const int mx = static_cast<int>(((c.x1 + c.x2) / 2 - 999.5) * 4);
    const int my = static_cast<int>((549.5 - (c.y1 + c.y2) / 2) * 4);
    EXPECT_TRUE(line_drawn_at(mx, my)) << mx << "," << my;
    // Where the line no longer runs, the picture is the view again.
    if ((c.y1 == c.y2 && c.y1 != 524.5) || c.x1 > 1070) {
      EXPECT_TRUE(clean_at(200, 100));
    }
  }
}

TEST_F(ViewerLineInteractionTest, GraphShowsThePositionOnlyOverTheLine) {
  show_profile();
  const qel::GraphicsList& saved = graph()->engine().saved_graphics();
  struct Case {
    const char* name;
    QPoint at;
    double along;  // where the position line then stands
  };
  const Case cases[] = {
      {"over the middle", {200, 100}, 25},
      {"beside the band", {200, 111}, 25},
      {"past the end", {330, 100}, 25},
      {"near the second end", {260, 98}, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hover(c.at);
    ASSERT_EQ(saved.count, 1);
    const qel::Qel_graphItem& line = saved.items[1];
    EXPECT_EQ(line.type, qel::kItemLine);
    EXPECT_EQ(line.x1, c.along);
    EXPECT_EQ(line.x2, c.along);
    EXPECT_EQ(line.y1, graph()->YAxisMin());
    EXPECT_EQ(line.y2, graph()->YAxisMax());
    EXPECT_EQ(line.lineColour, 0xFF0000);
    EXPECT_EQ(line.lineWidth, 2);
  }
}

TEST_F(ViewerLineInteractionTest, StripMarkerFollowsTheMouseAndTheOldOneGoesFirst) {
  show_profile(true);
  ASSERT_FALSE(strip()->isHidden());
  const QImage clean = v.profile_picture().copy();
  const int w = strip()->width(), h = strip()->height();
  ASSERT_GT(h, 30);
  const auto around = [&](double fraction) {
    const int cx = static_cast<int>(w * fraction);
    return QRect(cx - 13, h / 2 - 13, 27, 27);
  };
  hover({200, 100});
  EXPECT_TRUE(v.profile_section().marker_shown);
  EXPECT_EQ(v.cursor_section().profile_marker_px, (std::array<float, 2>{w / 2.0f, h / 2.0f}));
  EXPECT_GT(changed_in(v.profile_picture(), clean, around(0.5)), 0);
  EXPECT_EQ(changed_in(v.profile_picture(), clean, QRect(0, 0, w, h)),
            changed_in(v.profile_picture(), clean, around(0.5)));
  // Off the span: removed, and none drawn.
  hover({330, 100});
  EXPECT_FALSE(v.profile_section().marker_shown);
  EXPECT_EQ(v.profile_picture(), clean);
  hover({150, 100});
  hover({250, 100});
  EXPECT_EQ(changed_in(v.profile_picture(), clean, around(0.25)), 0);
  EXPECT_GT(changed_in(v.profile_picture(), clean, around(0.75)), 0);
  EXPECT_TRUE(graph()->isHidden());
}

TEST_F(ViewerLineInteractionTest, NewLineAwayFromTheProfileKeepsItUntilTheSecondClick) {
  show_profile();
  hover({200, 150});
  click({200, 150});
  EXPECT_TRUE(v.cursor_section().line_in_progress);
  EXPECT_TRUE(v.profile_section().shown);
  EXPECT_FALSE(graph()->isHidden());
  EXPECT_EQ(v.profile_section().samples.x.front(), 1024.5) << "the old profile";
  EXPECT_TRUE(clean_at(200, 100)) << "the old line is gone";
  EXPECT_EQ(panel(6), "0");
  hover({200, 180});
  click({200, 180});
  EXPECT_FALSE(v.cursor_section().line_in_progress);
  // Drawn southwards, it runs northwards from its south end.
  EXPECT_EQ(v.profile_section().line.vertex_y[0], 504.5);
  EXPECT_EQ(v.profile_section().samples.x.front(), 1049.5);
  EXPECT_EQ(v.profile_section().samples.y.front(), 504.5);
  EXPECT_TRUE(line_drawn_at(200, 165));
}

TEST_F(ViewerLineInteractionTest, ReleaseAfterAZoomOrPanDrawsTheLineAtItsNewPixels) {
  show_profile();
  v.toolbar_button_click(6);
  ASSERT_TRUE(v.profile_section().shown);
  // Panned 40 pixels down: the line moves with the grid.
  drag(1, {150, 150}, {{150, 170}, {150, 190}});
  const GridViewerState& s = v.state();
  EXPECT_EQ(v.profile_section().line_px, (std::array<double, 4>{100, 140, 300, 140}));
  EXPECT_TRUE(line_drawn_at(200, 140));
  EXPECT_TRUE(clean_at(200, 100));
  // A press and release without a move leaves it drawn.
  drag(1, {50, 50}, {});
  EXPECT_TRUE(line_drawn_at(200, 140));
  // A zoom by 2 about the line's middle.
  v.toolbar_button_click(4);
  drag(1, {200, 140}, {});
  EXPECT_EQ(s.zoom_scale, 2);
  EXPECT_EQ(v.profile_section().line_px, (std::array<double, 4>{0, 100, 400, 100}));
  EXPECT_TRUE(line_drawn_at(200, 100));
  EXPECT_TRUE(clean_at(200, 140));
}

}  // namespace
}  // namespace qelgrid::viewer
