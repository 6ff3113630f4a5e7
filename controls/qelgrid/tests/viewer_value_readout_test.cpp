// The value under the cursor at a press: cells of a work grid written here (image codes,
// cells outside, nulls, rows stored from the top, a cell beyond 2 GiB) and the cells of a
// grid GDAL wrote, loaded through the numerical library.
#include "qelgrid/viewer/grid_viewer.h"

#include "qelgrid/viewer/cursor/work_grid_value.h"
#include "viewer_cursor_double.h"
#include "viewer_library_fixture.h"
#include "viewer_picture_fixture.h"

#include "base/pattern_format.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace qelgrid::viewer {
namespace {

using qelgrid::testing::show_plain_window;

// A work grid: the 512-byte header left empty, then the rows as stored.
void write_work_grid(const std::filesystem::path& path,
                     const std::vector<std::vector<float>>& stored_rows) {
  std::ofstream out(path, std::ios::binary);
  const std::vector<char> header(512, 0);
  out.write(header.data(), static_cast<std::streamsize>(header.size()));
  for (const auto& row : stored_rows)
    out.write(reinterpret_cast<const char*>(row.data()),
              static_cast<std::streamsize>(row.size() * sizeof(float)));
}

class ViewerValueReadoutTest : public qelgrid::testing::ViewerHomeTest {
 protected:
  // A 4 x 3 grid of unit cells whose west edge is x 1000 and south edge y 500, in the
  // window 1000..1100 by 500..550 on 400 x 200 pixels.
  void SetUp() override {
    show_plain_window(v, {1000, 1100, 500, 550}, 400, 200);
    GridViewerState& s = v.state();
    s.grid_loaded = true;
    s.IHDR = {};
    s.IHDR[0] = 1;
    s.IHDR[1] = 1;
    s.IHDR[4] = 4;
    s.IHDR[5] = 1;
    s.IHDR[7] = 4;
    s.IHDR[8] = 3;
    s.DHDR = {};
    s.DHDR[0] = 1000.5;
    s.DHDR[1] = 1003.5;
    s.DHDR[2] = 500.5;
    s.DHDR[3] = 502.5;
    s.DHDR[4] = s.DHDR[5] = 1;
    s.work_grid_file = (home() / "work.grd").string();
    // Rows from the south.
    write_work_grid(s.work_grid_file,
                    {{1, 2, 3, 12.3456f}, {-1e32f, -3.5f, 0, 7}, {20, 21, 22, 23}});
  }
  // Presses at the grid point (a multiple of a quarter unit: a whole pixel).
  std::string panel(int n) const { return v.state().status_panels[static_cast<size_t>(n - 1)]; }
  std::string press(double x, double y) {
    v.picture_mouse_down(1, 0, static_cast<float>((x - 1000) * 4),
                         static_cast<float>((550 - y) * 4));
    return panel(3);
  }

  qelgrid::testing::RecordingCursorViewer v;
};

TEST_F(ViewerValueReadoutTest, PanelShowsTheCellValueNullOrNotAvailable) {
  struct Case {
    const char* name;
    double x, y;
    const char* text;
  };
  const Case cases[] = {
      {"two decimals", 1003.5, 500.5, "12.35"},
      {"null", 1000.5, 501.5, "null"},
      {"negative", 1001.25, 501.75, "-3.50"},
      {"top row", 1002.5, 502.75, "22.00"},
      {"half a cell west shows the edge cell", 999.5, 500.5, "1.00"},
      {"a cell west", 999.0, 500.5, "N/A"},
      {"a cell east", 1004.0, 500.5, "N/A"},
      {"a cell north", 1000.5, 503.0, "N/A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(press(c.x, c.y), std::string(c.text));
  }
  // The host gets the value of the last press as zp.
  press(1003.5, 500.5);
  EXPECT_FLOAT_EQ(v.events.back().z, 12.3456f);
  EXPECT_FLOAT_EQ(v.cursor_section().value, 12.3456f);
}

TEST_F(ViewerValueReadoutTest, ImagesAndMissingWorkGridsShowNotAvailable) {
  struct Case {
    const char* name;
    int32_t format, element_size, bands;
    bool shown;
  };
  const Case cases[] = {
      {"format 4", 4, 4, 1, false},
      {"format 5", 5, 4, 1, false},
      {"format 6", 6, 4, 1, false},
      {"three bands of bytes", 1, 3, 3, false},
      {"one band of three bytes", 1, 3, 1, true},
      {"a data grid", 2, 4, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GridIntegerHeader& ih = v.state().IHDR;
    ih[0] = c.format;
    ih[4] = c.element_size;
    ih[1] = c.bands;
    EXPECT_EQ(press(1001.5, 500.5), c.shown ? std::string("2.00") : std::string("N/A"));
  }
  v.state().work_grid_file.clear();
  EXPECT_EQ(press(1001.5, 500.5), std::string("N/A"));
  // A work grid that cannot be read leaves the panel and the last value.
  v.state().work_grid_file = (home() / "gone.grd").string();
  v.set_status_panel(3, "7.00");
  v.cursor_section().value = 7;
  EXPECT_EQ(press(1001.5, 500.5), std::string("7.00"));
  EXPECT_EQ(v.cursor_section().value, 7);
}

TEST_F(ViewerValueReadoutTest, RowsStoredFromTheTopAreCountedFromTheTop) {
  GridViewerState& s = v.state();
  s.IHDR[5] = -2;
  write_work_grid(s.work_grid_file, {{20, 21, 22, 23}, {-1e32f, -3.5f, 0, 7}, {1, 2, 3, 12.3456f}});
  EXPECT_EQ(press(1002.5, 502.5), std::string("22.00"));
  EXPECT_EQ(press(1003.5, 500.25), std::string("12.35"));
  EXPECT_EQ(press(1000.5, 503.0), std::string("20.00")) << "on the top edge";
  EXPECT_EQ(press(1000.5, 504.0), std::string("N/A"));
  EXPECT_EQ(press(1000.5, 499.0), std::string("N/A"));
}

TEST_F(ViewerValueReadoutTest, CellBeyondTwoGibibytesReadsItsOwnValue) {
  // 40000 x 20000 cells: row 15000, column 100 lies at byte 2 400 000 912, past what a
  // 32-bit product reaches. The file is sparse: only that value is written.
  const int32_t nx = 40000, ny = 20000;
  const WorkGridCell cell{100, 15000};
  const int64_t offset = work_grid_value_offset(nx, cell);
  EXPECT_EQ(offset, 2400000912);
  GridViewerState& s = v.state();
  { std::ofstream out(s.work_grid_file, std::ios::binary | std::ios::trunc); }
  std::filesystem::resize_file(s.work_grid_file, 512 + int64_t{nx} * ny * 4);
  {
    std::fstream io(s.work_grid_file, std::ios::binary | std::ios::in | std::ios::out);
    io.seekp(static_cast<std::streamoff>(offset));
    const float value = 42.5f;
    io.write(reinterpret_cast<const char*>(&value), sizeof value);
    ASSERT_TRUE(io.good());
  }
  s.IHDR[7] = nx;
  s.IHDR[8] = ny;
  s.DHDR[0] = 0.5;
  s.DHDR[2] = 0.5;
  s.DHDR[1] = nx - 0.5;
  s.DHDR[3] = ny - 0.5;
  show_plain_window(v, {0, 40000, 0, 20000}, 400, 200);  // 100 units a pixel
  v.picture_mouse_down(1, 0, 1, 50);                     // (100, 15000)
  EXPECT_EQ(panel(3), std::string("42.50"));
  EXPECT_FLOAT_EQ(v.cursor_section().value, 42.5f);
}

class ViewerRealGridReadoutTest : public qelgrid::testing::ViewerLibraryTest {};

TEST_F(ViewerRealGridReadoutTest, EveryCellOfAGdalSurferGridReadsItsValue) {
  // GDAL's 7 x 5 grid: cell (r from the north, c from the west) holds 10 r + c + 0.25,
  // cell (2, 3) is missing; cells 25 by 50 from x 500000, y 7000000 (north edge).
  GridViewer v;
  const auto panel = [&v](int n) { return v.state().status_panels[static_cast<size_t>(n - 1)]; };
  std::vector<float> raised;
  QObject::connect(&v, &GridViewer::ViewerEventActionD,
                   [&raised](qel::chart::enumViewerEvent e, qint16, double, double, double, float z,
                             double, double, double, double) {
                     if (e == MouseDown) raised.push_back(z);
                   });
  v.setGridfile(
      QString::fromStdString(kestrine::testing::testdata("gdal-grids/surfer6.grd").string()));
  bool reload = true;
  ASSERT_EQ(v.LoadGrid(reload), 0);
  const GridViewerState& s = v.state();
  ASSERT_GT(s.units_per_pixel, 0);
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 7; ++c) {
      SCOPED_TRACE(std::to_string(r) + "," + std::to_string(c));
      const double x = 500012.5 + 25 * c, y = 6999975 - 50 * r;
      const auto px =
          static_cast<float>(std::nearbyint((x - s.display_window[0]) / s.units_per_pixel));
      const auto py =
          static_cast<float>(std::nearbyint((s.display_window[3] - y) / s.units_per_pixel));
      v.picture_mouse_down(1, 0, px, py);
      v.picture_mouse_up(1, 0, px, py);
      const bool missing = r == 2 && c == 3;
      const double value = 10 * r + c + 0.25;
      EXPECT_EQ(panel(3),
                missing ? std::string("null") : kestrine::base::format_pattern(value, "0.00"));
      if (!missing) {
        EXPECT_FLOAT_EQ(raised.back(), static_cast<float>(value));
      }
    }
  }
}

}  // namespace
}  // namespace qelgrid::viewer
