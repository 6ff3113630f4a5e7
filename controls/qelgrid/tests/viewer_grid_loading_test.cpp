// Turning a file into a picture on a real viewer: the gridfile property, LoadGrid through
// the numerical library with the real Geosoft grids of the test data, the colour routing,
// the shading file and the failure paths.
#include "qelgrid/viewer/grid_viewer.h"

#include "qelgrid/viewer/display/grid_file_kind.h"
#include "viewer_library_fixture.h"

#include "support/test_data.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

namespace qelgrid::viewer {
namespace {

namespace fs = std::filesystem;
using kestrine::testing::testdata;

std::string loading_om_float() { return testdata("geosoft-grids/om_float.grd").string(); }

class ViewerGridLoadingTest : public qelgrid::testing::ViewerLibraryTest {
 protected:
  // Sets the file and loads it with doReload true; the load's status.
  int32_t load(GridViewer& v, const std::string& file) {
    v.setGridfile(QString::fromStdString(file));
    bool reload = true;
    return v.LoadGrid(reload);
  }
  int32_t rerender(GridViewer& v) {
    bool reload = false;
    return v.LoadGrid(reload);
  }
  // An ArcInfo ASCII grid of 80 x 70 unit cells, every value `value`.
  std::string flat_grid(double value) {
    const fs::path p = home() / "flat.asc";
    std::ofstream out(p);
    out << "ncols 80\nnrows 70\nxllcorner 0\nyllcorner 0\ncellsize 1\nNODATA_value -9999\n";
    for (int r = 0; r < 70; ++r) {
      for (int c = 0; c < 80; ++c) out << value << (c < 79 ? " " : "\n");
    }
    return p.string();
  }
  std::vector<std::string> messages() const { return prompt_->texts(); }
};

TEST_F(ViewerGridLoadingTest, GridfileLetIdentifiesOrRefuses) {
  // An image without any registration beside it.
  const fs::path png = home() / "picture.png";
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(QString::fromStdString(png.string()), "PNG"));

  struct Case {
    const char* name;
    std::string file;
    bool accepted;
    std::vector<std::string> messages;
    int32_t format_code;  // IHDR(1) afterwards: 0 until a header is read
  };
  const std::vector<Case> cases{
      {"missing file", (home() / "nothing.grd").string(), false, {}, 0},
      {"BIL is refused", testdata("gdal-grids/esri_int16.bil").string(), false, {}, 5},
      {"image without registration",
       png.string(),
       false,
       {"No registration information could be read for this image"},
       0},
      {"Geosoft grid", loading_om_float(), true, {}, 2},
  };
  for (const Case& c : cases) {
    GridViewer v;
    prompt_->clear();
    v.state().IHDR[0] = 99;
    v.setGridfile(QString::fromStdString(c.file));
    EXPECT_EQ(!v.gridfile().isEmpty(), c.accepted) << c.name;
    EXPECT_EQ(messages(), c.messages) << c.name;
    EXPECT_EQ(v.state().IHDR[0], c.format_code) << c.name;
    if (c.format_code == 0) {
      EXPECT_EQ(v.state().DHDR[9], 1000000) << c.name;
      EXPECT_EQ(v.state().DHDR[10], -1000000) << c.name;
    }
    if (c.accepted) {
      EXPECT_EQ(v.state().IHDR[7], 50) << c.name;
      EXPECT_FALSE(v.state().is_picture) << c.name;
      EXPECT_EQ(v.state().read_increment, 1) << c.name;
    }
  }
}

TEST_F(ViewerGridLoadingTest, FileKindByExtensionAndContent) {
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::blue);
  for (const char* name : {"a.png", "a.hgt", "a.dat"})
    ASSERT_TRUE(image.save(QString::fromStdString((home() / name).string()), "PNG"));
  struct Case {
    std::string file;
    bool grid;
  };
  const std::vector<Case> cases{
      {(home() / "a.png").string(), false},
      {(home() / "a.hgt").string(), true},  // known to the image library, still a grid
      {(home() / "a.dat").string(), true},  // image content under a grid's name
      {testdata("gdal-grids/esri_int16.bil").string(), true},  // opens like an icon
      {loading_om_float(), true},
      {(home() / "missing.jpg").string(), false},
  };
  for (const Case& c : cases) EXPECT_EQ(treated_as_grid(c.file), c.grid) << c.file;
}

TEST(ViewerGridFileKind, HeaderCodesAcceptedAndShownAsPictures) {
  struct Case {
    const char* name;
    int32_t status, code, bands, element_size, number_type;
    bool accepted, picture;
  };
  const std::vector<Case> cases{
      {"Geosoft binary", 0, 2, 1, 4, 2, true, false},
      {"a warning status", 1, 2, 1, 4, 2, true, false},
      {"a failed header", -1, 2, 1, 4, 2, false, false},
      {"no format", 0, 0, 1, 4, 2, false, false},
      {"PCI", 0, 4, 1, 4, 2, false, false},
      {"BIL", 0, 5, 1, 2, 1, false, false},
      {"BIP", 0, 6, 1, 2, 1, false, false},
      {"ER Mapper of 3-byte elements in 3 bands", 0, 1, 3, 3, 0, false, true},
      {"ER Mapper of 3-byte elements in 2 bands", 0, 1, 2, 3, 0, true, false},
      {"ER Mapper RGB of bytes", 0, 1, 3, 1, 0, true, true},
      {"ER Mapper of 3 real bands", 0, 1, 3, 4, 2, true, false},
      {"picture", 0, 15, 3, 0, 0, true, true},
      {"image of real samples", 0, 15, 1, 0, 2, true, false},
  };
  for (const Case& c : cases) {
    GridIntegerHeader h{};
    h[0] = c.code;
    h[1] = c.bands;
    h[4] = c.element_size;
    h[6] = c.number_type;
    EXPECT_EQ(grid_header_accepted(c.status, h), c.accepted) << c.name;
    EXPECT_EQ(shown_as_picture(h), c.picture) << c.name;
  }
}

TEST_F(ViewerGridLoadingTest, LoadReadsOnceIntoTemporaryFilesThatClearingRemoves) {
  qelgrid::testing::RecordedGridCalls calls;
  {
    GridViewer v;
    record_grid_calls(v, calls);
    bool reload = true;
    EXPECT_EQ(v.LoadGrid(reload), -1) << "no file yet";
    EXPECT_EQ(calls.names.size(), 0u);

    ASSERT_EQ(load(v, loading_om_float()), 0);
    EXPECT_TRUE(v.state().grid_loaded);
    const std::string work = v.state().work_grid_file;
    const std::string bitmap = v.state().bitmap_file;
    EXPECT_EQ(fs::path(work).parent_path(), temp_folder());
    EXPECT_EQ(fs::path(work).filename().string().substr(0, 3), "~Qe");
    EXPECT_EQ(fs::path(bitmap).extension(), ".bmp");
    EXPECT_TRUE(fs::exists(work));
    EXPECT_TRUE(fs::exists(bitmap));
    EXPECT_EQ(v.rendered_image().width(), 50);
    EXPECT_EQ(v.rendered_image().height(), 49);
    EXPECT_EQ(v.display_section().details.format, "Geosoft binary");
    EXPECT_EQ(v.display_section().details.num_x, "50");

    reload = true;
    ASSERT_EQ(v.LoadGrid(reload), 0);
    EXPECT_EQ(calls.count("GRDRDGD"), 1) << "the work grid is read once per file";
    EXPECT_EQ(v.state().work_grid_file, work);
    EXPECT_FALSE(fs::exists(bitmap)) << "each render makes a new bitmap";
    EXPECT_EQ(temp_files().size(), 2u);

    v.ClearGrid();
    EXPECT_TRUE(temp_files().empty());
    EXPECT_TRUE(v.gridfile().isEmpty());
    EXPECT_FALSE(v.state().grid_loaded);

    ASSERT_EQ(load(v, loading_om_float()), 0);
    EXPECT_EQ(temp_files().size(), 2u);
  }
  EXPECT_TRUE(temp_files().empty()) << "the viewer's end removes its files";
  EXPECT_FALSE(fs::exists(testdata("geosoft-grids") / "om_float.sun"));
}

TEST_F(ViewerGridLoadingTest, ColourStylesRouteToTheirRenderer) {
  struct Case {
    const char* name;
    ImageColourStyles style;
    int32_t user_colours;
    const char* renderer;
    int32_t table_count;
    int32_t palette_count;
  };
  const std::vector<Case> cases{
      {"greyscale", Greyscale, 0, "GRID_TO_BMP", 0, 236},
      {"rainbow", Rainbow, 0, "GRID_TO_BMP", 0, 236},
      {"seismic", Seismic, 0, "GRIDCOLTAB_TO_BMP", 3, 0},
      {"elevation", elevation, 0, "GRIDCOLTAB_TO_BMP", 255, 0},
      {"user colours", UserDefined, 3, "GRIDCOLTAB_TO_BMP", 3, 0},
      {"one user colour", UserDefined, 1, "GRID_TO_BMP", 0, 236},
  };
  for (const Case& c : cases) {
    GridViewer v;
    qelgrid::testing::RecordedGridCalls calls;
    record_grid_calls(v, calls);
    v.setColourMap(c.style);
    v.histogram_section().user_colour_table.count = c.user_colours;
    ASSERT_EQ(load(v, loading_om_float()), 0) << c.name;
    EXPECT_EQ(calls.names.back(), c.renderer) << c.name;
    EXPECT_EQ(calls.colours.colour_table.count, c.table_count) << c.name;
    if (c.table_count == 0) {
      EXPECT_EQ(calls.colours.palette_count, c.palette_count) << c.name;
    }
  }
}

TEST_F(ViewerGridLoadingTest, InvertEqualiseAndRangeReachTheRenderer) {
  GridViewer v;
  qelgrid::testing::RecordedGridCalls calls;
  record_grid_calls(v, calls);
  v.setInvertColour(false);
  v.setHistogramEqualise(true);
  ASSERT_EQ(load(v, loading_om_float()), 0);
  EXPECT_EQ(calls.render_input.invert_code, 1);
  EXPECT_EQ(calls.render_input.equalise_code, 2);
  const GridRealHeader& d = v.state().DHDR;
  EXPECT_LT(d[13], d[14]);
  EXPECT_EQ(calls.render_input.low, static_cast<float>(d[13]));
  EXPECT_EQ(calls.render_input.high, static_cast<float>(d[14]));
  EXPECT_FLOAT_EQ(v.histogram_section().bin_width, static_cast<float>((d[14] - d[13]) / 4095.01));

  v.setInvertColour(true);
  v.setHistogramEqualise(false);
  ASSERT_EQ(rerender(v), 0);
  EXPECT_EQ(calls.render_input.invert_code, 2);
  EXPECT_EQ(calls.render_input.equalise_code, 1);
}

TEST_F(ViewerGridLoadingTest, SunShadingFileIsOursAndRemadeWhenItsSourceChanges) {
  // A copy of the grid, so that its time can change and nothing is written beside it.
  const fs::path grid = home() / "copy.grd";
  fs::copy_file(loading_om_float(), grid);
  GridViewer v;
  qelgrid::testing::RecordedGridCalls calls;
  record_grid_calls(v, calls);
  v.setSunIlluminated(true);
  ASSERT_EQ(load(v, grid.string()), 0);
  EXPECT_EQ(calls.count("GRDDRV"), 1);
  EXPECT_EQ(calls.names.back(), "GRIDSUN_TO_BMP");
  const std::string shading = v.display_section().shading_file;
  EXPECT_EQ(fs::path(shading).parent_path(), temp_folder());
  EXPECT_FALSE(fs::exists(home() / "copy.sun"));

  // Sun azimuth 90 and inclination 45: light from the east, half-way up.
  const float r = static_cast<float>(std::sqrt(0.5));
  EXPECT_NEAR(calls.sun.x, r, 1e-6);
  EXPECT_NEAR(calls.sun.y, 0, 1e-6);
  EXPECT_NEAR(calls.sun.z, r, 1e-6);
  EXPECT_NEAR(calls.sun.c180, -r, 1e-6);
  EXPECT_FLOAT_EQ(calls.sun.contrast, 1.0f);

  ASSERT_EQ(rerender(v), 0);
  EXPECT_EQ(calls.count("GRDDRV"), 1) << "the same source reuses it";

  fs::last_write_time(grid, fs::last_write_time(grid) + std::chrono::seconds(5));
  ASSERT_EQ(rerender(v), 0);
  EXPECT_EQ(calls.count("GRDDRV"), 2) << "a changed source remakes it";

  // As a new increment is taken: the file's header again, then the grid read again.
  GridViewerState& st = v.state();
  ASSERT_EQ(v.grid_calls().read_header(st.gridfile, st.IHDR, st.DHDR), 0);
  st.read_increment = 2;
  st.grid_loaded = false;
  bool reload = true;
  ASSERT_EQ(v.LoadGrid(reload), 0);
  EXPECT_EQ(v.state().IHDR[7], 25);
  EXPECT_EQ(calls.count("GRDDRV"), 3) << "another read increment remakes it";
}

TEST_F(ViewerGridLoadingTest, FailuresReportTheirStatusAndLeaveNoWorkGrid) {
  struct Case {
    const char* name;
    int32_t fail_read, fail_histogram, fail_render;
    int32_t status;
    const char* message;
    bool work_grid_left;
  };
  const std::vector<Case> cases{
      {"reading", -3, 0, 0, -3, "An error occurred while reading the grid file", false},
      {"histogram", 0, -2, 0, -2, "An error occurred while calculating the histogram", false},
      {"renderer", 0, 0, -5, -5, "An error occurred while drawing the grid image", true},
  };
  for (const Case& c : cases) {
    prompt_->clear();
    GridViewer v;
    qelgrid::testing::RecordedGridCalls calls;
    calls.fail_read = c.fail_read;
    calls.fail_histogram = c.fail_histogram;
    calls.fail_render = c.fail_render;
    record_grid_calls(v, calls);
    EXPECT_EQ(load(v, loading_om_float()), c.status) << c.name;
    EXPECT_EQ(messages(), std::vector<std::string>{c.message}) << c.name;
    EXPECT_EQ(!v.state().work_grid_file.empty(), c.work_grid_left) << c.name;
    EXPECT_TRUE(v.state().bitmap_file.empty()) << c.name;
    EXPECT_TRUE(v.rendered_image().isNull()) << c.name;
    EXPECT_FALSE(v.state().grid_loaded) << c.name;
    EXPECT_FALSE(v.state().action_in_progress) << c.name;
    EXPECT_EQ(v.findChild<QWidget*>("Picture_grid")->cursor().shape(), Qt::CrossCursor) << c.name;
    EXPECT_EQ(v.gridfile().toStdString(), loading_om_float()) << c.name << ": the file stays named";
  }
}

TEST_F(ViewerGridLoadingTest, FlatGridIsShownInOneColour) {
  for (double value : {0.0, 125.5, -3e7}) {
    GridViewer v;
    ASSERT_EQ(load(v, flat_grid(value)), 0) << value;
    EXPECT_TRUE(prompt_->texts().empty()) << value;
    const GridRealHeader& d = v.state().DHDR;
    EXPECT_LT(d[13], value) << value;
    EXPECT_GT(d[14], value) << value;
    const QImage& image = v.rendered_image();
    ASSERT_EQ(image.width(), 80);
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) ASSERT_EQ(image.pixel(x, y), first) << value;
    EXPECT_NE(first, qRgb(255, 255, 255)) << "cells are coloured, not dummies";
  }
}

TEST_F(ViewerGridLoadingTest, GridLimitsComeFromTheLoadedGridOrFail) {
  GridViewer v;
  double xmin = 7, xmax = 7, dx = 7, ymin = 7, ymax = 7, dy = 7;
  int32_t nx = 7, ny = 7, ierr = 0;
  float zmin = 7, zmax = 7, znull = 7;
  v.GetGridLimitsD(xmin, xmax, dx, nx, ymin, ymax, dy, ny, zmin, zmax, znull, ierr);
  EXPECT_EQ(ierr, -1) << "nothing loaded is a failure";
  EXPECT_EQ(xmin, 7);
  EXPECT_EQ(nx, 7);

  ASSERT_EQ(load(v, loading_om_float()), 0);
  v.GetGridLimitsD(xmin, xmax, dx, nx, ymin, ymax, dy, ny, zmin, zmax, znull, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nx, 50);
  EXPECT_EQ(ny, 49);
  EXPECT_DOUBLE_EQ(xmin, 1);
  EXPECT_DOUBLE_EQ(ymin, -24);
  EXPECT_LT(zmin, zmax);
  EXPECT_EQ(v.state().coordinate_format, "0.000") << "only the single form sets it";

  float fx0 = 0, fx1 = 0, fdx = 0, fy0 = 0, fy1 = 0, fdy = 0;
  v.GetGridLimits(fx0, fx1, fdx, nx, fy0, fy1, fdy, ny, zmin, zmax, znull, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(fx0, 1.0f);
  EXPECT_EQ(v.state().coordinate_format, coordinate_format_for_cell(std::min(dx, dy)));
}

}  // namespace
}  // namespace qelgrid::viewer
