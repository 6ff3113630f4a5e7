// A grid written by another program, rendered end to end through the exported routines
// (header reader, shading derivatives, the three renderers) and read back with
// independent readers: FreeImage for the pixels, GDAL for the georeference.
#include <FreeImage.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "qelmath/qel_colour.h"
#include "qelmath/qel_gridheader.h"
#include "../support/render_test_util.h"
#include "../support/sample_grid_values.h"
#include "support/test_data.h"

namespace {

namespace fs = std::filesystem;
using C = std::array<int, 3>;
using render_test::command_output;

constexpr int kCols = 50, kRows = 49;  // x 1..50, y -24..24, unit cells

fs::path om_grid_file() { return kestrine::testing::testdata("geosoft-grids/om_float.grd"); }

struct RealGridImage {
  FIBITMAP* dib = nullptr;
  explicit RealGridImage(const fs::path& p) {
    dib = FreeImage_Load(FreeImage_GetFileType(p.c_str(), 0), p.c_str(), 0);
  }
  ~RealGridImage() {
    if (dib) FreeImage_Unload(dib);
  }
  RealGridImage(const RealGridImage&) = delete;
  RealGridImage& operator=(const RealGridImage&) = delete;
  // FreeImage counts lines from the bottom of the picture.
  C at(int col, int line_from_bottom) const {
    RGBQUAD q{};
    FreeImage_GetPixelColor(dib, static_cast<unsigned>(col),
                            static_cast<unsigned>(line_from_bottom), &q);
    return {q.rgbRed, q.rgbGreen, q.rgbBlue};
  }
};

// Colour k is the grey k - 1, so a pixel's grey tells the level it was given.
std::vector<int32_t> grey_palette() {
  std::vector<int32_t> ipal(768, 0);
  for (int k = 0; k < 255; ++k) ipal[k] = ipal[256 + k] = ipal[512 + k] = k;
  return ipal;
}

int32_t render_palette(const fs::path& image, float& zmin, float& zmax, int32_t epsg = 0) {
  const std::string grid = om_grid_file().string(), out = image.string();
  const std::vector<int32_t> ipal = grey_palette();
  std::vector<int32_t> hist(4096);
  int32_t dummysel = 0, invert = 0, mapmode = 1, npal = 255, bits = 24, spare = 0, status = 99;
  GRID_TO_BMP(grid.data(), static_cast<int32_t>(grid.size()), out.data(),
              static_cast<int32_t>(out.size()), &dummysel, &invert, &mapmode, &zmin, &zmax,
              hist.data(), &npal, ipal.data(), &bits, &epsg, &spare, &status);
  return status;
}

TEST(RenderRealGrid, PaletteImageShowsEveryCellAtItsLevel) {
  const std::vector<double> want = test_support::sample_grid_values();
  ASSERT_EQ(want.size(), static_cast<size_t>(kCols * kRows));
  double lo = std::numeric_limits<double>::max(), hi = -lo;
  for (double v : want)
    if (!std::isnan(v)) lo = std::min(lo, v), hi = std::max(hi, v);

  render_test::ScratchDir dir;
  float zmin = 0, zmax = 0;  // take the grid's own range
  ASSERT_EQ(render_palette(dir / "om.bmp", zmin, zmax), 0);
  EXPECT_NEAR(zmin, lo, 1e-3 * std::abs(lo) + 1e-4);
  EXPECT_NEAR(zmax, hi, 1e-3 * std::abs(hi) + 1e-4);

  RealGridImage img(dir / "om.bmp");
  ASSERT_NE(img.dib, nullptr);
  ASSERT_EQ(FreeImage_GetWidth(img.dib), static_cast<unsigned>(kCols));
  ASSERT_EQ(FreeImage_GetHeight(img.dib), static_cast<unsigned>(kRows));
  int worst = 0;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) {
      const double v = want[static_cast<size_t>(r * kCols + c)];
      const C px = img.at(c, r);
      if (std::isnan(v)) {
        EXPECT_EQ(px, (C{255, 255, 255})) << c << "," << r;
        continue;
      }
      EXPECT_EQ(px[0], px[1]);
      EXPECT_EQ(px[1], px[2]);
      // 4096 levels over the range, then 255 colours; black is lifted to 1.
      const int grey = std::max(1, static_cast<int>(std::floor((v - lo) / (hi - lo) * 254.0)));
      worst = std::max(worst, std::abs(px[0] - grey));
    }
  }
  EXPECT_LE(worst, 1);
}

TEST(RenderRealGrid, GeoTiffCellsReadBackAtTheirCoordinates) {
  if (command_output("command -v gdallocationinfo").empty())
    GTEST_SKIP() << "gdallocationinfo not installed";
  const std::vector<double> want = test_support::sample_grid_values();
  render_test::ScratchDir dir;
  const fs::path tif = dir / "om.tif", bmp = dir / "om.bmp";
  float zmin = 0, zmax = 0;
  ASSERT_EQ(render_palette(tif, zmin, zmax, 32755), 0);
  ASSERT_EQ(render_palette(bmp, zmin, zmax), 0);
  RealGridImage ref(bmp);
  ASSERT_NE(ref.dib, nullptr);

  const std::string info = command_output("gdalinfo '" + tif.string() + "' 2>&1");
  EXPECT_NE(info.find("Size is 50, 49"), std::string::npos) << info;
  EXPECT_NE(info.find("32755"), std::string::npos) << info;
  // Cells across the grid, including the corners: the TIFF pixel at a cell's own
  // coordinates has the colour the bitmap gives that cell.
  for (auto [c, r] : {std::pair{0, 0}, {49, 0}, {0, 48}, {49, 48}, {10, 30}, {33, 7}, {25, 24}}) {
    const double x = 1 + c, y = -24 + r;
    std::ostringstream cmd;
    cmd << "gdallocationinfo -valonly -geoloc '" << tif.string() << "' " << x << " " << y
        << " 2>/dev/null";
    std::istringstream out(command_output(cmd.str()));
    int red = -1, green = -1, blue = -1;
    out >> red >> green >> blue;
    EXPECT_EQ((C{red, green, blue}), ref.at(c, r))
        << "cell " << c << "," << r << " value " << want[static_cast<size_t>(r * kCols + c)];
  }
}

TEST(RenderRealGrid, SunShadedImageFromTheGridsOwnDerivatives) {
  render_test::ScratchDir dir;
  const std::string grid = om_grid_file().string(), sun = (dir / "om.sun").string();
  std::array<int32_t, 17> ihdr{};
  std::array<double, 22> dhdr{};
  std::vector<char> text(16 * 512);
  int32_t status = 99;
  GRDRDH(grid.data(), static_cast<int32_t>(grid.size()), ihdr.data(), dhdr.data(), text.data(), 512,
         &status);
  ASSERT_EQ(status, 0);
  GRDDRV(grid.data(), static_cast<int32_t>(grid.size()), ihdr.data(), dhdr.data(), sun.data(),
         static_cast<int32_t>(sun.size()), &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(fs::file_size(sun), 512u + 4u * kCols * kRows);

  // Light from the north-east, the tilt table of a steep relief.
  std::vector<float> tilt(64);
  for (int i = 0; i < 64; ++i) tilt[static_cast<size_t>(i)] = std::sin(i / 63.0f * 1.4f);
  float sx = 0.5f, sy = 0.5f, sz = 0.7071f, c0 = 0.2f, c1 = 1.0f, zmin = 0, zmax = 0;
  std::vector<int32_t> ipal(768, 0);
  std::vector<float> table(4096 * 3, 0.0f);
  int32_t dummysel = 0, invert = 0, mapmode = 1, npal = 0, ncolt = 0, bits = 24, epsg = 0,
          spare = 0;
  const std::string image = (dir / "om_sun.bmp").string();
  GRIDSUN_TO_BMP(grid.data(), static_cast<int32_t>(grid.size()), sun.data(),
                 static_cast<int32_t>(sun.size()), image.data(), static_cast<int32_t>(image.size()),
                 &dummysel, &invert, &mapmode, &zmin, &zmax, nullptr, &npal, ipal.data(), &ncolt,
                 table.data(), &sx, &sy, &sz, &c0, &c1, tilt.data(), &bits, &epsg, &spare, &status);
  ASSERT_EQ(status, 0);

  RealGridImage img(image);
  ASSERT_NE(img.dib, nullptr);
  ASSERT_EQ(FreeImage_GetWidth(img.dib), static_cast<unsigned>(kCols));
  ASSERT_EQ(FreeImage_GetHeight(img.dib), static_cast<unsigned>(kRows));
  // Blank cells stay white; valued cells are coloured and the relief varies the shade.
  const std::vector<double> want = test_support::sample_grid_values();
  int blanks = 0, distinct_mismatch = 0;
  std::vector<C> seen;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) {
      const C px = img.at(c, r);
      if (std::isnan(want[static_cast<size_t>(r * kCols + c)])) {
        ++blanks;
        if (px != C{255, 255, 255}) ++distinct_mismatch;
      } else if (seen.size() < 200 && std::find(seen.begin(), seen.end(), px) == seen.end()) {
        seen.push_back(px);
      }
    }
  }
  EXPECT_GT(blanks, 0);
  EXPECT_EQ(distinct_mismatch, 0);
  EXPECT_GT(seen.size(), 50u);
  if (const char* keep = std::getenv("KESTRINE_KEEP_RENDER")) {
    fs::copy_file(image, fs::path(keep) / "om_sun.bmp", fs::copy_options::overwrite_existing);
  }
}

}  // namespace
