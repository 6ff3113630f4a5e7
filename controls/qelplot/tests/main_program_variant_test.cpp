// The main program's build of the graph control: Clear leaves the picture until the
// next copy of the buffer, and the repaint timer follows a resize with a redraw.
#include "engine_test_support.h"
#include "widget_test_support.h"

#include <gtest/gtest.h>

using namespace qel;
using qel::testing::rows_array;
using qel::testing::ShownGrapher;
using qel::testing::wait_until;

namespace {

bool all_white(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) return false;
  return true;
}

}  // namespace

TEST(GraphMainProgram, ClearShowsTheBackgroundOnlyAfterTheNextCopy) {
  struct Case {
    Grapher::Variant variant;
    bool blank_at_once;
  };
  for (const Case c :
       {Case{Grapher::Variant::Library, true}, Case{Grapher::Variant::MainProgram, false}}) {
    SCOPED_TRACE(static_cast<int>(c.variant));
    ShownGrapher s(c.variant);
    s.g->RegisterData(rows_array({{0, 1, 9}, {-2, 1, 9}}));
    s.g->DisplayChart();
    const QImage chart = s.g->screen_image();
    ASSERT_FALSE(all_white(chart));
    s.g->Clear();
    EXPECT_EQ(all_white(s.g->screen_image()), c.blank_at_once);
    EXPECT_TRUE(all_white(s.g->back_buffer()));
    EXPECT_EQ(s.g->engine().series_count(), 0);
    EXPECT_FALSE(s.g->HasPlotDefined());
    s.g->RefreshGraph(1);  // the next copy of the buffer
    EXPECT_TRUE(all_white(s.g->screen_image()));
  }
}

TEST(GraphMainProgram, ResizeIsRedrawnAtTheNextTimerTick) {
  ShownGrapher s(Grapher::Variant::MainProgram);
  s.g->RegisterData(rows_array({{0, 1, 9}, {-2, 1, 9}}));
  s.g->DisplayChart();
  s.g->resize(400, 260);
  ASSERT_TRUE(wait_until([&] { return s.g->screen_image().size() == QSize(400, 260); }));
  EXPECT_EQ(s.g->back_buffer().size(), QSize(400, 260));
  EXPECT_EQ(s.g->QelPictureBox_Graph_widget()->size(), QSize(400, 260));
  EXPECT_EQ(s.pixel(s.device(5, 5)), qRgb(0, 0, 0));  // the registered line, redrawn
}
