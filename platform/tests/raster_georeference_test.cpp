// Side files of raster pictures: which one belongs to an image, what each kind gives
// after normalising, cross-checked with GDAL where GDAL writes or reads the kind.
#include "raster_test_support.h"
#include "support/gdal_test_tools.h"
#include "support/tiff_test_files.h"

#include "raster/raster_georeference.h"

#include <cmath>
#include <sstream>

namespace kestrine::raster::testing {
namespace {

using kestrine::testing::gdal_translate;
using kestrine::testing::have_gdal;
using kestrine::testing::run;
using kestrine::testing::TiffTestFile;

class RasterGeoreferenceTest : public RasterTest {
 protected:
  // Reads a side file and normalises it for a 100 x 50 picture.
  int32_t read_side(const std::string& name, const std::string& text) {
    write_file(name, text);
    int32_t status = 99;
    h_ = GeoTiffHeader{};
    read_world_file(path(name), h_, egb_, status);
    if (status == 0) normalise_georeference(h_.geo, 100, 50);
    return status;
  }
  // A 100 x 50 picture by GDAL whose west edge is 995 and north edge 2005, cells of 10.
  void make_gdal_picture(const std::string& name, const std::string& options) {
    std::ostringstream asc;
    asc << "ncols 100\nnrows 50\nxllcorner 995\nyllcorner 1505\ncellsize 10\n";
    for (int r = 0; r < 50; ++r) {
      for (int c = 0; c < 100; ++c) asc << ' ' << (r + c) % 200;
      asc << '\n';
    }
    write_file("picture.asc", asc.str());
    run("gdal_translate -q -ot Byte " + options + " '" + path("picture.asc") + "' '" + path(name) +
        "' 2>&1");
  }
  void expect_extents(double x_min, double x_max, double y_min, double y_max, double cell_x,
                      double cell_y) {
    EXPECT_NEAR(h_.geo.x_min, x_min, 1e-6);
    EXPECT_NEAR(h_.geo.x_max, x_max, 1e-6);
    EXPECT_NEAR(h_.geo.y_min, y_min, 1e-6);
    EXPECT_NEAR(h_.geo.y_max, y_max, 1e-6);
    EXPECT_NEAR(h_.geo.cell_x, cell_x, 1e-9);
    EXPECT_NEAR(h_.geo.cell_y, cell_y, 1e-9);
  }
  GeoTiffHeader h_;
  EgbRegistration egb_;
};

TEST_F(RasterGeoreferenceTest, SideFileSearchOrder) {
  TiffTestFile geotiff;
  geotiff.image(4, 4).doubles(33550, {1, 1, 0}).doubles(33922, {0, 0, 0, 5, 5, 0});
  struct Case {
    const char* image;
    std::vector<std::string> present;
    const char* expected;
  };
  const Case cases[] = {
      {"a.jpg", {"a.jgw", "a.jpgw"}, "a.jpgw"},
      {"a.jpg", {"a.tab", "a.jgw"}, "a.jgw"},
      {"a.JPG", {"a.hdr", "a.grf"}, "a.hdr"},
      {"a.png", {"a.grf", "a.egb"}, "a.egb"},
      {"a.png", {"a.pgw"}, ""},
      {"a.tif", {"a.egb", "a.grf"}, "a.grf"},
      {"a.tif", {}, "a.tif"},
      {"a.tif", {"a.tfw"}, "a.tfw"},
      {"g.tif", {"g.tfw"}, "g.tif"},  // a GeoTIFF's own tags come first
      {"a.xyz", {"a.tab"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.image);
    for (const char* f :
         {"a.jgw", "a.jpgw", "a.tab", "a.hdr", "a.grf", "a.egb", "a.pgw", "a.tfw", "g.tfw"})
      std::remove(path(f).c_str());
    write_file("a.tif", TiffTestFile().image(4, 4).text());
    write_file("g.tif", geotiff.text());
    for (const auto& f : c.present) write_file(f, "x");
    const std::string found = find_world_file(path(c.image));
    EXPECT_EQ(found, *c.expected ? path(c.expected) : std::string());
  }
}

TEST_F(RasterGeoreferenceTest, SideFileKinds) {
  struct Case {
    const char* name;
    const char* file;
    std::string text;
    int32_t status;
    double x_min, x_max, y_min, y_max, cell_x, cell_y;
  };
  const Case cases[] = {
      {"world file", "a.jgw", "10\n0\n0\n-10\n1000\n2000\n", 0, 1000, 1990, 1510, 2000, 10, 10},
      {"world file with blanks and comments", "a.jgw",
       "10 ! width\n\n0\n\n0\r\n-10\n\n1000 ! x\n   \n2000!y\n", 0, 1000, 1990, 1510, 2000, 10, 10},
      {"world file of five lines", "a.jgw", "10\n0\n0\n-10\n1000\n", -1, 0, 0, 0, 0, 0, 0},
      {"hdr without ENVI is a world file", "a.hdr", "10\n0\n0\n-10\n1000\n2000\n", 0, 1000, 1990,
       1510, 2000, 10, 10},
      {"GRF", "a.grf", "5\n7\n300\n2\n2\n", 0, 0, 198, 202, 300, 2, 2},
      {"GRF as list items", "a.grf", "5,7,300\r\n2,2\r\n", 0, 0, 198, 202, 300, 2, 2},
      {"GRF cut short", "a.grf", "5\n7\n300\n", -1, 0, 0, 0, 0, 0, 0},
      // The reference pixel's map position is its outer corner.
      {"ENVI", "a.hdr",
       "ENVI\nsamples = 100\nlines = 50\nmap info = {UTM, 1, 1, 500000, 7000000, 25, 25, 55, "
       "South}\n",
       0, 500012.5, 502487.5, 6998762.5, 6999987.5, 25, 25},
      {"ENVI with reference pixel 2, 3", "a.hdr",
       "ENVI\r\nsamples = 100\r\n! a comment\r\nmap info = {UTM, 2, 3, 500000, 7000000, 25, "
       "25}\r\n",
       0, 499987.5, 502462.5, 6998812.5, 7000037.5, 25, 25},
      {"ENVI with a bad size", "a.hdr", "ENVI\nsamples = many\n", -1, 0, 0, 0, 0, 0, 0},
      {"ENVI without map info", "a.hdr", "ENVI\nsamples = 100\n", -1, 0, 0, 0, 0, 0, 0},
      // Corner points at pixel corners (0,0), (100,0), (100,50), (0,50).
      {"TAB", "a.tab",
       "!table\nDefinition Table\n  File \"a.png\"\n  Type \"RASTER\"\n"
       "  (995,2005) (0,0) Label \"Pt 1\",\n  (1995,2005) (100,0) Label \"Pt 2\",\n"
       "  (1995,1505) (100,50) Label \"Pt 3\",\n  (995,1505) (0,50) Label \"Pt 4\"\n"
       "  CoordSys Earth Projection 1, 104\n",
       0, 1000, 1990, 1510, 2000, 10, 10},
      {"TAB with CoordSys first", "a.tab",
       "CoordSys Earth\n(995,2005) (0,0)\n(1995,2005) (100,0)\n(995,1505) (0,50)\n", -1, 0, 0, 0, 0,
       0, 0},
      {"TAB with two points", "a.tab", "(995,2005) (0,0)\n(1995,1505) (100,50)\n", -1, 0, 0, 0, 0,
       0, 0},
      {"TAB with a bad coordinate", "a.tab",
       "(995,north) (0,0)\n(1995,2005) (100,0)\n(995,1505) (0,50)\n", -1, 0, 0, 0, 0, 0, 0},
      {"EGB two points", "a.egb",
       "GeoReferenceImage\nRegistration\nPoint1 = 1000 2000 0\nPoint2 = 1990 1510 0\n", 0, 1000,
       1990, 1510, 2000, 10, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(read_side(c.file, c.text), c.status);
    if (c.status == 0) expect_extents(c.x_min, c.x_max, c.y_min, c.y_max, c.cell_x, c.cell_y);
  }
  EXPECT_EQ(read_side("missing.jgw", ""), -1);
  std::remove(path("missing.jgw").c_str());
  int32_t status = 0;
  read_world_file(path("missing.jgw"), h_, egb_, status);
  EXPECT_EQ(status, -1);
}

TEST_F(RasterGeoreferenceTest, NormalisingTwiceChangesNothing) {
  ASSERT_EQ(
      read_side("a.tab", "(995,2005) (0,0)\n(1995,2005) (100,0)\n(995,1505) (0,50)\nCoordSys x\n"),
      0);
  const RasterGeoreference once = h_.geo;
  normalise_georeference(h_.geo, 100, 50);
  expect_extents(once.x_min, once.x_max, once.y_min, once.y_max, once.cell_x, once.cell_y);
  EXPECT_EQ(h_.geo.pixel_x_first, 0);
  EXPECT_EQ(h_.geo.pixel_y_first, 0);
}

// GDAL writes the ENVI header and the world file; GDAL reads the TAB file. Each must give
// GDAL's own georeference: corner 995, 2005, cells of 10.
TEST_F(RasterGeoreferenceTest, AgreesWithGdal) {
  if (!have_gdal()) GTEST_SKIP() << "gdal_translate not installed";
  make_gdal_picture("e.bin", "-of ENVI");
  int32_t status = -1;
  h_ = GeoTiffHeader{};
  read_world_file(path("e.hdr"), h_, egb_, status);
  ASSERT_EQ(status, 0) << read_file("e.hdr");
  normalise_georeference(h_.geo, 100, 50);
  expect_extents(1000, 1990, 1510, 2000, 10, 10);

  make_gdal_picture("w.png", "-of PNG -co WORLDFILE=YES");
  h_ = GeoTiffHeader{};
  read_world_file(path("w.wld"), h_, egb_, status);
  ASSERT_EQ(status, 0);
  normalise_georeference(h_.geo, 100, 50);
  expect_extents(1000, 1990, 1510, 2000, 10, 10);

  // A TIFF without geo tags, its georeference only in the TAB file.
  make_gdal_picture("t.tif", "-of GTiff -co PROFILE=BASELINE");
  std::remove(path("t.tif.aux.xml").c_str());
  write_file("t.tab",
             "!table\n!version 300\n!charset WindowsLatin1\n\nDefinition Table\n  File \"t.tif\"\n"
             "  Type \"RASTER\"\n  (1095,1905) (10,10) Label \"Pt 1\",\n"
             "  (1595,1905) (60,10) Label \"Pt 2\",\n  (1095,1605) (10,40) Label \"Pt 3\"\n"
             "  CoordSys NonEarth Units \"m\"\n  Units \"m\"\n");
  const std::string info = run("gdalinfo '" + path("t.tif") + "'");
  ASSERT_NE(info.find("Origin = (995.0"), std::string::npos) << info;
  ASSERT_NE(info.find(",2005.0"), std::string::npos) << info;
  RasterHeader raster;
  read_raster_header(path("t.tif"), raster, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(raster.side_file, path("t.tab"));
  EXPECT_EQ(raster.width, 100);
  EXPECT_EQ(raster.height, 50);
  h_ = raster.header;
  expect_extents(1000, 1990, 1510, 2000, 10, 10);
}

// A GeoTIFF is its own side file: its tags give the centres of the outer pixels, which
// normalising keeps (they are not control points).
TEST_F(RasterGeoreferenceTest, GeoTiffThroughTheRasterHeader) {
  if (!have_gdal()) GTEST_SKIP() << "gdal_translate not installed";
  for (const char* options : {"-of GTiff -a_srs EPSG:32755", "-of GTiff"}) {
    SCOPED_TRACE(options);
    make_gdal_picture("g.tif", options);
    RasterHeader raster;
    int32_t status = 99;
    read_raster_header(path("g.tif"), raster, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(raster.side_file, path("g.tif"));
    h_ = raster.header;
    expect_extents(1000, 1990, 1510, 2000, 10, 10);
  }
}

TEST_F(RasterGeoreferenceTest, RasterHeaderFailsWithoutAFullGeoreference) {
  if (!have_gdal()) GTEST_SKIP() << "gdal_translate not installed";
  make_gdal_picture("p.png", "-of PNG");
  std::remove(path("p.png.aux.xml").c_str());
  struct Case {
    const char* name;
    const char* side;
    const char* text;
    int32_t status;
  };
  const Case cases[] = {
      {"world file", "p.pngw", "10\n0\n0\n-10\n1000\n2000\n", 0},
      {"world file of five lines", "p.pngw", "10\n0\n0\n-10\n1000\n", -1},
      {"EGB that cannot be read", "p.egb", "GeoReferenceImage\nRegistration\nPoint1 = a b c\n", -1},
      {"no side file", "", "", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(path("p.pngw").c_str());
    std::remove(path("p.egb").c_str());
    if (*c.side) write_file(c.side, c.text);
    RasterHeader raster;
    int32_t status = 99;
    read_raster_header(path("p.png"), raster, status);
    EXPECT_EQ(status, c.status);
    if (status == 0) {
      h_ = raster.header;
      expect_extents(1000, 1990, 1510, 2000, 10, 10);
    }
  }
  write_file("notes.txt", "not a picture");
  RasterHeader raster;
  int32_t status = 99;
  read_raster_header(path("notes.txt"), raster, status);
  EXPECT_EQ(status, -1);
  ASSERT_FALSE(shown().empty());
  EXPECT_EQ(shown().back(), "The raster file format is not supported");
}

}  // namespace
}  // namespace kestrine::raster::testing
