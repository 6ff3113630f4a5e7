// The overlay display list through the control's members: item numbers and their reuse,
// the poly guards and the host arrays' bounds, moves, deletions and the selected point.
#include "qelgrid/viewer/grid_viewer.h"

#include "viewer_picture_fixture.h"
#include "viewer_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qelgrid::viewer {
namespace {

using qelgrid::testing::show_plain_window;

constexpr int32_t kListRed = 0x0000FF;

class ViewerOverlayListTest : public qelgrid::testing::ViewerHomeTest {
 protected:
  void SetUp() override { show_plain_window(v, {0, 100, 0, 50}, 400, 200); }

  qint32 marker(double x, double y, int32_t can_select = 1) {
    int32_t index = 1, colour = kListRed;
    return v.DrawMarkerD(x, y, index, colour, can_select);
  }
  qint32 line(double x1, double y1, double x2, double y2, int32_t can_select = 1) {
    int32_t colour = kListRed, width = 1;
    return v.DrawLineD(x1, y1, x2, y2, colour, width, can_select);
  }
  qint32 rectangle(double x1, double y1, double x2, double y2) {
    int32_t border = kListRed, fill = -1, width = 1, can_select = 1;
    return v.DrawRectangleD(x1, y1, x2, y2, border, fill, width, can_select);
  }
  qint32 text(double x, double y) {
    float angle = 0, size = 10;
    int32_t colour = kListRed, can_select = 1;
    QString s = QStringLiteral("T");
    return v.DrawTextD(x, y, angle, size, colour, s, can_select);
  }
  qint32 polygon(std::vector<double> xs, std::vector<double> ys, int32_t can_select = 1) {
    int32_t np = static_cast<int32_t>(xs.size()), border = kListRed, fill = -1, width = 1;
    HostDoubleArray hx(std::move(xs)), hy(std::move(ys));
    return v.DrawPolygonD(np, hx, hy, border, fill, width, can_select);
  }
  const OverlayItemEntry& entry(int32_t n) const { return *v.overlay_section().list.entry(n); }
  bool select(int32_t item, int32_t index, bool value = true) {
    v.setSelectPoint(item, index, value);
    int32_t got_item = 0, got_index = 0;
    return v.SelectPoint(got_item, got_index) && got_item == item && got_index == index;
  }
  bool selected() const {
    int32_t item = 0, index = 0;
    return v.SelectPoint(item, index);
  }

  GridViewer v;
};

TEST_F(ViewerOverlayListTest, ItemNumbersStartAtOneAndAreReusedLowestFirst) {
  EXPECT_EQ(marker(10, 10), 1);
  EXPECT_EQ(line(0, 0, 10, 10), 2);
  EXPECT_EQ(text(5, 5), 3);
  int32_t first = 1;
  v.DeleteGraphicsItem(first);
  // A number is free for the next item of any kind; the records are per kind.
  EXPECT_EQ(rectangle(1, 1, 2, 2), 1);
  EXPECT_EQ(entry(1).kind, OverlayRectangle);
  EXPECT_EQ(entry(1).record, 1);
  EXPECT_EQ(v.overlay_section().list.overlay_item_count(), 3);
  v.DeleteGraphics();
  EXPECT_EQ(v.overlay_section().list.overlay_item_count(), 0);
  EXPECT_EQ(polygon({1, 2, 3}, {1, 3, 1}), 1);
  EXPECT_EQ(marker(20, 20), 2);
}

TEST_F(ViewerOverlayListTest, TablesGrowAndKeepWhatTheyHold) {
  for (int i = 1; i <= 64; ++i) ASSERT_EQ(marker(i, 25), i);
  EXPECT_EQ(v.overlay_section().list.capacity(), 64);
  EXPECT_EQ(line(1, 1, 2, 2), 65);
  EXPECT_EQ(v.overlay_section().list.capacity(), 128);
  // The 33rd marker went into a list grown by 32, and every earlier number still works.
  const OverlayDisplayList& list = v.overlay_section().list;
  EXPECT_EQ(entry(33).record, 33);
  EXPECT_EQ(list.markers.at(33).Id, 33);
  EXPECT_EQ(list.markers.at(33).X, 33);
  EXPECT_EQ(list.markers.capacity(), 64);
  int32_t item = 1, index = 0;
  double x = 70, y = 30;
  v.MoveGraphicsItemD(item, index, x, y);
  EXPECT_EQ(list.markers.at(entry(1).record).X, 70);
  EXPECT_EQ(list.markers.at(entry(1).record).Y, 30);
  EXPECT_EQ(list.lines.at(entry(65).record).Id, 65);
}

TEST_F(ViewerOverlayListTest, PolyMembersRefuseTooFewPointsAndShortHostArrays) {
  struct Case {
    const char* name;
    int32_t kind;
    int32_t np;
    HostDoubleArray xs, ys;
    bool stored;
  };
  const HostDoubleArray three({1.0, 2.0, 3.0}), three_y({4.0, 5.0, 4.0});
  const std::vector<Case> cases{
      {"poly-line of one point", OverlayPolyLine, 1, three, three_y, false},
      {"polygon of one point", OverlayPolygon, 1, three, three_y, false},
      {"poly-marker of one point", OverlayPolyMarker, 1, three, three_y, true},
      {"poly-marker of no point", OverlayPolyMarker, 0, three, three_y, false},
      {"poly-line of three", OverlayPolyLine, 3, three, three_y, true},
      {"arrays shorter than np", OverlayPolyLine, 4, three, three_y, false},
      {"y array shorter", OverlayPolygon, 3, three, HostDoubleArray({4.0, 5.0}), false},
      {"index 1 missing", OverlayPolygon, 3, HostDoubleArray({1.0, 2.0, 3.0, 4.0}, 2),
       HostDoubleArray({4.0, 5.0, 4.0, 4.0}, 2), false},
      {"arrays from 0", OverlayPolyMarker, 3, HostDoubleArray({9.0, 1.0, 2.0, 3.0}, 0),
       HostDoubleArray({9.0, 4.0, 5.0, 4.0}, 0), true},
      {"never sized", OverlayPolyLine, 2, HostDoubleArray(), HostDoubleArray(), false},
  };
  for (Case c : cases) {
    SCOPED_TRACE(c.name);
    v.DeleteGraphics();
    const QImage before = v.buffers().drawing_surface().copy();
    int32_t colour = kListRed, fill = kListRed, width = 1, index = 1, can_select = 1;
    qint32 item = 0;
    switch (c.kind) {
      case OverlayPolyLine:
        item = v.DrawPolyLineD(c.np, c.xs, c.ys, colour, width, can_select);
        break;
      case OverlayPolygon:
        item = v.DrawPolygonD(c.np, c.xs, c.ys, colour, fill, width, can_select);
        break;
      default:
        item = v.DrawPolyMarkerD(c.np, c.xs, c.ys, colour, index, can_select);
        break;
    }
    EXPECT_EQ(item, c.stored ? 1 : 0);
    EXPECT_EQ(v.overlay_section().list.overlay_item_count(), c.stored ? 1 : 0);
    if (!c.stored) {
      EXPECT_EQ(v.buffers().drawing_surface(), before);
    } else {
      const gObjPoly& p = v.overlay_section().list.polys.at(1);
      EXPECT_EQ(p.iType, c.kind);
      EXPECT_EQ(p.np, c.np);
      EXPECT_EQ(p.X.front(), c.xs(1));
      EXPECT_EQ(p.Y.back(), c.ys(c.np));
    }
  }
}

TEST_F(ViewerOverlayListTest, SingleTwinsWidenAndCheckTheirArraysToo) {
  HostSingleArray xs({1.5f, 2.25f, 3.0f}), ys({4.0f, 5.0f, 4.0f}), short_ys({4.0f, 5.0f});
  int32_t np = 3, colour = kListRed, width = 2, can_select = 0;
  EXPECT_EQ(v.DrawPolyLine(np, xs, short_ys, colour, width, can_select), 0);
  EXPECT_EQ(v.DrawPolyLine(np, xs, ys, colour, width, can_select), 1);
  const gObjPoly& p = v.overlay_section().list.polys.at(1);
  EXPECT_EQ(p.X, (std::vector<double>{1.5, 2.25, 3.0}));
  EXPECT_EQ(p.lcol, kListRed);
  EXPECT_EQ(p.fCol, -1);
  EXPECT_EQ(p.lwid, 2);
  float x = 0.1f, y = 0.2f;
  int32_t index = 3;
  EXPECT_EQ(v.DrawMarker(x, y, index, colour, can_select), 2);
  const gObjMarker& m = v.overlay_section().list.markers.at(1);
  EXPECT_EQ(m.X, static_cast<double>(0.1f));
  EXPECT_EQ(m.Y, static_cast<double>(0.2f));
  EXPECT_EQ(m.mInd, 3);
  EXPECT_EQ(entry(2).canSelect, 0);
}

TEST_F(ViewerOverlayListTest, MovesByKindAndIndex) {
  struct Case {
    const char* name;
    int32_t item, index;
    double x, y;
    std::vector<double> want;  // the item's coordinates afterwards
    bool redrawn;
  };
  // Items: 1 line (10, 20)-(30, 40), 2 rectangle (10, 20)-(30, 40), 3 marker (5, 5), 4 text
  // (6, 6), 5 polygon (1, 1) (2, 3) (3, 1); 6 deleted.
  const std::vector<Case> cases{
      {"line whole", 1, 0, 15, 17, {15, 17, 35, 37}, true},
      {"line first end", 1, 1, 15, 17, {15, 17, 30, 40}, true},
      {"line second end", 1, 2, 15, 17, {10, 20, 15, 17}, true},
      {"line other index", 1, 3, 15, 17, {10, 20, 30, 40}, true},
      {"rectangle whole", 2, 0, 0, 0, {0, 0, 20, 20}, true},
      {"marker ignores the index", 3, 7, 50, 25, {50, 25}, true},
      {"text ignores the index", 4, -3, 51, 26, {51, 26}, true},
      {"polygon vertex", 5, 2, 9, 9, {1, 9, 3, 1, 9, 1}, true},
      {"polygon whole", 5, 0, 11, 21, {11, 12, 13, 21, 23, 21}, true},
      {"polygon index beyond np", 5, 4, 9, 9, {1, 2, 3, 1, 3, 1}, false},
      {"polygon negative index", 5, -1, 9, 9, {1, 2, 3, 1, 3, 1}, false},
      {"item 0", 0, 0, 9, 9, {10, 20, 30, 40}, false},
      {"above the capacity", 65, 0, 9, 9, {10, 20, 30, 40}, false},
      {"deleted item", 6, 0, 9, 9, {10, 20, 30, 40}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    v.DeleteGraphics();
    line(10, 20, 30, 40);
    rectangle(10, 20, 30, 40);
    marker(5, 5);
    text(6, 6);
    polygon({1, 2, 3}, {1, 3, 1});
    int32_t six = marker(7, 7);
    v.DeleteGraphicsItem(six);
    v.reset_overlay_buffer();
    ASSERT_FALSE(v.buffers().drawing_on_picture());
    int32_t item = c.item, index = c.index;
    double x = c.x, y = c.y;
    v.MoveGraphicsItemD(item, index, x, y);
    const OverlayDisplayList& list = v.overlay_section().list;
    const int32_t shown = c.item >= 1 && c.item <= 5 ? c.item : 1;
    std::vector<double> got;
    const int32_t rec = entry(shown).record;
    switch (entry(shown).kind) {
      case OverlayLine: {
        const gObjLine& r = list.lines.at(rec);
        got = {r.x1, r.y1, r.x2, r.y2};
        break;
      }
      case OverlayRectangle: {
        const gObjRectangle& r = list.rectangles.at(rec);
        got = {r.x1, r.y1, r.x2, r.y2};
        break;
      }
      case OverlayMarker:
        got = {list.markers.at(rec).X, list.markers.at(rec).Y};
        break;
      case OverlayText:
        got = {list.texts.at(rec).X, list.texts.at(rec).Y};
        break;
      default: {
        const gObjPoly& p = list.polys.at(rec);
        got = p.X;
        got.insert(got.end(), p.Y.begin(), p.Y.end());
      }
    }
    EXPECT_EQ(got, c.want);
    // A redraw of a non-empty list leaves the picture as the drawing surface.
    EXPECT_EQ(v.buffers().drawing_on_picture(), c.redrawn);
  }
}

TEST_F(ViewerOverlayListTest, SelectionFollowsTheRulesOfSelectPoint) {
  EXPECT_FALSE(selected());
  const int32_t fixed = marker(10, 10, 0);
  const int32_t free_marker = marker(20, 20);
  const int32_t shape = polygon({1, 2, 3}, {1, 3, 1});
  EXPECT_FALSE(select(fixed, -1));
  EXPECT_FALSE(select(shape, 0));
  EXPECT_FALSE(select(shape, 4));
  EXPECT_FALSE(select(9, -1));
  EXPECT_TRUE(select(shape, 2));
  EXPECT_EQ(v.overlay_section().selection.selected_point, (std::array<double, 2>{2, 3}));
  EXPECT_TRUE(select(free_marker, 5));
  EXPECT_EQ(v.overlay_section().selection.selected_point, (std::array<double, 2>{20, 20}));
  // Deleting another item keeps the selection; deleting its item clears it.
  int32_t other = shape;
  v.DeleteGraphicsItem(other);
  EXPECT_TRUE(selected());
  int32_t own = free_marker;
  v.DeleteGraphicsItem(own);
  EXPECT_FALSE(selected());
  // A selection switched off by the host, and one cleared with the list.
  const int32_t m = marker(30, 30);
  EXPECT_TRUE(select(m, -1));
  int32_t item = m, index = -1;
  v.setSelectPoint(item, index, false);
  EXPECT_FALSE(selected());
  EXPECT_TRUE(select(m, -1));
  v.DeleteGraphics();
  int32_t got_item = 77, got_index = 78;
  EXPECT_FALSE(v.SelectPoint(got_item, got_index));
  EXPECT_EQ(got_item, 77);
  EXPECT_EQ(got_index, 78);
}

}  // namespace
}  // namespace qelgrid::viewer
