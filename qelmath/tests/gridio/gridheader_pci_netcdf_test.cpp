#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "../support/gridheader_test_util.h"
#include "support/test_data.h"

using namespace gridheader_test;

namespace {

// A NetCDF classic header written field by field.
struct Nc {
  std::string b;
  int version = 1;
  explicit Nc(int v = 1) : version(v) {
    b = std::string("CDF") + char(v);
    u32(0);
  }
  Nc& u32(uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<char>((v >> s) & 0xFF));
    return *this;
  }
  Nc& offset(uint64_t v) {
    if (version == 2) u32(static_cast<uint32_t>(v >> 32));
    return u32(static_cast<uint32_t>(v));
  }
  Nc& name(const std::string& s) {
    u32(static_cast<uint32_t>(s.size()));
    b += s;
    b.append((4 - s.size() % 4) % 4, '\0');
    return *this;
  }
  Nc& text_attr(const std::string& n, const std::string& t) {
    name(n).u32(2);
    return name(t);
  }
  Nc& int_attr(const std::string& n, int32_t v) { return name(n).u32(4).u32(1).u32(v); }
  Nc& double_attr(const std::string& n, std::vector<double> v) {
    name(n).u32(6).u32(static_cast<uint32_t>(v.size()));
    for (double d : v) {
      uint64_t u;
      std::memcpy(&u, &d, 8);
      u32(static_cast<uint32_t>(u >> 32)).u32(static_cast<uint32_t>(u));
    }
    return *this;
  }
  Nc& float_attr(const std::string& n, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return name(n).u32(5).u32(1).u32(u);
  }
};

// A COARDS grid of 11 x 6 cells over x 0..100 and y 0..50.
std::string coards(int node_offset, bool fill_nan) {
  Nc n;
  n.u32(10).u32(2).name("x").u32(11).name("y").u32(6);
  n.u32(12).u32(node_offset ? 2 : 1).text_attr("Conventions", "COARDS/CF-1.0");
  if (node_offset) n.int_attr("node_offset", 1);
  n.u32(11).u32(3);
  n.name("x").u32(1).u32(0).u32(12).u32(1).double_attr("actual_range", {0, 100});
  n.u32(6).u32(88).offset(1000);
  n.name("y").u32(1).u32(1).u32(12).u32(1).double_attr("actual_range", {0, 50});
  n.u32(6).u32(48).offset(1088);
  n.name("z").u32(2).u32(1).u32(0).u32(12).u32(3);
  n.double_attr("actual_range", {-2, 7}).float_attr("scale_factor", 0.5f);
  n.float_attr("_FillValue", fill_nan ? std::numeric_limits<float>::quiet_NaN() : -9999.0f);
  n.u32(5).u32(264).offset(1136);
  n.b.resize(1500, '\0');
  return n.b;
}

TEST(GridHeaderNetcdf, Coards) {
  HeaderScratchDir dir;
  auto r = read(dir.write("c.cdf", coards(0, true)));
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.ih(1), 21);
  EXPECT_EQ(r.ih(8), 11);
  EXPECT_EQ(r.ih(9), 6);
  EXPECT_EQ(r.dh(5), 10.0);
  EXPECT_EQ(r.dh(6), 10.0);
  EXPECT_EQ(r.dh(9), 2.0);
  EXPECT_EQ(r.dh(7), -1.0E32);
  EXPECT_EQ(r.dh(10), -2.0);
  EXPECT_EQ(r.ih(4), 1136);
  EXPECT_EQ(r.ih(5), -4);
  EXPECT_EQ(r.ih(6), -2);

  auto p = read(dir.write("p.cdf", coards(1, false)));
  ASSERT_EQ(p.status, 0);
  EXPECT_DOUBLE_EQ(p.dh(5), 100.0 / 11);
  EXPECT_DOUBLE_EQ(p.dh(1), 50.0 / 11);
  EXPECT_EQ(p.dh(7), -9999.0);
}

TEST(GridHeaderNetcdf, RangeVariables) {
  HeaderScratchDir dir;
  Nc n(2);
  n.u32(10).u32(2).name("side").u32(2).name("xysize").u32(12);
  n.u32(0).u32(0);
  n.u32(11).u32(5);
  auto var = [&](const char* name, uint32_t dim, uint32_t type, uint32_t size, uint64_t at) {
    n.name(name).u32(1).u32(dim).u32(0).u32(0).u32(type).u32(size).offset(at);
  };
  var("x_range", 0, 6, 16, 800);
  var("y_range", 0, 6, 16, 816);
  var("spacing", 0, 6, 16, 832);
  var("dimension", 0, 4, 8, 848);
  var("z", 1, 6, 96, 856);
  HeaderBytes b(1000);
  std::memcpy(b.b.data(), n.b.data(), n.b.size());
  b.be(800, 10.0).be(808, 40.0).be(816, 5.0).be(824, 15.0).be(832, 10.0).be(840, 5.0);
  b.be<int32_t>(848, 4).be<int32_t>(852, 3);
  auto r = read(dir.write("r.cdf", b.b));
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.ih(8), 4);
  EXPECT_EQ(r.ih(9), 3);
  EXPECT_EQ(r.dh(1), 10.0);
  EXPECT_EQ(r.dh(4), 15.0);
  EXPECT_EQ(r.dh(5), 10.0);
  // 64-bit offsets are read in full, and double cells are described as such.
  EXPECT_EQ(r.ih(4), 856);
  EXPECT_EQ(r.ih(5), -8);
}

TEST(GridHeaderNetcdf, Failures) {
  HeaderScratchDir dir;
  Nc three;
  three.u32(10).u32(3);
  three.b.resize(400, '\0');
  EXPECT_EQ(read(dir.write("3.cdf", three.b)).status, -3002);

  Nc nolist;
  nolist.u32(0).u32(0);
  nolist.b.resize(400, '\0');
  EXPECT_EQ(read(dir.write("n.cdf", nolist.b)).status, -3001);

  std::string v5 = coards(0, false);
  v5[3] = 5;
  EXPECT_EQ(read(dir.write("v5.cdf", v5)).status, -3005);

  // A count far beyond the file is refused, not trusted.
  Nc huge;
  huge.u32(10).u32(2).name("x").u32(11).name("y").u32(6).u32(12).u32(0x7FFFFFFF);
  huge.b.resize(400, '\0');
  EXPECT_EQ(read(dir.write("h.cdf", huge.b)).status, -3003);

  // A CF file in the 64-bit offset form whose geometry lies in coordinate variables
  // only: read through, then refused rather than reported as an empty grid.
  auto cf = read(kestrine::testing::testdata("geosoft-grids/om_expected.nc").string());
  EXPECT_EQ(cf.status, -3004);
  EXPECT_EQ(cf.ih(1), 21);
}

// A PCI file: block 1 of fixed-width fields, band headers, segment pointers and a
// polynomial georeferencing segment.
std::string pci(bool with_geo, int pointer_index, bool blank_band_start) {
  std::string f(40 * 512, ' ');
  auto put = [&](size_t byte1, const std::string& s) { f.replace(byte1 - 1, s.size(), s); };
  put(1, "PCIDSK  ");
  put(305, "1");
  if (!blank_band_start) put(337, "2");
  put(353, "10");
  put(361, "BAND");
  put(377, "3");
  put(385, "100");
  put(393, "50");
  put(409, "            25.0");
  put(425, "30.0");  // left-aligned: the 17-character x field runs into it
  if (with_geo) {
    put(441, "5");
    put(457, "2");
  }
  for (int b = 0; b < 3; ++b) put(512 + b * 1024 + 1, "Channel " + std::to_string(b + 1));
  if (with_geo) {
    const size_t ptr = 4 * 512 + pointer_index * 32 + 1;
    put(ptr, "L150GEOref  ");
    put(ptr + 12, "         20");
    put(ptr + 23, "        4");
    const size_t seg = 20 * 512 + 512 + 1;
    put(seg, "POLYNOMIAL      PIXEL");
    put(seg + 212, "7512345.678901234567890123");
    put(seg + 212, "  512345.250000000000000000");
    put(seg + 212 + 55 * 26, " 7512345.75000000000000000");
  }
  return f;
}

TEST(GridHeaderPci, FieldsBandsAndGeoreferencing) {
  HeaderScratchDir dir;
  auto r = read(dir.write("a.pix", pci(true, 19, false)));
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.ih(1), 4);
  EXPECT_EQ(r.ih(2), 3);
  EXPECT_EQ(r.ih(8), 100);
  EXPECT_EQ(r.ih(9), 50);
  EXPECT_EQ(r.ih(5), 2);
  EXPECT_EQ(r.dh(5), 25.0);
  // Kept in double precision: a single real would move the corner by decimetres.
  EXPECT_EQ(r.dh(1), 512345.25);
  EXPECT_EQ(r.dh(4), 7512345.75);
  EXPECT_EQ(r.dh(3), 7512345.75 - 49 * 30.0);
  EXPECT_EQ(r.h.text[1]->substr(0, 9), "Channel 1");
  EXPECT_EQ(r.h.text[3]->substr(0, 9), "Channel 3");
  for (int k = 10; k <= 15; ++k) EXPECT_EQ(r.dh(k), 0.0) << k;

  auto plain = read(dir.write("b.pix", pci(false, 0, true)));
  ASSERT_EQ(plain.status, 0);
  EXPECT_EQ(*plain.h.text[1], "Band  1");
  EXPECT_FALSE(plain.h.text[2].has_value());
  EXPECT_EQ(plain.dh(1), 0.0);

  std::string no_poly = pci(true, 3, false);
  no_poly.replace(20 * 512 + 512, 4, "PROJ");
  EXPECT_EQ(read(dir.write("c.pix", no_poly)).status, -2009);
  std::string no_seg = pci(true, 3, false);
  no_seg.replace(4 * 512 + 3 * 32, 4, "A200");
  EXPECT_EQ(read(dir.write("d.pix", no_seg)).status, -2008);
}

}  // namespace
