// The DXF polyline reader that supplies stitch lines, against drawings written here and
// by the library's own outline writer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gridio/text/dxf_polyline.h"
#include "gridproc/boundary/outline_dxf.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using qel::gridio::read_dxf_polyline;

struct Vertex {
  double x, y;
};

// One polyline: its flag line pair (when given) and its vertices, with the group codes of
// x and y as given.
std::string polyline(const std::vector<Vertex>& v, const std::string& flag_code = "",
                     const std::string& x_code = " 10", const std::string& y_code = " 20") {
  std::string s = "  0\nPOLYLINE\n  8\n     1\n 66\n     1\n";
  if (!flag_code.empty()) s += flag_code + "\n     1\n";
  for (const Vertex& p : v)
    s += "  0\nVERTEX\n  8\n     1\n" + x_code + "\n" + std::to_string(p.x) + "\n" + y_code + "\n" +
         std::to_string(p.y) + "\n 30\n0.0\n";
  return s + "  0\nSEQEND\n";
}

std::string drawing(const std::string& entities) {
  return "  0\nSECTION\n  2\nHEADER\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n" + entities +
         "  0\nENDSEC\n  0\nEOF\n";
}

struct PolylineCase {
  const char* what;
  std::string text;
  double tolerance;
  int32_t status;
  std::vector<double> x, y;  // expected points when the status is 0
};

TEST(DxfPolyline, ReadsTheFirstPolyline) {
  const std::vector<Vertex> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const std::vector<Vertex> ring{{0, 0}, {10, 0}, {10, 10}, {0, 0.005}};
  const std::vector<Vertex> mixed_codes{{1, 2}, {3, 4}, {5, 6}};
  const PolylineCase cases[] = {
      {"open polyline", drawing(polyline(square)), 0.01, 0, {0, 10, 10, 0}, {0, 0, 10, 10}},
      {"odd flag closes it with the first point",
       drawing(polyline(square, "70")),
       0.01,
       0,
       {0, 10, 10, 0, 0},
       {0, 0, 10, 10, 0}},
      {"closed whose last vertex lies on the first",
       drawing(polyline(ring, "70")),
       0.01,
       0,
       {0, 10, 10, 0},
       {0, 0, 10, 0.005}},
      {"open whose last vertex lies on the first",
       drawing(polyline(ring)),
       0.01,
       0,
       {0, 10, 10, 0},
       {0, 0, 10, 0.005}},
      {"right-aligned flag code leaves it open",
       drawing(polyline(square, " 70")),
       0.01,
       0,
       {0, 10, 10, 0},
       {0, 0, 10, 10}},
      {"left-aligned coordinate codes",
       drawing(polyline(mixed_codes, "", "10 ", "20 ")),
       0.0,
       0,
       {1, 3, 5},
       {2, 4, 6}},
      {"a close vertex is dropped",
       drawing(polyline({{0, 0}, {5, 0}, {5, 0.001}, {9, 0}})),
       0.01,
       0,
       {0, 5, 9},
       {0, 0, 0}},
      {"only the first polyline",
       drawing(polyline(square) + polyline(mixed_codes)),
       0.01,
       0,
       {0, 10, 10, 0},
       {0, 0, 10, 10}},
      {"three vertices at one place",
       drawing(polyline({{2, 2}, {2, 2}, {2, 2}})),
       0.01,
       -1,
       {},
       {}},
      {"no ENTITIES section", "  0\nSECTION\n  2\nHEADER\n  0\nENDSEC\n", 0.01, -1, {}, {}},
      {"no vertex", drawing("  0\nLINE\n 10\n1.0\n"), 0.01, -1, {}, {}},
  };
  kestrine::testing::ScratchFolder dir;
  for (const PolylineCase& k : cases) {
    const fs::path file = dir / "line.dxf";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << k.text;
    const auto r = read_dxf_polyline(file, k.tolerance, true);
    ASSERT_EQ(r.status, k.status) << k.what;
    if (k.status != 0) continue;
    EXPECT_EQ(r.count, static_cast<int32_t>(k.x.size())) << k.what;
    EXPECT_EQ(r.x, k.x) << k.what;
    EXPECT_EQ(r.y, k.y) << k.what;
    // Without storing, the count alone.
    const auto counted = read_dxf_polyline(file, k.tolerance, false);
    EXPECT_EQ(counted.count, r.count) << k.what;
    EXPECT_TRUE(counted.x.empty()) << k.what;
  }
}

TEST(DxfPolyline, TwoLeadingBlanksAreNotACoordinateCode) {
  // The second vertex's x is written under "  10": it is skipped, so that vertex's y
  // lands on the first point and only two points remain.
  std::string text = polyline({{1, 2}, {3, 4}, {5, 6}});
  const auto second = text.find(" 10\n3.");
  text.replace(second, 3, "  10");
  kestrine::testing::ScratchFolder dir;
  std::ofstream(dir / "line.dxf", std::ios::binary) << drawing(text);
  const auto r = read_dxf_polyline(dir / "line.dxf", 0.0, true);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.x, (std::vector<double>{1, 5}));
  EXPECT_EQ(r.y, (std::vector<double>{4, 6}));
}

TEST(DxfPolyline, ReadsWhatTheOutlineWriterWrites) {
  const std::vector<double> x{100.25, 250.5, 250.5, 100.25, 100.25};
  const std::vector<double> y{-20.75, -20.75, 80.0, 80.0, -20.75};
  kestrine::testing::ScratchFolder dir;
  std::ofstream(dir / "outline.dxf", std::ios::binary)
      << qel::gridproc::dxf_header() << qel::gridproc::dxf_polyline(1, x, y)
      << qel::gridproc::dxf_polyline(2, y, x) << qel::gridproc::dxf_trailer();
  const auto r = read_dxf_polyline(dir / "outline.dxf", 0.001, true);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.x, x);
  EXPECT_EQ(r.y, y);
}

TEST(DxfPolyline, MissingFileFailsAndCreatesNothing) {
  kestrine::testing::ScratchFolder dir;
  const auto r = read_dxf_polyline(dir / "absent.dxf", 0.01, true);
  EXPECT_EQ(r.status, -1);
  EXPECT_FALSE(fs::exists(dir / "absent.dxf"));
}

}  // namespace
