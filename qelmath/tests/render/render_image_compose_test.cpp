#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "render/compose/image_compose.h"
#include "render/work_grid_access.h"
#include "../support/render_grid_fixture.h"
#include "../support/render_image_compose_fixture.h"
#include "../support/render_older_bitmap_util.h"

namespace {

using render_test::Bitmap;
using render_test::ComposeCall;
using C = std::array<int, 3>;
using render_test::D;

struct Compose : ::testing::Test {
  render_test::ScratchDir dir;
  ComposeCall call;
  std::string path(const char* name) const { return (dir.path() / name).string(); }
  void SetUp() override { call.image = path("out.bmp"); }
  // A one-row grid; its header goes to slot k of the older entry's records.
  std::string grid(const char* name, const std::vector<float>& row, size_t k = 0) {
    const std::string p = path(name);
    render_test::write_work_grid(p, int(row.size()), {row});
    qel::Ihdr ih{};
    qel::Dhdr dh{};
    EXPECT_GE(qel::render::read_work_grid_header(p, ih, dh), 0);
    std::copy(ih.begin(), ih.end(), call.ihdr.begin() + long(17 * k));
    std::copy(dh.begin(), dh.end(), call.dhdr.begin() + long(22 * k));
    return p;
  }
};

TEST(ComposeNames, OnlyNamesEndedByACarriageReturnCount) {
  struct Case {
    std::string text;
    std::array<std::string, 4> names;
  };
  for (const Case& c :
       {Case{"a.grd\rb.grd", {"a.grd", "", "", ""}}, Case{"x\rbb\r", {"", "bb", "", ""}},
        Case{"p1\rp2\rp3\rp4\rp5\r", {"p1", "p2", "p3", "p4"}}, Case{"", {"", "", "", ""}}})
    EXPECT_EQ(qel::render::split_slot_names(c.text), c.names) << c.text;
}

TEST(ComposeIndex, LogarithmicAndTableMappings) {
  const qel::render::ValueRange r{0, 4095, 1};
  std::vector<int32_t> hist(4096 * 5, 5000);  // entries outside the scale
  struct Case {
    float v;
    int32_t mapmode, invert, index;
  };
  for (const Case& c : {Case{1, 3, 0, 1}, Case{4095, 3, 0, 4095}, Case{0, 1, 2, 4095},
                        Case{5000, 1, 0, 4095}, Case{-3, 1, 0, 0}, Case{100, 2, 0, 4095}})
    EXPECT_EQ(qel::render::value_index(c.v, r, c.mapmode, hist, 1, c.invert), c.index)
        << c.v << " " << c.mapmode;
}

TEST_F(Compose, RefusalsLeaveNoOutput) {
  const std::string g = grid("a.grd", {1, 2, 3});
  struct Case {
    const char* what;
    std::string grids, image;
    std::array<int32_t, 4> slotuse;
  };
  for (const Case& c : {Case{"unterminated", g, call.image, {2, 0, 0, 0}},
                        Case{"slot 2 without name", g + "\r", call.image, {2, 2, 0, 0}},
                        Case{"one-character name", "q\r", call.image, {2, 0, 0, 0}},
                        Case{"missing file", path("none.grd") + "\r", call.image, {2, 0, 0, 0}},
                        Case{"short output name", g + "\r", "a.bm", {2, 0, 0, 0}}}) {
    call.grids = c.grids, call.slotuse = c.slotuse;
    const std::string image = call.image;
    call.image = c.image;
    EXPECT_EQ(call.image_to_bmp(), -1) << c.what;
    EXPECT_FALSE(std::filesystem::exists(c.image)) << c.what;
    call.image = image;
  }
  EXPECT_FALSE(std::filesystem::exists(path("none.grd")));
}

TEST_F(Compose, LayeredSlotsFillEachOthersGaps) {
  call.grids = grid("a.grd", {100, D, D, 300}) + "\r" + grid("b.grd", {900, 900, D, 900}) + "\r";
  call.slotuse = {2, 2, 0, 0};
  call.ncols = 4, call.mode = 0, call.bits = 8, call.npal = 225;
  ASSERT_EQ(call.image_to_bmp(), 0);
  Bitmap b(call.image);
  ASSERT_EQ(b.bpp(), 8u);
  const auto byte = [](int v) {
    return std::min(int(224.0f * 0.000244140625f * float(v)) + 1, 254);
  };
  EXPECT_EQ(b.index(0, 0), byte(100));
  EXPECT_EQ(b.index(1, 0), byte(900));  // slot 1 has no value here
  EXPECT_EQ(b.index(2, 0), 0);
  EXPECT_EQ(b.index(3, 0), byte(300));
  // At ZMAX with 225 colours: trunc(224 * 4095 / 4096) + 1.
  call.grids = grid("c.grd", {4095}) + "\r";
  call.slotuse = {2, 0, 0, 0};
  call.ncols = 1;
  ASSERT_EQ(call.image_to_bmp(), 0);
  EXPECT_EQ(Bitmap(call.image).index(0, 0), 224);
}

TEST_F(Compose, PaletteModesAreEightBitWhateverBits) {
  call.grids = grid("a.grd", {10, 20}) + "\r";
  call.suns = path("a.sun") + "\r";
  render_test::write_sun(call.suns.substr(0, call.suns.size() - 1), {{64, 128, 64, 128}});
  call.ncols = 2;
  for (int32_t mode : {1, 3, 4}) {
    call.mode = mode;
    ASSERT_EQ(call.image_to_bmp(), 0) << mode;
    EXPECT_EQ(Bitmap(call.image).bpp(), 8u) << mode;
  }
  // Shaded relief: 15 x 15 levels of the two slope codes.
  EXPECT_EQ(Bitmap(call.image).index(1, 0), 15 * 7 + 7 + 1);
  // The class map looks the index up in column 5 of the table.
  call.mode = 3;
  call.hist[4 * 4096 + 20] = 77;
  ASSERT_EQ(call.image_to_bmp(), 0);
  EXPECT_EQ(Bitmap(call.image).index(1, 0), 77);
}

TEST_F(Compose, NegativeDummySelectorShiftsPaletteIndices) {
  call.grids = grid("a.grd", {0, 4095}) + "\r";
  call.ncols = 2, call.mode = 1, call.npal = 10;
  for (int i = 0; i < 10; ++i) call.ipal[size_t(i)] = 20 * i;  // red tells the colour
  ASSERT_EQ(call.image_to_bmp(), 0);
  Bitmap with(call.image);
  call.dummysel = -1;
  ASSERT_EQ(call.image_to_bmp(), 0);
  Bitmap without(call.image);
  EXPECT_EQ(with.index(0, 0), 1);
  EXPECT_EQ(without.index(0, 0), 0);
  for (unsigned c = 0; c < 2; ++c) EXPECT_EQ(with.rgb(c, 0), without.rgb(c, 0)) << c;
  EXPECT_EQ(without.rgb(1, 0)[0], 20 * 8);  // colour 9 of 10 is palette row 8
}

TEST_F(Compose, SunShadedEightBitCorners) {
  call.grids = grid("a.grd", {4095, 0, 0}) + "\r";
  call.suns = path("a.sun") + "\r";
  // Flat cells lit from overhead have shade 1; the middle one faces away from the light.
  call.tilt.fill(0.0f);
  call.tilt[63] = 1.0f;
  render_test::write_sun(path("a.sun"), {{129, 255, 0, 129, 129, 129}});
  call.ncols = 3, call.mode = 5, call.bits = 8;
  ASSERT_EQ(call.image_to_bmp(), 0);
  Bitmap b(call.image);
  EXPECT_EQ(b.index(0, 0), 225);  // shade 1, index 4095
  EXPECT_EQ(b.index(1, 0), 1);    // shade 0, index 0
  EXPECT_EQ(b.index(2, 0), 0);    // no slope code: dummy although the value is valid
  call.c1 = call.c0;
  EXPECT_EQ(call.image_to_bmp(), -1);
}

TEST_F(Compose, CompositeChannels) {
  call.grids = grid("r.grd", {0, 4095, D}) + "\r" + grid("g.grd", {2048, 4095, 1}) + "\r" +
               grid("b.grd", {4095, 4095, 1}) + "\r";
  call.slotuse = {2, 2, 2, 0};
  call.ncols = 3, call.mode = 7, call.style = 10, call.dummysel = 1;
  ASSERT_EQ(call.image_to_bmp(), 0);
  Bitmap b(call.image);
  EXPECT_EQ(b.rgb(0, 0), (C{255, 127, 0}));
  EXPECT_EQ(b.rgb(1, 0), (C{0, 0, 0}));  // inverted white
  EXPECT_EQ(b.rgb(2, 0), (C{0, 0, 0}));  // dummy, black with DUMMYSEL 1
  call.style = 0;
  ASSERT_EQ(call.image_to_bmp(), 0);
  EXPECT_EQ(Bitmap(call.image).rgb(1, 0), (C{254, 254, 254}));
  call.bits = 8;
  ASSERT_EQ(call.image_to_bmp(), 0);
  Bitmap e(call.image);
  EXPECT_EQ(e.index(1, 0), 216);
  EXPECT_EQ(e.index(2, 0), 0);
}

TEST_F(Compose, CompositeIntensityScalesToUnit) {
  // An intensity grid over 0..4095: linear values reach 0..1 before the shading.
  call.grids = grid("r.grd", {816, 0}) + "\r" + grid("g.grd", {816, 0}) + "\r" +
               grid("b.grd", {816, 0}) + "\r" + grid("i.grd", {4095, 4095}) + "\r";
  call.slotuse = {2, 2, 2, 2};
  call.ncols = 2, call.mode = 7, call.style = 10;
  ASSERT_EQ(call.image_to_bmp(), 0);
  Bitmap b(call.image);
  EXPECT_EQ(b.rgb(0, 0), (C{0, 0, 0}));        // c = 0.2 at t = 0
  EXPECT_EQ(b.rgb(1, 0), (C{254, 254, 254}));  // c = 0 gives white, kept off dummy white
}

TEST_F(Compose, BivariateDropsPixelsAtTheSecondMinimum) {
  call.grids = grid("a.grd", {1000, 1000}) + "\r" + "\r" + "\r" + grid("v.grd", {0, 2000}) + "\r";
  call.slotuse = {2, 0, 0, 0};
  call.ncols = 2, call.mode = 6, call.keep = 0;
  call.zmin[4] = 0;
  ASSERT_EQ(call.image_to_bmp(), 0);
  Bitmap b(call.image);
  EXPECT_EQ(b.rgb(0, 0), (C{255, 255, 255}));  // dummy
  EXPECT_NE(b.rgb(1, 0), (C{255, 255, 255}));
  call.keep = 1;
  ASSERT_EQ(call.image_to_bmp(), 0);
  EXPECT_NE(Bitmap(call.image).rgb(0, 0), (C{255, 255, 255}));
}

TEST(ComposeRows, TiffDummiesAreTransparent) {
  qel::render::RowFormat fmt;
  fmt.tiff = true, fmt.bpp = 4, fmt.mode = 2, fmt.bits = 24, fmt.dummy_byte = 255;
  const std::vector<int32_t> idx{-1, 4095};
  const std::vector<float> shade{0, 0};
  std::vector<uint8_t> row(8, 9);
  qel::render::colour_image_row(fmt, idx, shade, false, row);
  EXPECT_EQ((std::vector<uint8_t>(row.begin(), row.begin() + 4)),
            (std::vector<uint8_t>{255, 255, 255, 0}));
  EXPECT_EQ(row[7], 255);
  std::vector<uint8_t> kept(8, 9);
  qel::render::colour_image_row(fmt, idx, shade, true, kept);
  EXPECT_EQ(kept, std::vector<uint8_t>(8, 9));
}

TEST(ComposeRows, OlderRowsShadeWithTheNarrowerFactor) {
  qel::render::RowFormat fmt;
  fmt.mode = 5, fmt.bits = 24, fmt.bpp = 3;
  const std::vector<int32_t> idx{2000};
  const std::vector<float> shade{0.25f};
  std::vector<uint8_t> now(4), older(4);
  qel::render::colour_image_row(fmt, idx, shade, false, now);
  fmt.older = true;
  qel::render::colour_image_row(fmt, idx, shade, false, older);
  const qel::render::ColourTable none;
  const auto expect = qel::render::clcrgb(2000.0f / 4095.0f, 1.8f * 0.25f - 0.9f, 1.0f, 5, none);
  EXPECT_EQ(older[2], uint8_t(int(255.0f * expect.r)));
  EXPECT_EQ(older[0], uint8_t(int(255.0f * expect.b)));
  EXPECT_NE(now, older);
}

TEST_F(Compose, OlderEntryWritesFromThePixelOffset) {
  call.grids = grid("a.grd", {100, 200, 300}) + "\r";
  call.ncols = 3, call.mode = 0, call.bits = 8, call.npal = 225;
  for (int entries : {0, 226}) {
    // A prepared bitmap: 54 header bytes, the palette, and room for one row.
    std::vector<uint8_t> file(size_t(54 + 4 * entries + 4), 0xAB);
    const uint32_t offset = uint32_t(54 + 4 * entries);
    for (int b = 0; b < 4; ++b) file[size_t(10 + b)] = uint8_t(offset >> (8 * b));
    render_test::write_all(call.image, file);
    ASSERT_EQ(call.img2bmp(), 0) << entries;
    const auto out = render_test::read_all(call.image);
    ASSERT_EQ(out.size(), file.size());
    const auto byte = [](int v) { return uint8_t(int(224.0f * 0.000244140625f * float(v)) + 1); };
    EXPECT_EQ(out[offset], byte(100));
    EXPECT_EQ(out[offset + 2], byte(300));
    EXPECT_EQ(out[offset + 3], 0);     // padding
    EXPECT_EQ(out[offset - 1], 0xAB);  // the header and palette are left alone
  }
  // The single-precision twin writes the same image.
  const auto expect = render_test::read_all(call.image);
  std::vector<float> sh(call.dhdr.begin(), call.dhdr.end());
  ASSERT_EQ(call.img2bmp_with(sh.data()), 0);
  EXPECT_EQ(render_test::read_all(call.image), expect);
  // A missing bitmap is not created.
  call.image = path("absent.bmp");
  EXPECT_EQ(call.img2bmp(), -1);
  EXPECT_FALSE(std::filesystem::exists(call.image));
}

TEST_F(Compose, OlderEntryWideRowsAndCompositeWithoutLimits) {
  // 40000 true-colour pixels fill a row of 120000 bytes exactly.
  std::vector<float> wide(40000, 1000.0f);
  call.grids = grid("w.grd", wide) + "\r";
  call.ncols = 40000, call.mode = 2;
  std::vector<uint8_t> file(54 + 120000, 0);
  file[10] = 54;
  render_test::write_all(call.image, file);
  ASSERT_EQ(call.img2bmp(), 0);
  EXPECT_EQ(render_test::read_all(call.image).size(), 54u + 120000);
  // Wider rows are sized to the data rather than cut at a fixed buffer.
  wide.push_back(3000.0f);
  call.grids = grid("w.grd", wide) + "\r";
  call.ncols = 40001;
  render_test::write_all(call.image, file);
  ASSERT_EQ(call.img2bmp(), 0);
  const auto wider = render_test::read_all(call.image);
  ASSERT_EQ(wider.size(), 54u + 120004);
  EXPECT_NE(wider[54 + 120000 + 2], 0);  // the last pixel was written
  EXPECT_EQ(wider[54 + 120003], 0);      // padding
  // Composite through the grids' own limits: intensity 1 turns c = 0.2 into 0 and 0 into 255.
  call.grids = grid("r.grd", {816, 0}, 0) + "\r" + grid("g.grd", {816, 0}, 1) + "\r" +
               grid("b.grd", {816, 0}, 2) + "\r" + grid("i.grd", {4095, 4095}, 3) + "\r";
  for (size_t k = 0; k < 4; ++k) call.dhdr[22 * k + 13] = 0, call.dhdr[22 * k + 14] = 4095;
  call.slotuse = {2, 2, 2, 2};
  call.ncols = 2, call.mode = 7, call.style = 10;
  std::vector<uint8_t> small(54 + 8, 0);
  small[10] = 54;
  render_test::write_all(call.image, small);
  ASSERT_EQ(call.img2bmp(), 0);
  const auto out = render_test::read_all(call.image);
  EXPECT_EQ((std::vector<uint8_t>(out.begin() + 54, out.begin() + 60)),
            (std::vector<uint8_t>{0, 0, 0, 254, 254, 254}));
}

}  // namespace

namespace {

using render_test::command_output;

TEST_F(Compose, GeoTiffRowsStandAtTheirCoordinates) {
  if (command_output("command -v gdallocationinfo").empty())
    GTEST_SKIP() << "gdallocationinfo not installed";
  const std::string g = path("two.grd");
  render_test::write_work_grid(g, 1, {{1600}, {3200}});  // south, north at y 200, 201
  call.grids = g + "\r" + g + "\r" + g + "\r";
  call.slotuse = {2, 2, 2, 0};
  call.nrows = 2, call.mode = 7;
  call.image = path("out.tif");
  ASSERT_EQ(call.image_to_bmp(), 0);
  struct Probe {
    double y;
    int red;
  };
  for (const Probe& p : {Probe{200, 100}, Probe{201, 200}}) {
    const std::string out = command_output("gdallocationinfo -valonly -b 1 -geoloc '" + call.image +
                                           "' 100 " + std::to_string(p.y) + " 2>/dev/null");
    EXPECT_EQ(std::atoi(out.c_str()), p.red) << p.y << ": " << out;
  }
}

TEST_F(Compose, OlderBivariateTakesTheSecondRangeFromItsGrid) {
  call.grids = grid("a.grd", {1000}, 0) + "\r\r\r" + grid("v.grd", {0}, 3) + "\r";
  call.slotuse = {2, 0, 0, 0};
  call.mode = 6, call.keep = 0;
  struct Case {
    double lo, hi;
    bool dummy;
  };
  for (const Case& c : {Case{0, 100, true}, Case{-100, 100, false}}) {
    call.dhdr[22 * 3 + 13] = c.lo, call.dhdr[22 * 3 + 14] = c.hi;
    std::vector<uint8_t> file(54 + 4, 0);
    file[10] = 54;
    render_test::write_all(call.image, file);
    ASSERT_EQ(call.img2bmp(), 0);
    const auto out = render_test::read_all(call.image);
    const bool white = out[54] == 255 && out[55] == 255 && out[56] == 255;
    EXPECT_EQ(white, c.dummy) << c.lo;
  }
}

TEST_F(Compose, GeoTiffOfAThinnedGridStatesItsOwnSize) {
  if (command_output("command -v gdallocationinfo").empty())
    GTEST_SKIP() << "gdallocationinfo not installed";
  // Columns 2 and 4 of a 4-column grid (x 101 and 103), every row.
  const std::string g = path("four.grd");
  render_test::write_work_grid(g, 4, {{160, 320, 480, 640}, {800, 960, 1120, 1280}});
  call.grids = g + "\r" + g + "\r" + g + "\r";
  call.slotuse = {2, 2, 2, 0};
  call.coloff = {1, 1, 1, 0};
  call.ncols = 2, call.nrows = 2, call.colstep = 2, call.mode = 7;
  call.image = path("thin.tif");
  ASSERT_EQ(call.image_to_bmp(), 0);
  const std::string info = command_output("gdalinfo '" + call.image + "' 2>&1");
  EXPECT_NE(info.find("Size is 2, 2"), std::string::npos) << info;
  struct Probe {
    double x, y;
    int red;
  };
  for (const Probe& p : {Probe{101, 200, 20}, Probe{103, 200, 40}, Probe{103, 201, 80}}) {
    const std::string out =
        command_output("gdallocationinfo -valonly -b 1 -geoloc '" + call.image + "' " +
                       std::to_string(p.x) + " " + std::to_string(p.y) + " 2>/dev/null");
    EXPECT_EQ(std::atoi(out.c_str()), p.red) << p.x << " " << p.y << ": " << out;
  }
}

TEST_F(Compose, ClassMapSkipsPixelsWithoutARangeStep) {
  call.grids = grid("a.grd", {10, 20}) + "\r";
  call.ncols = 2, call.mode = 3;
  call.dz[0] = 0;
  ASSERT_EQ(call.image_to_bmp(), 0);
  Bitmap b(call.image);
  EXPECT_EQ(b.index(0, 0), 0);
  EXPECT_EQ(b.index(1, 0), 0);
}

}  // namespace
