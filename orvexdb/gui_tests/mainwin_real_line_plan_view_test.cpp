// The plan view over a real line imported through the import window: the map drawn while
// the window's panels are still hidden is drawn for the picture the user sees, and holds
// every plot point and every electrode of the line.
#include "real_survey_window.h"

#include "display/node/node_display_state.h"
#include "mainwin_qt/display/site_map_picture_widget.h"
#include "processing/processing_state.h"
#include "processing/site_map/site_map_data.h"

#include <QImage>
#include <QTest>

namespace orvex::mainwin_qt::testing {
namespace {

class RealLinePlanView : public RealSurveyWindowTest {
 protected:
  // The map's drawing of world position (x, y) in the picture, or white outside it.
  static QColor drawn_at(const QImage& image, double x, double y) {
    const processing::SiteMapView& v = processing::processing_state().site_map.view;
    const int px = static_cast<int>(processing::picture_x(v, x));
    const int py = static_cast<int>(processing::picture_y(v, image.height(), y));
    return image.valid(px, py) ? image.pixelColor(px, py) : QColor(Qt::white);
  }
};

TEST_F(RealLinePlanView, EveryPlotPointAndElectrodeOfTheLineIsDrawn) {
  // As the start-up leaves the survey tree: with check boxes, each node ticked by its use.
  shell_->prepare_survey_tree();
  form_->resize(1366, 738);
  create_database();
  import_file("iris-prosys/small_data.bin");
  show_first_node();  // the window not shown yet: the panels have no size on screen
  auto* picture =
      static_cast<SiteMapPictureWidget*>(form_->control(mainwin::Ctl::Picture_site_map));
  ASSERT_NE(picture, nullptr);
  form_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  QTest::qWait(50);
  ASSERT_GT(picture->width(), 200);
  ASSERT_GT(picture->height(), 100);
  ASSERT_EQ(picture->image().size(), picture->size()) << "the map is drawn for the picture shown";
  ASSERT_EQ(processing::processing_state().site_map.site_map_drawn, -1);

  const processing::SiteMapData& data = processing::processing_state().site_map.data;
  ASSERT_GT(data.plot_point_count, 3);
  const QImage shown = picture->grab().toImage();
  for (int32_t i = 1; i <= data.plot_point_count; ++i) {
    const auto& p = data.plot_points[static_cast<size_t>(i)];
    EXPECT_NE(drawn_at(shown, p[1], p[2]), QColor(Qt::white)) << "plot point " << p[1];
  }
  ASSERT_GT(data.c_electrode_count, 0);
  ASSERT_GT(data.p_electrode_count, 0);
  for (const auto& [entries, count] : {std::pair{&data.c_electrodes, data.c_electrode_count},
                                       std::pair{&data.p_electrodes, data.p_electrode_count}})
    for (int32_t k = 1; k <= count; ++k) {
      const auto& e = (*entries)[static_cast<size_t>(k)];
      EXPECT_NE(drawn_at(shown, e[1], e[2]), QColor(Qt::white)) << "electrode at " << e[1];
    }
  // The line lies inside the view, not in one corner of it.
  const processing::SiteMapView& v = processing::processing_state().site_map.view;
  EXPECT_NEAR(v.x_scale * v.x_extent, picture->width(), 1);
  EXPECT_NEAR(v.y_scale * v.y_extent, picture->height(), 1);

  // A picture resized on its own (a splitter drag) is drawn again, not left blank.
  picture->resize(picture->width() - 100, picture->height());
  QTest::qWait(50);
  EXPECT_EQ(processing::processing_state().site_map.site_map_drawn, -1);
  const auto& first = data.plot_points[1];
  EXPECT_NE(drawn_at(picture->grab().toImage(), first[1], first[2]), QColor(Qt::white));
}

}  // namespace
}  // namespace orvex::mainwin_qt::testing
