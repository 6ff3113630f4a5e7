// The widget: notices as a Qt signal, the saved state through the widget, registration
// through the public members, the popup menu and the white picture after creation.
#include "engine_test_support.h"
#include "widget_test_support.h"
#include "qelplot/grapher.h"

#include <QMenu>

#include <gtest/gtest.h>

using namespace qel;
using qel::testing::NoticeSpy;
using qel::testing::rows_array;
using qel::testing::wait_until;

namespace {

QStringList action_texts(const QMenu* menu) {
  QStringList out;
  for (const QAction* a : menu->actions()) out << a->text();
  return out;
}

}  // namespace

TEST(GrapherWidget, PropertyAssignmentsSignalThroughTheWidget) {
  Grapher g;
  NoticeSpy spy(g);
  EXPECT_TRUE(g.setProperty("Title", "Decay"));
  EXPECT_TRUE(g.setProperty("XBaseLog", 0.0));  // ignored, no notice
  EXPECT_TRUE(g.setProperty("ChartType", QVariant::fromValue(chart::Bar)));
  EXPECT_TRUE(g.setProperty("AxisLabellingLocation", QVariant::fromValue(chart::AxisInside)));
  g.setForeColor(0x0000FF);
  g.setFontProperty(QFont("Serif", 12));
  EXPECT_EQ(spy.names, (QStringList{"Title", "ChartType", "ForeColor", "Font"}));
  EXPECT_EQ(g.property("ChartType").value<chart::ChartTypes>(), chart::Bar);
  EXPECT_EQ(g.AxisLabellingLocation(), chart::AxisInside);
  // The title font followed the surface font.
  EXPECT_EQ(g.TitleFont().toString(), QFont("Serif", 12).toString());
  // Read-only properties refuse assignment.
  EXPECT_FALSE(g.setProperty("HasPlotDefined", true));
  EXPECT_FALSE(g.setProperty("XAxisScale", 3.0));
}

TEST(GrapherWidget, SavedStateRoundTripThroughTheWidget) {
  QWidget host;
  host.setFont(QFont("Sans Serif", 9));
  auto* g = new Grapher(&host);
  g->setTitle("IP");
  g->setBackStyle(chart::Transparent);
  g->setYAxisMax(40);
  const QVariantMap bag = g->WriteProperties();
  EXPECT_EQ(bag.value("BackStyle").toInt(), 0);
  EXPECT_FALSE(bag.contains("Font"));  // the ambient font is the host's

  auto* h = new Grapher(&host);
  NoticeSpy spy(*h);
  QString error;
  ASSERT_TRUE(h->ReadProperties(bag, &error));
  EXPECT_EQ(h->Title(), "IP");
  EXPECT_EQ(h->YAxisMax(), 40.0);
  EXPECT_EQ(h->BackStyle(), chart::Transparent);
  EXPECT_FALSE(h->autoFillBackground());
  EXPECT_EQ(spy.names, QStringList{"Font"});
  EXPECT_EQ(h->WriteProperties(), bag);
}

TEST(GrapherWidget, StructureAndPopupMenuCaptions) {
  Grapher g;
  ASSERT_NE(g.QelPictureBox_Graph_widget(), nullptr);
  EXPECT_EQ(g.QelPictureBox_Graph_widget()->cursor().shape(), Qt::CrossCursor);
  EXPECT_TRUE(g.Timer_repaint().isSingleShot());
  EXPECT_EQ(g.Timer_repaint().interval(), 200);
  const QMenu* menu = g.mnuPopUp();
  EXPECT_EQ(action_texts(menu), (QStringList{"Zoom Options", "&Copy to Clipboard", "Save to",
                                             "Print Preview", "&Print"}));
  const auto actions = menu->actions();
  EXPECT_EQ(action_texts(actions[0]->menu()), (QStringList{"Lock X Zoom", "Lock Y Zoom"}));
  EXPECT_TRUE(actions[0]->menu()->actions()[0]->isCheckable());
  EXPECT_EQ(action_texts(actions[1]->menu()), (QStringList{"Bitmap", "EMF"}));
  EXPECT_EQ(action_texts(actions[2]->menu()), (QStringList{"&EMF", "PDF"}));
}

TEST(GrapherWidget, RegistrationAndAWhitePictureAfterTheTimer) {
  Grapher g;
  g.set_fixed_dpi(96);
  g.resize(200, 100);
  g.show();
  g.RegisterData(rows_array({{0, 1, 2}, {-2, 3, 4}}));
  EXPECT_EQ(g.engine().series_count(), 1);
  EXPECT_TRUE(g.Timer_repaint().isActive());
  ASSERT_TRUE(wait_until([&] { return !g.Timer_repaint().isActive(); }));
  const QImage& screen = g.screen_image();
  ASSERT_EQ(screen.size(), QSize(200, 100));
  EXPECT_EQ(screen.pixel(10, 10), qRgb(255, 255, 255));
  EXPECT_EQ(screen.pixel(199, 99), qRgb(255, 255, 255));
}
