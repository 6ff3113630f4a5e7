// The grid writers: sources and row orders, dummies, back-transforms, ranges, names.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "common/work_memory.h"
#include "../support/gridfile_test_util.h"
#include "common/dummy_values.h"
#include "gridio/grid_writers.h"
#include "qelmath/qel_gridfile.h"

namespace {

using namespace gridfile_test;
using qel::ByteFile;
using qel::UnitTable;

constexpr float kE = 2.7182817f;

struct RealOut {
  int32_t status = 99;
  float zmin = 0, zmax = 0;
  std::vector<uint8_t> bytes;
};

RealOut geoout(const fs::path& p, int32_t mode, int32_t ne, int32_t nv,
               const std::vector<float>& values, int32_t kx, float dummy = -1.0E32f,
               int32_t transform = 0, float zmin_in = 0) {
  RealOut r;
  const std::string name = p.string();
  double x0 = 10, y0 = 20, de = 2, dv = 3;
  r.zmin = zmin_in;
  GEOOUT(name.data(), static_cast<int32_t>(name.size()), &mode, &ne, &nv,
         values.empty() ? nullptr : values.data(), &kx, &x0, &y0, &de, &dv, &dummy, &transform,
         &r.zmin, &r.zmax, &r.status);
  if (fs::exists(p)) r.bytes = read_bytes(p);
  return r;
}

TEST(GridfileWriters, RealGridFromEverySource) {
  ScratchDir dir;
  // 3 columns, 2 rows; row 1 (south) is 1 2 3.
  const std::vector<float> rows{1, 2, 3, 4, 5, 6};
  const std::vector<float> north_first{4, 5, 6, 1, 2, 3};
  const std::vector<float> by_column{1, 4, 2, 5, 3, 6};
  std::vector<uint8_t> bare(24);
  std::memcpy(bare.data(), rows.data(), 24);
  write_bytes(dir / "rows.bin", bare);
  const int32_t unit = UnitTable::instance().free_unit();
  ASSERT_TRUE(UnitTable::instance().open(unit, dir / "rows.bin", ByteFile::Mode::Read));

  struct Case {
    const char* what;
    int32_t mode, kx;
    std::vector<float> values, file_order;
    int32_t stored_kx;
  };
  const Case cases[] = {
      {"rows south first, KX 1", 0, 1, rows, rows, 1},
      {"rows south first, KX -2", 0, -2, rows, north_first, -2},
      {"rows south first, KX 0", 0, 0, rows, north_first, -2},
      {"rows north first", -1, 1, north_first, rows, 1},
      {"columns (no unit 55)", 55, 1, by_column, rows, 1},
      {"open unit", unit, 1, {}, rows, 1},
      {"open unit, KX -2", unit, -2, {}, north_first, -2},
  };
  for (const auto& c : cases) {
    const RealOut r = geoout(dir / "g.grd", c.mode, 3, 2, c.values, c.kx);
    ASSERT_EQ(r.status, 0) << c.what;
    ASSERT_EQ(r.bytes.size(), 512u + 24u) << c.what;
    EXPECT_EQ(at<int32_t>(r.bytes, 0), 4) << c.what;
    EXPECT_EQ(at<int32_t>(r.bytes, 4), 2) << c.what;
    EXPECT_EQ(at<int32_t>(r.bytes, 16), c.stored_kx) << c.what;
    EXPECT_EQ(at<double>(r.bytes, 36), 10.0) << c.what;
    EXPECT_EQ(at<double>(r.bytes, 28), 3.0) << c.what;
    EXPECT_EQ(data_of<float>(r.bytes), c.file_order) << c.what;
    EXPECT_EQ(r.zmin, 1.0f) << c.what;
    EXPECT_EQ(r.zmax, 6.0f) << c.what;
    EXPECT_EQ(at<float>(r.bytes, 160), 1.0f) << c.what;
    EXPECT_EQ(at<float>(r.bytes, 164), 6.0f) << c.what;
  }
  // The unit stays open for its caller.
  EXPECT_TRUE(UnitTable::instance().connected(unit));
  UnitTable::instance().close(unit);
}

TEST(GridfileWriters, RealDummiesAndBackTransforms) {
  ScratchDir dir;
  struct Case {
    const char* what;
    float dummy;
    int32_t transform;
    std::vector<float> in, out;
    float zmin, zmax;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {"dummy 0", 0.0f, 0, {0, 1, -2, 0}, {-1.0E32f, 1, -2, -1.0E32f}, -2, 1},
      {"dummy -1.0E32",
       -1.0E32f,
       0,
       {-9.99E31f, -1.0E32f, 7, 3},
       {-9.99E31f, -1.0E32f, 7, 3},
       3,
       7},
      {"natural log", -1.0E32f, 2, {1, 0, -1.0E32f, 0}, {kE, 1, -1.0E32f, 1}, 1, kE},
      {"signed log", -1.0E32f, 3, {0.5f, 1, 2, -2}, {0.5f, 1, kE, -kE}, -kE, kE},
      {"not numbers", -1.0E32f, 0, {nan, 4, INFINITY, 5}, {-1.0E32f, 4, -1.0E32f, 5}, 4, 5},
      {"all dummies",
       -5.0f,
       0,
       {-5, -5, -5, -5},
       {-1.0E32f, -1.0E32f, -1.0E32f, -1.0E32f},
       1.0E32f,
       -1.0E32f},
  };
  for (const auto& c : cases) {
    const RealOut r = geoout(dir / "t.grd", 0, 2, 2, c.in, 1, c.dummy, c.transform);
    ASSERT_EQ(r.status, 0) << c.what;
    EXPECT_EQ(data_of<float>(r.bytes), c.out) << c.what;
    EXPECT_EQ(r.zmin, c.zmin) << c.what;
    EXPECT_EQ(r.zmax, c.zmax) << c.what;
    EXPECT_EQ(at<float>(r.bytes, 160), c.zmin) << c.what;
    EXPECT_EQ(at<float>(r.bytes, 164), c.zmax) << c.what;
  }
  EXPECT_FLOAT_EQ(qel::dummy_tolerance(-1.0E32f), std::ldexp(1.0f, 84));
}

TEST(GridfileWriters, RealGridNamesOverwriteAndConstants) {
  ScratchDir dir;
  // A one-character name is refused and creates nothing.
  const RealOut shortname = geoout("g", 0, 1, 1, {1}, 1);
  EXPECT_EQ(shortname.status, -1);
  EXPECT_FALSE(fs::exists(dir / "g"));
  // A folder that does not exist cannot be written.
  EXPECT_EQ(geoout(dir / "no/such/g.grd", 0, 1, 1, {1}, 1).status, -1);

  // Written over a longer file, the output is cut to its own size.
  write_bytes(dir / "old.grd", std::vector<uint8_t>(5000, 0xAB));
  const RealOut over = geoout(dir / "old.grd", 0, 2, 1, {1, 2}, 1);
  EXPECT_EQ(over.status, 0);
  EXPECT_EQ(over.bytes.size(), 520u);

  // The constant source fills every cell with the constant given in ZMIN.
  const RealOut k = geoout(dir / "k.grd", -999, 2, 2, {}, 1, -1.0E32f, 2, 7.5f);
  EXPECT_EQ(k.status, 0);
  EXPECT_EQ(data_of<float>(k.bytes), (std::vector<float>{7.5f, 7.5f, 7.5f, 7.5f}));
  EXPECT_EQ(k.zmin, 7.5f);
  EXPECT_EQ(k.zmax, 7.5f);

  // The single-precision form writes the same file from REAL*4 georeference.
  const std::string name = (dir / "s.grd").string();
  int32_t mode = 0, ne = 3, nv = 2, kx = 1, transform = 0, status = 9;
  float x0 = 10, y0 = 20, de = 2, dv = 3, dummy = -1.0E32f, zmin = 0, zmax = 0;
  const std::vector<float> v{1, 2, 3, 4, 5, 6};
  GEOOUTS(name.data(), static_cast<int32_t>(name.size()), &mode, &ne, &nv, v.data(), &kx, &x0, &y0,
          &de, &dv, &dummy, &transform, &zmin, &zmax, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(read_bytes(dir / "s.grd"), geoout(dir / "d.grd", 0, 3, 2, v, 1).bytes);
}

struct ShortOut {
  int32_t status = 99;
  float zmin = 0, zmax = 0;
};

ShortOut geoouti2(const std::string& name, int32_t mode, int32_t layout, int32_t ne, int32_t nv,
                  const std::vector<int16_t>& rows, const std::vector<int16_t>& columns,
                  int32_t offset = 0, int16_t dummy = -9999, int32_t transform = 0) {
  ShortOut r;
  double x0 = 1, y0 = 2, de = 3, dv = 4;
  GEOOUTI2(name.data(), static_cast<int32_t>(name.size()), &mode, &layout, &ne, &nv,
           rows.empty() ? nullptr : rows.data(), columns.empty() ? nullptr : columns.data(),
           &offset, &x0, &y0, &de, &dv, &dummy, &transform, &r.zmin, &r.zmax, &r.status);
  return r;
}

TEST(GridfileWriters, ShortGridLayoutsFromArraysAndUnits) {
  ScratchDir dir;
  // 3 columns, 2 rows; grid row 1 (south) is 1 2 3, row 2 is 4 5 6.
  struct Layout {
    int32_t code;
    std::vector<int16_t> stored;
  };
  const Layout layouts[] = {
      {1, {1, 2, 3, 4, 5, 6}},
      {-2, {4, 5, 6, 1, 2, 3}},
      {-1, {1, 4, 2, 5, 3, 6}},
      {2, {4, 1, 5, 2, 6, 3}},
  };
  const std::vector<int16_t> expected{1, 2, 3, 4, 5, 6};
  for (const auto& l : layouts) {
    SCOPED_TRACE(l.code);
    const bool columns = l.code == -1 || l.code == 2;
    const auto a = geoouti2((dir / "a.grd").string(), 0, l.code, 3, 2,
                            columns ? std::vector<int16_t>{} : l.stored,
                            columns ? l.stored : std::vector<int16_t>{});
    ASSERT_EQ(a.status, 0);
    const auto bytes = read_bytes(dir / "a.grd");
    ASSERT_EQ(bytes.size(), 512u + 12u);
    EXPECT_EQ(data_of<int16_t>(bytes), expected);
    EXPECT_EQ(at<int32_t>(bytes, 0), 2);
    EXPECT_EQ(at<int32_t>(bytes, 4), 1);
    EXPECT_EQ(at<int32_t>(bytes, 16), 1);
    // Integer statistics as 4-byte integers, as integer-grid readers take them.
    EXPECT_EQ(at<int32_t>(bytes, 160), 1);
    EXPECT_EQ(at<int32_t>(bytes, 164), 6);
    EXPECT_EQ(a.zmin, 1.0f);
    EXPECT_EQ(a.zmax, 6.0f);

    // The same values in a file on a unit, behind 6 bytes of something else, held in
    // memory and (with no memory to spare) read where needed.
    std::vector<uint8_t> file(6, 0x55);
    file.resize(6 + 12);
    std::memcpy(file.data() + 6, l.stored.data(), 12);
    write_bytes(dir / "in.bin", file);
    const int32_t unit = UnitTable::instance().free_unit();
    ASSERT_TRUE(UnitTable::instance().open(unit, dir / "in.bin", ByteFile::Mode::Read));
    for (int64_t budget : {int64_t{-1}, int64_t{0}}) {
      qel::set_work_memory_budget(budget);
      const auto u = geoouti2((dir / "u.grd").string(), unit, l.code, 3, 2, {}, {}, 6);
      qel::set_work_memory_budget(-1);
      EXPECT_EQ(u.status, 0) << budget;
      EXPECT_EQ(read_bytes(dir / "u.grd"), bytes) << budget;
    }
    UnitTable::instance().close(unit);
  }
}

TEST(GridfileWriters, ShortGridDummiesTransformsAndFailures) {
  ScratchDir dir;
  const std::string name = (dir / "s.grd").string();
  // DUMMY 0 marks zeros; a back-transformed 3 is e cubed truncated.
  auto r = geoouti2(name, 0, 1, 2, 1, {0, 3}, {}, 0, 0, 2);
  EXPECT_EQ(r.status, 0);
  auto bytes = read_bytes(name);
  EXPECT_EQ(data_of<int16_t>(bytes), (std::vector<int16_t>{-32767, 20}));
  EXPECT_EQ(r.zmin, 20.0f);
  EXPECT_EQ(r.zmax, 20.0f);
  EXPECT_EQ(qel::back_transform_i2(2, 3), 2);
  EXPECT_EQ(qel::back_transform_i2(-3, 3), -7);
  EXPECT_EQ(qel::back_transform_i2(0, 3), 0);
  EXPECT_EQ(qel::back_transform_i2(40, 2), 32767);  // held within 16 bits

  // All dummies: the range stays at its start and the header carries the no-statistics mark.
  r = geoouti2(name, 0, 1, 2, 1, {7, 7}, {}, 0, 7);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.zmin, 1.0E30f);
  EXPECT_EQ(r.zmax, -1.0E30f);
  bytes = read_bytes(name);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 160, bytes.begin() + 164),
            (std::vector<uint8_t>{0x00, 0x80, 0xFF, 0xFF}));

  // An empty name writes outfile.grd in the current folder.
  r = geoouti2("", 0, 1, 1, 1, {5}, {});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(fs::exists(dir / "outfile.grd"));

  // A unit with no file, and a file that cannot be opened, write nothing and say so.
  r = geoouti2((dir / "seven.grd").string(), 7, 1, 1, 1, {5}, {});
  EXPECT_EQ(r.status, -1);
  EXPECT_FALSE(fs::exists(dir / "seven.grd"));
  r = geoouti2((dir / "no/such.grd").string(), 0, 1, 1, 1, {5}, {});
  EXPECT_EQ(r.status, -1);

  // A unit whose file holds fewer values than the grid needs leaves no output.
  write_bytes(dir / "few.bin", std::vector<uint8_t>(4, 0));
  const int32_t unit = UnitTable::instance().free_unit();
  ASSERT_TRUE(UnitTable::instance().open(unit, dir / "few.bin", ByteFile::Mode::Read));
  r = geoouti2((dir / "few.grd").string(), unit, 1, 2, 2, {}, {});
  EXPECT_EQ(r.status, -1);
  EXPECT_FALSE(fs::exists(dir / "few.grd"));
  UnitTable::instance().close(unit);

  // The single-precision form.
  int32_t mode = 0, layout = -2, ne = 1, nv = 2, offset = 0, transform = 0, status = 9;
  float x0 = 1, y0 = 2, de = 3, dv = 4, zmin, zmax;
  int16_t dummy = -1;
  const std::vector<int16_t> rows{8, 9};
  GEOOUTI2S(name.data(), static_cast<int32_t>(name.size()), &mode, &layout, &ne, &nv, rows.data(),
            nullptr, &offset, &x0, &y0, &de, &dv, &dummy, &transform, &zmin, &zmax, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(data_of<int16_t>(read_bytes(name)), (std::vector<int16_t>{9, 8}));
  EXPECT_EQ(zmin, 8.0f);
  EXPECT_EQ(zmax, 9.0f);
}

}  // namespace
