// Triangulation gridding end to end: the four-point square, blanking, the log, too few
// or collinear points, coinciding points and blanks under a log transform.
#include <gtest/gtest.h>

#include "../support/gridding_test_util.h"
#include "../support/minc_test_util.h"
#include "support/file_bytes.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using minc_test::Record;

struct TriCall {
  std::string grid = "t.grd";
  double x0 = 0, y0 = 0, dx = 5, dy = 5;
  int32_t nx = 3, ny = 3;
  float blank = 0;
  std::string data = "d.bin";
  int32_t valcol = 1;
  float dummy = -1.0e32f;
  int32_t nval = 1, xydouble = 0, transform = 0, roworder = 1;
  float zmin = 0, zmax = 0;
  int32_t status = 0;
  int32_t run() {
    TRIANGULATE8(grid.data(), static_cast<int32_t>(grid.size()), &x0, &y0, &dx, &dy, &nx, &ny,
                 &blank, data.data(), static_cast<int32_t>(data.size()), &valcol, &dummy, &nval,
                 &xydouble, &transform, &roworder, &zmin, &zmax, &status);
    return status;
  }
};

const std::vector<Record> kSquare = {{1, 1, {3}}, {9, 1, {11}}, {9, 9, {27}}, {1, 9, {19}}};

TEST(GriddingTriangulate, SquareCentreAndDistanceBlanking) {
  kestrine::testing::ScratchFolder dir(true);
  minc_test::write_records("d.bin", kSquare, false);
  struct Case {
    float blank;
    float centre;
  };
  for (const Case& k : {Case{0, 15.0f}, Case{5, -1.0e32f}, Case{6, 15.0f}}) {
    TriCall c;
    c.blank = k.blank;
    ASSERT_EQ(c.run(), 0) << k.blank;
    const auto g = gridding_test::read_grid("t.grd");
    ASSERT_EQ(g.values.size(), 9u);
    for (size_t n = 0; n < 9; ++n)
      EXPECT_FLOAT_EQ(g.values[n], n == 4 ? k.centre : -1.0e32f) << k.blank << " node " << n;
  }
  const std::string log = kestrine::testing::file_bytes("trngl.log");
  EXPECT_NE(log.find(" num data :        4\r\n num data :        4\r\n zmin,zmax :       3.0000    "
                     " 27.0000\r\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find(" null data ************\r\n"), std::string::npos) << log;
}

TEST(GriddingTriangulate, TooFewOrCollinearPointsFail) {
  kestrine::testing::ScratchFolder dir(true);
  minc_test::write_records("two.bin", {{1, 1, {3}}, {9, 1, {11}}}, false);
  minc_test::write_records("line.bin", {{1, 1, {1}}, {2, 2, {2}}, {3, 3, {3}}, {4, 4, {4}}}, false);
  TriCall two;
  two.data = "two.bin";
  EXPECT_EQ(two.run(), -1);
  EXPECT_EQ(kestrine::testing::file_bytes("trngl.log").find(" zmin,zmax"), std::string::npos);
  TriCall line;
  line.data = "line.bin";
  EXPECT_EQ(line.run(), -1);
  EXPECT_NE(kestrine::testing::file_bytes("trngl.log").find(" first point : "), std::string::npos);
  EXPECT_FALSE(fs::exists("t.grd"));
}

TEST(GriddingTriangulate, CoincidingPointsKeepTheHigherValuedOnes) {
  kestrine::testing::ScratchFolder dir(true);
  // After the value sort the duplicate of (1,1) comes third; the points above it must
  // still take part.
  std::vector<Record> pts = kSquare;
  pts.push_back({1, 1, {4}});
  minc_test::write_records("d.bin", pts, false);
  TriCall c;
  ASSERT_EQ(c.run(), 0);
  const auto g = gridding_test::read_grid("t.grd");
  EXPECT_NEAR(g.values[4], 15.0f, 0.6f);
}

TEST(GriddingTriangulate, BlanksStayBlankUnderLogTransformAndNamesAreCut) {
  kestrine::testing::ScratchFolder dir(true);
  minc_test::write_records("d.bin", kSquare, false);
  TriCall c;
  c.transform = 2;
  c.dummy = 0.0f;
  c.grid = std::string("a.grd") + '\0' + "junk";
  ASSERT_EQ(c.run(), 0);
  const auto g = gridding_test::read_grid("a.grd");
  EXPECT_FLOAT_EQ(g.values[0], -1.0e32f);
  // The logs are interpolated: a geometric mean along the diagonal, not the linear 15.
  EXPECT_GT(g.values[4], 8.9f);
  EXPECT_LT(g.values[4], 14.6f);
  TriCall blank;
  blank.grid = "    ";
  ASSERT_EQ(blank.run(), 0);
  EXPECT_TRUE(fs::exists("outfile.grd"));
}

TEST(GriddingTriangulate, WorkArraysThatCannotBeHadFailAndLeaveOutputsAlone) {
  kestrine::testing::ScratchFolder dir(true);
  minc_test::write_records("d.bin", kSquare, false);
  struct Case {
    const char* what;
    int64_t budget;
    int32_t n;
    double cell;
  };
  // The reader's block takes 64 KiB, a 200 x 200 grid 160000 bytes.
  const Case cases[] = {
      {"nothing", 0, 3, 5}, {"read block", 1000, 3, 5}, {"grid", 100000, 200, 0.05}};
  for (const Case& k : cases) {
    TriCall c;
    c.nx = c.ny = k.n;
    c.dx = c.dy = k.cell;
    c.zmin = 7, c.zmax = 8;
    {
      minc_test::BudgetScope budget(k.budget);
      EXPECT_EQ(c.run(), -1001) << k.what;
    }
    EXPECT_EQ(c.zmin, 7.0f) << k.what;
    EXPECT_EQ(c.zmax, 8.0f) << k.what;
    EXPECT_FALSE(fs::exists("t.grd")) << k.what;
  }
  TriCall c;
  EXPECT_EQ(c.run(), 0);
}

}  // namespace
