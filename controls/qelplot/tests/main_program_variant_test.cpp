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

// A graph left with no chart keeps its last picture through a resize, since nothing is
// redrawn: beyond that picture the widget shows the control's background, not whatever
// the window's buffer held there.
TEST(GraphMainProgram, AResizedGraphWithNothingToRedrawShowsItsBackgroundBeyondTheOldPicture) {
  struct Case {
    const char* name;
    bool clear_all;  // else Clear, which leaves the old chart on the picture
    quint32 back;    // BGR
  };
  for (const Case c :
       {Case{"ClearAll, white", true, 0xFFFFFF}, Case{"Clear, white", false, 0xFFFFFF},
        Case{"ClearAll, pale yellow", true, 0xC0FFFF}}) {
    SCOPED_TRACE(c.name);
    ShownGrapher s(Grapher::Variant::MainProgram);
    s.g->setBackColor(c.back);
    s.g->RegisterData(rows_array({{0, 1, 9}, {-2, 1, 9}}));
    s.g->DisplayChart();
    if (c.clear_all)
      s.g->ClearAll();
    else
      s.g->Clear();
    ASSERT_EQ(s.g->screen_image().size(), QSize(300, 200));
    s.g->resize(420, 280);
    QWidget* picture = s.g->QelPictureBox_Graph_widget();
    ASSERT_TRUE(wait_until(
        [&] { return picture->size() == QSize(420, 280) && !s.g->Timer_repaint().isActive(); }));
    // Rendered over a colour the graph never uses, so that an unpainted area shows.
    QImage shown(picture->size(), QImage::Format_RGB32);
    shown.fill(qRgb(255, 0, 255));
    picture->render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
    const QRgb back = qRgb(static_cast<int>(c.back & 0xFF), static_cast<int>((c.back >> 8) & 0xFF),
                           static_cast<int>((c.back >> 16) & 0xFF));
    for (const QPoint p : {QPoint(419, 279), QPoint(410, 10), QPoint(10, 270)})
      EXPECT_EQ(shown.pixel(p), back) << p.x() << "," << p.y();
  }
}
