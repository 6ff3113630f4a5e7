// One small grid written by another program's own format drivers in every form it can
// write, read through the exported header reader and conversion as callers use them, and
// compared with the values and geometry published beside the files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "gridio/grid_format.h"
#include "qelmath/qel_gridconvert.h"
#include "qelmath/qel_gridheader.h"
#include "../support/gridconvert_test_util.h"
#include "support/file_bytes.h"
#include "support/scratch_folder.h"
#include "support/test_data.h"

namespace fs = std::filesystem;

namespace {

fs::path gdal_folder() { return kestrine::testing::testdata("gdal-grids"); }
constexpr int kColumns = 7, kRows = 5;
constexpr int kMissingRow = 2, kMissingColumn = 3;  // rows counted from the north

struct Geometry {
  double x0, x1, y0, y1, dx, dy;  // centres of the outer columns and rows; cell sizes
};
// The common geometry: west edge 500000, north edge 7000000, cells 25 by 50.
constexpr Geometry kCells25x50{500012.5, 500162.5, 6999775.0, 6999975.0, 25.0, 50.0};

struct RealFile {
  const char* name;
  int32_t format;
  Geometry geometry;
  bool whole_numbers;    // the cells were stored as integers, so values lost their quarter
  bool converts = true;  // BIL images are read by rows, never turned into a working grid
};

// The value the README gives for a cell, or NaN for the missing one.
double expected(int north_row, int column, bool whole_numbers) {
  if (north_row == kMissingRow && column == kMissingColumn) return std::nan("");
  const double v = 10.0 * north_row + column + 0.25;
  return whole_numbers ? std::round(v - 0.25) : v;
}

using gridconvert_test::field;

struct Read {
  int32_t ihdr[17] = {};
  double dhdr[22] = {};
  char text[16 * 512] = {};
  int32_t header_status = 99, convert_status = 99;
  std::vector<char> working;
};

Read read_through_library(const fs::path& file, const fs::path& out) {
  Read r;
  const std::string name = file.string(), out_name = out.string();
  GRDRDH(name.c_str(), static_cast<int32_t>(name.size()), r.ihdr, r.dhdr, r.text, 512,
         &r.header_status);
  if (r.header_status != 0) return r;
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  int32_t xstep = 0, ystep = 0;
  GRDRDG(name.c_str(), static_cast<int32_t>(name.size()), out_name.c_str(),
         static_cast<int32_t>(out_name.size()), r.ihdr, r.dhdr, &xmin, &xmax, &xstep, &ymin, &ymax,
         &ystep, &r.convert_status);
  const std::string bytes = kestrine::testing::file_bytes(out);
  r.working.assign(bytes.begin(), bytes.end());
  return r;
}

TEST(GridConvertGdalFiles, EveryFormGivesThePublishedCellsAndGeometry) {
  const RealFile files[] = {
      {"surfer6.grd", qel::GRID_FORMAT_SURFER6, kCells25x50, false},
      {"surfer7.grd", qel::GRID_FORMAT_SURFER7, kCells25x50, false},
      {"surfer_ascii.grd", qel::GRID_FORMAT_SURFER6, kCells25x50, false},
      {"ermapper.ers", qel::GRID_FORMAT_ERMAPPER, kCells25x50, false},
      {"arcinfo.asc",
       qel::GRID_FORMAT_ARCINFO,
       {500012.5, 500162.5, 6999887.5, 6999987.5, 25.0, 25.0},
       false},
      // The nodes lie on the outer edges, 6 steps across 175 and 4 steps down 250.
      {"zmap.dat",
       qel::GRID_FORMAT_ZMAP,
       {500000.0, 500175.0, 6999750.0, 7000000.0, 175.0 / 6, 62.5},
       false},
      {"esri_int16.bil", qel::GRID_FORMAT_BIL, kCells25x50, true, false},
  };
  kestrine::testing::ScratchFolder dir;
  for (const RealFile& f : files) {
    SCOPED_TRACE(f.name);
    const Read r = read_through_library(gdal_folder() / f.name, dir / "working.grd");
    ASSERT_EQ(r.header_status, 0);
    EXPECT_EQ(r.ihdr[0], f.format);
    const Geometry& g = f.geometry;
    const double want[6] = {g.x0, g.x1, g.y0, g.y1, g.dx, g.dy};
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(r.dhdr[k], want[k], 1e-6) << "slot " << k;
    if (!f.converts) {
      EXPECT_EQ(r.ihdr[4], 16);  // bits per cell, as the header file gives them
      EXPECT_EQ(r.ihdr[7], kColumns);
      EXPECT_EQ(r.ihdr[8], kRows);
      EXPECT_EQ(r.convert_status, -1);
      continue;
    }
    ASSERT_EQ(r.convert_status, 0);
    EXPECT_EQ(r.ihdr[13], kColumns);
    EXPECT_EQ(r.ihdr[14], kRows);
    EXPECT_EQ(r.ihdr[15], kColumns * kRows - 1);  // valid cells
    EXPECT_EQ(r.ihdr[16], 1);                     // the missing one
    for (int k = 0; k < 6; ++k)
      EXPECT_NEAR(r.dhdr[16 + k], want[k], 1e-6) << "delivered slot " << k;

    // The working grid: 4-byte reals after a 512-byte header, in the row order it names.
    ASSERT_EQ(r.working.size(), 512u + 4u * kColumns * kRows);
    EXPECT_EQ(field<int32_t>(r.working, 8), kColumns);
    EXPECT_EQ(field<int32_t>(r.working, 12), kRows);
    const bool south_first = field<int32_t>(r.working, 16) == 1;
    EXPECT_NEAR(field<double>(r.working, 36), g.x0, 1e-6);
    EXPECT_NEAR(field<double>(r.working, 44), g.y0, 1e-6);  // the southern row whatever the order
    int wrong = 0;
    for (int north_row = 0; north_row < kRows; ++north_row)
      for (int c = 0; c < kColumns; ++c) {
        const int stored_row = south_first ? kRows - 1 - north_row : north_row;
        const float got = field<float>(r.working, 512 + 4 * (stored_row * kColumns + c));
        const double w = expected(north_row, c, f.whole_numbers);
        const bool ok = std::isnan(w) ? got == -1.0E32f : std::fabs(got - w) <= 1e-5;
        if (!ok) ADD_FAILURE() << "row " << north_row << " column " << c << ": " << got;
        wrong += !ok;
      }
    EXPECT_EQ(wrong, 0);
  }
}

// The netCDF files carry their extents only in coordinate variables, not in the
// attributes the reader takes them from: both versions are refused with the same status.
TEST(GridConvertGdalFiles, NetcdfWithoutExtentAttributesIsRefused) {
  for (const char* name : {"netcdf_classic.nc", "netcdf_64bit.nc"}) {
    SCOPED_TRACE(name);
    kestrine::testing::ScratchFolder dir;
    const Read r = read_through_library(gdal_folder() / name, dir / "working.grd");
    EXPECT_EQ(r.header_status, -3004);
    EXPECT_EQ(r.ihdr[0], qel::GRID_FORMAT_NETCDF);
    EXPECT_TRUE(r.working.empty());
  }
}

}  // namespace
