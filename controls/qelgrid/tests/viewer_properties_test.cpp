// The grid viewer's stored properties: change notices, menu checks and the container's
// property bag.
#include "qelgrid/viewer/viewer_properties.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace qelgrid::viewer {
namespace {

struct ViewerNoticeLog {
  std::vector<std::string> names;
  int reloads = 0;
  void attach(ViewerProperties& p) {
    p.on_property_changed = [this](std::string_view n) { names.emplace_back(n); };
    p.on_max_cells_changed = [this] { ++reloads; };
  }
};

std::array<bool, colour_style_count> only_style_checked(int style) {
  std::array<bool, colour_style_count> checks{};
  checks[style] = true;
  return checks;
}

TEST(ViewerPropertyNotices, NewValuesReportTheirNameAndCurrentValuesNothing) {
  struct Case {
    const char* what;
    std::function<void(ViewerProperties&)> let;
    std::vector<std::string> notices;
    std::function<bool(const ViewerProperties&)> holds;
  };
  const std::vector<Case> cases = {
      {"MarkerSize same", [](auto& p) { p.setMarkerSize(5); }, {}, nullptr},
      {"MarkerSize new",
       [](auto& p) { p.setMarkerSize(9); },
       {"MarkerSize"},
       [](const auto& p) { return p.values().MarkerSize == 9; }},
      {"DrawWidth same", [](auto& p) { p.setDrawWidth(1); }, {}, nullptr},
      {"DrawWidth new",
       [](auto& p) { p.setDrawWidth(3); },
       {"DrawWidth"},
       [](const auto& p) { return p.values().DrawWidth == 3; }},
      {"MaxCells same", [](auto& p) { p.setMaxCells(0); }, {}, nullptr},
      {"MaxCells negative",
       [](auto& p) { p.setMaxCells(-4); },
       {},
       [](const auto& p) { return p.values().MaxCells == 0; }},
      // Below the smallest stored limit, but a let keeps what it is given.
      {"MaxCells new",
       [](auto& p) { p.setMaxCells(20); },
       {"MaxCells"},
       [](const auto& p) { return p.values().MaxCells == 20; }},
      {"HistogramEqualise same", [](auto& p) { p.setHistogramEqualise(true); }, {}, nullptr},
      {"HistogramEqualise new",
       [](auto& p) { p.setHistogramEqualise(false); },
       {"HistogramEqualise"},
       [](const auto& p) { return !p.menu_checks().menu_apply_histogram; }},
      {"InvertColour same", [](auto& p) { p.setInvertColour(false); }, {}, nullptr},
      {"InvertColour new",
       [](auto& p) { p.setInvertColour(true); },
       {"InvertColour"},
       [](const auto& p) { return p.menu_checks().menu_invert_colour; }},
      {"SunIlluminated same", [](auto& p) { p.setSunIlluminated(false); }, {}, nullptr},
      {"SunIlluminated new",
       [](auto& p) { p.setSunIlluminated(true); },
       {"SunIlluminated"},
       [](const auto& p) { return p.menu_checks().menu_sun_illuminated; }},
      {"ColourMap same", [](auto& p) { p.setColourMap(Rainbow); }, {}, nullptr},
      {"ColourMap new",
       [](auto& p) { p.setColourMap(Seismic); },
       {"ImageColourStyle"},
       [](const auto& p) { return p.menu_checks().mnuColourMap == only_style_checked(Seismic); }},
      {"OLEDragMode", [](auto& p) { p.setOLEDragMode(1); }, {"OLEDragMode"}, nullptr},
      {"Font of the same name, other size",
       [](auto& p) {
         QFont f = p.stored_font();
         f.setPointSize(f.pointSize() + 7);
         f.setBold(true);
         p.setFont(f);
       },
       {},
       [](const auto& p) { return !p.stored_font().bold(); }},
      {"Font of another name",
       [](auto& p) { p.setFont(QFont(QStringLiteral("Courier"))); },
       {"Font"},
       [](const auto& p) { return p.stored_font().family() == "Courier"; }},
  };
  for (const Case& c : cases) {
    ViewerProperties p(QFont(QStringLiteral("Helvetica"), 10));
    ViewerNoticeLog log;
    log.attach(p);
    const MenuChecks before = p.menu_checks();
    c.let(p);
    EXPECT_EQ(log.names, c.notices) << c.what;
    if (c.notices.empty()) {
      EXPECT_EQ(p.menu_checks().menu_apply_histogram, before.menu_apply_histogram) << c.what;
      EXPECT_EQ(p.menu_checks().menu_invert_colour, before.menu_invert_colour) << c.what;
      EXPECT_EQ(p.menu_checks().menu_sun_illuminated, before.menu_sun_illuminated) << c.what;
      EXPECT_EQ(p.menu_checks().mnuColourMap, before.mnuColourMap) << c.what;
    }
    if (c.holds) {
      EXPECT_TRUE(c.holds(p)) << c.what;
    }
  }
}

TEST(ViewerPropertyNotices, OnlyANewMaxCellsAsksForTheGridAgain) {
  ViewerProperties p;
  ViewerNoticeLog log;
  log.attach(p);
  for (int32_t v : {0, -1, 200, 200, 0}) p.setMaxCells(v);
  EXPECT_EQ(log.reloads, 2);
  EXPECT_EQ(p.values().MaxCells, 0);
}

TEST(ViewerPropertyBag, DefaultsAreNotStoredAndKeysKeepTheirOrder) {
  const QFont ambient(QStringLiteral("Helvetica"), 10);
  ViewerProperties p(ambient);
  EXPECT_TRUE(p.write_bag_entries(ambient).isEmpty());

  p.setFont(QFont(QStringLiteral("Courier"), 9));
  p.setMarkerSize(7);
  p.setDrawWidth(2);
  p.setMaxCells(500);
  p.setHistogramEqualise(false);
  p.setInvertColour(true);
  p.setSunIlluminated(true);
  p.setColourMap(UserDefined);
  QStringList keys;
  for (const auto& entry : p.write_bag_entries(ambient)) keys << entry.first;
  EXPECT_EQ(keys, (QStringList{"Font", "MarkerSize", "DrawWidth", "MaxCells", "HistogramEqualise",
                               "InvertColour", "SunIlluminated", "ImageColourStyle"}));

  // What is written reads back the same into a fresh viewer.
  ViewerProperties q(ambient);
  ASSERT_TRUE(q.read_bag(p.write_bag(ambient), ambient));
  EXPECT_EQ(q.stored_font().family(), "Courier");
  EXPECT_EQ(q.values().MarkerSize, 7);
  EXPECT_EQ(q.values().DrawWidth, 2);
  EXPECT_EQ(q.values().MaxCells, 500);
  EXPECT_FALSE(q.values().HistogramEqualise);
  EXPECT_TRUE(q.values().InvertColour);
  EXPECT_TRUE(q.values().SunIlluminated);
  EXPECT_EQ(q.values().ColourMap, UserDefined);
  EXPECT_FALSE(q.menu_checks().menu_apply_histogram);
  EXPECT_TRUE(q.menu_checks().menu_invert_colour);
  EXPECT_TRUE(q.menu_checks().menu_sun_illuminated);
}

TEST(ViewerPropertyBag, ReadingNormalisesAndChecksWithoutNotices) {
  const QFont ambient(QStringLiteral("Helvetica"), 10);
  struct Case {
    QVariantMap bag;
    int32_t max_cells;
    int style;
  };
  const std::vector<Case> cases = {
      {{{"MaxCells", 20}}, 0, Rainbow},  // below 32: no limit
      {{{"MaxCells", 31}}, 0, Rainbow},          {{{"MaxCells", 32}}, 32, Rainbow},
      {{{"MaxCells", "64"}}, 64, Rainbow},       {{{"ImageColourStyle", 4}}, 0, UserDefined},
      {{{"ImageColourStyle", 0}}, 0, Greyscale}, {{}, 0, Rainbow},
  };
  for (const Case& c : cases) {
    ViewerProperties p(ambient);
    ViewerNoticeLog log;
    log.attach(p);
    p.setColourMap(Seismic);
    log.names.clear();
    ASSERT_TRUE(p.read_bag(c.bag, ambient));
    EXPECT_EQ(p.values().MaxCells, c.max_cells);
    EXPECT_EQ(p.values().ColourMap, c.style);
    EXPECT_EQ(p.menu_checks().mnuColourMap, only_style_checked(c.style));
    EXPECT_TRUE(log.names.empty());
    EXPECT_EQ(log.reloads, 0);
  }
}

TEST(ViewerPropertyBag, AValueThatIsNoNumberStopsTheReadingThere) {
  const QFont ambient(QStringLiteral("Helvetica"), 10);
  ViewerProperties p(ambient);
  p.setInvertColour(true);
  QString error;
  EXPECT_FALSE(p.read_bag({{"MarkerSize", 8}, {"DrawWidth", "wide"}, {"InvertColour", false}},
                          ambient, &error));
  EXPECT_TRUE(error.contains("DrawWidth"));
  EXPECT_EQ(p.values().MarkerSize, 8);
  EXPECT_EQ(p.values().DrawWidth, 1);
  EXPECT_TRUE(p.values().InvertColour);  // after the failure: as it was
}

}  // namespace
}  // namespace qelgrid::viewer
