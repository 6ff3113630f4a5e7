#include <gtest/gtest.h>

#include "../support/gridheader_test_util.h"

using namespace gridheader_test;

namespace {

// A fixed-column line: fields placed at 1-based columns.
std::string at_columns(std::initializer_list<std::pair<size_t, std::string>> fields) {
  std::string line(100, ' ');
  for (const auto& [col, text] : fields) line.replace(col - 1, text.size(), text);
  return line + "\n";
}

std::string grid_text(int nx, double x0, double x1, int chars) {
  return at_columns({{1, "$$GRID$$"}, {9, std::to_string(nx)}, {13, "   3"}}) +
         at_columns({{15, "   " + std::to_string(chars)},
                     {19, "   2"},
                     {41, std::to_string(x0)},
                     {51, "300"},
                     {71, std::to_string(x1)},
                     {81, "   100"}}) +
         "comment one\ncomment two\n" +
         at_columns({{1, "10"}, {11, "100"}, {31, "15"}, {41, "10"}, {51, "50"}, {81, "-1"}});
}

TEST(GridHeaderLineLayout, GridTextCornersAndScale) {
  HeaderScratchDir dir;
  // Corners spanning columns x cell are cell edges and move half a cell inward.
  auto edges = read(dir.write("e.grd", grid_text(4, 0, 40, 2)));
  ASSERT_EQ(edges.status, 0);
  EXPECT_EQ(edges.ih(1), 7);
  EXPECT_EQ(edges.dh(1), 5.0);
  EXPECT_EQ(edges.dh(2), 35.0);
  EXPECT_EQ(edges.dh(3), 150.0);
  EXPECT_EQ(edges.dh(4), 250.0);
  EXPECT_EQ(edges.ih(4), 5);
  EXPECT_EQ(edges.dh(8), 10.0);
  EXPECT_EQ(edges.dh(9), 100.0);
  EXPECT_EQ(edges.dh(16), 15.0);
  EXPECT_EQ(edges.dh(7), -1.0E32);
  // Corners spanning (columns - 1) x cell are centres already.
  auto centres = read(dir.write("c.grd", grid_text(4, 0, 30, 1)));
  ASSERT_EQ(centres.status, 0);
  EXPECT_EQ(centres.dh(1), 0.0);
  EXPECT_EQ(centres.dh(9), 63 / 40.0);
  EXPECT_EQ(read(dir.write("w.grd", grid_text(4, 0, 30, 4))).status, -2027);
  EXPECT_EQ(read(dir.write("t.grd", "$$GRID$$   4   3\n")).status, -2024);
}

TEST(GridHeaderLineLayout, SurferText) {
  HeaderScratchDir dir;
  auto r = read(
      dir.write("s.grd", "DSAA\r\n3 4\r\n0 20\r\n100,130\r\n-1 5\r\n" + std::string(300, ' ')));
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.ih(8), 3);
  EXPECT_EQ(r.dh(5), 10.0);
  EXPECT_EQ(r.dh(6), 10.0);
  EXPECT_EQ(r.ih(4), 5);
  EXPECT_EQ(r.ih(5), 1);
  EXPECT_EQ(r.dh(7), 1.701410009187828E38);
  EXPECT_NE(read(dir.write("bad.grd", "DSAA\n3 4\n0 20\n")).status, 0);
}

std::string zmap(const std::string& comments, const std::string& second, const std::string& third) {
  return comments + "@GRIDFILE, GRID, 5\n" + second + "\n" + third + "\n0.0, 0.0, 0.0\n@\n";
}

TEST(GridHeaderLineLayout, ZMap) {
  HeaderScratchDir dir;
  auto r = read(dir.write("z.dat", zmap("! one\n! two\n! three\n", "15, -99999.0, NULL, 7, 1",
                                        "10, 4, 0, 30, 100, 190")));
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.ih(1), 24);
  EXPECT_EQ(r.ih(4), 8);
  EXPECT_EQ(r.ih(9), 10);
  EXPECT_EQ(r.ih(8), 4);
  EXPECT_EQ(r.dh(6), 10.0);
  EXPECT_EQ(r.dh(5), 10.0);
  EXPECT_EQ(r.dh(7), -99999.0);
  EXPECT_EQ(r.ih(10), 5);
  EXPECT_EQ(r.ih(11), 15);
  EXPECT_EQ(r.ih(12), 1);
  EXPECT_EQ(r.ih(6), 2);
  EXPECT_EQ(*r.h.text[0], "NULL");

  auto blank_null = read(dir.write("b.dat", zmap("", "15,  , , 7, 1", "10, 4, 0, 30, 100, 190")));
  ASSERT_EQ(blank_null.status, 0);
  EXPECT_EQ(blank_null.dh(7), -1.0E32);
  EXPECT_EQ(blank_null.ih(4), 5);

  struct Bad {
    std::string text;
    int status;
  };
  const Bad bad[] = {
      {zmap("", ",15, 1, , 7, 1", "10, 4, 0, 30, 100, 190"), -2007},
      {zmap("", "15, 1", "10, 4, 0, 30, 100, 190"), -2008},
      {zmap("", "15, 1, NULL", "10, 4, 0, 30, 100, 190"), -2009},
      {zmap("", "15, 1, , 7, 1", "10, 4, 0, 30, 100"), -2016},
      {zmap("", "15, 1, , 7, 1", "10, 4, 0, 30, 100,"), -2017},
      {zmap("", "15, 1, , 7, 1", "10, 1, 0, 30, 100, 190"), -2021},
      {zmap("", "15, 1, , 7, 1", "0, 4, 0, 30, 100, 190"), -2020},
      {"@GRIDFILE, POINT, 5\n", -2004},
      {"! a comment before the @GRID line\n\n", -2001},
  };
  for (const auto& b : bad)
    EXPECT_EQ(read(dir.write("bad.dat", b.text)).status, b.status) << b.text;
}

}  // namespace
