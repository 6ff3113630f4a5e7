// The pseudosection picture: dots by value colour and position, masks, highlights, the
// current-point marker, the up-to-date flag, and the gridded image with its point file,
// gridding call, histogram and temporary files.
#include "pseudosection_test_support.h"

#include "display/pseudosection/colour_sections.h"
#include "display/image/image_display.h"

#include <gtest/gtest.h>

#include <QColor>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace orvex::display {
namespace {

using testing::PanelTest;
using testing::TestCell;

QRgb rgb_of(int32_t colour) {
  return qRgb(colour & 255, (colour >> 8) & 255, (colour >> 16) & 255);
}
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);

std::string file_bytes(const std::string& p) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(p, ec);
  if (ec) return {};
  std::string bytes(size, '\0');
  std::ifstream in(p, std::ios::binary);
  in.read(bytes.data(), static_cast<std::streamsize>(size));
  return bytes;
}

class PseudosectionDrawingTest : public PanelTest {
 protected:
  // Points 0, 100, 200 and levels 10, 20 on a 400 x 200 picture at 1 pixel a plot-point
  // unit and 5 a level unit: cell (i, j) sits at (50 + 100 (i - 1), 50 j).
  void three_cells(std::vector<TestCell> cells) {
    layout({0, 100, 200}, {10, 20}, cells, 5);
    v().pseudosection_x_min = -50;
    v().pseudosection_x_max = 350;
    v().pseudosection_y_min = 0;
    v().pseudosection_y_max = 40;
    panel_.colour = {1, 5, 0, 5};
    panel_.panel_plot_point = 1;
    panel_.panel_level = 1;
  }
  QRgb at(int x, int y) const { return panel_.picture.image().pixel(x, y); }
  int32_t draw(bool update_grid = false) {
    panel_.PseudosectionValid = false;
    int32_t status = 7;
    panel_.draw_pseudosection(update_grid, status);
    return status;
  }
  // The library's gridding reads an optional parameter file from the current folder: a
  // private one, never the folder the tests were started from.
  kestrine::testing::ScratchFolder current_folder_{true};
};

TEST_F(PseudosectionDrawingTest, DotsTakeTheColourOfTheirValueAtTheirCell) {
  v().diagonal_highlight_mode = 3;
  three_cells({{1, 1, 0}, {2, 2, 2.5f}, {3, 1, 5}, {3, 2, -9999}});
  EXPECT_EQ(draw(), 0);
  EXPECT_TRUE(panel_.PseudosectionValid);
  EXPECT_EQ(at(150 + 4, 100), rgb_of(position_colour(0.5f)));
  EXPECT_EQ(at(250 + 4, 50), rgb_of(position_colour(1)));
  EXPECT_EQ(at(50 + 4, 50), rgb_of(position_colour(0)));
  EXPECT_EQ(at(150, 100), kBlack) << "the black centre";
  EXPECT_EQ(at(250 + 4, 100), kWhite) << "a missing value is white";
  EXPECT_EQ(at(250, 100), kBlack);
  EXPECT_EQ(at(150 + 8, 100), kWhite) << "a dot is dot_size across";
  EXPECT_EQ(at(100, 150), kWhite);
  // The current cell's marker covers 0.66 x 10 = 7 pixels.
  EXPECT_EQ(at(50 + 2, 50), kBlack);
  EXPECT_EQ(at(50 + 4, 50), rgb_of(position_colour(0)));
  EXPECT_EQ(at(150 + 3, 100), rgb_of(position_colour(0.5f)));
}

TEST_F(PseudosectionDrawingTest, MaskedCellsAreWhiteOnlyWhileTheMaskApplies) {
  v().diagonal_highlight_mode = 3;
  three_cells({{1, 1, 0}, {2, 2, 2.5f, 0, 0, 0, 0, 1}});
  draw();
  EXPECT_EQ(at(150 + 4, 100), rgb_of(position_colour(0.5f)));
  panel_.set_doApplyMask(true);
  draw();
  EXPECT_EQ(at(150 + 4, 100), kWhite);
  EXPECT_EQ(at(150, 100), kBlack);
}

TEST_F(PseudosectionDrawingTest, CellsSharingTheCurrentElectrodesAreEnlargedWithARim) {
  // Cells (1,1) and (2,2) share C1/C2; (3,1) shares P1/P2 with (1,1).
  three_cells({{1, 1, 5, 1, 2, 7, 8}, {2, 2, 2.5f, 1, 2, 5, 6}, {3, 1, 0, 3, 4, 7, 8}});
  const QRgb mid = rgb_of(position_colour(0.5f));
  struct Case {
    int32_t mode;
    bool cell2, cell3;
  };
  for (const Case& c :
       {Case{0, true, false}, Case{1, false, true}, Case{2, false, false}, Case{3, false, false}}) {
    v().diagonal_highlight_mode = c.mode;
    draw();
    // A highlighted dot is 20 across with a black rim out to 24.
    EXPECT_EQ(at(150 + 8, 100), c.cell2 ? mid : kWhite) << "mode " << c.mode;
    EXPECT_EQ(at(150 + 11, 100), c.cell2 ? kBlack : kWhite) << "mode " << c.mode;
    EXPECT_EQ(at(250 + 11, 50), c.cell3 ? kBlack : kWhite) << "mode " << c.mode;
  }
  // The current-point marker is 0.66 x the size used for the last cell drawn, (3, 1):
  // 7 pixels in mode 0, 13 in mode 1 where that cell is enlarged.
  v().diagonal_highlight_mode = 0;
  draw();
  EXPECT_EQ(at(50 + 5, 50), rgb_of(position_colour(1)));
  v().diagonal_highlight_mode = 1;
  draw();
  EXPECT_EQ(at(50 + 5, 50), kBlack);
}

TEST_F(PseudosectionDrawingTest, TemLevelsGrowUpFromTheBottom) {
  v().diagonal_highlight_mode = 3;
  three_cells({{2, 1, 2.5f}});
  v().loaded_survey_type = 4;
  draw();
  EXPECT_EQ(at(150 + 4, 200 - 50), rgb_of(position_colour(0.5f)));
  EXPECT_EQ(at(150 + 4, 50), kWhite);
}

TEST_F(PseudosectionDrawingTest, ZeroScaleClearsOnlyAndAValidPictureIsNotRedrawn) {
  three_cells({{2, 1, 2.5f}});
  v().pseudosection_x_max = v().pseudosection_x_min;  // no scale can be set
  int32_t status = 7;
  panel_.draw_pseudosection(false, status);
  EXPECT_EQ(status, 7);
  EXPECT_FALSE(panel_.PseudosectionValid);
  EXPECT_EQ(panel_.picture_drawings, 0);
  EXPECT_EQ(at(150 + 4, 50), kWhite);

  v().pseudosection_x_max = 350;
  panel_.draw_pseudosection(false, status);
  EXPECT_EQ(status, 0);
  const QImage first = panel_.picture.image().copy();
  v().cell_values(1, 2, 5) = 5;  // would change the colour if it were drawn
  panel_.draw_pseudosection(true, status);
  EXPECT_EQ(panel_.picture_drawings, 1);
  EXPECT_EQ(std::memcmp(first.constBits(), panel_.picture.image().constBits(),
                        static_cast<size_t>(first.sizeInBytes())),
            0);
}

TEST(PseudosectionGridGeometry, CellSizeIsSettledBeforeColumnsAndRows) {
  struct Case {
    double x, y, d1;
    double cell;
    int32_t nx, ny;
    float radius;
  };
  const Case cases[] = {
      {5000, 100, 0, 10, 501, 11, 80},
      {50000, 100, 0, 40, 1251, 4, 100},  // radius limited to the y extent
      {1280, 300, 20, 5, 257, 61, 40},
      {2560, 4, 0, 10, 257, 1, 4},  // radius below 5 along a thin grid
      {1000, 300, 400, 3.125, 321, 97, 300},
      // A tall grid doubles the cell for y; the columns follow, so the grid spans x.
      {5000, 40000, 0, 20, 251, 2001, 160},
  };
  for (const Case& c : cases) {
    const GridGeometry g = grid_geometry(c.x, c.y, c.d1);
    EXPECT_DOUBLE_EQ(g.cell, c.cell) << c.x << " " << c.y << " " << c.d1;
    EXPECT_EQ(g.nx, c.nx) << c.x << " " << c.y << " " << c.d1;
    EXPECT_EQ(g.ny, c.ny) << c.x << " " << c.y << " " << c.d1;
    EXPECT_FLOAT_EQ(g.radius, c.radius) << c.x << " " << c.y << " " << c.d1;
    EXPECT_NEAR((g.nx - 1) * g.cell, c.x, g.cell / 2) << "the grid spans the data";
  }
}

class GriddedDrawingTest : public PseudosectionDrawingTest {
 protected:
  void SetUp() override {
    PseudosectionDrawingTest::SetUp();
    v().diagonal_highlight_mode = 3;
    node_display_state().rx_dipole_values = {0.0, 20.0};
    panel_.grid_display = 1;
    panel_.set_gridder([this](GridderArguments& a, int32_t& status) {
      calls.push_back(a);
      point_file = file_bytes(a.data_file);
      status = gridder_status;
    });
    panel_.set_image_display(
        [this](ImageDisplayRequest& r, PictureSurface&, ImagePlacement&, int32_t& status) {
          images.push_back(r.grid_file);
          status = 0;
        });
  }
  void six_cells() {
    three_cells({{1, 1, 0}, {1, 2, 1}, {2, 1, 2}, {2, 2, 3}, {3, 1, 4}, {3, 2, 5}});
  }
  std::vector<std::string> temp_names() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path("temp")))
      names.push_back(e.path().filename().string());
    return names;
  }
  std::vector<GridderArguments> calls;
  std::vector<std::string> images;
  std::string point_file;
  int32_t gridder_status = 0;
};

TEST_F(GriddedDrawingTest, PointFileAndGriddingCallFollowTheCells) {
  six_cells();
  EXPECT_EQ(draw(true), 0);
  ASSERT_EQ(calls.size(), 1u);
  const GridderArguments& a = calls[0];
  // aspect = y scale / x scale = 5; the grid's y runs 0..200 (levels 0..40 times 5).
  EXPECT_FLOAT_EQ(panel_.grid_aspect, 5);
  ASSERT_EQ(point_file.size(), 6u * 16u);
  const double points[] = {0, 0, 100, 100, 200, 200}, levels[] = {10, 20, 10, 20, 10, 20};
  for (size_t k = 0; k < 6; ++k) {
    float rec[4];
    std::memcpy(rec, point_file.data() + 16 * k, 16);
    EXPECT_FLOAT_EQ(rec[0], static_cast<float>(points[k])) << k;
    EXPECT_FLOAT_EQ(rec[1], static_cast<float>(-levels[k] * 5)) << k;
    EXPECT_FLOAT_EQ(rec[2], 0) << k;
    EXPECT_FLOAT_EQ(rec[3], static_cast<float>(k) / 5) << "value placed in 0..5";
  }
  EXPECT_EQ(a.grid_file, panel_.layer_grid_file);
  EXPECT_DOUBLE_EQ(a.x0, -50);
  EXPECT_DOUBLE_EQ(a.y0, -200);
  // D1 20 starts c at 5; 400 / 5 = 80 is below 256: halved twice to 1.25.
  EXPECT_DOUBLE_EQ(a.dx, 1.25);
  EXPECT_DOUBLE_EQ(a.dy, 1.25);
  EXPECT_EQ(a.nx, 321);
  EXPECT_EQ(a.ny, 161);
  EXPECT_FLOAT_EQ(a.radius, 30);
  EXPECT_EQ(a.z_channel, 2);
  EXPECT_FLOAT_EQ(a.null_value, -1e32f);
  EXPECT_EQ(a.channel_count, 2);
  EXPECT_EQ(a.coordinate_flag, 0);
  EXPECT_EQ(a.transform, 0);
  EXPECT_EQ(a.orientation, 0);
  EXPECT_FLOAT_EQ(a.angle, 0);

  // The point file is gone; the grid and the flat histogram stay until Terminate.
  EXPECT_TRUE(panel_.layer_data_file.empty());
  EXPECT_FALSE(std::filesystem::exists(a.data_file));
  EXPECT_EQ(images, (std::vector<std::string>{panel_.layer_grid_file}));
  const std::string hist = file_bytes(panel_.layer_histogram_file);
  ASSERT_EQ(hist.size(), 32778u);
  int16_t version = 0;
  float range[2];
  std::memcpy(&version, hist.data(), 2);
  std::memcpy(range, hist.data() + 2, 8);
  EXPECT_EQ(version, 1);
  EXPECT_FLOAT_EQ(range[0], 0);
  EXPECT_FLOAT_EQ(range[1], 1);
  for (int32_t k = 0; k < 4096; ++k) {
    int32_t first = 0, second = 0;
    std::memcpy(&first, hist.data() + 10 + 4 * k, 4);
    std::memcpy(&second, hist.data() + 10 + 4 * 4096 + 4 * k, 4);
    ASSERT_EQ(first, 1) << k;
    ASSERT_EQ(second, k + 1) << k;
  }
  for (const auto& name : temp_names()) EXPECT_EQ(name.rfind("~QZ", 0), 0u) << name;
  EXPECT_EQ(temp_names().size(), 2u);
  panel_.Terminate();
  EXPECT_TRUE(temp_names().empty());
  EXPECT_TRUE(panel_.layer_grid_file.empty() && panel_.layer_histogram_file.empty());
}

TEST_F(GriddedDrawingTest, StoredGridIsShownAgainWhateverStatusTheCallerCarries) {
  six_cells();
  draw(true);
  panel_.PseudosectionValid = false;
  int32_t status = -1;  // a status left over from elsewhere
  panel_.draw_pseudosection(false, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(calls.size(), 1u) << "the stored grid is reused";
  EXPECT_EQ(images.size(), 2u) << "and shown again";
}

TEST_F(GriddedDrawingTest, FewPointsOrAFailedGriddingStillDrawTheDots) {
  three_cells({{1, 1, 0}, {2, 2, 2.5f}, {3, 1, 5}});
  EXPECT_EQ(draw(true), 0);
  EXPECT_TRUE(calls.empty()) << "fewer than 5 values";
  EXPECT_EQ(at(150 + 4, 100), rgb_of(position_colour(0.5f)));

  six_cells();
  gridder_status = -7;
  images.clear();
  EXPECT_EQ(draw(true), 0);
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_TRUE(images.empty()) << "no image after a failed gridding";
  EXPECT_EQ(std::filesystem::file_size(panel_.layer_histogram_file), 0u) << "nor a histogram";
  EXPECT_EQ(at(150 + 4, 50), rgb_of(position_colour(0.4f)));
  EXPECT_TRUE(panel_.PseudosectionValid);
}

TEST_F(GriddedDrawingTest, MissingDipoleLengthIsReportedAndLeavesNoPointFile) {
  six_cells();
  node_display_state().rx_dipole_values = {0.0};
  EXPECT_EQ(draw(true), -1);
  EXPECT_FALSE(panel_.PseudosectionValid);
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].rfind("There was an error displaying the pseudosection: ", 0), 0u);
  EXPECT_TRUE(panel_.layer_data_file.empty());
  EXPECT_EQ(temp_names().size(), 2u) << "the grid and histogram names only";
}

// The library's own gridding writes the grid and the image display shows it under the
// dots.
TEST_F(PseudosectionDrawingTest, LibraryGriddingPaintsTheImageUnderTheDots) {
  v().diagonal_highlight_mode = 3;
  node_display_state().rx_dipole_values = {0.0, 20.0};
  std::vector<TestCell> cells;
  for (int32_t i = 1; i <= 3; ++i)
    for (int32_t j = 1; j <= 2; ++j) cells.push_back({i, j, static_cast<float>(i + j - 2)});
  three_cells(cells);
  panel_.grid_display = 1;
  int32_t image_status = 1;
  panel_.set_image_display(
      [&](ImageDisplayRequest& r, PictureSurface& p, ImagePlacement& pl, int32_t& st) {
        display_grid_image(r, p, pl, st);
        image_status = st;
      });
  ASSERT_EQ(draw(true), 0);
  EXPECT_TRUE(shown().empty());
  // A 321 x 161 grid of four-byte values after its 512-byte header, shown without fault.
  EXPECT_EQ(std::filesystem::file_size(panel_.layer_grid_file), 512u + 4u * 321u * 161u);
  EXPECT_EQ(image_status, 0);
  EXPECT_EQ(at(150 + 4, 50), rgb_of(position_colour(1.0f / 5))) << "dots on top";
}

}  // namespace
}  // namespace orvex::display
