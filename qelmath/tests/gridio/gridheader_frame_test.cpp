#include <gtest/gtest.h>

#include <cmath>

#include "../support/gridheader_test_util.h"
#include "qelmath/qel_gridheader.h"

using namespace gridheader_test;
namespace gi = qel::gridio;

namespace {

const std::string kDsaa = "DSAA\n3 2\n0 20\n100 110\n-1 5\n1 2 3\n4 5 6\n";

TEST(GridHeaderFrame, NameAndFileChecks) {
  HeaderScratchDir dir;
  const std::string empty = dir.write("empty.grd", std::string());
  const std::string dsaa = dir.write("small.grd", kDsaa);

  EXPECT_EQ(read("ab").status, gi::hs::kShortName);
  EXPECT_EQ(read("ab   ").status, gi::hs::kShortName);
  EXPECT_EQ(read(dir.path("missing.grd")).status, gi::hs::kMissing);
  EXPECT_EQ(read(empty).status, gi::hs::kEmpty);
  // A caller that ends its text with a NUL, and one that pads it with blanks.
  EXPECT_EQ(read(dsaa + std::string(1, '\0')).status, 0);
  EXPECT_EQ(read(dsaa + "    ").status, 0);
}

TEST(GridHeaderFrame, ExtensionDecidesBeforeContent) {
  HeaderScratchDir dir;
  // A Surfer text grid named .asc is taken as ArcInfo and fails as one.
  auto asc = read(dir.write("grid.asc", kDsaa));
  EXPECT_EQ(asc.ih(1), 9);
  // An unknown extension of a file too short to examine in full.
  EXPECT_EQ(read(dir.write("x.tif", std::string(100, 'z'))).status, gi::hs::kUnreadable);
  // .dat that is not ZMap, even when it would pass a later check.
  HeaderBytes geosoft(600);
  geosoft.le<int32_t>(0, 4).le<int32_t>(4, 2);
  EXPECT_EQ(read(dir.write("g.dat", geosoft.b)).status, gi::hs::kUnknown);
  EXPECT_EQ(read(dir.write("g.xyz", geosoft.b)).ih(1), 2);
  // BIL without its .hdr.
  EXPECT_EQ(read(dir.write("img.bil", std::string(300, '\0'))).status, gi::hs::kNoHeaderFile);
}

TEST(GridHeaderFrame, ContentSignatures) {
  HeaderScratchDir dir;
  struct Case {
    std::string head;
    int code;
  };
  const Case cases[] = {
      {"DSBB", 13}, {"DSRB", 14}, {"#GXF grid", 3}, {"PCIDSK  ", 4}, {"$$GRID$$", 7},
      {"$$BGD", 8}, {"TOOL", 11}, {"CDF\x01", 21},  {"ncols 3", 9},  {"NCOLS 3", 9},
  };
  for (const auto& c : cases) {
    HeaderBytes b(400, ' ');
    b.text(0, c.head);
    auto r = read(dir.write("sig.grd", b.b));
    EXPECT_EQ(r.ih(1), c.code) << c.head;
  }
}

TEST(GridHeaderFrame, SmallTextGridsAreRecognised) {
  HeaderScratchDir dir;
  // Shorter than the 256 bytes the content checks look at.
  auto r = read(dir.write("small.grd", kDsaa));
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.ih(1), 13);
  EXPECT_DOUBLE_EQ(r.dh(5), 10.0);
  auto z = read(dir.write(
      "small.dat", "@GRD, GRID, 3\n15, -99999.0, , 7, 1\n2, 3, 0, 20, 100, 110\n0 0 0\n@\n"));
  ASSERT_EQ(z.status, 0);
  EXPECT_EQ(z.ih(1), 24);
}

TEST(GridHeaderFrame, HgtTileSizes) {
  HeaderScratchDir dir;
  struct Case {
    int64_t size;
    int expect;  // code, or status when negative
  };
  const Case cases[] = {{2884802, 16}, {25934402, 17}, {1000, gi::hs::kUnknown}};
  for (const auto& c : cases) {
    const std::string p = dir.path("N45E006.hgt");
    std::filesystem::remove(p);
    { std::ofstream(p, std::ios::binary) << 'x'; }
    std::filesystem::resize_file(p, c.size);
    auto r = read(p);
    if (c.expect > 0) {
      ASSERT_EQ(r.status, 0) << c.size;
      EXPECT_EQ(r.ih(1), c.expect);
    } else {
      EXPECT_EQ(r.status, c.expect);
    }
  }
}

TEST(GridHeaderFrame, FinalStepCopiesGeometryAndFillsUnknownStatistics) {
  HeaderScratchDir dir;
  auto r = read(dir.write("small.grd", kDsaa));
  ASSERT_EQ(r.status, 0);
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(r.dh(16 + k), r.dh(k)) << k;
  EXPECT_EQ(r.ih(14), r.ih(8));
  EXPECT_EQ(r.ih(15), r.ih(9));
  // Surfer's blank replaces the unknown histogram range; the known limits stay.
  EXPECT_EQ(r.dh(14), static_cast<double>(1.70141E38f));
  EXPECT_EQ(r.dh(10), -1.0);
  EXPECT_EQ(r.dh(11), 5.0);
}

TEST(GridHeaderFrame, EveryFileIsClosedOnEveryPath) {
  HeaderScratchDir dir;
  const std::vector<std::string> files = {
      dir.write("ok.grd", kDsaa),
      dir.write("bad.grd", "DSRB" + std::string(300, '\0')),  // parser failure
      dir.write("x.tif", std::string(100, 'z')),              // content failure
      dir.write("unknown.bin", std::string(400, '\x7f')),     // no format
      dir.write("bad.gxf", "#POINTS\nten\n"),                 // text parser failure
      dir.write("bad.ers", "DatasetHeader Begin\nDatasetHeader End\n"),
      dir.write("short.bgd", "$$BGD"),  // header too short
  };
  const int before = open_files();
  for (int round = 0; round < 3; ++round)
    for (const auto& f : files) read(f);
  EXPECT_EQ(open_files(), before);
}

TEST(GridHeaderFrame, ExportedEntriesFillTheCallersRecords) {
  HeaderScratchDir dir;
  const std::string p = dir.write("small.grd", kDsaa);
  int32_t ihdr[17];
  double dhdr[22];
  float shdr[22];
  char text[16 * 512];
  std::memset(text, 'q', sizeof text);
  int32_t status = 99;
  std::string name = p + "   ";
  GRDRDH(name.data(), static_cast<int32_t>(name.size()), ihdr, dhdr, text, 512, &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(ihdr[0], 13);
  EXPECT_EQ(text[0], 'q');  // lines the reader does not write keep the caller's text

  int32_t ihdr_s[17];
  GRDRDHS(name.data(), static_cast<int32_t>(name.size()), ihdr_s, shdr, text, 80, &status);
  ASSERT_EQ(status, 0);
  for (int k = 0; k < 22; ++k) EXPECT_EQ(shdr[k], static_cast<float>(dhdr[k])) << k;
  for (int k = 0; k < 17; ++k) EXPECT_EQ(ihdr_s[k], ihdr[k]) << k;

  GRDRDH("ab", 2, ihdr, dhdr, text, 512, &status);
  EXPECT_EQ(status, -1);
}

}  // namespace
