#include <gtest/gtest.h>

#include <cmath>

#include "../support/gridheader_test_util.h"
#include "support/test_data.h"

using namespace gridheader_test;

namespace {

std::string geosoft_dir() { return kestrine::testing::testdata("geosoft-grids").string() + "/"; }

TEST(GridHeaderGeosoft, RealFiles) {
  struct Case {
    const char* file;
    int size, sense, nx, ny;
    double dummy;
  };
  const Case cases[] = {
      {"om_float.grd", 4, 1, 50, 49, -1.0E32},    {"om_double.grd", 8, 1, 50, 49, -1.0E32},
      {"om_short.grd", 2, 1, 50, 49, -32767},     {"om_byte.grd", 1, 1, 50, 49, -127},
      {"om_long.grd", 4, 1, 50, 49, -2147483647}, {"om_compress.grd", -4, 1, 50, 49, -1.0E32},
      {"om_order.grd", 8, -1, 50, 49, -1.0E32},
  };
  for (const auto& c : cases) {
    auto r = read(geosoft_dir() + c.file);
    ASSERT_EQ(r.status, 0) << c.file;
    EXPECT_EQ(r.ih(1), 2) << c.file;
    EXPECT_EQ(r.ih(4), 512) << c.file;
    EXPECT_EQ(r.ih(5), c.size) << c.file;
    EXPECT_EQ(r.ih(6), c.sense) << c.file;
    EXPECT_EQ(r.ih(8), c.nx) << c.file;
    EXPECT_EQ(r.ih(9), c.ny) << c.file;
    EXPECT_EQ(r.dh(7), c.dummy) << c.file;
    EXPECT_EQ(r.dh(1), 1.0) << c.file;
    EXPECT_EQ(r.dh(3), -24.0) << c.file;
    EXPECT_EQ(r.dh(2), 50.0) << c.file;
    EXPECT_EQ(r.dh(4), 24.0) << c.file;
    EXPECT_EQ(r.dh(5), 1.0) << c.file;
  }
}

TEST(GridHeaderGeosoft, StoredStatisticsOfRealFiles) {
  // The limits of the grid are -0.993 and 45.26; integer grids hold them as scaled
  // cells of their own size.
  for (const char* f : {"om_float.grd", "om_short.grd", "om_long.grd", "om_byte.grd"}) {
    auto r = read(geosoft_dir() + f);
    ASSERT_EQ(r.status, 0) << f;
    const double step = 1.0 / r.dh(9) + 1e-3;
    EXPECT_NEAR(r.dh(10), -0.9929, step) << f;
    EXPECT_NEAR(r.dh(11), 45.259, step) << f;
  }
  // A double grid without statistics keeps its dummy in all four slots.
  auto d = read(geosoft_dir() + "om_double.grd");
  for (int k = 10; k <= 15; ++k) EXPECT_EQ(d.dh(k), -1.0E32) << k;
}

HeaderBytes geosoft(int32_t es, int32_t sf, int32_t ne, int32_t nv, int32_t kx) {
  HeaderBytes b(600);
  b.le(0, es).le(4, sf).le(8, ne).le(12, nv).le(16, kx);
  b.le(20, 2.5).le(28, 4.0).le(36, 100.0).le(44, 200.0).le(60, 0.0).le(68, 1.0);
  return b;
}

TEST(GridHeaderGeosoft, SyntheticHeaders) {
  HeaderScratchDir dir;
  auto compressed = read(dir.write("c.grd", geosoft(1026, 1, 10, 5, 1).b));
  EXPECT_EQ(compressed.ih(5), -2);

  auto cols = read(dir.write("s.grd", geosoft(4, 2, 100, 50, -1).b));
  EXPECT_EQ(cols.ih(8), 50);
  EXPECT_EQ(cols.ih(9), 100);
  EXPECT_EQ(cols.dh(5), 4.0);
  EXPECT_EQ(cols.dh(6), 2.5);

  struct Dummy {
    int32_t es, sf;
    double dummy;
  };
  const Dummy dummies[] = {
      {2, 0, 65535}, {2, 1, -32767}, {4, 2, -1.0E32}, {1, 0, 255}, {4, 0, 4294967295.0}};
  for (const auto& d : dummies)
    EXPECT_EQ(read(dir.write("d.grd", geosoft(d.es, d.sf, 3, 3, 1).b)).dh(7), d.dummy) << d.es;

  auto none = geosoft(2, 1, 3, 3, 1);
  none.b[160] = 0x00, none.b[161] = 0x80, none.b[162] = 0xFF, none.b[163] = 0xFF;
  auto n = read(dir.write("n.grd", none.b));
  for (int k = 10; k <= 13; ++k) EXPECT_EQ(n.dh(k), -32767) << k;

  auto scaled = geosoft(4, 1, 3, 3, 1);
  scaled.le(60, 100.0).le(68, 10.0).le<int32_t>(160, 50).le<int32_t>(164, 70);
  scaled.le<int32_t>(184, 7);
  auto s = read(dir.write("z.grd", scaled.b));
  EXPECT_EQ(s.dh(10), 105.0);
  EXPECT_EQ(s.dh(11), 107.0);
  EXPECT_EQ(s.ih(3), 7);
}

// Counts straight from a file may be the most negative integers: the extent is still
// worked out, in doubles, with nothing wrapping round.
TEST(GridHeaderGeosoft, ExtremeCountsGiveTheirExtentWithoutOverflow) {
  HeaderScratchDir dir;
  const int32_t lowest = INT32_MIN;
  auto h = read(dir.write("x.grd", geosoft(4, 2, lowest, lowest, 1).b));
  EXPECT_EQ(h.dh(2), 100.0 + (static_cast<double>(lowest) - 1) * 2.5);
  EXPECT_EQ(h.dh(4), 200.0 + (static_cast<double>(lowest) - 1) * 4.0);
}

TEST(GridHeaderGeosoft, RecordVariantRoundsTheCounts) {
  HeaderScratchDir dir;
  HeaderBytes b(400);
  b.be<int32_t>(0, 28).be<int32_t>(32, 28);
  // 0.1 spacing over 0..0.7 in single reals: the extent falls just short of 7 cells.
  b.be(4, 0.0f).be(8, 0.7f).be(12, 10.0f).be(16, 10.9f).be(20, 0.1f).be(24, 0.1f);
  b.be(28, -9999.0f);
  auto r = read(dir.write("r.bin", b.b));
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.ih(1), 2);
  EXPECT_EQ(r.ih(8), 8);
  EXPECT_EQ(r.ih(9), 10);
  EXPECT_EQ(r.ih(4), 36);
  EXPECT_EQ(r.ih(5), -4);
  EXPECT_EQ(r.ih(10), 4);
  EXPECT_EQ(r.dh(7), -9999.0);
  EXPECT_EQ(r.dh(11), -9999.0);
}

TEST(GridHeaderBinary, BgdEdgesBecomeCentres) {
  HeaderScratchDir dir;
  HeaderBytes b(600);
  b.text(0, "$$BGD");
  b.be(88, 0.0f).be(92, 100.0f).be(96, 50.0f).be(100, 90.0f);
  b.be<int32_t>(112, 4).be<int32_t>(116, 10).be(120, 10.0f).be(124, 10.0f);
  b.be(144, -3.0f).be(148, 8.0f).be(216, 30.0f).be(232, -99.0f);
  auto r = read(dir.write("b.bgd", b.b));
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.ih(1), 8);
  EXPECT_EQ(r.ih(8), 10);
  EXPECT_EQ(r.ih(9), 4);
  EXPECT_EQ(r.dh(1), 5.0);
  EXPECT_EQ(r.dh(2), 95.0);
  EXPECT_EQ(r.dh(3), 55.0);
  EXPECT_EQ(r.dh(4), 85.0);
  EXPECT_EQ(r.dh(10), -3.0);
  EXPECT_EQ(r.dh(16), 30.0);
  EXPECT_EQ(r.dh(7), -99.0);
  EXPECT_EQ(r.dh(13), -99.0);
}

// The framed little-endian records the grid viewer's Save Grid writes as $$BINARY$$:
// 7 x 5 cells of 25 by 50 from (500000, 7000000), rows from the north.
HeaderBytes dollar_binary_records() {
  HeaderBytes b(280 + 5 * (4 + 28 + 4), ' ');
  b.le<int32_t>(0, 72).text(4, "$$BINARY").le<int32_t>(12, 7).le<int32_t>(16, 5);
  for (int32_t k = 0; k < 4; ++k)
    b.le<int32_t>(static_cast<size_t>(20 + 4 * k), k == 0 ? 0 : k == 3 ? 3 : 1);
  for (size_t at = 48; at < 76; at += 4) b.le<int32_t>(at, 0);
  b.le<int32_t>(76, 72).le<int32_t>(80, 44).text(84, "????    Z   ").le<int32_t>(96, 2);
  b.le<int32_t>(100, 0).le(104, 500000.0f).le(108, 7000200.0f).le(112, 0.0f);
  b.le(116, 500150.0f).le(120, 7000000.0f).le(124, 0.0f).le<int32_t>(128, 44);
  b.le<int32_t>(132, 80).le<int32_t>(216, 80).le<int32_t>(220, 52).le(224, 25.0f).le(228, 50.0f);
  b.le(232, 0.0f).le(236, 0.0f).text(240, "M   ").le(244, 0.25f).le(248, 44.25f);
  b.text(252, "?                   ").le(272, -1.0E32f).le<int32_t>(276, 52);
  for (size_t row = 0; row < 5; ++row) {
    const size_t at = 280 + row * 36;
    b.le<int32_t>(at, 28).le<int32_t>(at + 32, 28);
    for (size_t c = 0; c < 7; ++c) b.le(at + 4 + 4 * c, static_cast<float>(10 * row + c));
  }
  return b;
}

TEST(GridHeaderBinary, DollarBinaryRecordsAsTheViewerWritesThem) {
  // Found by its content under the viewer's ".gdd", and read in this layout under the
  // format's own ".bgd" too; a record whose frame disagrees is no such file.
  HeaderScratchDir dir;
  const HeaderBytes b = dollar_binary_records();
  for (const char* name : {"r.gdd", "r.bgd"}) {
    auto r = read(dir.write(name, b.b));
    ASSERT_EQ(r.status, 0) << name;
    EXPECT_EQ(r.ih(1), 8) << name;
    EXPECT_EQ(r.ih(4), 280) << name;
    EXPECT_EQ(r.ih(5), 4) << name;
    EXPECT_EQ(r.ih(6), -2) << name;
    EXPECT_EQ(r.ih(8), 7) << name;
    EXPECT_EQ(r.ih(9), 5) << name;
    EXPECT_EQ(r.ih(10), 4) << name;
    EXPECT_EQ(r.ih(11), 4) << name;
    EXPECT_EQ(r.dh(1), 500000.0) << name;
    EXPECT_EQ(r.dh(2), 500150.0) << name;
    EXPECT_EQ(r.dh(3), 7000000.0) << name;
    EXPECT_EQ(r.dh(4), 7000200.0) << name;
    EXPECT_EQ(r.dh(5), 25.0) << name;
    EXPECT_EQ(r.dh(6), 50.0) << name;
    EXPECT_EQ(r.dh(10), 0.25) << name;
    EXPECT_EQ(r.dh(11), 44.25) << name;
    EXPECT_EQ(r.dh(7), static_cast<double>(-1.0E32f)) << name;
  }
  HeaderBytes broken = b;
  broken.le<int32_t>(216, 81);
  EXPECT_EQ(read(dir.write("x.bgd", broken.b)).status, -1005);
}

TEST(GridHeaderBinary, FixedLayouts) {
  HeaderScratchDir dir;
  // Geosolutions: cell, columns, rows, x, y as single reals.
  HeaderBytes geo(5000);
  geo.le(0, 25.0f).le(4, 12.0f).le(8, 7.0f).le(12, 1000.0f).le(16, 2000.0f);
  auto g = read(dir.write("geo.grd", geo.b));
  ASSERT_EQ(g.status, 0);
  EXPECT_EQ(g.ih(1), 10);
  EXPECT_EQ(g.ih(8), 12);
  EXPECT_EQ(g.dh(2), 1000 + 11 * 25.0);
  EXPECT_EQ(g.dh(4), 2000 + 6 * 25.0);
  EXPECT_EQ(g.dh(7), static_cast<double>(-1.0E30f));
  EXPECT_EQ(g.ih(4), 4096);

  HeaderBytes encom(400);
  encom.text(0, "TOOL");
  encom.le(180, -1.0f).le(188, 6.0f).le(196, 8.0f).le(204, 10.0f).le(212, 20.0f);
  encom.le(220, 2.0f).le(228, 3.0f);
  auto e = read(dir.write("e.grd", encom.b));
  ASSERT_EQ(e.status, 0);
  EXPECT_EQ(e.ih(1), 11);
  EXPECT_EQ(e.ih(8), 8);
  EXPECT_EQ(e.ih(9), 6);
  EXPECT_EQ(e.dh(2), 24.0);
  EXPECT_EQ(e.dh(4), 35.0);
  EXPECT_EQ(e.dh(7), -1.0);

  HeaderBytes pak(400);
  pak.text(0, "K");
  pak.le(2, 5.0f).le(6, 9.0f).le(10, 4.0f).le(14, 50.0f).le(18, 300.0f).le(22, 100.0f);
  pak.le(38, 2.0f).le(42, 1.5f).le(102, -32000.0f);
  auto p = read(dir.write("p.grd", pak.b));
  ASSERT_EQ(p.status, 0);
  EXPECT_EQ(p.ih(1), 12);
  EXPECT_EQ(p.ih(8), 9);
  EXPECT_EQ(p.ih(9), 5);
  EXPECT_EQ(p.dh(9), 4.0);
  EXPECT_EQ(p.dh(8), 50.0);
  EXPECT_EQ(p.dh(2), 100 + 8 * 1.5);
  EXPECT_EQ(p.dh(4), 300 + 4 * 2.0);
  EXPECT_EQ(p.dh(7), -32000.0);

  // Newmont: 65 at byte 1, north row given.
  HeaderBytes nm(600);
  nm.le<int32_t>(0, 65).le(5, 10.0f).le(9, 20.0f).le<int16_t>(13, 4).le<int16_t>(15, 3);
  nm.le(17, 500.0f).le(21, 900.0f);
  auto m = read(dir.write("n.grd", nm.b));
  ASSERT_EQ(m.status, 0);
  EXPECT_EQ(m.ih(1), 23);
  EXPECT_EQ(m.ih(8), 3);
  EXPECT_EQ(m.ih(9), 4);
  EXPECT_EQ(m.dh(3), 900 - 3 * 20.0);
  EXPECT_EQ(m.ih(4), 485);

  // Geodass/NST: the cells end the file.
  HeaderBytes nst(26 + 4 * 6 * 5 + 300);
  nst.le(5, 2.0f).le(9, 3.0f).le<int16_t>(13, 5).le<int16_t>(15, 6).le(17, 1.0f).le(21, 2.0f);
  auto d = read(dir.write("nst.grd", nst.b));
  ASSERT_EQ(d.status, 0);
  EXPECT_EQ(d.ih(1), 19);
  EXPECT_EQ(d.ih(4), static_cast<int>(nst.b.size()) - 4 * 30);
  EXPECT_EQ(d.dh(2), 1 + 5 * 2.0);
  EXPECT_EQ(d.dh(7), -1.0E30);
}

TEST(GridHeaderBinary, Surfer6And7) {
  HeaderScratchDir dir;
  HeaderBytes s6(300);
  s6.text(0, "DSBB").le<int16_t>(4, 3).le<int16_t>(6, 5);
  s6.le(8, 0.0).le(16, 20.0).le(24, 100.0).le(32, 140.0).le(40, -1.0).le(48, 9.0);
  auto a = read(dir.write("s6.grd", s6.b));
  ASSERT_EQ(a.status, 0);
  EXPECT_EQ(a.ih(1), 13);
  EXPECT_EQ(a.dh(5), 10.0);
  EXPECT_EQ(a.dh(6), 10.0);
  EXPECT_EQ(a.ih(4), 56);
  EXPECT_EQ(a.dh(7), 1.701410009187828E38);

  auto s7 = [](const char* between) {
    HeaderBytes b(400);
    size_t at = 0;
    b.text(at, "DSRB").le<int32_t>(at + 4, 4).le<int32_t>(at + 8, 2);
    at += 12;
    if (between) {
      b.text(at, between).le<int32_t>(at + 4, 0);
      at += 8;
    }
    b.text(at, "GRID").le<int32_t>(at + 4, 72).le<int32_t>(at + 8, 4).le<int32_t>(at + 12, 6);
    b.le(at + 16, 10.0).le(at + 24, 20.0).le(at + 32, 2.0).le(at + 40, 3.0);
    b.le(at + 48, -1.0).le(at + 56, 1.0).le(at + 64, 15.0).le(at + 72, 1.70141e38);
    at += 80;
    b.text(at, "DATA").le<int32_t>(at + 4, 4 * 6 * 8);
    return b;
  };
  auto r = read(dir.write("s7.grd", s7(nullptr).b));
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.ih(1), 14);
  EXPECT_EQ(r.ih(8), 6);
  EXPECT_EQ(r.ih(9), 4);
  EXPECT_EQ(r.dh(2), 20.0);
  EXPECT_EQ(r.dh(4), 29.0);
  EXPECT_EQ(r.dh(16), 15.0);
  EXPECT_EQ(r.ih(4), 100);
  EXPECT_EQ(read(dir.write("s7x.grd", s7("FLTI").b)).status, -2019);
}

TEST(GridHeaderBinary, VulcanUsesTheSignedDifferenceTest) {
  HeaderScratchDir dir;
  HeaderBytes v(700);
  // 11 columns spanning 10 cells; 5 rows whose extent claims fewer rows than stored.
  v.le(0, 11.0).le(8, 5.0).le(16, 2.0).le(24, 2.0).le(32, 0.0).le(40, 20.0);
  v.le(48, 0.0).le(56, 4.0).le(64, -3.0).le(72, 7.0);
  auto r = read(dir.write("v.grd", v.b));
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.ih(1), 20);
  EXPECT_EQ(r.ih(8), 11);
  EXPECT_EQ(r.ih(9), 5);
  EXPECT_EQ(r.dh(7), -1.0E8);
  EXPECT_EQ(r.ih(5), -8);
  EXPECT_EQ(r.ih(7), 4);
  // The extent claiming more columns than stored fails the test by more than 0.1.
  v.le(40, 40.0);
  EXPECT_NE(read(dir.write("v2.grd", v.b)).ih(1), 20);
}

HeaderBytes gmt(int32_t nx, int32_t ny, int32_t node, double x0, double x1, double y0, double y1,
                double dx, double dy) {
  HeaderBytes b(1000);
  b.le(0, nx).le(4, ny).le(8, node).le(12, x0).le(20, x1).le(28, y0).le(36, y1);
  b.le(60, dx).le(68, dy);
  return b;
}

TEST(GridHeaderBinary, GmtGridsAreTellFromNewmont) {
  HeaderScratchDir dir;
  // 65 columns from x 0.1: the low word of x_min is not 0.
  auto r = read(dir.write("g.grd", gmt(65, 11, 0, 0.1, 6.5, 0, 10, 0.1, 1).b));
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.ih(1), 22);
  EXPECT_EQ(r.ih(8), 65);
  EXPECT_EQ(r.ih(9), 11);
  EXPECT_EQ(r.dh(1), 0.1);
  EXPECT_EQ(r.ih(4), 892);

  auto pixel = read(dir.write("p.grd", gmt(10, 5, 1, 0, 100, 0, 50, 10, 10).b));
  ASSERT_EQ(pixel.status, 0);
  EXPECT_EQ(pixel.ih(1), 22);
  EXPECT_EQ(pixel.dh(1), 5.0);
  EXPECT_EQ(pixel.dh(2), 95.0);
}

TEST(GridHeaderTiles, PositionFromTheName) {
  HeaderScratchDir dir;
  const std::string sub = dir.path("v1.2");
  std::filesystem::create_directory(sub);
  struct Case {
    std::string name;
    int status;
    double x0, y0;
  };
  const Case cases[] = {{"N45E006.hgt", 0, 6, 45},
                        {"S12W077.hgt", 0, -77, -12},
                        {"v1.2/n45e006.hgt", 0, 6, 45},
                        {"N45X006.hgt", -2020, 0, 0}};
  for (const auto& c : cases) {
    const std::string p = dir.path(c.name);
    { std::ofstream(p, std::ios::binary) << 'x'; }
    std::filesystem::resize_file(p, 2884802);
    auto r = read(p);
    EXPECT_EQ(r.status, c.status) << c.name;
    if (c.status != 0) continue;
    EXPECT_EQ(r.dh(1), c.x0) << c.name;
    EXPECT_EQ(r.dh(3), c.y0) << c.name;
    EXPECT_EQ(r.dh(2), c.x0 + 1);
    EXPECT_EQ(r.dh(5), 1.0 / 1200);
    EXPECT_EQ(r.dh(7), -32768);
  }
}

TEST(GridHeaderTiles, DtedRecord) {
  HeaderScratchDir dir;
  HeaderBytes b(4000, '0');
  b.text(0, "UHL10793000W0450000N").text(47, "0121").text(51, "1201");
  auto r = read(dir.write("tile.dt1", b.b));
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.ih(1), 16);
  EXPECT_DOUBLE_EQ(r.dh(1), -79.5);
  EXPECT_DOUBLE_EQ(r.dh(3), 45.0);
  EXPECT_EQ(r.ih(8), 121);
  EXPECT_EQ(r.ih(9), 1201);
  EXPECT_EQ(r.ih(4), 3428);
  // Sign and magnitude cells: the null 0xFFFF and -1 m (0x8001).
  EXPECT_EQ(r.dh(7), -32767);
  EXPECT_EQ(qel::gridio::decode_signed_magnitude16(0x8001), -1.0);
  EXPECT_EQ(qel::gridio::decode_signed_magnitude16(0x0064), 100.0);

  b.text(4, "0790000W");
  EXPECT_DOUBLE_EQ(read(dir.write("t2.dt2", b.b)).dh(1), -79.0);
}

TEST(GridHeaderTiles, Geodysy) {
  HeaderScratchDir dir;
  struct Case {
    std::string name;
    int status, size;
    double dummy;
  };
  const Case cases[] = {{"S30E145.ga", 0, -4, -2147483648.0},
                        {"S30E145.dg", 0, -2, -32768},
                        {"s30e145.ga", -2020, -4, 0}};
  for (const auto& c : cases) {
    auto r = read(dir.write(c.name, std::string(16, '\0')));
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_EQ(r.ih(1), 25);
    EXPECT_EQ(r.ih(5), c.size);
    if (c.status != 0) continue;
    EXPECT_EQ(r.dh(1), 145.0);
    EXPECT_EQ(r.dh(3), -30.0);
    EXPECT_EQ(r.dh(4), -25.0);
    EXPECT_EQ(r.dh(5), 0.002);
    EXPECT_EQ(r.dh(7), c.dummy);
    EXPECT_EQ(r.ih(8), 2500);
  }
}

}  // namespace
