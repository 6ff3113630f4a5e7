// Checking grid and image files for the image display and reading their windows into
// working grids: GDAL's grids and TIFFs, ER Mapper headers written here, pictures with
// world files, and the files a failure must not leave behind or delete.
#include "support/gdal_test_tools.h"
#include "image_display_test_support.h"

#include "display/image/grid_reading.h"
#include "display/image/image_display_state.h"
#include "display/image/image_record.h"
#include "support/test_data.h"

#include <QImage>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

namespace orvex::display::testing {
namespace {

using kestrine::testing::gdal_translate;
using kestrine::testing::have_gdal;
using kestrine::testing::testdata;

class GridReadingTest : public ImageDisplayTest {
 protected:
  ImageRecord checked(const std::string& file, int32_t image_index, bool& is_raster,
                      int32_t& status, int32_t selected_band = 0) {
    ImageRecord record;
    record.file_name = file;
    record.selected_band = selected_band;
    check_image_file(record, image_index, is_raster, status, true);
    return record;
  }

  // A 32-bit float GeoTIFF of GDAL's test grid with a world file beside it.
  std::string world_file_tiff() {
    gdal_translate("-of GTiff -ot Float32 -co TFW=YES",
                   testdata("gdal-grids/ermapper.ers").string(), path("f.tif"));
    return path("f.tif");
  }

  // Values of a working grid, rows from the north as the working grid stores them.
  static std::vector<std::vector<float>> grid_rows(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    int32_t es = 0, ne = 0, nv = 0;
    in.read(reinterpret_cast<char*>(&es), 4);
    in.seekg(8);
    in.read(reinterpret_cast<char*>(&ne), 4);
    in.read(reinterpret_cast<char*>(&nv), 4);
    in.seekg(512);
    std::vector<std::vector<float>> rows(static_cast<size_t>(nv), std::vector<float>(ne));
    for (auto& row : rows) in.read(reinterpret_cast<char*>(row.data()), 4 * ne);
    return rows;
  }
};

TEST_F(GridReadingTest, InvertedWindowReadsTheWholeGridAndReturnsItsExtents) {
  GridHeader h;
  GridWindow window{10, 0, 5, 1, 1, 1};
  std::string work, second;
  int32_t status = -5;
  read_grid_for_display(testdata("gdal-grids/ermapper.ers").string(), work, second, h, window,
                        status);
  ASSERT_EQ(status, 0);
  EXPECT_DOUBLE_EQ(window.x_min, 500012.5);
  EXPECT_DOUBLE_EQ(window.x_max, 500162.5);
  EXPECT_DOUBLE_EQ(window.y_min, 6999775);
  EXPECT_DOUBLE_EQ(window.y_max, 6999975);
  // The working grid is a fresh "~QZ" file in the temporary folder, described by h.
  EXPECT_EQ(std::filesystem::path(work).parent_path(), std::filesystem::path(path("temp")));
  EXPECT_EQ(std::filesystem::path(work).filename().string().substr(0, 3), "~QZ");
  EXPECT_EQ(h.i(1), grid_format_geosoft);
  EXPECT_EQ(h.i(8), 7);
  EXPECT_EQ(h.i(9), 5);
  const auto rows = grid_rows(work);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_FLOAT_EQ(rows[0][0], 0.25f);   // north-west cell
  EXPECT_FLOAT_EQ(rows[4][6], 46.25f);  // south-east cell
  EXPECT_LT(rows[2][3], -1e30f);        // the missing cell
  // The statistics are complete in the working grid's header.
  EXPECT_NEAR(h.d(10), 0.25, 1e-6);
  EXPECT_NEAR(h.d(11), 46.25, 1e-6);
  EXPECT_GT(h.d(12), 0.25);
  EXPECT_EQ(image_display_state().current_image.state, 2);
}

TEST_F(GridReadingTest, WindowAndStepThinTheGrid) {
  GridHeader h;
  // Columns 1..5 from the west and rows 1..3 from the north, every second one.
  GridWindow window{500037.5, 500137.5, 6999825, 6999925, 2, 2};
  std::string work, second;
  int32_t status = -5;
  read_grid_for_display(testdata("gdal-grids/ermapper.ers").string(), work, second, h, window,
                        status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(h.i(8), 3);
  EXPECT_EQ(h.i(9), 2);
  EXPECT_DOUBLE_EQ(window.x_min, 500037.5);  // a valid window is not written back
  const auto rows = grid_rows(work);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_FLOAT_EQ(rows[0][0], 11.25f);
  EXPECT_FLOAT_EQ(rows[1][2], 35.25f);
}

TEST_F(GridReadingTest, FailuresSetANegativeStatusAndLeaveNoWorkingGrid) {
  write_grid("one_column.grd", 1, 5, 100, 200, 10, 10, [](int32_t, int32_t r) { return float(r); });
  write_file("junk.grd", "not a grid at all");
  struct Case {
    std::string file, message;
  } cases[] = {
      {path("one_column.grd"), "The specified grid is invalid"},
      {path("missing.grd"),
       "The specified image file : " + path("missing.grd") + " does not exist"},
      {path("junk.grd"), "Failed to determine grid format"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    prompt_->clear();
    GridHeader h;
    GridWindow window;
    std::string work, second;
    int32_t status = 0;
    read_grid_for_display(c.file, work, second, h, window, status);
    EXPECT_LT(status, 0);
    EXPECT_TRUE(work.empty());
    EXPECT_EQ(shown(), std::vector<std::string>{c.message});
    EXPECT_TRUE(temp_files().empty());
  }
}

TEST_F(GridReadingTest, OnlyWorkingFileNamesAreDeleted) {
  write_file("~old.tmp", "x");
  write_file("users.grd", "y");
  std::string first = path("~old.tmp"), second = path("users.grd");
  delete_work_files(first, second);
  EXPECT_FALSE(std::filesystem::exists(path("~old.tmp")));
  EXPECT_TRUE(std::filesystem::exists(path("users.grd")));
  EXPECT_TRUE(first.empty() && second.empty());
  // The grid file itself handed in as a stale name is kept while a new one is made.
  const std::string grid = testdata("gdal-grids/ermapper.ers").string();
  std::string work = grid, none;
  GridHeader h;
  GridWindow window;
  int32_t status = -1;
  read_grid_for_display(grid, work, none, h, window, status);
  ASSERT_EQ(status, 0);
  EXPECT_TRUE(std::filesystem::exists(grid));
  EXPECT_NE(work, grid);
}

TEST_F(GridReadingTest, DataTiffWithWorldFileIsReadOnlyInItsWindow) {
  if (!have_gdal()) GTEST_SKIP() << "gdal_translate not installed";
  const std::string tiff = world_file_tiff();
  bool is_raster = true;
  int32_t status = -5;
  const ImageRecord record = checked(tiff, 0, is_raster, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(record.format_code, grid_format_raster);
  EXPECT_EQ(record.band_count, 1);
  EXPECT_EQ(record.header.i(7), grid_real_samples);
  EXPECT_FALSE(is_raster);
  EXPECT_DOUBLE_EQ(record.header.d(1), 500012.5);
  EXPECT_DOUBLE_EQ(record.header.d(4), 6999975);

  // Whole, then a window of columns 2..5 and rows 1..3 from the north, every second cell.
  struct Case {
    GridWindow window;
    int32_t columns, rows;
    float north_west, south_east;
  } cases[] = {
      {{1, 0, 1, 0, 1, 1}, 7, 5, 0.25f, 46.25f},
      {{500062.5, 500137.5, 6999825, 6999925, 2, 2}, 2, 2, 12.25f, 34.25f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.columns);
    GridHeader h;
    GridWindow window = c.window;
    std::string work, second;
    read_grid_for_display(tiff, work, second, h, window, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(h.i(8), c.columns);
    EXPECT_EQ(h.i(9), c.rows);
    const auto rows = grid_rows(work);
    ASSERT_EQ(rows.size(), size_t(c.rows));
    EXPECT_FLOAT_EQ(rows.front().front(), c.north_west);
    EXPECT_FLOAT_EQ(rows.back().back(), c.south_east);
    // Converting for display writes no section file beside the user's image.
    EXPECT_FALSE(std::filesystem::exists(path("f.crd")));
  }
}

TEST_F(GridReadingTest, ColourPictureWithWorldFileIsARaster) {
  QImage picture(8, 4, QImage::Format_RGB888);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(QString::fromStdString(path("p.bmp")), "BMP"));
  write_file("p.bpw", "10\n0\n0\n-10\n1000\n2000\n");
  bool is_raster = false;
  int32_t status = -5;
  const ImageRecord record = checked(path("p.bmp"), 0, is_raster, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(record.format_code, grid_format_raster);
  EXPECT_EQ(record.band_count, 3);
  EXPECT_TRUE(is_raster);
  EXPECT_EQ(record.header.d(14), 0);
  EXPECT_EQ(record.header.d(15), 255);
  EXPECT_DOUBLE_EQ(record.header.d(2), 1070);
  EXPECT_DOUBLE_EQ(record.header.d(3), 1970);
  // As a later image of a set it is refused.
  checked(path("p.bmp"), 2, is_raster, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(shown(), std::vector<std::string>{"Raster files only valid as first image file"});
  // Without its world file it is no image the display can place.
  prompt_->clear();
  std::filesystem::remove(path("p.bpw"));
  checked(path("p.bmp"), 0, is_raster, status);
  EXPECT_EQ(status, -1);
}

TEST_F(GridReadingTest, ErMapperBandsAreNamedAndChosen) {
  write_ermapper("real", "IEEE4ByteReal", 3, {"Red", "", "Blue"});
  write_ermapper("byte", "Unsigned8BitInteger", 3, {"Red", "Green", "Blue"});
  bool is_raster = true;
  int32_t status = -5;
  ImageRecord record = checked(path("real.ers"), 0, is_raster, status, 5);
  ASSERT_EQ(status, 0);
  EXPECT_FALSE(is_raster);
  EXPECT_EQ(record.band_count, 3);
  // The identifiers as the library's header reader gives them (upper case).
  EXPECT_EQ(record.band_names, (std::vector<std::string>{"", "RED", "Band 2", "BLUE"}));
  EXPECT_EQ(record.selected_band, 1);
  EXPECT_EQ(record.header.i(3), 1);

  record = checked(path("byte.ers"), 0, is_raster, status, 5);
  ASSERT_EQ(status, 0);
  EXPECT_TRUE(is_raster);
  EXPECT_EQ(record.header.d(14), 0);
  EXPECT_EQ(record.header.d(15), 255);
  EXPECT_EQ(record.selected_band, 5);  // no band choice for a raster
}

TEST_F(GridReadingTest, CheckRefusesFilesWithoutAUsableHeader) {
  bool is_raster = false;
  int32_t status = 0;
  checked("", 0, is_raster, status);
  EXPECT_EQ(status, -1);
  EXPECT_TRUE(shown().empty());
  checked(path("none.ers"), 0, is_raster, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(shown(), std::vector<std::string>{"The specified image file : " + path("none.ers") +
                                              " does not exist"});
}

TEST_F(GridReadingTest, ResetKeepsNameStateAndBandChoice) {
  ImageRecord record;
  record.file_name = "g.grd";
  record.state = 2;
  record.selected_band = 3;
  record.format_code = 2;
  record.header.i(8) = 10;
  record.header.d(5) = 2.5;
  record.projection_name = "UTM";
  reset_image_record(record);
  EXPECT_EQ(record.format_code, -1);
  EXPECT_EQ(record.header.i(8), 0);
  EXPECT_EQ(record.header.d(5), 0);
  EXPECT_TRUE(record.projection_name.empty());
  EXPECT_EQ(record.file_name, "g.grd");
  EXPECT_EQ(record.state, 2);
  EXPECT_EQ(record.selected_band, 3);
  init_image_record(record);
  EXPECT_EQ(record.state, 1);
  EXPECT_EQ(record.format_code, 0);
}

}  // namespace
}  // namespace orvex::display::testing
