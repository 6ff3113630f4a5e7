// The ER Mapper header of a raw transform output: its exact lines, the coordinate-space
// names, and what GDAL makes of the header and of the raster written beside it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/byte_file.h"
#include "qelmath/qel_transform_grids.h"
#include "support/file_bytes.h"
#include "support/scratch_folder.h"
#include "../support/transform_grids_test_util.h"

namespace {

namespace fs = std::filesystem;
using namespace transform_grids_test;

struct Ers {
  double x0 = 500010.0, y0 = 7000020.0, dx = 20.0, dy = 40.0;
  int32_t cols = 8, rows = 6;
  float null_value = D;
  std::string datum, projection;
  int8_t byte_cells = 0;
};

void write_ers(const fs::path& p, const Ers& e) {
  const std::string name = p.string();
  WRITE_ERS_HEADER(name.c_str(), static_cast<int32_t>(name.size()), &e.x0, &e.y0, &e.dx, &e.dy,
                   &e.cols, &e.rows, &e.null_value, e.datum.data(),
                   static_cast<int32_t>(e.datum.size()), e.projection.data(),
                   static_cast<int32_t>(e.projection.size()), &e.byte_cells);
}

std::string crlf(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

TEST(ErsHeader, LinesAreWrittenExactly) {
  kestrine::testing::ScratchFolder dir;
  write_bytes(dir / "out.ers", std::string(5000, 'x'));  // an older header is replaced
  write_ers(dir / "out.ers", Ers{});
  const std::string want = crlf({
      "DatasetHeader Begin",
      "   Version      = \"7.0\"",
      "   DataSetType  = ERStorage",
      "   HeaderOffset = 0",
      "   DataType     = Raster",
      "   ByteOrder    = LSBFirst",
      "   CoordinateSpace Begin",
      "     Datum          = \"RAW\"",
      "     Projection     = \"RAW\"",
      "     CoordinateType = EN",
      "     Units          = \"METERS\"",
      "     Rotation       = 0:0:0.0",
      "   CoordinateSpace End",
      "   RasterInfo Begin",
      "     CellType = IEEE4ByteReal",
      "     NullCellValue             =    -0.100000E+33",
      "     CellInfo Begin",
      "       Xdimension              =      20.000000",
      "       Ydimension              =      40.000000",
      "     CellInfo End",
      "     NrOfLines                 =      6",
      "     NrOfCellsPerLine          =      8",
      "     RegistrationCoord Begin",
      "       Eastings                =    500000.0000",
      "       Northings               =   7000000.0000",
      "     RegistrationCoord End",
      "     RegistrationCellX         =       0.",
      "     RegistrationCellY         =      6",
      "     NrOfBands                 = 1",
      "   RasterInfo End",
      "DatasetHeader End",
  });
  EXPECT_EQ(kestrine::testing::file_bytes(dir / "out.ers"), want);
}

TEST(ErsHeader, CoordinateSpaceNamesAndCellType) {
  struct Case {
    std::string datum, projection;
    int8_t byte_cells;
    std::string datum_line, projection_line, cell_line;
  };
  const std::vector<Case> cases = {
      {"WGS84", "SUTM50", 0, "     Datum          = \"WGS84\"", "     Projection     = \"SUTM50\"",
       "     CellType = IEEE4ByteReal"},
      {"WGS84", "", 1, "     Datum          = \"RAW\"", "     Projection     = \"RAW\"",
       "     CellType = Unsigned8BitInteger"},
      {"   ", "SUTM50", 3, "     Datum          = \"RAW\"", "     Projection     = \"RAW\"",
       "     CellType = Unsigned8BitInteger"},
      {"R\xC3\xA9seau", "LOCAL", 2, "     Datum          = \"R\xE9seau\"",
       "     Projection     = \"LOCAL\"", "     CellType = IEEE4ByteReal"},
  };
  kestrine::testing::ScratchFolder dir;
  for (const Case& c : cases) {
    Ers e;
    e.datum = c.datum;
    e.projection = c.projection;
    e.byte_cells = c.byte_cells;
    write_ers(dir / "h.ers", e);
    const std::string text = kestrine::testing::file_bytes(dir / "h.ers");
    EXPECT_NE(text.find("\r\n" + c.datum_line + "\r\n" + c.projection_line + "\r\n"),
              std::string::npos)
        << c.datum << " / " << c.projection;
    EXPECT_NE(text.find("\r\n" + c.cell_line + "\r\n"), std::string::npos) << c.datum;
  }
}

// --- Read by GDAL -------------------------------------------------------------------

class ErsWithGdal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (command_output("command -v gdalinfo").empty()) GTEST_SKIP() << "gdalinfo not installed";
  }
  kestrine::testing::ScratchFolder dir;

  static std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }
  static std::string run(const std::string& cmd) { return command_output(cmd + " 2>/dev/null"); }
};

std::vector<double> numbers_after(const std::string& text, const std::string& key) {
  std::vector<double> out;
  const size_t at = text.find("\"" + key + "\"");
  if (at == std::string::npos) return out;
  const size_t open = text.find('[', at), close = text.find(']', at);
  if (open == std::string::npos || close == std::string::npos) return out;
  std::istringstream in(text.substr(open + 1, close - open - 1));
  std::string item;
  while (std::getline(in, item, ',')) out.push_back(std::stod(item));
  return out;
}

TEST_F(ErsWithGdal, GeoreferenceAndNodataAreRead) {
  Ers e;
  write_ers(dir / "grid.ers", e);
  write_bytes(dir / "grid", std::string(static_cast<size_t>(e.cols * e.rows * 4), '\0'));
  const std::string info = run("gdalinfo -json " + quoted(dir / "grid.ers"));
  const std::vector<double> gt = numbers_after(info, "geoTransform");
  ASSERT_EQ(gt.size(), 6u) << info;
  EXPECT_DOUBLE_EQ(gt[0], e.x0 - e.dx / 2);
  EXPECT_DOUBLE_EQ(gt[1], e.dx);
  EXPECT_DOUBLE_EQ(gt[2], 0.0);
  EXPECT_DOUBLE_EQ(gt[3], e.y0 + (e.rows - 0.5) * e.dy);
  EXPECT_DOUBLE_EQ(gt[4], 0.0);
  EXPECT_DOUBLE_EQ(gt[5], -e.dy);
  EXPECT_TRUE(std::regex_search(info, std::regex("\"noDataValue\":\\s*-1(\\.0+)?e\\+32"))) << info;
  const std::vector<double> size = numbers_after(info, "size");
  ASSERT_EQ(size.size(), 2u);
  EXPECT_EQ(size[0], e.cols);
  EXPECT_EQ(size[1], e.rows);
}

// The raw raster of a transform output beside its header: GDAL's first XYZ line is the
// north-west cell with the northern row's value, whatever the input's storage sense.
TEST_F(ErsWithGdal, RawOutputIsReadNorthRowFirst) {
  for (int32_t sense : {1, -2}) {
    const int32_t nx = 4, ny = 3, nxp = 6, nyp = 5, p = 1;
    TestGrid in{nx, ny, sense};
    for (int32_t r = 0; r < ny; ++r) {
      for (int32_t i = 0; i < nx; ++i) in.z.push_back(static_cast<float>(10 * r + i));
    }
    TestGrid work{nxp, nyp, sense};
    for (int32_t r = 0; r < nyp; ++r) {
      for (int32_t i = 0; i < nxp; ++i) work.z.push_back(static_cast<float>(100 * (r - p) + i - p));
    }
    write_grid(dir / "in.grd", in);
    write_grid(dir / "work.grd", work);
    auto& units = qel::UnitTable::instance();
    const int32_t iu = units.free_unit();
    ASSERT_TRUE(units.open(iu, dir / "in.grd", qel::ByteFile::Mode::Read));
    const int32_t wu = units.free_unit();
    ASSERT_TRUE(units.open(wu, dir / "work.grd", qel::ByteFile::Mode::Read));
    const double xylim[4] = {in.x0, 0.0, in.y0, 0.0};
    const int32_t code = 101, holes = -1, mode = 2, ext = 2;
    const float dummy = D, zero = 0.0f;
    float zmin = 0.0f, zmax = 0.0f;
    const std::string raw = (dir / "out").string();
    fs::remove(dir / "out");
    WRITE_GRID_ARRAY(raw.c_str(), static_cast<int32_t>(raw.size()), &iu, &code, &holes, &mode,
                     &sense, &ext, xylim, &in.dx, &in.dy, &dummy, &wu, &nx, &ny, &nxp, &nyp, &p, &p,
                     &zero, &zero, &zero, &zmin, &zmax);
    units.close(iu);
    units.close(wu);
    Ers e;
    e.x0 = in.x0;
    e.y0 = in.y0;
    e.dx = in.dx;
    e.dy = in.dy;
    e.cols = nx;
    e.rows = ny;
    write_ers(dir / "out.ers", e);

    const std::string xyz =
        run("gdal_translate -q -of XYZ " + quoted(dir / "out.ers") + " /vsistdout/");
    std::istringstream lines(xyz);
    double x = 0, y = 0, v = 0;
    ASSERT_TRUE(lines >> x >> y >> v) << xyz;
    EXPECT_DOUBLE_EQ(x, in.x0);
    EXPECT_DOUBLE_EQ(y, in.y0 + (ny - 1) * in.dy);
    EXPECT_EQ(v, 100.0 * (ny - 1)) << "sense " << sense;
    for (int32_t k = 1; k < nx * ny; ++k) ASSERT_TRUE(lines >> x >> y >> v);
    EXPECT_DOUBLE_EQ(y, in.y0);
    EXPECT_EQ(v, static_cast<double>(nx - 1));
  }
}

}  // namespace
