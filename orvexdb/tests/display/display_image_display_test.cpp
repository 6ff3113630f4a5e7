// Drawing grids and pictures into a picture surface: the fitting arithmetic, where the
// picture lands, decimation of large grids, narrow windows of geographic grids, the
// renderers (inverted scales, sun shading), the palette kept between calls, and the
// temporary files and statuses of every path.
#include "image_display_test_support.h"

#include "display/image/display_grid_calls.h"
#include "display/image/display_histogram.h"
#include "display/image/image_display.h"
#include "support/test_data.h"

#include <QImage>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace orvex::display::testing {
namespace {

using kestrine::testing::testdata;

class ImageDisplayCallTest : public ImageDisplayTest {
 protected:
  ImageDisplayRequest grid_request(const std::string& file) {
    ImageDisplayRequest r;
    r.grid_file = file;
    r.colour_style = 1;
    r.render_mode = 1;
    r.scaling_mode = 1;
    r.read_window = true;
    r.max_cells = 512;
    return r;
  }
  int32_t show(ImageDisplayRequest& r, RecordingSurface& surface, ImagePlacement& p) {
    int32_t status = 0;
    display_grid_image(r, surface, p, status);
    return status;
  }
  // A grid whose value is its column: colours run from west to east.
  void write_ramp(const std::string& name, int32_t columns = 16, int32_t rows = 4) {
    write_grid(name, columns, rows, 0, 0, 1, 1, [](int32_t c, int32_t) { return float(c); });
  }
};

TEST(ImageFitTest, WindowIsCentredOnTheFreeAxis) {
  struct Case {
    double x_span, y_span, width, height;
    float margin, x_offset, y_offset, scale;
  } cases[] = {
      {10, 10, 200, 100, 5, 55, 5, 9},  // box twice as wide as high, square window
      {10, 10, 100, 200, 5, 5, 55, 9},  // box twice as high as wide
      {40, 10, 300, 100, 0, 0, 12.5f, 7.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    const ImagePlacement p =
        fit_window(100, 100 + c.x_span, 50, 50 + c.y_span, c.width, c.height, c.margin);
    EXPECT_FLOAT_EQ(p.x_offset, c.x_offset);
    EXPECT_FLOAT_EQ(p.y_offset, c.y_offset);
    EXPECT_FLOAT_EQ(p.scale, c.scale);
    EXPECT_EQ(p.left_x, 100);
    EXPECT_EQ(p.top_y, 50 + c.y_span);
  }
}

TEST(ImageFitTest, DecimationKeepsTheGridWithinTheBound) {
  struct Case {
    double span;
    int32_t max_cells, step;
  } cases[] = {
      {1999, 512, 4},   // 2000 nodes: step 2 gives 1000, 3 gives 667, 4 gives 501
      {1999, 1000, 2},  // 999.5 + 1 rounds to the even 1000
      {1999, 0, 1},     // no bound
      {999, 1000, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(decimation_step(c.span, c.span, 1, 1, c.max_cells), c.step) << c.max_cells;
}

TEST(ImageFitTest, WindowsNarrowerThanAboutOneCellAreRefused) {
  EXPECT_TRUE(window_span_shown(0.05, 0.01));
  EXPECT_TRUE(window_span_shown(0.01, 0.01));
  EXPECT_FALSE(window_span_shown(0.005, 0.01));
  EXPECT_FALSE(window_span_shown(0, 0));
  EXPECT_FALSE(window_span_shown(-1, 0));
  EXPECT_TRUE(window_span_shown(1e-6, 0));  // no cell size known: only positive counts
}

TEST(ImageFitTest, SunVectorAndContrast) {
  struct Case {
    float azimuth, elevation, factor;
    float x, y, z, c180, contrast;
  } cases[] = {
      {90, 0, 0, 1, 0, 0, -1, 1},
      {0, 90, 2, 0, 0, 1, 0, 0.5f},
      // 1 / 0.1 = 10 is above the base level: kept as it is.
      {180, 30, 0.1f, 0, -0.8660254f, 0.5f, -0.8660254f, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.azimuth);
    const SunVector s = sun_vector(c.azimuth, c.elevation, c.factor);
    EXPECT_NEAR(s.x, c.x, 1e-6);
    EXPECT_NEAR(s.y, c.y, 1e-6);
    EXPECT_NEAR(s.z, c.z, 1e-6);
    EXPECT_NEAR(s.c180, c.c180, 1e-6);
    EXPECT_NEAR(s.contrast, c.contrast, 1e-6);
  }
}

TEST(EqualisationTableTest, FirstBinIgnoredLargeCountsScaledFlatRangeIdentity) {
  std::vector<int32_t> counts(4096, 0), table(4096, 0);
  // A narrow range gives the identity.
  build_equalisation_table(1, 1.000001, counts, table);
  EXPECT_EQ(table[0], 1);
  EXPECT_EQ(table[4095], 4096);
  // Half of 64000 values in bin 1 (ignored), half in bin 2049: the colour jumps there.
  counts.assign(4096, 0);
  counts[0] = 32000;
  counts[2048] = 32000;
  build_equalisation_table(0, 1, counts, table);
  EXPECT_EQ(counts[0], 0);
  EXPECT_EQ(table[0], 1);
  EXPECT_EQ(table[2047], 1);
  EXPECT_EQ(table[2048], 4096);
  // 64000 values spread evenly are scaled to 32000: the table still rises evenly.
  counts.assign(4096, 16);
  build_equalisation_table(0, 1, counts, table);
  EXPECT_EQ(table[0], 1);
  EXPECT_EQ(table[2048], 2049);
  EXPECT_EQ(table[4095], 4096);
  // Nothing counted: the running sums stay.
  counts.assign(4096, 0);
  build_equalisation_table(0, 1, counts, table);
  EXPECT_EQ(table[4095], 0);
}

TEST_F(ImageDisplayCallTest, FlatGridWidensTheRangeAndEqualisesToTheIdentity) {
  write_grid("flat.grd", 10, 10, 0, 0, 1, 1, [](int32_t, int32_t) { return 7.0f; });
  GridHeader h;
  GridText text = make_grid_text();
  ASSERT_EQ(read_grid_header(path("flat.grd"), h, text), 0);
  h.d(14) = h.d(15) = 0;
  std::vector<int32_t> counts(4096), table(4096);
  float bin_width = 0;
  int32_t status = -1;
  compute_display_histogram(path("flat.grd"), h, 5.0f, counts, table, bin_width, status);
  ASSERT_EQ(status, 0);
  EXPECT_NEAR(h.d(15) - h.d(14), 0.01, 1e-6);
  EXPECT_NEAR(bin_width, 0.01 / 4095, 1e-9);
  for (int32_t k : {0, 1, 2047, 4095}) EXPECT_EQ(table[size_t(k)], k + 1);
}

TEST_F(ImageDisplayCallTest, GridIsPaintedOnItsOuterCellCentres) {
  ImageDisplayRequest r = grid_request(testdata("gdal-grids/ermapper.ers").string());
  r.margin = 10;
  RecordingSurface surface(400, 300);
  ImagePlacement p;
  ASSERT_EQ(show(r, surface, p), 0);
  EXPECT_DOUBLE_EQ(p.left_x, 500012.5);
  EXPECT_DOUBLE_EQ(p.top_y, 6999975);
  EXPECT_FLOAT_EQ(p.y_offset, 10);
  EXPECT_FLOAT_EQ(p.x_offset, 95);
  EXPECT_FLOAT_EQ(p.scale, 1.4f);
  ASSERT_EQ(surface.painted.size(), 1u);
  const auto& paint = surface.painted[0];
  EXPECT_NEAR(paint.target.left(), 95, 1e-4);
  EXPECT_NEAR(paint.target.top(), 10, 1e-4);
  EXPECT_NEAR(paint.target.width(), 210, 1e-4);
  EXPECT_NEAR(paint.target.height(), 280, 1e-4);
  EXPECT_EQ(paint.picture.size(), QSize(7, 5));
  // The missing cell is white, its neighbours are coloured and differ from end to end.
  EXPECT_EQ(paint.picture.pixelColor(3, 2), QColor(Qt::white));
  EXPECT_NE(paint.picture.pixelColor(0, 0), paint.picture.pixelColor(6, 4));
  // The unused limits come back as the extents; nothing is left in the temporary folder.
  EXPECT_DOUBLE_EQ(r.limit_x_max, 500162.5);
  EXPECT_DOUBLE_EQ(r.limit_y_min, 6999775);
  EXPECT_TRUE(temp_files().empty());
  EXPECT_EQ(image_display_state().current_image.file_name, r.grid_file);
}

TEST_F(ImageDisplayCallTest, LargeGridIsThinnedToTheBound) {
  write_grid("big.grd", 2000, 2000, 0, 0, 1, 1,
             [](int32_t c, int32_t rr) { return float(c + rr); });
  ImageDisplayRequest r = grid_request(path("big.grd"));
  r.keep_bitmap = true;
  r.bitmap_file = path("big.bmp");
  RecordingSurface surface(600, 600);
  ImagePlacement p;
  ASSERT_EQ(show(r, surface, p), 0);
  // Step 4 from the first column: columns 0, 4, ..., 1996.
  ASSERT_EQ(surface.painted.size(), 1u);
  EXPECT_EQ(surface.painted[0].picture.size(), QSize(500, 500));
  // The kept bitmap stays, and the limits are the extents of the thinned grid.
  EXPECT_EQ(QImage(QString::fromStdString(path("big.bmp"))).size(), QSize(500, 500));
  EXPECT_DOUBLE_EQ(r.limit_x_min, 0);
  EXPECT_DOUBLE_EQ(r.limit_x_max, 1996);
  EXPECT_TRUE(temp_files().empty());
}

TEST_F(ImageDisplayCallTest, NarrowWindowsOfAGeographicGrid) {
  // A grid of 0.01 degree cells.
  write_grid("geo.grd", 50, 50, 150, -30, 0.01, 0.01,
             [](int32_t c, int32_t rr) { return float(c * rr); });
  struct Case {
    double width;
    int32_t status;
    std::vector<std::string> shown;
  } cases[] = {
      {0.05, 0, {}},
      {0.02, 0, {}},
      {0.005, -1, {"The specified grid limits were not valid"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    prompt_->clear();
    ImageDisplayRequest r = grid_request(path("geo.grd"));
    r.use_limits = true;
    r.limit_x_min = 150.1;
    r.limit_x_max = 150.1 + c.width;
    r.limit_y_min = -29.9;
    r.limit_y_max = -29.9 + c.width;
    RecordingSurface surface(100, 100);
    ImagePlacement p;
    EXPECT_EQ(show(r, surface, p), c.status);
    EXPECT_EQ(shown(), c.shown);
    EXPECT_EQ(surface.painted.size(), c.status == 0 ? 1u : 0u);
    EXPECT_TRUE(temp_files().empty());
  }
}

TEST_F(ImageDisplayCallTest, LimitsThatAreNotIncreasingShowTheWholeImage) {
  write_ramp("ramp.grd");
  ImageDisplayRequest r = grid_request(path("ramp.grd"));
  r.use_limits = true;
  r.read_window = false;
  r.limit_x_min = 5;
  r.limit_x_max = 5;
  RecordingSurface surface(100, 100);
  ImagePlacement p;
  ASSERT_EQ(show(r, surface, p), 0);
  EXPECT_DOUBLE_EQ(r.limit_x_min, 0);
  EXPECT_DOUBLE_EQ(r.limit_x_max, 15);
  EXPECT_DOUBLE_EQ(r.limit_y_max, 3);
  // Reading a window, the extents are unknown then: the window is refused as invalid.
  ImageDisplayRequest w = grid_request(path("ramp.grd"));
  w.use_limits = true;
  w.limit_x_min = 5;
  w.limit_x_max = 5;
  EXPECT_EQ(show(w, surface, p), -1);
  EXPECT_EQ(shown(), std::vector<std::string>{"The specified grid limits were not valid"});
  EXPECT_DOUBLE_EQ(w.limit_x_max, 0);
}

TEST_F(ImageDisplayCallTest, InvertedSelectorReversesTheColourScale) {
  write_ramp("ramp.grd");
  QImage pictures[2];
  for (int k = 0; k < 2; ++k) {
    ImageDisplayRequest r = grid_request(path("ramp.grd"));
    r.scaling_mode = 2;
    r.invert_selector = k == 0 ? 0 : 2;
    RecordingSurface surface(160, 40);
    ImagePlacement p;
    ASSERT_EQ(show(r, surface, p), 0);
    pictures[k] = surface.painted.at(0).picture;
  }
  ASSERT_EQ(pictures[0].size(), QSize(16, 4));
  EXPECT_NE(pictures[0].pixelColor(0, 0), pictures[0].pixelColor(15, 0));
  EXPECT_EQ(pictures[1].pixelColor(0, 0), pictures[0].pixelColor(15, 0));
  EXPECT_EQ(pictures[1].pixelColor(15, 0), pictures[0].pixelColor(0, 0));
}

TEST_F(ImageDisplayCallTest, SunShadedGridIsRendered) {
  write_grid("hill.grd", 20, 20, 0, 0, 1, 1, [](int32_t c, int32_t rr) {
    return float(100 - (c - 10) * (c - 10) - (rr - 10) * (rr - 10));
  });
  GridHeader h;
  GridText text = make_grid_text();
  ASSERT_EQ(read_grid_header(path("hill.grd"), h, text), 0);
  const auto grddrv = kestrine::qelmath::qelmath_calls().GRDDRV;
  ASSERT_NE(grddrv, nullptr);
  const std::string in = path("hill.grd"), out = path("hill.drv");
  int32_t drv_status = -1;
  grddrv(in.data(), int32_t(in.size()), h.ihdr.data(), h.dhdr.data(), out.data(),
         int32_t(out.size()), &drv_status);
  ASSERT_EQ(drv_status, 0);
  image_display_state().palette_settings.sun = SunLight{315, 45, 1};
  ImageDisplayRequest r = grid_request(in);
  r.colour_style = 5;
  r.read_window = false;  // the derivative file matches the whole grid
  r.shade_file = out;
  RecordingSurface surface(100, 100);
  ImagePlacement p;
  ASSERT_EQ(show(r, surface, p), 0);
  const QImage& picture = surface.painted.at(0).picture;
  ASSERT_EQ(picture.size(), QSize(20, 20));
  // Lit from the north-west: the north-west flank is brighter than the south-east one.
  EXPECT_GT(picture.pixelColor(6, 6).lightness(), picture.pixelColor(14, 14).lightness());
}

TEST_F(ImageDisplayCallTest, PaletteIsRebuiltOnlyWhenItsSettingsChange) {
  write_file("scale.tbl", "[AGSCOLORSCALE]\nPaletteType=Stepped\nBaseColors=255,0,0:0,255,0\n");
  auto& settings = image_display_state().palette_settings;
  settings.table_file = path("scale.tbl");
  const PaletteEntry first = display_palette(2).palette.at(0);
  display_palette(2);
  EXPECT_EQ(image_display_state().palette_cache.builds, 1);
  EXPECT_EQ(first, (PaletteEntry{255, 0, 0}));
  // A new table under the same name and style is read again.
  write_file("scale.tbl", "[AGSCOLORSCALE]\nPaletteType=Stepped\nBaseColors=0,0,255:0,255,0\n");
  std::filesystem::last_write_time(
      path("scale.tbl"),
      std::filesystem::last_write_time(path("scale.tbl")) + std::chrono::seconds(2));
  EXPECT_EQ(display_palette(2).palette.at(0), (PaletteEntry{0, 0, 255}));
  EXPECT_EQ(image_display_state().palette_cache.builds, 2);
  // So are new sun angles, new user colours and another style.
  settings.sun.azimuth = 90;
  display_palette(2);
  settings.user_colours = {0x0000ff, 0x00ff00};
  display_palette(2);
  display_palette(4);
  display_palette(4);
  EXPECT_EQ(image_display_state().palette_cache.builds, 5);
}

TEST_F(ImageDisplayCallTest, RasterPictureIsPaintedFromItsWorldFile) {
  QImage picture(8, 4, QImage::Format_RGB888);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(QString::fromStdString(path("p.bmp")), "BMP"));
  write_file("p.bpw", "10\n0\n0\n-10\n1000\n2000\n");
  ImageDisplayRequest r;
  r.grid_file = path("p.bmp");
  RecordingSurface surface(400, 300);
  ImagePlacement p;
  ASSERT_EQ(show(r, surface, p), 0);
  EXPECT_EQ(r.render_mode, 3);
  ASSERT_EQ(surface.painted.size(), 1u);
  const auto& paint = surface.painted[0];
  EXPECT_EQ(paint.picture.size(), QSize(8, 4));
  EXPECT_EQ(paint.picture.pixelColor(0, 0), QColor(Qt::red));
  const double scale = 400.0 / 70;
  EXPECT_NEAR(paint.target.left(), 0, 1e-3);
  EXPECT_NEAR(paint.target.width(), 400, 1e-3);
  EXPECT_NEAR(paint.target.height(), 30 * scale, 1e-3);
  EXPECT_NEAR(paint.target.top(), (300 - 30 * scale) / 2, 1e-3);
  // A map point lands at x_offset + (x - left_x) * scale, y_offset + (top_y - y) * scale.
  EXPECT_NEAR(p.x_offset + (1035 - p.left_x) * p.scale, 200, 1e-3);
  EXPECT_NEAR(p.y_offset + (p.top_y - 1985) * p.scale, 150, 1e-3);
}

TEST_F(ImageDisplayCallTest, EveryFailureSetsANegativeStatusAndLeavesNoFiles) {
  write_ramp("ramp.grd");
  QImage picture(8, 4, QImage::Format_RGB888);
  picture.fill(Qt::blue);
  ASSERT_TRUE(picture.save(QString::fromStdString(path("nowhere.bmp")), "BMP"));
  write_file("bad.hst", "not a histogram");
  struct Case {
    const char* name;
    std::string file, histogram;
  } cases[] = {
      {"missing grid", path("missing.grd"), ""},
      {"picture without a world file", path("nowhere.bmp"), ""},
      {"unreadable histogram file", path("ramp.grd"), path("bad.hst")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    prompt_->clear();
    ImageDisplayRequest r = grid_request(c.file);
    r.histogram_file = c.histogram;
    RecordingSurface surface(100, 100);
    ImagePlacement p;
    EXPECT_LT(show(r, surface, p), 0);
    EXPECT_TRUE(surface.painted.empty());
    EXPECT_TRUE(temp_files().empty());
  }
}

}  // namespace
}  // namespace orvex::display::testing
