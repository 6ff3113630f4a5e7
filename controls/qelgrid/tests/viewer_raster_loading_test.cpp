// Raster images on a real viewer: pictures with a world file and GeoTIFFs written by GDAL
// (an independent writer) and by Qt, identified by the gridfile property, shown as a
// picture or, for data samples, converted into the work grid and drawn through the
// numerical library; and the failures of both roads.
#include "qelgrid/viewer/grid_viewer.h"

#include "qelgrid/viewer/viewer_wide_settings.h"
#include "viewer_library_fixture.h"

#include "support/gdal_test_tools.h"
#include "support/test_data.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

namespace qelgrid::viewer {
namespace {

namespace fs = std::filesystem;
using kestrine::testing::gdal_translate;
using kestrine::testing::have_gdal;

// The shared test grid: 7 columns x 5 rows of cells 25 by 50, value 10 r + c + 0.25 with
// r counted from the north; row 2, column 3 is missing (-9999).
std::string raster_source_grid() {
  return kestrine::testing::testdata("gdal-grids/ermapper.ers").string();
}

class ViewerRasterLoadingTest : public qelgrid::testing::ViewerLibraryTest {
 protected:
  void SetUp() override {
    ViewerLibraryTest::SetUp();
    reset_viewer_wide_settings();
  }
  void TearDown() override {
    reset_viewer_wide_settings();
    ViewerLibraryTest::TearDown();
  }
  int32_t load(GridViewer& v, const std::string& file) {
    v.setGridfile(QString::fromStdString(file));
    bool reload = true;
    return v.LoadGrid(reload);
  }
  // A GeoTIFF (or TIFF) of the shared grid written by GDAL with the given options.
  std::string gdal_tiff(const std::string& name, const std::string& options) {
    const std::string out = (home() / name).string();
    const std::string messages = gdal_translate("-of GTiff " + options, raster_source_grid(), out);
    EXPECT_TRUE(fs::exists(out)) << messages;
    return out;
  }
  // A 7 x 5 PNG whose pixel in column x and row y (from the top) is (30 x, 40 y, 7), with
  // the world file of the shared grid's geometry.
  std::string png_with_world_file() {
    QImage image(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x) image.setPixel(x, y, qRgb(30 * x, 40 * y, 7));
    const fs::path png = home() / "map.png";
    EXPECT_TRUE(image.save(QString::fromStdString(png.string()), "PNG"));
    std::ofstream(home() / "map.pngw") << "25\n0\n0\n-50\n500012.5\n6999975\n";
    return png.string();
  }
  std::vector<std::string> messages() const { return prompt_->texts(); }
};

TEST_F(ViewerRasterLoadingTest, RegisteredImagesFillTheHeaders) {
  if (!have_gdal()) GTEST_SKIP() << "GDAL's tools are not installed";
  struct Case {
    const char* name;
    std::string file;
    int32_t bands, number_type;
    bool picture;
    const char* format;
    int32_t epsg;  // current_epsg_code afterwards; 4326 beforehand
  };
  const std::vector<Case> cases{
      {"PNG with a world file", png_with_world_file(), 3, 0, true, "BITMAP", 4326},
      {"8-bit GeoTIFF", gdal_tiff("byte.tif", "-ot Byte -a_srs EPSG:32755"), 3, 0, true, "BITMAP",
       32755},
      {"Float32 GeoTIFF", gdal_tiff("float.tif", "-ot Float32 -a_srs EPSG:28355"), 1, 2, false,
       "GeoTIFF Float32", 28355},
      {"Int16 GeoTIFF", gdal_tiff("int16.tif", "-ot Int16"), 1, 2, false, "GeoTIFF Float32", 4326},
      {"Float32 TIFF placed by its world file",
       gdal_tiff("plain.tif", "-ot Float32 -co PROFILE=BASELINE -co TFW=YES"), 1, 2, false,
       "GeoTIFF Float32", 4326},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GridViewer v;  // reads the viewer-wide settings
    viewer_wide_settings().current_epsg_code = 4326;
    prompt_->clear();
    v.setGridfile(QString::fromStdString(c.file));
    ASSERT_EQ(v.gridfile().toStdString(), c.file);
    const GridViewerState& s = v.state();
    EXPECT_EQ(s.IHDR[0], 15);
    EXPECT_EQ(s.IHDR[1], c.bands);
    EXPECT_EQ(s.IHDR[2], 1);
    EXPECT_EQ(s.IHDR[6], c.number_type);
    EXPECT_EQ(s.IHDR[7], 7);
    EXPECT_EQ(s.IHDR[8], 5);
    // Centres of the outer cells, positive cell sizes, copied into the delivered window.
    const double expected[] = {500012.5, 500162.5, 6999775, 6999975, 25, 50};
    for (size_t k = 0; k < 6; ++k) {
      EXPECT_NEAR(s.DHDR[k], expected[k], 1e-6) << k;
      EXPECT_EQ(s.DHDR[16 + k], s.DHDR[k]) << k;
    }
    EXPECT_EQ(s.is_picture, c.picture);
    if (c.picture) {
      EXPECT_EQ(s.DHDR[13], 0);
      EXPECT_EQ(s.DHDR[14], 255);
    }
    EXPECT_EQ(viewer_wide_settings().current_epsg_code, c.epsg);
    EXPECT_TRUE(messages().empty());

    bool reload = true;
    ASSERT_EQ(v.LoadGrid(reload), 0);
    EXPECT_EQ(v.display_section().details.format, c.format);
    EXPECT_EQ(v.display_section().details.num_x, "7");
    EXPECT_EQ(v.display_section().details.num_y, "5");
    EXPECT_TRUE(v.state().grid_loaded);
    EXPECT_EQ(v.rendered_image().width(), 7);
    EXPECT_EQ(v.rendered_image().height(), 5);
    EXPECT_EQ(v.state().work_grid_file.empty(), c.picture) << "only data samples get a work grid";
    EXPECT_EQ(temp_files().size(), c.picture ? 1u : 2u);
  }
}

TEST_F(ViewerRasterLoadingTest, PicturesShowTheirOwnPixels) {
  GridViewer v;
  ASSERT_EQ(load(v, png_with_world_file()), 0);
  const QImage& image = v.rendered_image();
  ASSERT_EQ(image.size(), QSize(7, 5));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x)
      ASSERT_EQ(image.pixel(x, y) & 0xFFFFFFu, qRgb(30 * x, 40 * y, 7) & 0xFFFFFFu)
          << x << "," << y;
  double xmin = 0, xmax = 0, dx = 0, ymin = 0, ymax = 0, dy = 0;
  int32_t nx = 0, ny = 0, ierr = -1;
  float zmin = 0, zmax = 0, znull = 0;
  v.GetGridLimitsD(xmin, xmax, dx, nx, ymin, ymax, dy, ny, zmin, zmax, znull, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nx, 7);
  EXPECT_DOUBLE_EQ(xmin, 500012.5);
  EXPECT_DOUBLE_EQ(dy, 50);
  double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  ASSERT_EQ(v.ImageLimitsD(x0, x1, y0, y1), 0);
  EXPECT_LE(x0, 500000);
  EXPECT_GE(x1, 500175);
}

TEST_F(ViewerRasterLoadingTest, SixteenBitPicturesAreScaledToGrey) {
  if (!have_gdal()) GTEST_SKIP() << "GDAL's tools are not installed";
  // Unsigned 16-bit samples are a picture, not values; a bitmap file holds bytes, so they
  // are scaled onto grey levels rather than taken for packed colours.
  GridViewer v;
  ASSERT_EQ(load(v, gdal_tiff("u16.tif", "-ot UInt16 -co PROFILE=BASELINE -co TFW=YES")), 0);
  EXPECT_TRUE(v.state().is_picture);
  const QImage& image = v.rendered_image();
  ASSERT_EQ(image.size(), QSize(7, 5));
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 7; ++x) {
      const QRgb p = image.pixel(x, y);
      ASSERT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)) << x << "," << y;
    }
  }
  EXPECT_LT(qRed(image.pixel(0, 0)), qRed(image.pixel(6, 4))) << "north-west 0, south-east 46";
}

TEST_F(ViewerRasterLoadingTest, DataTiffBecomesTheWorkGridAtTheReadIncrement) {
  if (!have_gdal()) GTEST_SKIP() << "GDAL's tools are not installed";
  const std::string tiff = gdal_tiff("values.tif", "-ot Float32");
  {
    GridViewer v;
    ASSERT_EQ(load(v, tiff), 0);
    const GridViewerState& s = v.state();
    EXPECT_EQ(s.IHDR[0], 2) << "the header now describes the work grid";
    EXPECT_EQ(fs::path(s.work_grid_file).parent_path(), temp_folder());
    EXPECT_EQ(s.IHDR[7], 7);
    EXPECT_EQ(s.IHDR[8], 5);
    // The 34 valid cells: the missing one is a dummy, not -9999.
    EXPECT_FLOAT_EQ(static_cast<float>(s.DHDR[9]), 0.25f);
    EXPECT_FLOAT_EQ(static_cast<float>(s.DHDR[10]), 46.25f);
    EXPECT_NEAR(s.DHDR[11], 23.25, 1e-4);
    EXPECT_EQ(v.display_section().details.zmin, "0.25");
    EXPECT_EQ(v.display_section().details.zmax, "46.25");
    EXPECT_LT(s.DHDR[13], s.DHDR[14]);
    // North row at the top: the missing cell (row 2, column 3) is drawn white, no other.
    const QImage& image = v.rendered_image();
    ASSERT_EQ(image.size(), QSize(7, 5));
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x)
        EXPECT_EQ((image.pixel(x, y) & 0xFFFFFFu) == 0xFFFFFFu, x == 3 && y == 2) << x << "," << y;

    bool reload = true;
    const std::string work = s.work_grid_file;
    const auto written = fs::last_write_time(work);
    ASSERT_EQ(v.LoadGrid(reload), 0);
    EXPECT_EQ(v.state().work_grid_file, work) << "converted once per file";
    EXPECT_EQ(fs::last_write_time(work), written);
  }
  EXPECT_TRUE(temp_files().empty());

  // A larger image under MaxCells: converted at every second column and row.
  std::ofstream(home() / "big.asc") << [] {
    std::string t = "ncols 100\nnrows 80\nxllcorner 0\nyllcorner 0\ncellsize 10\n";
    for (int r = 0; r < 80; ++r) {
      for (int c = 0; c < 100; ++c) t += std::to_string(r * 100 + c) + (c < 99 ? " " : "\n");
    }
    return t;
  }();
  const std::string big = (home() / "big.tif").string();
  gdal_translate("-of GTiff -ot Float32", (home() / "big.asc").string(), big);
  GridViewer v;
  v.setMaxCells(50);
  v.setGridfile(QString::fromStdString(big));
  ASSERT_EQ(v.state().read_increment, 2);
  bool reload = true;
  ASSERT_EQ(v.LoadGrid(reload), 0);
  EXPECT_EQ(v.state().IHDR[7], 50);
  EXPECT_EQ(v.state().IHDR[8], 40);
  EXPECT_DOUBLE_EQ(v.state().DHDR[4], 20);
  EXPECT_EQ(v.display_section().details.read_increment, "2");
}

TEST_F(ViewerRasterLoadingTest, ImageFailuresLeaveNoFilesBehind) {
  if (!have_gdal()) GTEST_SKIP() << "GDAL's tools are not installed";
  struct Case {
    const char* name;
    std::string file;
    std::string first_message;  // the start of the first message shown
    bool reading_message;       // "An error occurred while reading the grid file" follows
  };
  const std::string broken_png = png_with_world_file();
  const std::vector<Case> cases{
      {"a picture that no longer loads", broken_png,
       "An error occured while loading the raster image: ", false},
      {"compressed data samples", gdal_tiff("lzw.tif", "-ot Float32 -co COMPRESS=LZW"),
       "The TIFF file is compressed", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GridViewer v;
    v.setGridfile(QString::fromStdString(c.file));
    ASSERT_FALSE(v.gridfile().isEmpty());
    if (c.file == broken_png) std::ofstream(c.file, std::ios::trunc) << "not a picture any more";
    prompt_->clear();
    bool reload = true;
    EXPECT_LT(v.LoadGrid(reload), 0);
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages().front().rfind(c.first_message, 0), 0u) << messages().front();
    EXPECT_EQ(messages().back() == "An error occurred while reading the grid file",
              c.reading_message);
    EXPECT_TRUE(v.state().work_grid_file.empty());
    EXPECT_TRUE(v.state().bitmap_file.empty());
    EXPECT_TRUE(temp_files().empty());
    EXPECT_FALSE(v.state().grid_loaded);
    EXPECT_FALSE(v.state().action_in_progress);
    EXPECT_EQ(v.findChild<QWidget*>("Picture_grid")->cursor().shape(), Qt::CrossCursor);
  }
}

TEST_F(ViewerRasterLoadingTest, DroppedGeoTiffIsLoaded) {
  if (!have_gdal()) GTEST_SKIP() << "GDAL's tools are not installed";
  const std::string tiff = gdal_tiff("dropped.TIF", "-ot Float32");
  GridViewer v;
  QString announced;
  QObject::connect(&v, &GridViewer::GridFileChanged, [&](QString& name) { announced = name; });
  v.drop_files({QString::fromStdString(tiff)});
  EXPECT_EQ(announced.toStdString(), tiff);
  EXPECT_TRUE(v.state().grid_loaded);
  EXPECT_EQ(v.display_section().details.format, "GeoTIFF Float32");
}

}  // namespace
}  // namespace qelgrid::viewer
