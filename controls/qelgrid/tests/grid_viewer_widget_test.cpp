// The grid viewer control as a host creates, sets up and ends it.
#include "qelgrid/viewer/grid_viewer.h"

#include "viewer_test_support.h"

#include "desktop/desktop.h"
#include "paths/system_folders.h"
#include "qelgrid/viewer/viewer_wide_settings.h"
#include "qelmath_calls/qelmath_calls.h"
#include "settings/application_keys.h"
#include "settings/settings_store.h"
#include "support/test_data.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qelgrid::viewer {
namespace {

namespace fs = std::filesystem;

struct RaisedViewerEvent {
  enumViewerEvent event;
  qint16 button;
  double zoom, xp, yp;
  float zp;
  double window[4];
};

// A viewer whose loading is only counted.
class CountingGridViewer : public GridViewer {
 public:
  qint32 LoadGrid(bool& doReload) override {
    reloads.push_back(doReload);
    return 0;
  }
  std::vector<bool> reloads;
};

class GridViewerWidgetTest : public qelgrid::testing::ViewerHomeTest {
 protected:
  static void connect_events(GridViewer& v, std::vector<RaisedViewerEvent>& log) {
    QObject::connect(&v, &GridViewer::ViewerEventActionD,
                     [&log](enumViewerEvent e, qint16 b, double zoom, double xp, double yp,
                            float zp, double x0, double x1, double y0, double y1) {
                       log.push_back({e, b, zoom, xp, yp, zp, {x0, x1, y0, y1}});
                     });
  }
  static void connect_notices(GridViewer& v, QStringList& names) {
    QObject::connect(&v, &GridViewer::propertyChanged, [&names](const QString& n) { names << n; });
  }
  static std::string viewer_setting(std::string_view name) {
    return kestrine::settings::GetStoreSetting(viewer_settings_store,
                                               kestrine::settings::company_application,
                                               viewer_settings_section, name, "<none>");
  }
};

TEST_F(GridViewerWidgetTest, DefaultsAfterConstruction) {
  int32_t status = 0;
  kestrine::settings::SaveSetting(viewer_settings_store, kestrine::settings::company_application,
                                  viewer_settings_section, "EPSG_Code", "32755", status);
  GridViewer v;
  EXPECT_EQ(v.MarkerSize(), 5);
  EXPECT_EQ(v.DrawWidth(), 1);
  EXPECT_EQ(v.MaxCells(), 0);
  EXPECT_TRUE(v.HistogramEqualise());
  EXPECT_FALSE(v.InvertColour());
  EXPECT_FALSE(v.SunIlluminated());
  EXPECT_EQ(v.ColourMap(), Rainbow);
  EXPECT_TRUE(v.DoUpdates());
  EXPECT_EQ(v.OLEDragMode(), 0);
  EXPECT_TRUE(v.gridfile().isEmpty());
  const GridViewerState& s = v.state();
  EXPECT_EQ(v.display_section().sun_azimuth, 90.0f);
  EXPECT_EQ(v.display_section().sun_inclination, 45.0f);
  EXPECT_EQ(v.display_section().sun_contrast, 1.0f);
  EXPECT_EQ(s.zoom_scale, 1.0);
  EXPECT_FALSE(s.coord_display_transform.active);
  EXPECT_EQ(s.read_increment, 0);
  EXPECT_FALSE(s.grid_loaded);
  EXPECT_EQ(v.cursor_section().mode, CursorModeSelect);
  const double dpi = kestrine::desktop::current_screen().info().dpi_x;
  EXPECT_EQ(v.display_section().recorded_width,
            static_cast<int>(kestrine::desktop::pixels_to_twips(v.width(), dpi)));
  EXPECT_EQ(v.display_section().recorded_height,
            static_cast<int>(kestrine::desktop::pixels_to_twips(v.height(), dpi)));
  EXPECT_TRUE(v.menu_checks().menu_apply_histogram);
  EXPECT_FALSE(v.menu_checks().menu_invert_colour);
  EXPECT_FALSE(v.menu_checks().menu_sun_illuminated);
  EXPECT_EQ(v.menu_checks().mnuColourMap, (std::array<bool, 5>{false, true, false, false, false}));
  // The select button is the one pressed, as the toolbar handler left it.
  const auto* select = v.findChild<QAction*>(QStringLiteral("select"));
  ASSERT_NE(select, nullptr);
  EXPECT_TRUE(select->isChecked());
  EXPECT_FALSE(v.findChild<QAction*>(QStringLiteral("zoomin"))->isChecked());
  EXPECT_EQ(viewer_wide_settings().current_epsg_code, 32755);
  // The colour tables' folder is the user's, never the install folder.
  EXPECT_EQ(viewer_wide_settings().colour_table_folder,
            (home() / "data" / "kestrine" / "tbl").string());
  EXPECT_TRUE(fs::is_directory(viewer_wide_settings().colour_table_folder));
}

TEST_F(GridViewerWidgetTest, FoldersAHostFilledAreKept) {
  kestrine::paths::system_folders().install_folder = (home() / "install").string();
  kestrine::paths::system_folders().program_data_folder = (home() / "mine").string();
  GridViewer v;
  EXPECT_EQ(kestrine::paths::system_folders().install_folder, (home() / "install").string());
  EXPECT_EQ(viewer_wide_settings().colour_table_folder, (home() / "mine" / "tbl").string());
  EXPECT_FALSE(fs::exists(home() / "install"));
}

// Construction resets the panels through the toolbar handler, which raises this one event.
TEST_F(GridViewerWidgetTest, ResettingThePanelsRaisesOneToolbarClickOfTheSelectButton) {
  GridViewer v;
  std::vector<RaisedViewerEvent> events;
  connect_events(v, events);
  v.toolbar_button_click(4);
  ASSERT_EQ(v.cursor_section().mode, CursorModeZoomin);
  events.clear();
  v.reset_viewer_panels();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].event, ToolbarClick);
  EXPECT_EQ(events[0].event, 20);
  EXPECT_EQ(events[0].button, 3);
  EXPECT_EQ(events[0].zoom, 1.0);
  EXPECT_EQ(events[0].zp, 0.0f);
  EXPECT_EQ(v.cursor_section().mode, CursorModeSelect);
}

TEST_F(GridViewerWidgetTest, LetsReportToTheContainer) {
  GridViewer v;
  QStringList names;
  connect_notices(v, names);
  v.setMarkerSize(5);
  v.setMarkerSize(8);
  v.setColourMap(elevation);
  v.setOLEDragMode(2);
  EXPECT_EQ(names, (QStringList{"MarkerSize", "ImageColourStyle", "OLEDragMode"}));
  EXPECT_EQ(v.OLEDragMode(), 0);
  EXPECT_EQ(v.property("MarkerSize").toInt(), 8);
  EXPECT_TRUE(v.setProperty("DrawWidth", 4));
  EXPECT_EQ(v.DrawWidth(), 4);
  EXPECT_EQ(names.back(), "DrawWidth");
}

TEST_F(GridViewerWidgetTest, FontStandsAsTheControlsOwnUntilAnotherNameIsSet) {
  GridViewer v;
  const QFont own = v.font();
  EXPECT_EQ(v.FONT().family(), own.family());
  QStringList names;
  connect_notices(v, names);
  QFont bigger = own;
  bigger.setPointSize(own.pointSize() + 6);
  v.setFONT(bigger);
  EXPECT_TRUE(names.isEmpty());
  v.setFONT(QFont(QStringLiteral("Courier")));
  EXPECT_EQ(names, QStringList{"Font"});
  // The control's own font follows at the next get.
  EXPECT_EQ(v.FONT().family(), "Courier");
  EXPECT_EQ(v.font().family(), "Courier");
}

TEST_F(GridViewerWidgetTest, StoredPropertiesLoadWithoutNoticesOrLoading) {
  CountingGridViewer v;
  QStringList names;
  connect_notices(v, names);
  ASSERT_TRUE(v.ReadProperties({{"ImageColourStyle", 4},
                                {"MaxCells", 20},
                                {"MarkerSize", 3},
                                {"Font", QFont(QStringLiteral("Courier"), 9).toString()}}));
  EXPECT_EQ(v.ColourMap(), UserDefined);
  EXPECT_EQ(v.menu_checks().mnuColourMap, (std::array<bool, 5>{false, false, false, false, true}));
  EXPECT_EQ(v.MaxCells(), 0);
  EXPECT_EQ(v.MarkerSize(), 3);
  EXPECT_EQ(v.font().family(), "Courier");
  EXPECT_TRUE(names.isEmpty());
  EXPECT_TRUE(v.reloads.empty());
  QStringList keys;
  for (const auto& entry : v.WritePropertyEntries()) keys << entry.first;
  EXPECT_EQ(keys, (QStringList{"Font", "MarkerSize", "ImageColourStyle"}));
}

TEST_F(GridViewerWidgetTest, MaxCellsWithAFileSetReadsTheHeaderAgainAndReloads) {
  void* module = ::dlopen(QELMATH_SO_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << ::dlerror();
  ASSERT_TRUE(kestrine::qelmath::bind_qelmath_calls(module));
  {
    CountingGridViewer v;
    v.setMaxCells(100);  // no file: nothing to read
    EXPECT_TRUE(v.reloads.empty());

    v.state().gridfile = kestrine::testing::testdata("geosoft-grids/om_float.grd").string();
    v.state().grid_loaded = true;
    v.setMaxCells(100);
    EXPECT_TRUE(v.reloads.empty()) << "the same value is no change";
    v.setMaxCells(-5);
    EXPECT_TRUE(v.reloads.empty());
    v.setMaxCells(40);
    EXPECT_EQ(v.reloads, std::vector<bool>{true});
    EXPECT_EQ(v.state().header_status, 0);
    EXPECT_EQ(v.state().IHDR[7], 50);
    EXPECT_EQ(v.state().IHDR[8], 49);
    EXPECT_EQ(v.state().read_increment, 1);  // 50 x 49 is never thinned
    EXPECT_FALSE(v.state().grid_loaded);
  }
  kestrine::qelmath::unbind_qelmath_calls();
  ::dlclose(module);
}

TEST_F(GridViewerWidgetTest, OverlayNamesAreKeptAndNeverRead) {
  GridViewer v;
  v.setDxfFile(QStringLiteral("/nowhere/roads.dxf"));
  v.setShapeFile(QStringLiteral("/nowhere/claims.shp"));
  EXPECT_EQ(v.DxfFile(), "/nowhere/roads.dxf");
  EXPECT_EQ(v.ShapeFile(), "/nowhere/claims.shp");
  EXPECT_EQ(v.LoadDXF(), 0);
  EXPECT_EQ(v.LoadShape(), 0);
  v.ClearDXF();
  v.ClearShape();
  EXPECT_TRUE(v.DxfFile().isEmpty());
  EXPECT_TRUE(v.ShapeFile().isEmpty());
  EXPECT_EQ(v.LoadDXF(), 0);
}

// With nothing loaded, the members that report on the grid answer with status -1.
TEST_F(GridViewerWidgetTest, NothingLoadedAnswersWithStatusMinusOne) {
  GridViewer v;
  const std::vector<std::pair<const char*, std::function<int32_t()>>> cases = {
      {"LoadGrid",
       [&] {
         bool reload = true;
         return v.LoadGrid(reload);
       }},
      {"GetGridLimitsD",
       [&] {
         double d = 0;
         int32_t n = 0, ierr = 0;
         float z = 0;
         v.GetGridLimitsD(d, d, d, n, d, d, d, n, z, z, z, ierr);
         return ierr;
       }},
      {"GetGridValues",
       [&] {
         int32_t nx = 1, ierr = 0;
         std::vector<float> x{0}, y{0}, z{0};
         v.GetGridValues(nx, x, y, z, ierr);
         return ierr;
       }},
      {"GetShapeLimitsD",
       [&] {
         double d = 0;
         int32_t ierr = 0;
         v.GetShapeLimitsD(d, d, d, d, ierr);
         return ierr;
       }},
      {"GetDXFLimits",
       [&] {
         float f = 0;
         int32_t ierr = 0;
         v.GetDXFLimits(f, f, f, f, ierr);
         return ierr;
       }},
      {"DefineHistogram",
       [&] {
         float f = 0;
         int32_t ierr = 0;
         HostLongArray h(1, 4096);
         v.DefineHistogram(f, f, h, ierr);
         return ierr;
       }},
      {"ImageLimitsD",
       [&] {
         double d = 0;
         return v.ImageLimitsD(d, d, d, d);
       }},
  };
  for (const auto& [name, call] : cases) EXPECT_EQ(call(), -1) << name;
}

TEST_F(GridViewerWidgetTest, EndingDeletesTheWorkFilesAndSavesTheSettings) {
  const fs::path work = home() / "work.grd";
  const fs::path bitmap = home() / "picture.bmp";
  {
    GridViewer v;
    std::ofstream(work) << "grid";
    std::ofstream(bitmap) << "bitmap";
    v.state().work_grid_file = work.string();
    v.state().bitmap_file = bitmap.string();
    v.state().gridfile = "/data/grid.grd";
    viewer_wide_settings().current_epsg_code = 4326;
    viewer_wide_settings().ermapper_datum = "WGS84";
  }
  EXPECT_FALSE(fs::exists(work));
  EXPECT_FALSE(fs::exists(bitmap));
  EXPECT_EQ(viewer_setting("EPSG_Code"), "4326");
  EXPECT_EQ(viewer_setting("ERMapper_Datum"), "WGS84");
  EXPECT_EQ(viewer_setting("ERMapper_Projection"), "");
}

// A paint at another size than the one laid out starts the resize timer, whose run lays
// the viewer out again and records the new size.
TEST_F(GridViewerWidgetTest, APaintAtANewSizeLaysTheViewerOutAgain) {
  GridViewer v;
  v.show();
  v.resize(v.width() + 40, v.height() + 30);
  const double dpi = kestrine::desktop::current_screen().info().dpi_x;
  const int wanted = static_cast<int>(kestrine::desktop::pixels_to_twips(v.width(), dpi));
  QElapsedTimer timer;
  timer.start();
  v.repaint();
  while (v.display_section().recorded_width != wanted && timer.elapsed() < 3000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(v.display_section().recorded_width, wanted);
  EXPECT_EQ(v.display_section().recorded_height,
            static_cast<int>(kestrine::desktop::pixels_to_twips(v.height(), dpi)));
}

TEST_F(GridViewerWidgetTest, ClearAllForgetsTheFileAndTheDisplayTransform) {
  GridViewer v;
  v.state().gridfile = "/data/grid.grd";
  v.state().grid_loaded = true;
  v.state().coord_display_transform.active = true;
  v.state().display_window = {1, 2, 3, 4};
  v.ClearAll();
  EXPECT_TRUE(v.gridfile().isEmpty());
  EXPECT_FALSE(v.state().grid_loaded);
  EXPECT_FALSE(v.state().coord_display_transform.active);
  EXPECT_EQ(v.state().display_window, (DisplayLimits{0, 0, 0, 0}));
  EXPECT_FALSE(v.state().clearing_viewer);
}

}  // namespace
}  // namespace qelgrid::viewer
