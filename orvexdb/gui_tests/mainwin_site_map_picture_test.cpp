// The site-map picture of the main window over a small survey: a press on a drawn reading
// shows its node, the pointer position reaches the status bar, the drawing shows in the
// picture, the zoom bar is the map's scale; and the dot-size box of the window.
#include "../tests/support/display_interaction_test_support.h"

#include "mainwin_qt/shell/database_form.h"
#include "mainwin_qt/display/site_map_picture_widget.h"
#include "processing/processing_state.h"
#include "processing/site_map/site_map_data.h"
#include "processing/site_map/site_map_drawing.h"
#include "view/view_state.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

namespace orvex::display::testing {
namespace {

using mainwin_qt::SiteMapPictureWidget;

constexpr int kWidth = 1200, kHeight = 800;

class SiteMapPicture : public DisplayInteractionTest {
 protected:
  void SetUp() override {
    DisplayInteractionTest::SetUp();
    picture_widget_ = std::make_unique<SiteMapPictureWidget>();
    picture_widget_->attach(&zoom_, &status_);
    picture_widget_->resize(kWidth, kHeight);
    picture_widget_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(picture_widget_.get()));
  }
  void TearDown() override {
    picture_widget_.reset();
    DisplayInteractionTest::TearDown();
  }
  // The map as last drawn: one pixel a metre, origin at the picture's bottom left.
  void map_drawn() {
    processing::SiteMapView& v = processing::processing_state().site_map.view;
    v.x_min = v.y_min = 0;
    v.x_scale = v.y_scale = 1;
    processing::processing_state().site_map.data.plot_point_count = 1;
  }
  void placed(int32_t owner, double x, double y, double plot_point, double depth) {
    display_reading(owner, {{"PlotPoint", Value(plot_point)},
                            {"PseudoDepth", Value(depth)},
                            {"PlotPointX", Value(x)},
                            {"PlotPointY", Value(y)},
                            {"MapPlotPointX", Value(x)},
                            {"MapPlotPointY", Value(y)}});
  }
  // The picture pixel of site-map position (X, Y).
  static QPoint at(double X, double Y) {
    return {static_cast<int>(X), static_cast<int>(kHeight - Y)};
  }

  QScrollBar zoom_;
  QLabel status_;
  std::unique_ptr<SiteMapPictureWidget> picture_widget_;
};

TEST_F(SiteMapPicture, APressOverADrawnReadingShowsItsNodeAndCell) {
  placed(lines_[0], 900, 700, 100, 10);
  placed(lines_[1], 300, 100, 200, 20);
  db::reopen_readings_recordset();
  click(3);
  map_drawn();
  ASSERT_EQ(node_display_state().site_map_picture->height(), kHeight);

  // Far from every reading: nothing changes.
  QTest::mouseClick(picture_widget_.get(), Qt::LeftButton, {}, at(600, 400));
  EXPECT_EQ(v().current_node, 3);

  QTest::mouseClick(picture_widget_.get(), Qt::LeftButton, {}, at(310, 95));
  EXPECT_EQ(v().current_node, 4);
  EXPECT_TRUE(view_->NodeHilited(4));
  ASSERT_GE(v().current_plot_point, 1);
  EXPECT_EQ(v().display_plot_points[static_cast<size_t>(v().current_plot_point)], 200.0);
}

TEST_F(SiteMapPicture, ThePointerPositionShowsInTheStatusBar) {
  map_drawn();
  // The pointer may rest where an earlier move left it: it comes from elsewhere.
  QTest::mouseMove(picture_widget_.get(), at(10, 10));
  QTest::mouseMove(picture_widget_.get(), at(250, 120));
  EXPECT_EQ(ui().Status_site_map[1], "250.0");
  EXPECT_EQ(ui().Status_site_map[2], "120.0");
  EXPECT_EQ(status_.text().toStdString(), "X: 250.0    Y: 120.0");
}

TEST_F(SiteMapPicture, TheDrawingShowsAndAResizeAsksForANewOne) {
  processing::PlanCanvas* canvas = node_display_state().site_map_picture;
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->width(), kWidth);
  canvas->clear();
  canvas->set_pen_width(4);
  canvas->dot(100, 50, processing::colour_red);
  EXPECT_EQ(picture_widget_->image().pixelColor(100, 50), QColor(Qt::red));
  // What is shown on screen is the image.
  const QImage shown = picture_widget_->grab().toImage();
  EXPECT_EQ(shown.pixelColor(100, 50), QColor(Qt::red));
  EXPECT_EQ(shown.pixelColor(300, 300), QColor(Qt::white));

  processing::processing_state().site_map.site_map_drawn = 1;
  picture_widget_->resize(600, 400);
  EXPECT_EQ(processing::processing_state().site_map.site_map_drawn, 0);
  EXPECT_EQ(canvas->height(), 400);
  EXPECT_EQ(picture_widget_->image().pixelColor(100, 50), QColor(Qt::white));
}

TEST_F(SiteMapPicture, TheZoomBarIsTheMapsScale) {
  zoom_.setRange(-5, 5);
  int changes = 0;
  QObject::connect(&zoom_, &QScrollBar::valueChanged, [&changes](int) { ++changes; });
  processing::ScaleBar* scale = node_display_state().site_map_scale;
  ASSERT_NE(scale, nullptr);
  zoom_.setValue(-2);
  EXPECT_EQ(scale->value(), -2);
  // The drawing puts the bar back without the bar's change starting another drawing.
  scale->set_value(0);
  EXPECT_EQ(zoom_.value(), 0);
  EXPECT_EQ(changes, 1);
}

TEST_F(SiteMapPicture, TheWidgetLeavesNoDanglingCanvas) {
  picture_widget_.reset();
  EXPECT_EQ(node_display_state().site_map_picture, nullptr);
  EXPECT_EQ(node_display_state().site_map_scale, nullptr);
}

// The real drawing of a small survey's map lands in the picture on screen.
class SiteMapPictureDrawing : public processing::testing::SiteMapTest {};

TEST_F(SiteMapPictureDrawing, TheMapOfTheCheckedLinesShowsInThePicture) {
  const int32_t line = add_node("Line 1", 1);
  for (double x : {0.0, 500.0, 1000.0})
    reading(line, {{"PlotPointX", Value(x)}, {"PlotPointY", Value(x)}});
  const processing::testing::FakeTree tree({{1, 0, true}, {line, 1, true}});
  processing::initialise_site_map_data(tree, 0, 0, geometry::PointTransform{});
  QScrollBar zoom;
  zoom.setRange(-5, 5);
  zoom.setValue(3);
  SiteMapPictureWidget picture;
  picture.attach(&zoom, nullptr);
  picture.resize(400, 300);
  picture.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&picture));
  NodeDisplayState& n = node_display_state();
  processing::display_site_map(0, tree, *n.site_map_picture, *n.site_map_scale, {}, 0, {});
  // The view was fitted afresh: the zoom bar is back at rest.
  EXPECT_EQ(zoom.value(), 0);
  // The middle reading is drawn at the picture's centre, and shown there.
  const QImage shown = picture.grab().toImage();
  EXPECT_NE(picture.image().pixelColor(200, 150), QColor(Qt::white));
  EXPECT_EQ(shown.pixelColor(200, 150), picture.image().pixelColor(200, 150));
  EXPECT_EQ(shown.pixelColor(5, 5), QColor(Qt::white));
}

class DotSizeBox : public util::testing::UtilTest {};

TEST_F(DotSizeBox, TakesFiveOrMoreAndIgnoresOtherText) {
  mainwin_qt::DatabaseForm form;
  auto* box = form.findChild<QLineEdit*>(QStringLiteral("Text_dot_size"));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text().toStdString(), "10");
  struct Case {
    const char* typed;
    float dot_size;
  } cases[] = {{"5", 5}, {"4", 5}, {"abc", 5}, {"12", 12}, {"", 12}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.typed);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, QString::fromLatin1(k.typed));
    EXPECT_EQ(view::view_state().dot_size, k.dot_size);
  }
}

}  // namespace
}  // namespace orvex::display::testing
