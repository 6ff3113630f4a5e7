// TIFFs turned into working grids: GDAL's files of the shared test grid in several sample
// types and byte orders compared with GDAL's own reading of them, windows, NoData, the
// layouts and damaged files that are refused, the section transform file and the bitmap
// copy of a colour TIFF.
#include "raster_test_support.h"
#include "support/gdal_test_tools.h"
#include "support/tiff_test_files.h"

#include "raster/geotiff_conversion.h"
#include "support/test_data.h"

#include <QImage>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace kestrine::raster::testing {
namespace {

using kestrine::testing::gdal_translate;
using kestrine::testing::have_gdal;
using kestrine::testing::TiffTestFile;

constexpr float kDummy = -1e32f;

// A Geosoft grid as the library writes it, read byte by byte.
struct GridFile {
  int32_t element_size = 0, ne = 0, nv = 0, kx = 0;
  double de = 0, dv = 0, x0 = 0, y0 = 0;
  int32_t count = 0;
  float z_min = 0, z_max = 0, mean1 = 0, mean2 = 0, stddev = 0;
  std::vector<std::vector<float>> rows;  // from the north
};

template <typename T>
T at(const std::string& bytes, size_t offset) {
  T v;
  std::memcpy(&v, bytes.data() + offset, sizeof v);
  return v;
}

GridFile read_grid_file(const std::string& bytes) {
  GridFile g;
  if (bytes.size() < 512) return g;
  g.element_size = at<int32_t>(bytes, 0);
  g.ne = at<int32_t>(bytes, 8);
  g.nv = at<int32_t>(bytes, 12);
  g.kx = at<int32_t>(bytes, 16);
  g.de = at<double>(bytes, 20);
  g.dv = at<double>(bytes, 28);
  g.x0 = at<double>(bytes, 36);
  g.y0 = at<double>(bytes, 44);
  g.count = at<int32_t>(bytes, 156);
  g.z_min = at<float>(bytes, 160);
  g.z_max = at<float>(bytes, 164);
  g.mean1 = at<float>(bytes, 168);
  g.mean2 = at<float>(bytes, 172);
  g.stddev = at<float>(bytes, 176);
  if (bytes.size() < 512 + size_t(4) * g.ne * g.nv) return g;
  for (int32_t r = 0; r < g.nv; ++r) {
    std::vector<float> row(g.ne);
    std::memcpy(row.data(), bytes.data() + 512 + size_t(4) * g.ne * r, 4 * size_t(g.ne));
    g.rows.push_back(row);
  }
  return g;
}

// GDAL's reading of a raster: its values, rows from the north, NoData as given.
std::vector<std::vector<double>> gdal_values(const std::string& file, const std::string& xyz) {
  gdal_translate("-of XYZ", file, xyz);
  std::ifstream in(xyz);
  std::vector<std::vector<double>> rows;
  double x, y, z, last_y = NAN;
  while (in >> x >> y >> z) {
    if (rows.empty() || y != last_y) rows.emplace_back();
    rows.back().push_back(z);
    last_y = y;
  }
  return rows;
}

class GeoTiffConversionTest : public RasterLibraryTest {
 protected:
  int32_t convert(const std::string& tiff, int32_t mode = convert_only,
                  const MapWindow& window = {}) {
    h_ = GeoTiffHeader{};
    int32_t status = 99;
    convert_geotiff(mode, tiff, window, path("grid.grd"), h_, status);
    return status;
  }
  GridFile grid() const { return read_grid_file(read_file("grid.grd")); }
  bool grid_written() const { return std::filesystem::exists(path("grid.grd")); }
  // The shared 7 x 5 test grid as a GeoTIFF by GDAL with the given options.
  std::string gdal_tiff(const std::string& name, const std::string& options) {
    gdal_translate("-of GTiff " + options,
                   kestrine::testing::testdata("gdal-grids/ermapper.ers").string(), path(name));
    return path(name);
  }
  int32_t convert_built(const TiffTestFile& t, const MapWindow& window = {}) {
    write_file("built.tif", t.text());
    std::filesystem::remove(path("grid.grd"));
    return convert(path("built.tif"), convert_only, window);
  }
  GeoTiffHeader h_;
};

// Every sample type and byte order gives GDAL's values with the top image row as the
// grid's top row, NoData as dummies, and the statistics of the values written.
TEST_F(GeoTiffConversionTest, GdalFilesConvertToGdalsValues) {
  if (!have_gdal()) GTEST_SKIP() << "gdal_translate not installed";
  const char* options[] = {
      "-ot Float32",
      "-ot Float32 -co ENDIANNESS=BIG",
      "-ot Float64 -co ENDIANNESS=BIG",
      "-ot Int16",
      "-ot Int16 -co ENDIANNESS=BIG",
      "-ot Int32",
      "-ot Float32 -co BLOCKYSIZE=2",  // three strips, the last one short
  };
  for (const char* o : options) {
    SCOPED_TRACE(o);
    const std::string tiff = gdal_tiff("g.tif", o);
    const auto expected = gdal_values(tiff, path("g.xyz"));
    ASSERT_EQ(expected.size(), 5u);
    std::filesystem::remove(path("grid.grd"));
    ASSERT_EQ(convert(tiff), 0);
    EXPECT_TRUE(h_.is_data);
    const GridFile g = grid();
    EXPECT_EQ(g.element_size, 4);
    EXPECT_EQ(g.ne, 7);
    EXPECT_EQ(g.nv, 5);
    EXPECT_EQ(g.kx, -2);
    EXPECT_DOUBLE_EQ(g.x0, 500012.5);
    EXPECT_DOUBLE_EQ(g.y0, 6999775);
    EXPECT_DOUBLE_EQ(g.de, 25);
    EXPECT_DOUBLE_EQ(g.dv, 50);
    ASSERT_EQ(g.rows.size(), 5u);
    double sum = 0, sum2 = 0, lo = 1e300, hi = -1e300;
    int count = 0;
    for (int r = 0; r < 5; ++r) {
      for (int c = 0; c < 7; ++c) {
        const double e = expected[r][c];
        if (e == -9999) {
          EXPECT_EQ(g.rows[r][c], kDummy) << r << "," << c;
          continue;
        }
        EXPECT_EQ(g.rows[r][c], float(e)) << r << "," << c;
        ++count;
        sum += float(e);
        lo = std::min(lo, e);
        hi = std::max(hi, e);
      }
    }
    const double mean = sum / count;
    for (const auto& row : expected)
      for (double e : row)
        if (e != -9999) sum2 += (float(e) - mean) * (float(e) - mean);
    EXPECT_EQ(g.count, 34);
    EXPECT_EQ(count, 34);
    EXPECT_FLOAT_EQ(g.z_min, float(lo));
    EXPECT_FLOAT_EQ(g.z_max, float(hi));
    EXPECT_FLOAT_EQ(g.mean1, float(mean));
    EXPECT_FLOAT_EQ(g.mean2, float(mean));
    EXPECT_FLOAT_EQ(g.stddev, float(std::sqrt(sum2 / count)));
  }
  EXPECT_TRUE(shown().empty());
}

// Window columns and rows are picked by rounding halves to even; the grid keeps the cells
// picked (a one-strip file is read row by row, the last row included).
TEST_F(GeoTiffConversionTest, WindowPicksCells) {
  if (!have_gdal()) GTEST_SKIP() << "gdal_translate not installed";
  const std::string tiff = gdal_tiff("w.tif", "-ot Float32");
  const auto expected = gdal_values(tiff, path("w.xyz"));
  struct Case {
    const char* name;
    MapWindow window;
    int32_t status;
    int col_first = 0, col_last = 0, row_first = 0, row_last = 0;  // rows from the top
  };
  // Cell centres: x 500012.5 + 25 c, y 6999975 - 50 r.
  const Case cases[] = {
      {"halves to even", {true, 500062.5, 500137.5, 6999825, 6999925}, 0, 2, 4, 0, 2},
      {"bottom rows, last row included", {true, 500000, 500200, 6999700, 6999795}, 0, 0, 6, 3, 4},
      {"larger than the image", {true, 0, 1e7, 0, 1e8}, 0, 0, 6, 0, 4},
      {"west of the image", {true, 400000, 499900, 6999700, 7000000}, -1},
      {"north of the image", {true, 500000, 500200, 7000100, 7000500}, -1},
      {"inverted", {true, 500150, 500050, 6999700, 7000000}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(path("grid.grd"));
    ASSERT_EQ(convert(tiff, convert_only, c.window), c.status);
    if (c.status != 0) {
      EXPECT_FALSE(grid_written());
      continue;
    }
    const GridFile g = grid();
    ASSERT_EQ(g.ne, c.col_last - c.col_first + 1);
    ASSERT_EQ(g.nv, c.row_last - c.row_first + 1);
    EXPECT_DOUBLE_EQ(g.x0, 500012.5 + 25 * c.col_first);
    EXPECT_DOUBLE_EQ(g.y0, 6999975 - 50 * c.row_last);
    for (int r = c.row_first; r <= c.row_last; ++r)
      for (int col = c.col_first; col <= c.col_last; ++col) {
        const double e = expected[r][col];
        EXPECT_EQ(g.rows[r - c.row_first][col - c.col_first], e == -9999 ? kDummy : float(e));
      }
  }
  EXPECT_TRUE(shown().empty());
}

// Only the NoData tag's value is masked, compared exactly in the samples' type; NaN
// samples are always dummies; without the tag nothing else is.
TEST_F(GeoTiffConversionTest, NoDataMasksExactlyTheTagsValue) {
  struct Case {
    const char* name;
    const char* nodata;  // nullptr: no tag
    bool float_samples;
    std::vector<float> expected;
  };
  const float nan = NAN;
  const std::vector<float> floats = {-32767, 0.05f, 0, nan, -9999, -9999.01f};
  const std::vector<int64_t> ints = {-32767, -9999, -9998, 0, 1, 32767};
  const Case cases[] = {
      {"float, no tag", nullptr, true, {-32767, 0.05f, 0, kDummy, -9999, -9999.01f}},
      {"float, NoData 0", "0", true, {-32767, 0.05f, kDummy, kDummy, -9999, -9999.01f}},
      {"float, NoData -9999", "-9999", true, {-32767, 0.05f, 0, kDummy, kDummy, -9999.01f}},
      {"float, NoData nan", "nan", true, {-32767, 0.05f, 0, kDummy, -9999, -9999.01f}},
      {"int16, no tag", nullptr, false, {-32767, -9999, -9998, 0, 1, 32767}},
      {"int16, NoData -9999", "-9999", false, {-32767, kDummy, -9998, 0, 1, 32767}},
  };
  for (bool big : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (big ? ", big-endian" : ""));
      TiffTestFile t(big);
      t.shorts(256, {6}).shorts(257, {1});
      if (c.float_samples)
        t.shorts(258, {32}).shorts(339, {3}).strip(t.float_samples(floats), 1);
      else
        t.shorts(258, {16}).shorts(339, {2}).strip(t.integer_samples(ints, 2), 1);
      if (c.nodata) t.ascii(42113, c.nodata);
      ASSERT_EQ(convert_built(t), 0);
      const GridFile g = grid();
      ASSERT_EQ(g.rows.size(), 1u);
      int valid = 0;
      for (size_t i = 0; i < c.expected.size(); ++i) {
        EXPECT_EQ(g.rows[0][i], c.expected[i]) << i;
        valid += c.expected[i] != kDummy;
      }
      EXPECT_EQ(g.count, valid);
    }
  }
}

// Layouts whose samples the reader does not convert, and damaged strips: -1 with the
// reason shown, and no grid.
TEST_F(GeoTiffConversionTest, RefusedAndDamagedFiles) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::vector<Case> cases;
  auto built = [](auto&& setup) {
    TiffTestFile t;
    setup(t);
    return t.text();
  };
  const std::vector<float> six(6, 1.5f);
  cases.push_back({"strip shorter than its rows", built([&](TiffTestFile& t) {
                     t.image(3, 2).strip(t.float_samples(six), 2, 20);
                   })});
  cases.push_back({"too few strips",
                   built([&](TiffTestFile& t) { t.image(3, 2).strip(t.float_samples(six), 1); })});
  cases.push_back({"strip beyond the end", built([&](TiffTestFile& t) {
                     t.image(3, 2).longs(273, {100000}).longs(279, {24}).longs(278, {2});
                   })});
  cases.push_back({"16-bit floats", built([&](TiffTestFile& t) {
                     t.shorts(256, {3}).shorts(257, {2}).shorts(258, {16}).shorts(339, {3});
                     t.strip(t.integer_samples({1, 2, 3, 4, 5, 6}, 2), 2);
                   })});
  if (have_gdal()) {
    const char* options[] = {
        "-ot Float32 -co COMPRESS=DEFLATE",
        "-ot Float32 -co TILED=YES",
        "-ot Float32 -b 1 -b 1 -co INTERLEAVE=PIXEL",
        "-ot Float32 -b 1 -b 1 -co INTERLEAVE=BAND",
    };
    for (const char* o : options) {
      gdal_tiff("refused.tif", o);
      cases.push_back({o, read_file("refused.tif")});
    }
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_file("bad.tif", c.bytes);
    std::filesystem::remove(path("grid.grd"));
    const size_t before = shown().size();
    EXPECT_EQ(convert(path("bad.tif")), -1);
    EXPECT_EQ(shown().size(), before + 1);
    EXPECT_FALSE(grid_written());
  }
}

// A vertical section (three tie points with differing elevations): mode 1 writes the
// transform file once and never overwrites it; mode 2 writes none; a transform file that
// cannot be written does not stop the conversion.
TEST_F(GeoTiffConversionTest, SectionTransformFile) {
  // 4 x 3 pixels along a line 40 long heading (0.6, 0.8) from (1000, 2000); elevation 100
  // at the top edge, 70 at the bottom edge.
  TiffTestFile t;
  t.image(4, 3)
      .doubles(33922, {0, 0, 0, 1000, 2000, 100, 4, 0, 0, 1024, 2032, 100, 0, 3, 0, 1000, 2000, 70})
      .strip(t.float_samples(std::vector<float>(12, 2.5f)), 3);
  std::filesystem::create_directory(path("section"));
  const std::string tiff = path("section/line.tif");
  const std::string crd = path("section/line.crd");
  std::ofstream(tiff, std::ios::binary) << t.text();

  ASSERT_EQ(convert(tiff, convert_only), 0);
  EXPECT_FALSE(std::filesystem::exists(crd));
  EXPECT_TRUE(h_.is_vertical);
  EXPECT_NEAR(h_.azimuth, 36.8698976, 1e-6);

  ASSERT_EQ(convert(tiff, convert_with_section_file), 0);
  const std::string expected =
      "     Station        Depth         East        North\r\n"
      "         5.0         95.0       1000.0       2000.0\r\n"
      "        35.0         95.0       1024.0       2032.0\r\n"
      " 0 1\r\n";
  EXPECT_EQ(read_file("section/line.crd"), expected);
  const GridFile g = grid();
  EXPECT_DOUBLE_EQ(g.x0, 5);
  EXPECT_DOUBLE_EQ(g.y0, 75);
  EXPECT_DOUBLE_EQ(g.de, 10);
  EXPECT_DOUBLE_EQ(g.dv, 10);

  std::ofstream(crd, std::ios::binary) << "kept";
  ASSERT_EQ(convert(tiff, convert_with_section_file), 0);
  EXPECT_EQ(read_file("section/line.crd"), "kept");

  // Read-only media: the grid is still made.
  std::filesystem::remove(crd);
  std::filesystem::permissions(path("section"), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  const bool read_only = !std::ofstream(path("section/probe"));
  std::filesystem::remove(path("grid.grd"));
  EXPECT_EQ(convert(tiff, convert_with_section_file), 0);
  EXPECT_TRUE(grid_written());
  if (read_only) {
    EXPECT_FALSE(std::filesystem::exists(crd));
  }
  std::filesystem::permissions(path("section"), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
  EXPECT_TRUE(shown().empty());
}

// A TIFF whose samples are colours is copied as a bitmap by the raster loader.
TEST_F(GeoTiffConversionTest, ColourTiffIsCopiedAsBitmap) {
  if (!have_gdal()) GTEST_SKIP() << "gdal_translate not installed";
  write_file("c.asc",
             "ncols 3\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\n10 20 30\n40 50 60\n");
  struct Case {
    const char* name;
    const char* options;
  };
  const Case cases[] = {
      {"RGB", "-ot Byte -b 1 -b 1 -b 1 -co PHOTOMETRIC=RGB"},
      {"8-bit grey", "-ot Byte"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gdal_translate(c.options, path("c.asc"), path("c.tif"));
    std::filesystem::remove(path("c.bmp"));
    h_ = GeoTiffHeader{};
    int32_t status = 99;
    convert_geotiff(convert_only, path("c.tif"), MapWindow{}, path("c.bmp"), h_, status);
    ASSERT_EQ(status, 0);
    EXPECT_FALSE(h_.is_data);
    QImage copy(QString::fromStdString(path("c.bmp")));
    ASSERT_EQ(copy.size(), QSize(3, 2));
    EXPECT_EQ(copy.pixel(0, 0), qRgb(10, 10, 10));
    EXPECT_EQ(copy.pixel(2, 1), qRgb(60, 60, 60));
  }

  // The converted file never replaces the image.
  int32_t status = 99;
  convert_geotiff(convert_only, path("c.tif"), MapWindow{}, path("c.tif"), h_, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(shown().size(), 1u);
}

}  // namespace
}  // namespace kestrine::raster::testing
