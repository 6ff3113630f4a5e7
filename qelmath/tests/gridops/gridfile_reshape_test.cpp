// Flip, trim, valid-data limits and the rewrite into rows from the south.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "../support/gridfile_test_util.h"
#include "qelmath/qel_gridfile.h"

namespace {

using namespace gridfile_test;
namespace gs = qel::geosoft;

void geoflip(const std::string& in, const std::string& out) {
  GEOFLIP(in.data(), static_cast<int32_t>(in.size()), out.data(), static_cast<int32_t>(out.size()));
}

int32_t geotrim(const std::string& in, const std::string& out) {
  int32_t status = 0;
  GEOTRIM(in.data(), static_cast<int32_t>(in.size()), out.data(), static_cast<int32_t>(out.size()),
          &status);
  return status;
}

void geovalid(const std::string& in) { GEOVALID(in.data(), static_cast<int32_t>(in.size())); }

gs::Header header_of(const fs::path& p) {
  const auto b = read_bytes(p);
  gs::HeaderBytes hb;
  std::copy(b.begin(), b.begin() + 512, hb.begin());
  return gs::decode_header(hb);
}

TEST(GridfileFlip, QuarterTurnFromEitherRowOrder) {
  ScratchDir dir;
  auto h = real_header(3, 2, 1);
  h.x0 = 100, h.y0 = 200, h.de = 10, h.dv = 20;
  h.zmin = 1, h.zmax = 6;
  write_grid(dir / "south.grd", h, std::vector<float>{1, 2, 3, 4, 5, 6});
  h.kx = -2;
  write_grid(dir / "north.grd", h, std::vector<float>{4, 5, 6, 1, 2, 3});

  geoflip((dir / "south.grd").string(), (dir / "a.grd").string());
  geoflip((dir / "north.grd").string(), (dir / "b.grd").string());
  const auto a = read_bytes(dir / "a.grd");
  EXPECT_EQ(a, read_bytes(dir / "b.grd"));
  const gs::Header o = header_of(dir / "a.grd");
  EXPECT_EQ(o.ne, 2);
  EXPECT_EQ(o.nv, 3);
  EXPECT_EQ(o.kx, -2);
  EXPECT_EQ(o.x0, 220.0);
  EXPECT_EQ(o.y0, 100.0);
  EXPECT_EQ(o.de, 20.0);
  EXPECT_EQ(o.dv, 10.0);
  EXPECT_EQ(o.zmin, 1.0f);
  EXPECT_EQ(o.zmax, 6.0f);
  EXPECT_EQ(data_of<float>(a), (std::vector<float>{6, 3, 5, 2, 4, 1}));

  // Two-byte elements move as two-byte elements.
  auto h2 = real_header(3, 2, 1);
  h2.sf = 1;
  write_grid(dir / "short.grd", h2, std::vector<int16_t>{1, 2, 3, 4, 5, 6});
  geoflip((dir / "short.grd").string(), (dir / "c.grd").string());
  const auto c = read_bytes(dir / "c.grd");
  EXPECT_EQ(c.size(), 512u + 12u);
  EXPECT_EQ(data_of<int16_t>(c), (std::vector<int16_t>{6, 3, 5, 2, 4, 1}));
}

TEST(GridfileFlip, RealGridKeepsEveryValueOnItsTurnedNode) {
  ScratchDir dir;
  const std::string in = testdata("geosoft-grids/om_float.grd");
  geoflip(in, (dir / "f.grd").string());
  qel::ByteFile src, out;
  ASSERT_TRUE(src.open(in, qel::ByteFile::Mode::Read));
  ASSERT_TRUE(out.open(dir / "f.grd", qel::ByteFile::Mode::Read));
  gs::Header hi, ho;
  ASSERT_TRUE(gs::read_header(src, hi));
  ASSERT_TRUE(gs::read_header(out, ho));
  ASSERT_EQ(ho.ne, hi.nv);
  ASSERT_EQ(ho.nv, hi.ne);
  // Input (x, y) lands at x' = 2 (Y0 + (NV-1) DV) - y, y' = x.
  for (int32_t r = 0; r < hi.nv; ++r) {
    for (int32_t c = 0; c < hi.ne; ++c) {
      const double x = hi.x0 + c * hi.de, y = hi.y0 + r * hi.dv;
      const double xo = 2 * (hi.y0 + (hi.nv - 1) * hi.dv) - y, yo = x;
      const auto co = static_cast<int32_t>(std::lround((xo - ho.x0) / ho.de));
      const auto ro = static_cast<int32_t>(std::lround((yo - ho.y0) / ho.dv));
      ASSERT_EQ(gs::element_value(c, r, 4, hi.kx, false, &src, hi.ne, hi.nv, {}, {}),
                gs::element_value(co, ro, 4, ho.kx, false, &out, ho.ne, ho.nv, {}, {}))
          << r << "," << c;
    }
  }
}

TEST(GridfileFlip, FailuresLeaveNoOutput) {
  ScratchDir dir;
  auto bad = real_header(3, 2, 1);
  bad.dv = -1.5;
  write_grid(dir / "bad.grd", bad, std::vector<float>{1, 2, 3, 4, 5, 6});
  write_grid(dir / "short.grd", real_header(3, 2, 1), std::vector<float>{1, 2, 3});
  struct Case {
    const char* what;
    std::string in;
  };
  for (const Case& c : {Case{"rejected header", (dir / "bad.grd").string()},
                        Case{"short data", (dir / "short.grd").string()},
                        Case{"missing input", (dir / "none.grd").string()}}) {
    // A stale output of an earlier run must not pass for this call's result.
    write_bytes(dir / "out.grd", std::vector<uint8_t>(600, 1));
    geoflip(c.in, (dir / "out.grd").string());
    EXPECT_FALSE(fs::exists(dir / "out.grd")) << c.what;
  }
  // An output naming the input is refused and the input kept.
  const auto before = read_bytes(dir / "short.grd");
  geoflip((dir / "short.grd").string(), (dir / "short.grd").string());
  EXPECT_EQ(read_bytes(dir / "short.grd"), before);
  // A one-character output name writes outfile.grd in the current folder.
  write_grid(dir / "ok.grd", real_header(2, 2), std::vector<float>{1, 2, 3, 4});
  geoflip((dir / "ok.grd").string(), "x");
  EXPECT_TRUE(fs::exists(dir / "outfile.grd"));
}

struct Limits {
  int32_t colmin = -7, colmax = -7, rowmin = -7, rowmax = -7, status = 0;
  bool operator==(const Limits&) const = default;
};

Limits geolimits(const fs::path& p) {
  Limits l;
  const std::string in = p.string();
  GEOLIMITS(in.data(), static_cast<int32_t>(in.size()), &l.colmin, &l.colmax, &l.rowmin, &l.rowmax,
            &l.status);
  return l;
}

TEST(GridfileLimits, BlockOfValidCells) {
  ScratchDir dir;
  std::vector<float> one(10 * 6, -1.0E32f);
  one[2 * 10 + 4] = 3.0f;  // stored row 3, column 5
  std::vector<float> weak(3 * 3, -1.0E32f);
  weak[1 * 3 + 0] = -5.0E31f;  // counts as data here
  struct Case {
    const char* what;
    int32_t ne, nv;
    std::vector<float> data;
    Limits expected;
  };
  const Case cases[] = {
      {"one cell", 10, 6, one, {5, 5, 3, 3, 0}},
      {"all dummy 4x4", 4, 4, std::vector<float>(16, -1.0E32f), {4, 1, 4, 1, -1}},
      {"all dummy 1x1", 1, 1, {-1.0E32f}, {1, 1, 1, 1, 0}},
      {"-5.0E31", 3, 3, weak, {1, 1, 2, 2, 0}},
  };
  for (const auto& c : cases) {
    write_grid(dir / "l.grd", real_header(c.ne, c.nv, -2), c.data);
    EXPECT_EQ(geolimits(dir / "l.grd"), c.expected) << c.what;
  }
  const Limits missing = geolimits(dir / "none.grd");
  EXPECT_EQ(missing.status, -1);
  EXPECT_EQ(missing.colmin, -7);

  // A grid from another program: the block from its own valid cells.
  std::ifstream text(testdata("geosoft-grids/om_expected.txt"));
  Limits expected{50, 1, 49, 1, 0};
  for (int32_t r = 1; r <= 49; ++r)
    for (int32_t c = 1; c <= 50; ++c) {
      std::string w;
      text >> w;
      if (w == "nan") continue;
      expected.colmin = std::min(expected.colmin, c),
      expected.colmax = std::max(expected.colmax, c);
      expected.rowmin = std::min(expected.rowmin, r),
      expected.rowmax = std::max(expected.rowmax, r);
    }
  EXPECT_EQ(geolimits(testdata("geosoft-grids/om_float.grd")), expected);
}

TEST(GridfileTrim, CutsToTheValidBlock) {
  ScratchDir dir;
  std::vector<float> data(100, -1.0E32f);
  for (int r = 2; r <= 8; ++r)
    for (int c = 3; c <= 6; ++c) data[(r - 1) * 10 + (c - 1)] = static_cast<float>(r * 10 + c);
  data[7 * 10 + 5] = -5.0E31f;  // stored row 8, column 6: data for the trim
  for (int32_t kx : {1, -2}) {
    SCOPED_TRACE(kx);
    write_grid(dir / "in.grd", real_header(10, 10, kx), data);
    // A longer file under the output name is replaced whole.
    write_bytes(dir / "out.grd", std::vector<uint8_t>(9000, 7));
    EXPECT_EQ(geotrim((dir / "in.grd").string(), (dir / "out.grd").string()), 0);
    const auto b = read_bytes(dir / "out.grd");
    ASSERT_EQ(b.size(), 512u + 4 * 7 * 4);
    const gs::Header o = header_of(dir / "out.grd");
    EXPECT_EQ(o.ne, 4);
    EXPECT_EQ(o.nv, 7);
    EXPECT_EQ(o.kx, kx);
    EXPECT_EQ(o.x0, 2.0);
    EXPECT_EQ(o.y0, kx == 1 ? 1.0 : 2.0);
    EXPECT_EQ(o.zmed, -1.0E32f);
    const auto v = data_of<float>(b);
    EXPECT_EQ(v.front(), 23.0f);
    EXPECT_EQ(v.back(), -5.0E31f);

    // In place: the output may be the input itself.
    EXPECT_EQ(geotrim((dir / "in.grd").string(), (dir / "in.grd").string()), 0);
    EXPECT_EQ(read_bytes(dir / "in.grd"), b);
  }
}

TEST(GridfileTrim, IntegerDummiesAndFailures) {
  ScratchDir dir;
  auto h = real_header(3, 1, 1);
  h.sf = 1;
  write_grid(dir / "i2.grd", h, std::vector<int16_t>{-32767, -32766, -32767});
  EXPECT_EQ(geotrim((dir / "i2.grd").string(), (dir / "o2.grd").string()), 0);
  EXPECT_EQ(data_of<int16_t>(read_bytes(dir / "o2.grd")), (std::vector<int16_t>{-32766}));
  write_grid(dir / "i4.grd", h, std::vector<int32_t>{-2147483646, -2147483647, -2147483647});
  EXPECT_EQ(geotrim((dir / "i4.grd").string(), (dir / "o4.grd").string()), 0);
  EXPECT_EQ(data_of<int32_t>(read_bytes(dir / "o4.grd")), (std::vector<int32_t>{-2147483646}));
  EXPECT_EQ(header_of(dir / "o4.grd").x0, 0.0);

  auto bad = real_header(2, 1, 1);
  bad.de = 0;
  write_grid(dir / "bad.grd", bad, std::vector<float>{1, 2});
  write_grid(dir / "none.grd", real_header(2, 1), std::vector<float>{-1.0E32f, -1.0E32f});
  write_grid(dir / "short.grd", real_header(2, 3), std::vector<float>{1, 2});
  for (const char* in : {"bad.grd", "none.grd", "short.grd", "missing.grd"}) {
    EXPECT_EQ(geotrim((dir / in).string(), (dir / "t.grd").string()), -1) << in;
    EXPECT_FALSE(fs::exists(dir / "t.grd")) << in;
  }
}

TEST(GridfileValid, RowsFromTheSouth) {
  ScratchDir dir;
  // Already from the south: not a byte changes.
  auto h = real_header(2, 3, 1);
  h.zmed = 4, h.zmean = 5;
  write_grid(dir / "s.grd", h, std::vector<float>{1, 2, 3, 4, 5, 6});
  const auto before = read_bytes(dir / "s.grd");
  geovalid((dir / "s.grd").string());
  EXPECT_EQ(read_bytes(dir / "s.grd"), before);

  for (int es : {4, 2}) {
    SCOPED_TRACE(es);
    auto n = real_header(2, 3, -2);
    n.zmed = 4, n.zmean = 5, n.zmin = 1, n.zmax = 6;
    if (es == 4) {
      write_grid(dir / "n.grd", n, std::vector<float>{1, 2, 3, 4, 5, 6});
    } else {
      n.sf = 1;
      write_grid(dir / "n.grd", n, std::vector<int16_t>{1, 2, 3, 4, 5, 6});
    }
    const auto size = fs::file_size(dir / "n.grd");
    geovalid((dir / "n.grd").string());
    const auto b = read_bytes(dir / "n.grd");
    EXPECT_EQ(b.size(), size);
    const gs::Header o = header_of(dir / "n.grd");
    EXPECT_EQ(o.kx, 1);
    EXPECT_EQ(o.zmin, 1.0f);
    EXPECT_EQ(o.zmed, -1.0E32f);
    EXPECT_EQ(o.zmean, -1.0E32f);
    if (es == 4)
      EXPECT_EQ(data_of<float>(b), (std::vector<float>{5, 6, 3, 4, 1, 2}));
    else
      EXPECT_EQ(data_of<int16_t>(b), (std::vector<int16_t>{5, 6, 3, 4, 1, 2}));
  }
}

TEST(GridfileValid, LeavesFilesItCannotRewriteUntouched) {
  ScratchDir dir;
  auto bytes1 = real_header(2, 2, -2);
  auto bad = real_header(2, 2, -2);
  bad.nv = 0;
  write_grid(dir / "es1.grd", bytes1, std::vector<int8_t>{1, 2, 3, 4});
  write_grid(dir / "bad.grd", bad, std::vector<float>{1, 2, 3, 4});
  write_grid(dir / "short.grd", real_header(2, 3, -2), std::vector<float>{1, 2, 3, 4});
  for (const char* name : {"es1.grd", "bad.grd", "short.grd"}) {
    const auto before = read_bytes(dir / name);
    geovalid((dir / name).string());
    EXPECT_EQ(read_bytes(dir / name), before) << name;
  }
  // No scratch file is left beside the grids.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 3);
}

}  // namespace
