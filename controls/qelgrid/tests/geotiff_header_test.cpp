// The GeoTIFF header writer: strips, the layout of the directory and its data area,
// the values written back once the first pixel is known, GDAL's statistics and no-data
// texts; the files read by GDAL and by the image library as independent readers.
#include "qelgrid/export/geotiff_header.h"

#include "grid_export_support.h"
#include "save_grid_gdal_support.h"
#include "viewer_test_support.h"

#include "support/file_bytes.h"

#include <FreeImage.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace qelgrid::gridexport {
namespace {

namespace fs = std::filesystem;
using kestrine::testing::file_bytes;

// One entry of the first directory as the file holds it.
struct TiffEntry {
  uint16_t type = 0;
  uint32_t count = 0;
  uint32_t field = 0;  // the value field: an inline value or the offset of the values
};
std::map<uint16_t, TiffEntry> tiff_entries(const std::string& b) {
  std::map<uint16_t, TiffEntry> entries;
  const uint32_t ifd = qelgrid::testing::value_at<uint32_t>(b, 4);
  const uint16_t n = qelgrid::testing::value_at<uint16_t>(b, ifd);
  for (uint16_t i = 0; i < n; ++i) {
    const size_t at = ifd + 2 + 12u * i;
    entries[qelgrid::testing::value_at<uint16_t>(b, at)] = {
        qelgrid::testing::value_at<uint16_t>(b, at + 2),
        qelgrid::testing::value_at<uint32_t>(b, at + 4),
        qelgrid::testing::value_at<uint32_t>(b, at + 8)};
  }
  return entries;
}

GeoTiffImage colour_image(int32_t nx, int32_t ny, int32_t epsg) {
  GeoTiffImage image;
  image.x = 500012.5;
  image.y = 7000037.5;
  image.nx = nx, image.ny = ny;
  image.dx = 25, image.dy = 25;
  image.bands = 3;
  image.epsg_code = epsg;
  return image;
}

class GeoTiffHeaderTest : public qelgrid::testing::ViewerHomeTest {
 protected:
  // The header and then rows of `pixel(column, row)` bytes per sample; the file's bytes.
  std::string write(const GeoTiffImage& image, const std::string& name,
                    const std::function<std::string(int32_t, int32_t)>& pixel) {
    GridOutputFile file(home() / name);
    EXPECT_EQ(write_geotiff_header(file, image), 0);
    header_size_ = file.size();
    for (int32_t r = 0; r < image.ny; ++r)
      for (int32_t c = 0; c < image.nx; ++c) file.write(pixel(c, r));
    file.commit();
    return file_bytes(home() / name);
  }
  uint64_t header_size_ = 0;
};

TEST(GeoTiffStrips, RowsPerStripAndByteCounts) {
  struct Case {
    GeoTiffImage image;
    int32_t rows_per_strip;
    std::vector<uint32_t> byte_counts;
  };
  GeoTiffImage float3000;
  float3000.float_samples = true;
  float3000.nx = 3000, float3000.ny = 3;
  const std::vector<Case> cases = {
      {colour_image(100, 50, 0), 27, {8100, 6900}},
      {colour_image(10, 10, 0), 1, std::vector<uint32_t>(10, 30)},
      {float3000, 1, {12000, 12000, 12000}},  // strip size 16384 holds one row
      {colour_image(4000, 1, 0), 1, {12000}},
  };
  for (const Case& c : cases) {
    const GeoTiffStrips s = geotiff_strips(c.image);
    EXPECT_EQ(s.rows_per_strip, c.rows_per_strip) << c.image.nx << " x " << c.image.ny;
    EXPECT_EQ(s.byte_counts, c.byte_counts) << c.image.nx << " x " << c.image.ny;
  }
}

TEST(GeoTiffTexts, GdalMetadataAndNoData) {
  GeoTiffImage image;
  image.float_samples = true;
  image.maximum = 1234.5f;
  image.mean = 0.25f;
  image.minimum = -12345678.0f;
  image.standard_deviation = 12345678.0f;
  EXPECT_EQ(gdal_metadata_text(image),
            "<GDALMetadata>\n"
            "  <Item name=\"STATISTICS_MAXIMUM\" sample=\"0\">1234.5</Item>\n"
            "  <Item name=\"STATISTICS_MEAN\" sample=\"0\">.25</Item>\n"
            "  <Item name=\"STATISTICS_MINIMUM\" sample=\"0\">-1.234568E+07</Item>\n"
            "  <Item name=\"STATISTICS_STDDEV\" sample=\"0\">1.234568E+07</Item>\n"
            "</GDALMetadata>\n");
  EXPECT_EQ(gdal_nodata_text(-99999.0f), std::string("-99999\0", 7));
  EXPECT_EQ(gdal_nodata_text(12.5f), std::string("12.5\0", 5));
  EXPECT_EQ(gdal_nodata_text(0.25f), std::string("0.25\0", 5));
}

TEST_F(GeoTiffHeaderTest, ColourImageLayoutOffsetsAndKeys) {
  const auto rgb = [](int32_t c, int32_t r) {
    return std::string{static_cast<char>(c), static_cast<char>(r), static_cast<char>(7)};
  };
  for (const int32_t epsg : {32755, 0}) {
    const std::string b = write(colour_image(100, 50, epsg), "c.tif", rgb);
    const uint32_t first_pixel = epsg ? 296 : 288;
    EXPECT_EQ(header_size_, first_pixel) << epsg;
    EXPECT_EQ(b.size(), first_pixel + 15000u);
    EXPECT_EQ(b.substr(0, 4), std::string("II*\0", 4));
    EXPECT_EQ(qelgrid::testing::value_at<uint32_t>(b, 4), 8u);
    auto e = tiff_entries(b);
    ASSERT_EQ(e.size(), 13u);
    EXPECT_EQ(e[258].field, 170u);  // bits per sample: three 8s
    EXPECT_EQ(qelgrid::testing::value_at<uint16_t>(b, 170), 8);
    EXPECT_EQ(e[279].field, 176u);
    EXPECT_EQ(qelgrid::testing::value_at<uint32_t>(b, 176), 8100u);
    EXPECT_EQ(qelgrid::testing::value_at<uint32_t>(b, 180), 6900u);
    EXPECT_EQ(e[273].field, 184u);
    EXPECT_EQ(qelgrid::testing::value_at<uint32_t>(b, 184), first_pixel);
    EXPECT_EQ(qelgrid::testing::value_at<uint32_t>(b, 188), first_pixel + 8100);
    EXPECT_EQ(e[278].field, 27u);
    EXPECT_EQ(e[262].field, 2u);
    EXPECT_EQ(e[33550].field, 192u);
    EXPECT_EQ(qelgrid::testing::value_at<double>(b, 192), 25.0);
    EXPECT_EQ(e[33922].field, 216u);
    EXPECT_EQ(qelgrid::testing::value_at<double>(b, 216), 0.5);
    EXPECT_EQ(qelgrid::testing::value_at<double>(b, 240), 500012.5);
    EXPECT_EQ(qelgrid::testing::value_at<double>(b, 248), 7000037.5);
    EXPECT_EQ(e[34735].field, 264u);
    EXPECT_EQ(e[34735].count, epsg ? 16u : 12u);
    EXPECT_EQ(qelgrid::testing::value_at<uint16_t>(b, 264 + 6), epsg ? 3 : 2);
    if (epsg) {
      EXPECT_EQ(qelgrid::testing::value_at<uint16_t>(b, 264 + 24), 3072);
      EXPECT_EQ(qelgrid::testing::value_at<uint16_t>(b, 264 + 30), 32755);
    }
    // The first pixel, then the first of the second strip.
    EXPECT_EQ(b.substr(first_pixel, 3), rgb(0, 0));
    EXPECT_EQ(b.substr(first_pixel + 8100, 3), rgb(0, 27));
  }
}

TEST_F(GeoTiffHeaderTest, OneRowKeepsItsStripInTheDirectory) {
  const auto grey = [](int32_t, int32_t) { return std::string(3, '\x40'); };
  const std::string b = write(colour_image(5, 1, 0), "one.tif", grey);
  auto e = tiff_entries(b);
  EXPECT_EQ(e[273].count, 1u);
  EXPECT_EQ(e[273].field, header_size_);
  EXPECT_EQ(e[279].field, 15u);
  EXPECT_EQ(b.size(), header_size_ + 15);
}

TEST_F(GeoTiffHeaderTest, FloatImageTagsBlocksOnEvenOffsetsAndGdalReadsThem) {
  GeoTiffImage image;
  image.float_samples = true;
  image.x = 500012.5, image.y = 7000037.5;
  image.nx = 4, image.ny = 3;
  image.dx = 25, image.dy = 25;
  image.minimum = 1, image.maximum = 12, image.mean = 6.5f, image.standard_deviation = 3.5f;
  image.no_data = -99999;
  image.epsg_code = 32755;
  const auto value = [](int32_t c, int32_t r) {
    const float v = r == 1 && c == 2 ? -99999.0f : static_cast<float>(4 * r + c + 1);
    return std::string(reinterpret_cast<const char*>(&v), 4);
  };
  const std::string b = write(image, "f.tif", value);
  auto e = tiff_entries(b);
  ASSERT_EQ(e.size(), 16u);
  EXPECT_EQ(e[258].field, 32u);
  EXPECT_EQ(e[339].field, 3u);
  EXPECT_EQ(e[262].field, 1u);
  EXPECT_EQ(e[279].field, 206u);  // the first block of a float image
  EXPECT_EQ(e[42113].count, 7u);
  EXPECT_EQ(b.substr(e[42113].field, 7), std::string("-99999\0", 7));
  EXPECT_EQ(b.substr(e[42112].field, e[42112].count), gdal_metadata_text(image));
  for (const uint16_t tag : {273, 279, 33550, 33922, 34735, 42112, 42113})
    EXPECT_EQ(e[tag].field % 2, 0u) << "tag " << tag << " at " << e[tag].field;

  if (!kestrine::testing::have_gdal()) GTEST_SKIP() << "GDAL's tools are not installed";
  const auto g = qelgrid::testing::read_with_gdal((home() / "f.tif").string());
  ASSERT_TRUE(g);
  EXPECT_EQ(g->geotransform, (std::array<double, 6>{500000, 25, 0, 7000050, 0, -25}));
  EXPECT_EQ(g->no_data, -99999.0);
  EXPECT_EQ(g->values, (std::vector<double>{1, 2, 3, 4, 5, 6, -99999, 8, 9, 10, 11, 12}));
  EXPECT_NE(g->info.find("\"STATISTICS_MEAN\":\"6.5\""), std::string::npos) << g->info;
  EXPECT_NE(g->info.find("\"STATISTICS_MAXIMUM\":\"12\""), std::string::npos) << g->info;
  EXPECT_NE(g->info.find("ID[\\\"EPSG\\\",32755]]"), std::string::npos) << g->info;
}

TEST_F(GeoTiffHeaderTest, GdalAndTheImageLibraryReadTheColourImage) {
  const auto rgb = [](int32_t c, int32_t r) {
    return std::string{static_cast<char>(10 * c), static_cast<char>(20 * r), static_cast<char>(99)};
  };
  write(colour_image(7, 5, 28355), "rgb.tif", rgb);
  const std::string path = (home() / "rgb.tif").string();
  FIBITMAP* dib = FreeImage_Load(FIF_TIFF, path.c_str(), 0);
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(FreeImage_GetWidth(dib), 7u);
  EXPECT_EQ(FreeImage_GetHeight(dib), 5u);
  RGBQUAD colour{};
  // The image library counts rows from the bottom: its row 4 is the file's first.
  ASSERT_TRUE(FreeImage_GetPixelColor(dib, 3, 4, &colour));
  EXPECT_EQ(colour.rgbRed, 30);
  EXPECT_EQ(colour.rgbGreen, 0);
  EXPECT_EQ(colour.rgbBlue, 99);
  ASSERT_TRUE(FreeImage_GetPixelColor(dib, 6, 0, &colour));
  EXPECT_EQ(colour.rgbRed, 60);
  EXPECT_EQ(colour.rgbGreen, 80);
  FreeImage_Unload(dib);

  if (!kestrine::testing::have_gdal()) GTEST_SKIP() << "GDAL's tools are not installed";
  const auto g = qelgrid::testing::read_with_gdal(path);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->geotransform, (std::array<double, 6>{500000, 25, 0, 7000050, 0, -25}));
  EXPECT_NE(g->info.find("ID[\\\"EPSG\\\",28355]]"), std::string::npos) << g->info;
  EXPECT_NE(g->info.find("\"colorInterpretation\":\"Red\""), std::string::npos) << g->info;
}

TEST_F(GeoTiffHeaderTest, AnEpsgCodeBeyondTheKeyIsReportedAndNothingTakesTheName) {
  {
    GridOutputFile file(home() / "big.tif");
    EXPECT_EQ(write_geotiff_header(file, colour_image(10, 10, 40000)), -1);
  }
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{std::string(kGeoTiffHeaderError) +
                                     "the EPSG code 40000 does not fit the GeoTIFF key, which "
                                     "holds at most 32767"});
  EXPECT_FALSE(fs::exists(home() / "big.tif"));
  EXPECT_FALSE(geotiff_header_problem(colour_image(10, 10, 32767)));
}

}  // namespace
}  // namespace qelgrid::gridexport
