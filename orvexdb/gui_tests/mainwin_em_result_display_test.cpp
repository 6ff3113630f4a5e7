// The inversion result display on the main window: the graphs handed to the display and
// their point selection, the model picture, the depth zoom bar and the "Inv conf" box.
#include "mainwin_qt/shell/database_form.h"

#include "eminv/result_display/em_result_display_state.h"
#include "processing/display_reset.h"
#include "qelplot/grapher.h"
#include "qelsplit/splitter.h"
#include "view/view_state.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace orvex::mainwin_qt {
namespace {

using mainwin::Ctl;

eminv::EmResultDisplayState& em_display() { return eminv::em_result_display_state(); }

TEST(EmResultDisplayWindow, GraphsAreHandedToTheDisplayWhileTheWindowLives) {
  {
    DatabaseForm form;
    EXPECT_NE(em_display().controls.qzGraph_inversion_RMS, nullptr);
    EXPECT_NE(em_display().controls.qzGraph_EM_profile, nullptr);
    // A point picked on either graph becomes the current plot point.
    for (auto [graph, point] :
         {std::pair{Ctl::qzGraph_inversion_RMS, 3}, std::pair{Ctl::qzGraph_EM_profile, 5}}) {
      emit form.graph(graph)->PointSelected(1, 1, 1, point);
      EXPECT_EQ(view::view_state().current_plot_point, point);
    }
  }
  EXPECT_EQ(em_display().controls.qzGraph_inversion_RMS, nullptr);
  EXPECT_EQ(em_display().controls.qzGraph_EM_profile, nullptr);
  EXPECT_FALSE(em_display().controls.model_picture_changed);
}

TEST(EmResultDisplayWindow, ThePictureShowsTheModelStripAtItsSize) {
  DatabaseForm form;
  form.splitter(Ctl::Splitter_database)->show();
  form.show();
  auto* picture = static_cast<QFrame*>(form.control(Ctl::Picture_EM_model));
  picture->resize(300, 120);
  picture->show();
  QApplication::processEvents();
  EXPECT_EQ(em_display().controls.model_picture_size, QSize(300, 120));
  em_display().model_picture = QImage(300, 120, QImage::Format_RGB32);
  em_display().model_picture.fill(Qt::red);
  em_display().controls.model_picture_changed();
  auto* image = picture->findChild<QLabel*>("Picture_EM_model_image");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->pixmap().toImage().pixel(10, 10), QColor(Qt::red).rgb());
}

TEST(EmResultDisplayWindow, ZoomBarAndInvConfBoxSetTheDisplayState) {
  DatabaseForm form;
  auto* zoom = static_cast<QScrollBar*>(form.control(Ctl::VScroll_EM_scale));
  zoom->setValue(-1);
  EXPECT_EQ(em_display().VScroll_EM_scale, -1);
  EXPECT_TRUE(zoom->isEnabled());
  auto* box = form.findChild<QCheckBox*>("Check_EM_inversion_config");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), "Inv conf");
  box->setChecked(true);
  EXPECT_TRUE(em_display().Check_EM_inversion_config);
  form.set_visible(processing::FormControl::Check_EM_inversion_config, false);
  EXPECT_TRUE(box->isHidden());
  EXPECT_FALSE(form.is_visible(processing::FormControl::Check_EM_inversion_config));
}

}  // namespace
}  // namespace orvex::mainwin_qt
