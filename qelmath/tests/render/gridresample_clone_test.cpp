// Grid clone: the geometry and range of the source with its stored cells, zeros or
// dummies, the same file whether built whole or row by row.
#include <gtest/gtest.h>

#include <cmath>

#include "gridio/header_reader.h"
#include "gridops/grid_clone.h"
#include "../support/gridresample_test_util.h"
#include "qelmath/qel_gridresample.h"

namespace {

namespace fs = std::filesystem;

using gridfile_test::ScratchDir;
using gridfile_test::testdata;
using resample_test::Budget;
using resample_test::read_bytes;
using resample_test::read_grid;

qel::geosoft::Header source_header(int32_t es) {
  qel::geosoft::Header h = gridfile_test::real_header(5, 3, -2);
  h.es = es;
  h.sf = es == 4 ? 2 : 1;
  h.x0 = 100.5, h.y0 = -20.25, h.de = 2.5, h.dv = 4.0;
  h.zbase = 3.0, h.zmult = 10.0;
  h.zmin = -7.5f, h.zmax = 42.0f, h.zmed = 11.0f, h.zmean = 12.0f;
  return h;
}

// Writes the clone whole and with room for one row only; both files must be equal.
std::vector<uint8_t> clone_both_ways(const ScratchDir& dir, const std::string& in, int32_t option,
                                     int32_t& status) {
  status = qel::clone_grid(in, (dir / "whole.grd").string(), option);
  int32_t row_status;
  {
    Budget one_row(0);
    row_status = qel::clone_grid(in, (dir / "rows.grd").string(), option);
  }
  EXPECT_EQ(row_status, status);
  const auto whole = read_bytes(dir / "whole.grd");
  EXPECT_EQ(read_bytes(dir / "rows.grd"), whole) << "option " << option;
  return whole;
}

struct FillCase {
  int32_t es;
  int32_t option;
  float cell;
};

TEST(GridClone, FilledClonesCarryTheSourceGeometryAndRange) {
  const FillCase cases[] = {{4, 1, 0.0f}, {4, -1, -1.0E32f},  {4, 7, -1.0E32f},
                            {2, 1, 0.0f}, {2, -1, -32767.0f}, {2, 7, -32767.0f}};
  for (const FillCase& fc : cases) {
    ScratchDir dir;
    const auto src = source_header(fc.es);
    const auto cell = [](int c, int r) { return 10.0 * r + c; };
    if (fc.es == 2)
      resample_test::write_formula_grid<int16_t>(dir / "src.grd", src, cell);
    else
      resample_test::write_formula_grid<float>(dir / "src.grd", src, cell);
    int32_t status = 1;
    const auto bytes = clone_both_ways(dir, (dir / "src.grd").string(), fc.option, status);
    SCOPED_TRACE(testing::Message() << "es " << fc.es << " option " << fc.option);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(bytes.size(), 512u + 15u * static_cast<size_t>(fc.es));
    const auto g = read_grid(dir / "whole.grd");
    EXPECT_EQ(g.h.es, fc.es);
    EXPECT_EQ(g.h.ne, 5);
    EXPECT_EQ(g.h.nv, 3);
    EXPECT_EQ(g.h.kx, -2);
    EXPECT_EQ(g.h.x0, src.x0);
    EXPECT_EQ(g.h.y0, src.y0);
    EXPECT_EQ(g.h.de, src.de);
    EXPECT_EQ(g.h.dv, src.dv);
    EXPECT_EQ(g.h.zbase, src.zbase);
    EXPECT_EQ(g.h.zmult, src.zmult);
    EXPECT_EQ(g.h.prcs, 0);
    if (fc.es == 4) {
      // The source's range as the header reader reports it (in real units), also for a
      // grid of zeros; its ZMED also in ZMEAN.
      auto real = [&](float stored) { return static_cast<float>(stored / src.zmult + src.zbase); };
      EXPECT_FLOAT_EQ(g.h.zmin, real(src.zmin));
      EXPECT_FLOAT_EQ(g.h.zmax, real(src.zmax));
      EXPECT_FLOAT_EQ(g.h.zmed, real(src.zmed));
      EXPECT_FLOAT_EQ(g.h.zmean, real(src.zmed));
    }
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 5; ++c) EXPECT_EQ(g.at(c, r), fc.cell) << c << "," << r;
  }
}

TEST(GridClone, CopyKeepsTheStoredCellsOfRealGrids) {
  for (const char* name : {"geosoft-grids/om_float.grd", "geosoft-grids/om_short.grd"}) {
    SCOPED_TRACE(name);
    ScratchDir dir;
    const auto source = read_bytes(testdata(name));
    int32_t status = 1;
    const auto bytes = clone_both_ways(dir, testdata(name), qel::CLONE_COPY, status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(bytes.size(), source.size());
    EXPECT_TRUE(std::equal(bytes.begin() + 512, bytes.end(), source.begin() + 512));
    const auto g = read_grid(dir / "whole.grd");
    const auto s = read_grid(testdata(name));
    EXPECT_EQ(g.h.es, s.h.es);
    EXPECT_EQ(g.h.sf, s.h.sf);
    EXPECT_EQ(g.h.kx, s.h.kx);
    EXPECT_EQ(g.h.x0, s.h.x0);
    EXPECT_EQ(g.h.zmult, s.h.zmult);
  }
}

TEST(GridClone, ForeignSourcesGiveTheirGeometryToDummyClones) {
  ScratchDir dir;
  const std::string ers = testdata("gdal-grids/ermapper.ers");
  ASSERT_EQ(qel::clone_grid(ers, "ers.grd", qel::CLONE_DUMMY), 0);
  const auto g = read_grid(dir / "ers.grd");
  EXPECT_EQ(g.h.ne, 7);
  EXPECT_EQ(g.h.nv, 5);
  EXPECT_DOUBLE_EQ(g.h.x0, 500012.5);
  EXPECT_DOUBLE_EQ(g.h.y0, 6999775.0);
  EXPECT_DOUBLE_EQ(g.h.de, 25.0);
  EXPECT_DOUBLE_EQ(g.h.dv, 50.0);
  EXPECT_EQ(g.h.es, 4);
  EXPECT_EQ(g.h.sf, 2);
  EXPECT_EQ(g.bytes.size(), 512u + 35u * 4u);
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 7; ++c) EXPECT_EQ(g.at(c, r), -1.0E32f);

  // A copy needs a Geosoft grid stored by rows: anything else is refused, not garbled.
  EXPECT_EQ(qel::clone_grid(ers, "copy.grd", qel::CLONE_COPY), -1);
  EXPECT_FALSE(fs::exists(dir / "copy.grd"));
  EXPECT_EQ(qel::clone_grid(testdata("geosoft-grids/om_order.grd"), "copy.grd", 0), -1);
  EXPECT_FALSE(fs::exists(dir / "copy.grd"));

  // A grid of 4-byte integers cloned full of dummies says it holds reals, so the dummies
  // read back as dummies.
  ASSERT_EQ(qel::clone_grid(testdata("geosoft-grids/om_long.grd"), "long.grd", -1), 0);
  const auto l = read_grid(dir / "long.grd");
  EXPECT_EQ(l.h.es, 4);
  EXPECT_EQ(l.h.sf, 2);
  EXPECT_EQ(l.at(0, 0), -1.0E32f);
}

TEST(GridClone, ExportedEntryReportsAndNamesItsOutput) {
  ScratchDir dir;
  gridfile_test::write_grid<float>(dir / "src.grd", gridfile_test::real_header(2, 2), {1, 2, 3, 4});
  const int32_t zeros = 1;
  int32_t status = 5;
  GEOCLONE("missing.grd", 11, "out.grd", 7, &zeros, &status);
  EXPECT_EQ(status, -1001);
  EXPECT_FALSE(fs::exists(dir / "out.grd"));

  status = 5;
  GEOCLONE("src.grd  ", 9, "x ", 2, &zeros, &status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(fs::exists(dir / "outfile.grd"));
  EXPECT_FALSE(fs::exists(dir / "x"));

  // The output names the input: refused, the input left whole.
  const auto before = read_bytes(dir / "src.grd");
  GEOCLONE("src.grd", 7, "src.grd", 7, &zeros, &status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(read_bytes(dir / "src.grd"), before);

  // A longer file under the output name leaves no stale bytes behind the new grid.
  gridfile_test::write_bytes(dir / "long.grd", std::vector<uint8_t>(4096, 0x55));
  GEOCLONE("src.grd", 7, "long.grd", 8, &zeros, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(read_bytes(dir / "long.grd").size(), 512u + 16u);
}

}  // namespace
