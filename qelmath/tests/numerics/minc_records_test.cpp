// Scattered-data records and the extent scan of the minimum-curvature gridding.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "../support/minc_test_util.h"
#include "gridio/file_names.h"
#include "support/scratch_folder.h"

namespace {

using minc_test::Record;
using qel::minc::RecordLayout;
using qel::minc::ScatteredPoint;
using qel::minc::ScatteredRecords;

std::vector<ScatteredPoint> read_all(const std::filesystem::path& path,
                                     const RecordLayout& layout) {
  qel::ByteFile f = minc_test::open_read(path);
  ScatteredRecords records(f, layout);
  EXPECT_TRUE(records.ok());
  std::vector<ScatteredPoint> out;
  ScatteredPoint p;
  while (records.next(p)) out.push_back(p);
  return out;
}

TEST(MincRecords, RecordLengthFollowsLayout) {
  EXPECT_EQ((RecordLayout{false, 2, 1, 0, 0}.record_bytes()), 16);
  EXPECT_EQ((RecordLayout{true, 1, 1, 0, 0}.record_bytes()), 20);
  EXPECT_EQ((RecordLayout{true, 3, 1, 0, 0}.record_bytes()), 28);
}

TEST(MincRecords, StrayTailByteIsIgnored) {
  kestrine::testing::ScratchFolder dir;
  minc_test::write_records(dir / "d.bin", {{1.5, 2.5, {7.0f, 8.0f}}}, false);
  {
    std::ofstream tail(dir / "d.bin", std::ios::binary | std::ios::app);
    tail.put('\x01');
  }
  ASSERT_EQ(std::filesystem::file_size(dir / "d.bin"), 17u);
  const auto pts = read_all(dir / "d.bin", {false, 2, 2, -1.0e32f, 0});
  ASSERT_EQ(pts.size(), 1u);
  EXPECT_EQ(pts[0].x, 1.5);
  EXPECT_EQ(pts[0].y, 2.5);
  EXPECT_EQ(pts[0].z, 8.0f);
}

TEST(MincRecords, DoubleCoordinatesKeepTheirPrecision) {
  kestrine::testing::ScratchFolder dir;
  const double x = 512345.123456789, y = 7012345.987654321;
  minc_test::write_records(dir / "d.bin", {{x, y, {3.0f}}, {x + 1, y - 1, {4.0f}}}, true);
  ASSERT_EQ(std::filesystem::file_size(dir / "d.bin"), 40u);
  const auto pts = read_all(dir / "d.bin", {true, 1, 1, -1.0e32f, 0});
  ASSERT_EQ(pts.size(), 2u);
  EXPECT_EQ(pts[0].x, x);
  EXPECT_EQ(pts[1].y, y - 1);
  EXPECT_EQ(pts[1].z, 4.0f);
}

TEST(MincRecords, UsableRecordsByValueAndTransform) {
  const float dummy = -9999.0f;
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    double x, y;
    float z;
    int32_t transform;
    bool usable;
  };
  const Case cases[] = {
      {"dummy exactly", 0, 0, dummy, 0, false},
      {"one ulp above dummy", 0, 0, std::nextafter(dummy, 0.0f), 0, true},
      {"one ulp below dummy", 0, 0, std::nextafter(dummy, -1.0e6f), 0, true},
      {"zero under log", 0, 0, 0.0f, 2, false},
      {"negative under log", 0, 0, -3.0f, 2, false},
      {"positive under log", 0, 0, 3.0f, 2, true},
      {"negative under signed log", 0, 0, -3.0f, 3, true},
      {"zero without transform", 0, 0, 0.0f, 0, true},
      {"NaN value", 0, 0, nan, 0, false},
      {"infinite value", 0, 0, inf, 0, false},
      {"NaN x", std::nan(""), 0, 1.0f, 0, false},
      {"infinite y", 0, -std::numeric_limits<double>::infinity(), 1.0f, 0, false},
  };
  kestrine::testing::ScratchFolder dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    minc_test::write_records(dir / "d.bin", {{c.x, c.y, {c.z}}}, true);
    EXPECT_EQ(read_all(dir / "d.bin", {true, 1, 1, dummy, c.transform}).size(), c.usable ? 1u : 0u);
  }
}

TEST(MincRecords, EmptyFileLeavesNoExtent) {
  kestrine::testing::ScratchFolder dir;
  minc_test::write_records(dir / "d.bin", {}, false);
  qel::ByteFile f = minc_test::open_read(dir / "d.bin");
  int32_t status = 99;
  const auto e =
      qel::minc::data_extents(f, {false, 2, 2, -1.0e32f, 0}, 0, 0, 1, 0, 0, 1, 1, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(e.umin, 1.0e32);
  EXPECT_EQ(e.umax, -1.0e32);
  EXPECT_EQ(e.vmin, 1.0e32);
  EXPECT_EQ(e.vmax, -1.0e32);
  EXPECT_FALSE(e.usable());
}

TEST(MincRecords, ExtentsInCellsOfTheFrame) {
  kestrine::testing::ScratchFolder dir;
  // Points around (100, 200) with cells of 2 x 4.
  minc_test::write_records(dir / "d.bin",
                           {{110, 200, {1.0f}}, {100, 220, {2.0f}}, {90, 180, {-1.0e32f}}}, false);
  struct Case {
    const char* name;
    float phi, s, c;
    double umin, umax, vmin, vmax;
  };
  const float s90 = std::sin(90.0f * 3.1415925f / 180.0f),
              c90 = std::cos(90.0f * 3.1415925f / 180.0f);
  const Case cases[] = {
      // Below a tenth of a degree the sine and cosine passed are not used.
      {"unrotated", 0.05f, 0.5f, 0.8f, 0.0, 5.0, 0.0, 5.0},
      // A quarter turn: u follows y, v follows -x.
      {"quarter turn", 90.0f, s90, c90, 0.0, 10.0, -2.5, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qel::ByteFile f = minc_test::open_read(dir / "d.bin");
    int32_t status = 99;
    const auto e = qel::minc::data_extents(f, {false, 1, 1, -1.0e32f, 0}, c.phi, c.s, c.c, 100, 200,
                                           2, 4, status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(e.umin, c.umin, 1e-5);
    EXPECT_NEAR(e.umax, c.umax, 1e-5);
    EXPECT_NEAR(e.vmin, c.vmin, 1e-5);
    EXPECT_NEAR(e.vmax, c.vmax, 1e-5);
  }
}

TEST(MincRecords, NoReadBufferReadsNothing) {
  kestrine::testing::ScratchFolder dir;
  minc_test::write_records(dir / "d.bin", {{1, 2, {3.0f}}, {4, 5, {6.0f}}}, false);
  qel::ByteFile f = minc_test::open_read(dir / "d.bin");
  minc_test::BudgetScope budget(0);
  int32_t status = 0;
  const auto e =
      qel::minc::data_extents(f, {false, 1, 1, -1.0e32f, 0}, 0, 0, 1, 0, 0, 1, 1, status);
  EXPECT_LT(status, 0);
  EXPECT_EQ(e.umin, 1.0e32);
  EXPECT_EQ(e.vmax, -1.0e32);
}

TEST(MincRecords, ScratchFileHasNoNameAndWorks) {
  const auto count_entries = [] {
    size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(qel::temp_folder()))
      if (e.path().filename().string().rfind("~minc", 0) == 0) ++n;
    return n;
  };
  const size_t before = count_entries();
  qel::ByteFile f;
  ASSERT_TRUE(qel::minc::open_scratch(f));
  EXPECT_EQ(count_entries(), before);
  EXPECT_FALSE(std::filesystem::exists(f.path()));
  const float row[3] = {1.0f, 2.0f, 3.0f};
  ASSERT_TRUE(f.write_at(3'000'000'000LL, row, sizeof row));  // beyond 32-bit offsets
  float back[3] = {};
  ASSERT_TRUE(f.read_at(3'000'000'000LL, back, sizeof back));
  EXPECT_EQ(back[2], 3.0f);
}

}  // namespace
