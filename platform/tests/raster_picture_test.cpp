// Raster pictures cut to a window: pictures written by Qt and GDAL (independent of the
// image library the loader uses), the columns and rows kept, the georeference moved onto
// them, the layout reported and the bitmap copy.
#include "raster_test_support.h"
#include "support/gdal_test_tools.h"

#include "raster/raster_georeference.h"
#include "raster/raster_picture.h"

#include <QColor>
#include <QImage>

#include <filesystem>

namespace kestrine::raster::testing {
namespace {

using kestrine::testing::gdal_translate;
using kestrine::testing::have_gdal;

class RasterPictureTest : public RasterTest {
 protected:
  // A 100 x 50 picture whose pixel in column x and row y (from the top) is red x, green
  // y, blue 7, with the world file of cells of 10 whose top-left centre is (1000, 2000).
  std::string make_picture() {
    QImage image(100, 50, QImage::Format_RGB32);
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 100; ++x) image.setPixel(x, y, qRgb(x, y, 7));
    EXPECT_TRUE(image.save(QString::fromStdString(path("map.png"))));
    write_file("map.pngw", "10\n0\n0\n-10\n1000\n2000\n");
    return path("map.png");
  }
  // The georeference as the display gets it: through the raster header.
  RasterGeoreference header_georeference(const std::string& image) {
    RasterHeader raster;
    int32_t status = -1;
    read_raster_header(image, raster, status);
    EXPECT_EQ(status, 0);
    return raster.header.geo;
  }
};

TEST_F(RasterPictureTest, WindowKeepsTheColumnsAndRowsItCovers) {
  const std::string image = make_picture();
  struct Case {
    const char* name;
    MapWindow window;
    int32_t status;
    int32_t width = 0, height = 0;
    double x_min = 0, x_max = 0, y_min = 0, y_max = 0;
    int first_column = 0, top_row = 0;  // of the source picture, in the kept picture's corner
  };
  const Case cases[] = {
      {"columns 4 to 19", {true, 1042, 1187, 1400, 2100}, 0, 16, 50, 1040, 1190, 1510, 2000, 4, 0},
      {"window beyond both sides",
       {true, 900, 3000, 1505, 2005},
       0,
       100,
       50,
       1000,
       1990,
       1510,
       2000,
       0,
       0},
      {"rows 9 to 29 from the bottom",
       {true, 1000, 1990, 1600, 1800},
       0,
       100,
       21,
       1000,
       1990,
       1600,
       1800,
       0,
       20},
      {"minimum in the last column", {true, 1988, 2500, 1400, 2100}, -1},
      {"right of the picture", {true, 3000, 4000, 1400, 2100}, -1},
      {"below the picture", {true, 1000, 1990, 0, 100}, -1},
      {"inverted", {true, 1500, 1200, 1400, 2100}, -1},
      {"no window", {false, 0, 0, 0, 0}, 0, 100, 50, 1000, 1990, 1510, 2000, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RasterGeoreference geo = header_georeference(image);
    RasterPicture out;
    int32_t status = 99;
    load_raster_picture(image, false, "", c.window, geo, out, status);
    ASSERT_EQ(status, c.status);
    if (status != 0) {
      EXPECT_TRUE(out.picture.isNull());
      continue;
    }
    EXPECT_EQ(out.width, c.width);
    EXPECT_EQ(out.height, c.height);
    EXPECT_EQ(out.picture.width(), c.width);
    EXPECT_EQ(out.picture.height(), c.height);
    EXPECT_NEAR(geo.x_min, c.x_min, 1e-9);
    EXPECT_NEAR(geo.x_max, c.x_max, 1e-9);
    EXPECT_NEAR(geo.y_min, c.y_min, 1e-9);
    EXPECT_NEAR(geo.y_max, c.y_max, 1e-9);
    // Top row first and the colours in their places.
    EXPECT_EQ(out.picture.pixel(0, 0), qRgb(c.first_column, c.top_row, 7));
    EXPECT_EQ(out.picture.pixel(c.width - 1, c.height - 1),
              qRgb(c.first_column + c.width - 1, c.top_row + c.height - 1, 7));
    // The display normalises the result once more: the extents stay.
    const RasterGeoreference kept = geo;
    normalise_georeference(geo, out.width, out.height);
    EXPECT_NEAR(geo.x_min, kept.x_min, 1e-9);
    EXPECT_NEAR(geo.x_max, kept.x_max, 1e-9);
    EXPECT_NEAR(geo.y_min, kept.y_min, 1e-9);
    EXPECT_NEAR(geo.y_max, kept.y_max, 1e-9);
  }
  EXPECT_TRUE(shown().empty());
}

TEST_F(RasterPictureTest, LayoutOfThePicture) {
  struct Case {
    const char* name;
    std::string file;
    int32_t colour_type, bits_per_pixel, colours_used;
  };
  QImage rgb(6, 4, QImage::Format_RGB32);
  rgb.fill(qRgb(200, 100, 50));
  ASSERT_TRUE(rgb.save(QString::fromStdString(path("rgb.png"))));
  QImage alpha(6, 4, QImage::Format_ARGB32);
  alpha.fill(qRgba(10, 20, 30, 128));
  ASSERT_TRUE(alpha.save(QString::fromStdString(path("alpha.png"))));
  std::vector<Case> cases = {
      {"24-bit PNG", path("rgb.png"), 3, 24, 0},
      {"32-bit PNG with alpha", path("alpha.png"), 4, 32, 0},
  };
  if (have_gdal()) {
    write_file("grey.asc",
               "ncols 4\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\n"
               "0 1 2 3\n4 5 255 7\n");
    gdal_translate("-ot Byte -of GIF", path("grey.asc"), path("grey.gif"));
    cases.push_back({"256-colour GIF", path("grey.gif"), 1, 8, 256});
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RasterGeoreference geo;
    RasterPicture out;
    int32_t status = 99;
    load_raster_picture(c.file, false, "", MapWindow{}, geo, out, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(out.colour_type, c.colour_type);
    EXPECT_EQ(out.bits_per_pixel, c.bits_per_pixel);
    EXPECT_EQ(out.colours_used, c.colours_used);
    EXPECT_EQ(out.palette.size(), size_t(c.colours_used));
  }
  // The GIF's palette entries are blue, green, red and reserved from the lowest byte: the
  // pixel of value 255 is painted with entry 255.
  if (have_gdal()) {
    RasterGeoreference geo;
    RasterPicture out;
    int32_t status = 99;
    load_raster_picture(path("grey.gif"), false, "", MapWindow{}, geo, out, status);
    ASSERT_EQ(status, 0);
    const uint32_t entry = out.palette[255];
    EXPECT_EQ(out.picture.pixel(2, 1) & 0xFFFFFFu, entry & 0xFFFFFFu);
  }
  RasterGeoreference geo;
  RasterPicture out;
  int32_t status = 99;
  load_raster_picture(path("alpha.png"), false, "", MapWindow{}, geo, out, status);
  EXPECT_EQ(qAlpha(out.picture.pixel(3, 2)), 128);
}

TEST_F(RasterPictureTest, BitmapCopy) {
  const std::string image = make_picture();
  RasterGeoreference geo = header_georeference(image);
  RasterPicture out;
  int32_t status = 99;
  const auto before = std::distance(std::filesystem::directory_iterator(dir_),
                                    std::filesystem::directory_iterator());
  load_raster_picture(image, true, "", MapWindow{}, geo, out, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_),
                          std::filesystem::directory_iterator()),
            before);

  load_raster_picture(image, true, path("cut.bmp"), {true, 1042, 1187, 1400, 2100}, geo, out,
                      status);
  ASSERT_EQ(status, 0);
  QImage copy(QString::fromStdString(path("cut.bmp")));
  ASSERT_EQ(copy.size(), QSize(16, 50));
  EXPECT_EQ(copy.pixel(0, 0), qRgb(4, 0, 7));
  EXPECT_EQ(load_picture_file(path("cut.bmp")).pixel(15, 49), qRgb(19, 49, 7));

  // A copy that cannot be written fails the call and leaves nothing.
  load_raster_picture(image, true, path("missing/cut.bmp"), MapWindow{}, geo, out, status);
  EXPECT_EQ(status, -1);
  EXPECT_FALSE(std::filesystem::exists(path("missing/cut.bmp")));
  EXPECT_EQ(shown().size(), 1u);
}

TEST_F(RasterPictureTest, FilesThatAreNotPictures) {
  write_file("notes.txt", "not a picture");
  write_file("broken.png", "not a picture either");
  struct Case {
    const char* name;
    std::string file;
    bool message;
  };
  const Case cases[] = {
      {"unknown by content and name", path("notes.txt"), false},
      {"known only by its name", path("broken.png"), true},
      {"missing", path("absent.bmp"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = shown().size();
    RasterGeoreference geo;
    RasterPicture out;
    int32_t status = 99;
    load_raster_picture(c.file, false, "", MapWindow{}, geo, out, status);
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(out.picture.isNull());
    ASSERT_EQ(shown().size() > before, c.message);
    if (c.message) {
      EXPECT_EQ(shown().back().rfind("An error occured while loading the raster image: ", 0), 0u);
    }
  }
  EXPECT_THROW(load_picture_file(path("broken.png")), std::runtime_error);
}

}  // namespace
}  // namespace kestrine::raster::testing
