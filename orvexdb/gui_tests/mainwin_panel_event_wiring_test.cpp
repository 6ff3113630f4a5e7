// The main window's panels and site-map bars reach the window's handlers.
#include "mainwin_qt/shell/database_form.h"

#include "display/display_state.h"
#include "display/node/node_display_state.h"
#include "display_qt/qel_pseudosection_display.h"
#include "mainwin/panels/display_interaction_state.h"
#include "processing/processing_state.h"

#include <QScrollBar>

#include <gtest/gtest.h>

namespace orvex::mainwin_qt {
namespace {

using mainwin::Ctl;

TEST(PanelEventWiring, ThePanelsEventsReachTheWindowsHandlers) {
  DatabaseForm form;
  display::display_state().panel_count = 2;
  auto* upper = qobject_cast<display_qt::QelPseudosectionDisplay*>(
      form.control(Ctl::QelPseudosectionDisplay, 0));
  auto* lower = qobject_cast<display_qt::QelPseudosectionDisplay*>(
      form.control(Ctl::QelPseudosectionDisplay, 1));
  ASSERT_TRUE(upper && lower);
  lower->setCurrentDisplayColourSection(4);
  emit lower->PseudosectionDisplayModeChanged(1);
  EXPECT_EQ(display::display_state().colour_section_display_mode[4], 1);
  emit upper->SplitterProfilePseudosectionResize(0.55f);
  EXPECT_FLOAT_EQ(lower->SplitterRatioTop(), 0.55f);
  emit lower->UpdateStatusBarDisplay(QStringLiteral("Mx"), 12.25, 3);
  EXPECT_EQ(display::display_controls().StatusBar_display[1], "Mx");
  display::display_state().colour_section_display_mode[4] = 0;
  display::display_state().panel_count = 0;
}

TEST(PanelEventWiring, ACentreBarMovesTheMapOnceAndComesBackToRest) {
  DatabaseForm form;
  auto* bar = qobject_cast<QScrollBar*>(form.control(Ctl::HScroll_x_centre));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->minimum(), -10);
  EXPECT_EQ(bar->maximum(), 10);
  processing::SiteMapView& v = processing::processing_state().site_map.view;
  v.x_centre = 100;
  v.x_extent = 50;
  bar->setValue(2);
  EXPECT_DOUBLE_EQ(v.x_centre, 90);
  EXPECT_EQ(bar->value(), 0);
  v = {};
}

}  // namespace
}  // namespace orvex::mainwin_qt
