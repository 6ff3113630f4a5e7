// The TIFF header reader against files made by GDAL's own tools (an independent writer
// and reader) and against small files built byte by byte for the layouts GDAL never
// writes, the damaged files and the header listing.
#include "raster_test_support.h"
#include "support/gdal_test_tools.h"
#include "support/tiff_test_files.h"

#include "raster/tiff_header.h"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace kestrine::raster::testing {
namespace {

using kestrine::testing::gdal_translate;
using kestrine::testing::have_gdal;
using kestrine::testing::run;
using kestrine::testing::TiffTestFile;

// "NAME=value" lines of gdalinfo.
double gdalinfo_value(const std::string& info, const std::string& name) {
  const auto at = info.find(name + "=");
  if (at == std::string::npos) return NAN;
  return std::stod(info.substr(at + name.size() + 1));
}

class TiffHeaderTest : public RasterTest {
 protected:
  int32_t read(const std::string& file, bool with_listing = false) {
    int32_t status = 99;
    read_geotiff_header(with_listing, path(file), h_, status);
    return status;
  }
  int32_t read_built(const TiffTestFile& t, bool with_listing = false) {
    write_file("built.tif", t.text());
    return read("built.tif", with_listing);
  }
  // A 100 x 50 grid whose west edge is 995 and north edge 2005, cells of 10; the cell
  // in row 3, column 7 is missing (-9999).
  std::string make_gdal_tiff(const std::string& name, const std::string& options) {
    std::ostringstream asc;
    asc << "ncols 100\nnrows 50\nxllcorner 995\nyllcorner 1505\ncellsize 10\nNODATA_value -9999\n";
    for (int r = 0; r < 50; ++r) {
      for (int c = 0; c < 100; ++c) {
        if (r == 3 && c == 7)
          asc << " -9999";
        else
          asc << ' ' << r * 100 + c + 0.25;
      }
      asc << '\n';
    }
    write_file("grid.asc", asc.str());
    run("gdal_translate -q -ot Float32 " + options + " '" + path("grid.asc") + "' '" + path(name) +
        "' 2>&1");
    return path(name);
  }
  GeoTiffHeader h_;
};

TEST_F(TiffHeaderTest, GdalGeoTiffsAgreeWithGdalinfo) {
  if (!have_gdal()) GTEST_SKIP() << "gdal_translate not installed";
  struct Case {
    const char* options;
    int32_t projection;
  };
  const Case cases[] = {
      {"-a_srs EPSG:32755 -stats", 32755},
      {"-a_srs EPSG:32755 -stats -co ENDIANNESS=BIG", 32755},
      {"-a_srs EPSG:32755 -stats -mo AREA_OR_POINT=Point", 32755},
      {"-stats", 0},  // no SRS: GDAL writes no GeoKey directory
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    const std::string file = make_gdal_tiff("g.tif", c.options);
    const std::string info = run("gdalinfo '" + file + "'");
    ASSERT_NE(info.find("Origin = (995.0"), std::string::npos) << info;
    h_ = GeoTiffHeader{};
    ASSERT_EQ(read("g.tif"), 0);
    EXPECT_TRUE(h_.is_georeferenced);
    EXPECT_TRUE(h_.is_data);
    EXPECT_FALSE(h_.is_vertical);
    EXPECT_EQ(h_.projection_code, c.projection);
    // GDAL's origin is the corner; the reader gives the centres of the outer cells.
    EXPECT_DOUBLE_EQ(h_.geo.x_min, 1000);
    EXPECT_DOUBLE_EQ(h_.geo.x_max, 1990);
    EXPECT_DOUBLE_EQ(h_.geo.y_max, 2000);
    EXPECT_DOUBLE_EQ(h_.geo.y_min, 1510);
    EXPECT_DOUBLE_EQ(h_.geo.cell_x, 10);
    EXPECT_DOUBLE_EQ(h_.geo.cell_y, -10);
    EXPECT_EQ(h_.geo.pixel_x_first, 0);
    EXPECT_EQ(h_.geo.pixel_x_last, 99);
    EXPECT_EQ(h_.geo.pixel_y_first, 0);
    EXPECT_EQ(h_.geo.pixel_y_last, 49);
    EXPECT_EQ(h_.null_value, -9999.0f);
    EXPECT_TRUE(h_.has_null_value);
    EXPECT_FLOAT_EQ(h_.z_min, float(gdalinfo_value(info, "STATISTICS_MINIMUM")));
    EXPECT_FLOAT_EQ(h_.z_max, float(gdalinfo_value(info, "STATISTICS_MAXIMUM")));
    EXPECT_FLOAT_EQ(h_.z_mean, float(gdalinfo_value(info, "STATISTICS_MEAN")));
    EXPECT_FLOAT_EQ(h_.z_stddev, float(gdalinfo_value(info, "STATISTICS_STDDEV")));
    EXPECT_EQ(h_.layout.width, 100u);
    EXPECT_EQ(h_.layout.height, 50u);
    EXPECT_EQ(h_.layout.little_endian, std::string(c.options).find("BIG") == std::string::npos);
  }
}

TEST_F(TiffHeaderTest, CompressedAndTiledLayoutsAreRecorded) {
  if (!have_gdal()) GTEST_SKIP() << "gdal_translate not installed";
  make_gdal_tiff("z.tif", "-co COMPRESS=DEFLATE -co TILED=YES");
  ASSERT_EQ(read("z.tif"), 0);
  EXPECT_EQ(h_.layout.compression, 8u);
  EXPECT_TRUE(h_.layout.tiled);
  EXPECT_TRUE(h_.layout.strip_offsets.empty());
}

// One tie point at the corner of pixel (0, 0): the raster-type key decides whether it is
// the pixel's corner (area, also when the key is absent) or its centre (point).
TEST_F(TiffHeaderTest, RasterTypeKeyMovesTheExtentsHalfACell) {
  struct Case {
    int raster_type;  // 0: no key
    double x_min, y_max;
  };
  const Case cases[] = {{0, 1005, 1995}, {1, 1005, 1995}, {2, 1000, 2000}};
  for (bool big : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << "big " << big << " key " << c.raster_type);
      TiffTestFile t(big);
      t.image(100, 50).doubles(33550, {10, 10, 0}).doubles(33922, {0, 0, 0, 1000, 2000, 0});
      if (c.raster_type != 0) t.shorts(34735, {1, 1, 0, 1, 1025, 0, 1, uint16_t(c.raster_type)});
      h_ = GeoTiffHeader{};
      ASSERT_EQ(read_built(t), 0);
      EXPECT_DOUBLE_EQ(h_.geo.x_min, c.x_min);
      EXPECT_DOUBLE_EQ(h_.geo.x_max, c.x_min + 990);
      EXPECT_DOUBLE_EQ(h_.geo.y_max, c.y_max);
      EXPECT_DOUBLE_EQ(h_.geo.y_min, c.y_max - 490);
    }
  }
}

TEST_F(TiffHeaderTest, UnsignedShortAndLongValues) {
  TiffTestFile t;
  t.shorts(256, {40000}).longs(257, {3000000000u}).shorts(258, {32}).shorts(279, {40000});
  ASSERT_EQ(read_built(t), 0);
  EXPECT_EQ(h_.layout.width, 40000u);
  EXPECT_EQ(h_.layout.height, 3000000000u);
  ASSERT_EQ(h_.layout.strip_byte_counts.size(), 1u);
  EXPECT_EQ(h_.layout.strip_byte_counts[0], 40000u);
}

TEST_F(TiffHeaderTest, FailuresAndTheirListings) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* listing_has;
    bool message;  // the reason is shown
  };
  TiffTestFile big_tiff;
  big_tiff.image(4, 4);
  big_tiff.version = 43;
  TiffTestFile rotated;
  rotated.image(4, 4).shorts(274, {3});
  TiffTestFile no_bits;
  no_bits.shorts(256, {4}).shorts(257, {4});
  TiffTestFile tag_zero;
  tag_zero.shorts(0, {1}).image(4, 4);
  TiffTestFile data_beyond_end;
  data_beyond_end.image(4, 4).raw(33922, 12, 6, 1u << 30);
  TiffTestFile too_many_keys;
  too_many_keys.image(4, 4).shorts(34735, {1, 1, 0, 50, 1025, 0, 1, 1});
  TiffTestFile short_tie;
  short_tie.image(4, 4).doubles(33922, {0, 0, 0, 1});
  TiffTestFile huge_count;
  huge_count.image(4, 4).raw(273, 4, 0x40000000u, 100);
  std::string truncated_directory = TiffTestFile().image(4, 4).text().substr(0, 20);
  const Case cases[] = {
      {"not a TIFF", "PK\x03\x04 something else", "Not a valid TIFF file", false},
      {"BigTIFF", big_tiff.text(), "Not a valid TIFF file", false},
      {"empty file", "", "Not a valid TIFF file", false},
      {"orientation 3", rotated.text(), "Orientation: 3\r\n", false},
      {"no bits per sample", no_bits.text(), "TIFF definitions not properly defined\r\n", false},
      {"tag 0 ends the walk", tag_zero.text(), "TIFF definitions not properly defined\r\n", false},
      {"tie points beyond the end", data_beyond_end.text(), "", true},
      {"more keys than values", too_many_keys.text(), "", true},
      {"tie point too short", short_tie.text(), "", true},
      {"strip count beyond the file", huge_count.text(), "", true},
      {"directory cut off", truncated_directory, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_file("bad.tif", c.bytes);
    const size_t shown_before = shown().size();
    h_ = GeoTiffHeader{};
    h_.listing = "old";
    EXPECT_EQ(read("bad.tif", true), -1);
    if (std::string(c.listing_has) == "Not a valid TIFF file")
      EXPECT_EQ(h_.listing, "Not a valid TIFF file");
    else
      EXPECT_NE(h_.listing.find(c.listing_has), std::string::npos) << h_.listing;
    EXPECT_EQ(shown().size() > shown_before, c.message);
  }
  EXPECT_EQ(read("missing.tif"), -1);
}

TEST_F(TiffHeaderTest, ListingLines) {
  TiffTestFile t;
  t.image(100, 50)
      .doubles(33550, {10, 10, 0})
      .doubles(33922, {0, 0, 0, 1000, 2000, 0})
      .shorts(34735, {1, 1, 0, 2, 1024, 0, 1, 1, 3072, 0, 1, 32755})
      .doubles(34736, {6378137, 298.257223563})
      .ascii(34737, "WGS 84|")
      .raw(305, 2, 12, 1024)
      .ascii(42113, " -9999 ");
  ASSERT_EQ(read_built(t, true), 0);
  const std::string& l = h_.listing;
  EXPECT_EQ(l.rfind("Version: 42\r\nIFDOffset: 8\r\nNumber of Entries: 11\r\n", 0), 0u) << l;
  const std::string lines[] = {
      "Image Width: 100\r\nImage Height: 50\r\nBits per sample: 32 \r\nSample format: 3 \r\n",
      "Model Pixel Scale Tag: 10.0000 10.0000\r\n",
      "Model Tiepoint Tag Count: 6\r\n2D pixel origin: 0.0000 0.0000\r\n"
      "2D coord origin: 995.0000 2005.0000\r\n",
      "GeoKey Directory Tag: Version = 1 Revision = 1 NumberOfKeys = 2\r\n"
      "GeoKey: 1024 0 1 1\r\nGeoKey: 3072 0 1 32755\r\n",
      "GeoKeyValues: 16378137.00002298.2572\r\n",
      std::string("GeoAscii Params Tag: WGS 84|") + '\0' + "\r\n",
      "\r\nNot decoded - Tag,type,count,offset: 9 305 2 12 1024\r\n\r\n",
      "NoData Params Tag: -9999\r\n",
  };
  for (const auto& line : lines) EXPECT_NE(l.find(line), std::string::npos) << line << "\n" << l;
  EXPECT_EQ(h_.projection_code, 32755);
  EXPECT_EQ(h_.null_value, -9999.0f);
}

TEST_F(TiffHeaderTest, GdalMetadataInTheListing) {
  TiffTestFile t;
  t.image(2, 2).ascii(
      42112,
      "<GDALMetadata>\n  <Item name=\"STATISTICS_MAXIMUM\" sample=\"0\">7.5</Item>\n"
      "  <Item name=\"STATISTICS_MAXIMUM\" sample=\"1\">99</Item>\n"
      "  <Item name=\"STATISTICS_MINIMUM\" sample=\"0\">-2.5e1</Item>\n"
      "</GDALMetadata>\n");
  ASSERT_EQ(read_built(t, true), 0);
  EXPECT_NE(h_.listing.find("GDALMetadata\r\n  <Item name=\"STATISTICS_MAXIMUM\" sample=\"0\">7.5"
                            "</Item>\r\n"),
            std::string::npos)
      << h_.listing;
  EXPECT_NE(h_.listing.find("</GDALMetadata>\r\nNull value: \r\n"), std::string::npos);
  EXPECT_EQ(h_.z_max, 7.5f);  // the first band's, not the second's
  EXPECT_EQ(h_.z_min, -25.0f);
  EXPECT_EQ(h_.z_mean, tiff_unset_value);
  // Without a numeric NoData value nothing is invented.
  EXPECT_FALSE(h_.has_null_value);
  EXPECT_EQ(h_.null_value, tiff_unset_value);

  TiffTestFile one_line;
  one_line.image(2, 2).ascii(
      42112, "<GDALMetadata><Item name=\"STATISTICS_MAXIMUM\">7.5</Item></GDALMetadata>");
  ASSERT_EQ(read_built(one_line), 0);
  EXPECT_EQ(h_.z_max, tiff_unset_value);

  TiffTestFile nan_nodata;
  nan_nodata.image(2, 2).ascii(42113, "nan");
  ASSERT_EQ(read_built(nan_nodata), 0);
  EXPECT_FALSE(h_.has_null_value);
  EXPECT_TRUE(h_.null_is_nan);
}

// Three tie points: a vertical section as the grid viewer writes it, in each direction,
// and a map image with three tie points of equal elevation.
TEST_F(TiffHeaderTest, ThreeTiePoints) {
  struct Case {
    const char* name;
    std::vector<double> ties;
    bool vertical;
    double azimuth, cell_x, cell_y, x_min_before_centring;
  };
  const Case cases[] = {
      // East-west: 200 m over 100 columns, 50 m of depth over 25 rows.
      {"east",
       {0, 0, 0, 1000, 5000, 300, 100, 0, 0, 1200, 5000, 300, 0, 25, 0, 1000, 5000, 250},
       true,
       90,
       2,
       2,
       1000},
      // North-south: the along-section coordinate is the northing.
      {"north",
       {0, 0, 0, 1000, 5000, 300, 100, 0, 0, 1000, 5200, 300, 0, 25, 0, 1000, 5000, 250},
       true,
       0,
       2,
       2,
       5000},
      // North-east at 45 degrees, start tie point at column 10.
      {"north-east",
       {10, 0, 0, 1000, 5000, 300, 110, 0, 0, 1100, 5100, 300, 10, 25, 0, 1000, 5000, 250},
       true,
       45,
       std::sqrt(2.0),
       2,
       -10 * std::sqrt(2.0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TiffTestFile t;
    t.image(100, 25).doubles(33922, c.ties);
    h_ = GeoTiffHeader{};
    ASSERT_EQ(read_built(t, true), 0);
    EXPECT_EQ(h_.is_vertical, c.vertical);
    EXPECT_TRUE(h_.three_tie_points);
    EXPECT_NEAR(h_.azimuth, c.azimuth, 1e-6);
    EXPECT_NEAR(h_.geo.cell_x, c.cell_x, 1e-9);
    EXPECT_NEAR(h_.geo.cell_y, -c.cell_y, 1e-9);
    EXPECT_EQ(h_.z_min, 250.0f);
    EXPECT_EQ(h_.z_max, 300.0f);
    // The tie points are pixel edges: the first column's centre lies half a cell on (no
    // further raster-type shift, which would put it a whole cell from the edge).
    EXPECT_NEAR(h_.geo.x_min, c.x_min_before_centring + c.cell_x / 2, 1e-9);
    EXPECT_NEAR(h_.geo.y_max, 300 - c.cell_y / 2, 1e-9);
    EXPECT_NEAR(h_.geo.x_max, h_.geo.x_min + 99 * c.cell_x, 1e-9);
    EXPECT_NE(h_.listing.find("Vertical X range: "), std::string::npos);
    EXPECT_NE(h_.listing.find("Start:: "), std::string::npos);
    EXPECT_EQ(h_.listing.find("2D pixel origin"), std::string::npos);
  }
  // The north-east section starts at column 0, ten columns before its first tie point.
  EXPECT_NEAR(h_.start_x, 990, 1e-9);
  EXPECT_NEAR(h_.start_y, 4990, 1e-9);
  EXPECT_NEAR(h_.end_x, 1090, 1e-9);

  TiffTestFile flat;
  flat.image(100, 25).doubles(
      33922, {0, 0, 0, 1000, 5000, 7, 100, 0, 0, 1200, 5000, 7, 0, 25, 0, 1000, 4950, 7});
  h_ = GeoTiffHeader{};
  ASSERT_EQ(read_built(flat), 0);
  EXPECT_FALSE(h_.is_vertical);
  EXPECT_TRUE(h_.three_tie_points);
  EXPECT_DOUBLE_EQ(h_.geo.cell_x, 2);
  EXPECT_DOUBLE_EQ(h_.geo.cell_y, -2);
  // The extents cover the image as with one tie point (the tie points are corners).
  EXPECT_DOUBLE_EQ(h_.geo.x_min, 1001);
  EXPECT_DOUBLE_EQ(h_.geo.x_max, 1199);
  EXPECT_DOUBLE_EQ(h_.geo.y_max, 4999);
  EXPECT_DOUBLE_EQ(h_.geo.y_min, 4951);

  TiffTestFile coinciding;
  coinciding.image(100, 25).doubles(
      33922, {0, 0, 0, 1000, 5000, 7, 0, 0, 0, 1200, 5000, 9, 0, 0, 0, 1000, 4950, 7});
  EXPECT_EQ(read_built(coinciding), -1);
  EXPECT_FALSE(shown().empty());
}

TEST_F(TiffHeaderTest, WithoutGeoreferenceTheCallersValuesStay) {
  TiffTestFile t;
  t.image(10, 10).ascii(305, "a program");
  h_.geo.x_min = 7;
  h_.geo.cell_x = 0;
  ASSERT_EQ(read_built(t), 0);
  EXPECT_FALSE(h_.is_georeferenced);
  EXPECT_EQ(h_.geo.x_min, 7);
  EXPECT_EQ(h_.projection_code, 0);
}

}  // namespace
}  // namespace kestrine::raster::testing
