// The saved state: keys written, defaults left out, loading without normalising, a failing
// conversion and the round trip.
#include "qelplot/chart_engine.h"
#include "qelplot/property_bag.h"

#include <QDataStream>
#include <QIODevice>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <set>

using namespace qel;

namespace {

QByteArray bytes_of(const QVariantMap& bag) {
  QByteArray out;
  QDataStream s(&out, QIODevice::WriteOnly);
  s << bag;
  return out;
}

QFont ambient() { return QFont("Sans Serif", 8); }

std::set<QString> keys_of(const QVariantMap& bag) {
  const auto k = bag.keys();
  return {k.begin(), k.end()};
}

const std::set<QString> kAlways = {"YAxisMin", "YAxisMax",   "YAxisTopMargin",  "YAxisBottomMargin",
                                   "XAxisMin", "XAxisMax",   "XAxisLeftMargin", "XAxisRightMargin",
                                   "DataNull", "MarkerSize", "XBaseLog",        "YBaseLog"};

}  // namespace

TEST(GraphPropertyBag, DefaultsWriteOnlyTheAlwaysKeys) {
  ChartEngine e;
  SurfaceState s;
  s.Font = ambient();
  e.set_surface_font(ambient());
  const QVariantMap bag = write_property_bag(e, s, ambient());
  EXPECT_EQ(keys_of(bag), kAlways);
  EXPECT_EQ(bag.value("XAxisMin").toDouble(), -99999.0);
}

TEST(GraphPropertyBag, ChangedValuesAreWrittenByValue) {
  ChartEngine e;
  SurfaceState s;
  s.Font = QFont("Serif", 13);
  s.BorderStyle = 0;
  e.set_surface_font(s.Font);
  e.setTitle("Decay");
  e.setYTickInterval(1);  // equal to its save default
  e.setXTickInterval(0.5);
  e.setChartType(chart::Bar);
  const QVariantMap bag = write_property_bag(e, s, ambient());
  EXPECT_FALSE(bag.contains("YTickInterval"));
  EXPECT_EQ(bag.value("Title").toString(), "Decay");
  EXPECT_EQ(bag.value("XTickInterval").toDouble(), 0.5);
  EXPECT_EQ(bag.value("ChartType").toInt(), 2);
  EXPECT_EQ(bag.value("BorderStyle").toInt(), 0);
  // Both fonts differ from the ambient one; the title font follows the surface font.
  EXPECT_EQ(bag.value("Font").toString(), QFont("Serif", 13).toString());
  EXPECT_EQ(bag.value("TitleFont").toString(), QFont("Serif", 13).toString());
}

TEST(GraphPropertyBag, LoadingTakesValuesAsStored) {
  ChartEngine e;
  SurfaceState s;
  QVariantMap bag;
  bag["XAxisType"] = 1;
  bag["XAxisCutoff"] = 0.01;
  bag["XBaseLog"] = -2.0;
  bag["YBaseLog"] = 2.0;
  bag["YAxisCutoff"] = 3.0;  // not a power of 2, kept as stored
  bag["Title"] = "T";
  bag["TitleFont"] = QFont("Serif", 20).toString();
  int notices = 0;
  e.on_property_changed = [&](std::string_view) { ++notices; };
  QString error;
  ASSERT_TRUE(read_property_bag(e, s, bag, ambient(), &error)) << error.toStdString();
  EXPECT_EQ(notices, 0);
  EXPECT_EQ(e.properties().XAxisType, chart::LogLinear);
  EXPECT_EQ(e.properties().XAxisCutoff, 0.01);
  EXPECT_EQ(e.properties().XBaseLog, 10.0);
  EXPECT_EQ(e.properties().YBaseLog, 2.0);
  EXPECT_NEAR(e.y_axis().log_base, std::log(2.0), 1e-15);
  EXPECT_EQ(e.properties().YAxisCutoff, 3.0);
  EXPECT_EQ(e.properties().Title, "T");
  EXPECT_EQ(e.TitleFont().toString(), QFont("Serif", 20).toString());
  EXPECT_EQ(s.Font.toString(), ambient().toString());  // missing key: the ambient font
}

TEST(GraphPropertyBag, AValueThatCannotBeConvertedStopsTheLoad) {
  ChartEngine e;
  e.setXAxisMax(55);  // as a host may have set before loading
  SurfaceState s;
  QVariantMap bag;
  bag["Title"] = "read before";
  bag["YAxisMin"] = 3.0;
  bag["YTickInterval"] = "not a number";
  bag["XAxisMax"] = 8.0;
  QString error;
  EXPECT_FALSE(read_property_bag(e, s, bag, ambient(), &error));
  EXPECT_TRUE(error.contains("YTickInterval"));
  EXPECT_EQ(e.properties().Title, "read before");
  EXPECT_EQ(e.properties().YAxisMin, 3.0);
  EXPECT_EQ(e.properties().YTickInterval, 1.0);
  EXPECT_EQ(e.properties().XAxisMax, 55.0);  // after the failure: untouched
}

TEST(GraphPropertyBag, SaveLoadSaveIsIdentical) {
  ChartEngine e;
  SurfaceState s;
  s.Font = QFont("Serif", 11, 700, true);
  s.ForeColor = 0x00123456;
  s.BackStyle = 0;
  e.set_surface_font(s.Font);
  e.setTitle("Profile");
  e.setTitleFont(QFont("Monospace", 15));
  e.setBackColor(0x00FF00);
  e.setXAxisType(chart::LogLinear);
  e.setXAxisCutoff(0.02);
  e.setYAxisLabel("mV/V");
  e.setYAxisTopMargin(12.5f);
  e.setDataNull(-1e32);
  e.setMarkerSize(20);
  e.setPlotPoints(true);
  e.setDisplayAxes(false);
  const QVariantMap first = write_property_bag(e, s, ambient());

  ChartEngine loaded;
  SurfaceState ls;
  QString error;
  ASSERT_TRUE(read_property_bag(loaded, ls, first, ambient(), &error));
  const QVariantMap second = write_property_bag(loaded, ls, ambient());
  EXPECT_EQ(bytes_of(first), bytes_of(second));
  EXPECT_EQ(loaded.TitleFont().toString(), QFont("Monospace", 15).toString());
}
