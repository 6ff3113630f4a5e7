#include <FreeImage.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "render/raster/image_files.h"
#include "../support/render_test_util.h"

namespace {

using namespace qel::render;
using render_test::command_output;
using render_test::find_tag;
using render_test::u16;
using render_test::u32;

struct LayoutCase {
  std::string name;
  int32_t kind;
};

TEST(RenderImageFiles, LayoutKindComesFromTheExactEnding) {
  const LayoutCase cases[] = {
      {"a.bmp", kKindBmp},     {"x.TIF", kKindTiff},
      {"x.tif", kKindTiff},    {"x.tiff", kKindTiff},
      {"x.TIFF", kKindTiff},   {"x.Tif", kKindBmp},
      {"x.tif   ", kKindTiff}, {std::string("x.tif\0", 6), kKindTiff},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto lay = image_file_layout(c.name, 5, 3, 0, 24, 10);
    ASSERT_TRUE(lay);
    EXPECT_EQ(lay->kind, c.kind);
  }
  EXPECT_FALSE(image_file_layout(".bmp", 5, 3, 0, 24, 10));
  EXPECT_FALSE(image_file_layout(".bmp    ", 5, 3, 0, 24, 10));
  EXPECT_FALSE(image_file_layout(std::string(".tif\0", 5), 5, 3, 0, 24, 10));
}

TEST(RenderImageFiles, LayoutSizes) {
  auto bmp24 = image_file_layout("a.bmp", 5, 7, 0, 24, 10);
  EXPECT_EQ(bmp24->bpp, 3);
  EXPECT_EQ(bmp24->hdrsize, 54);
  EXPECT_EQ(bmp24->rowbytes, 16);
  EXPECT_EQ(bmp24->imgbytes, 16 * 7);
  auto bmp8 = image_file_layout("a.bmp", 5, 7, 0, 8, 10);
  EXPECT_EQ(bmp8->bpp, 1);
  EXPECT_EQ(bmp8->hdrsize, 98);
  EXPECT_EQ(bmp8->rowbytes, 8);
  EXPECT_EQ(image_file_layout("a.bmp", 5, 7, -1, 8, 10)->hdrsize, 94);
  auto tif = image_file_layout("a.tif", 5, 7, 0, 24, 10);
  EXPECT_EQ(tif->bpp, 4);
  EXPECT_EQ(tif->rowbytes, 20);
  EXPECT_EQ(image_file_layout("a.tif", 5, 7, 0, 8, 10)->rowbytes, 5);
}

TEST(RenderImageFiles, BmpHeaderFieldsAndPalette) {
  IntPalette pal;
  for (int k = 0; k < 10; ++k) pal.at(k, 0) = 10 + k, pal.at(k, 1) = 20 + k, pal.at(k, 2) = 30 + k;
  auto lay = *image_file_layout("a.bmp", 5, 4, 0, 8, 10);
  auto b = bmp_header_bytes(lay, 5, 4, {0, 10, &pal});
  ASSERT_EQ(b.size(), 98u);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  EXPECT_EQ(u32(b, 2), 98u + 8 * 4);
  EXPECT_EQ(u32(b, 10), 98u);
  EXPECT_EQ(u16(b, 28), 8u);
  EXPECT_EQ(u32(b, 46), 11u);
  EXPECT_EQ(u32(b, 54), 0x00FFFFFFu);                 // white dummy entry
  EXPECT_EQ(u32(b, 58), 30u | 20u << 8 | 10u << 16);  // colour 1 as blue, green, red
  // Black dummy entry; no dummy entry for a negative selector.
  EXPECT_EQ(u32(bmp_header_bytes(lay, 5, 4, {1, 10, &pal}), 54), 0u);
  auto nod = *image_file_layout("a.bmp", 5, 4, -1, 8, 10);
  auto b2 = bmp_header_bytes(nod, 5, 4, {-1, 10, &pal});
  EXPECT_EQ(u32(b2, 46), 10u);
  EXPECT_EQ(u32(b2, 10), 94u);
  EXPECT_EQ(u32(b2, 54), 30u | 20u << 8 | 10u << 16);

  auto tc = *image_file_layout("a.bmp", 5, 4, 0, 24, 10);
  auto b3 = bmp_header_bytes(tc, 5, 4, {0, 10, &pal});
  EXPECT_EQ(b3.size(), 54u);
  EXPECT_EQ(u32(b3, 2), 54u + 16 * 4);
  EXPECT_EQ(u16(b3, 28), 24u);
  EXPECT_EQ(u32(b3, 46), 0u);
}

qel::Ihdr grid_ihdr(int nc, int nr) {
  qel::Ihdr ih{};
  ih[qel::ih::NX] = nc;
  ih[qel::ih::NY] = nr;
  return ih;
}

qel::Dhdr grid_dhdr() {
  qel::Dhdr d{};
  d[qel::dh::X0] = 1000, d[qel::dh::X1] = 1040;
  d[qel::dh::Y0] = 5000, d[qel::dh::Y1] = 5020;
  d[qel::dh::DX] = 10, d[qel::dh::DY] = 10;
  return d;
}

TEST(RenderImageFiles, TiffTrueColourDirectory) {
  const int nr = 3, nc = 5;
  auto lay = *image_file_layout("a.tif", nc, nr, 0, 24, 0);
  auto b = tiff_header_bytes(lay, grid_ihdr(nc, nr), grid_dhdr(), {0, 0, nullptr}, 0);
  const uint32_t d = 166 + 8 * nr + 24 + 48;
  ASSERT_EQ(b.size(), d);
  EXPECT_EQ(u16(b, 0), 0x4949u);
  EXPECT_EQ(u16(b, 2), 42u);
  const auto dir = render_test::tiff_directory(b);
  ASSERT_EQ(dir.size(), 12u);
  // Width and length as LONG, so images past 65535 pixels keep sound headers.
  EXPECT_EQ(tag_entry(dir, 256).type, 4u);
  EXPECT_EQ(tag_entry(dir, 256).value, 5u);
  EXPECT_EQ(tag_entry(dir, 257).value, 3u);
  EXPECT_EQ(tag_entry(dir, 258).value, 158u);
  EXPECT_EQ(tag_entry(dir, 258).count, 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(u16(b, 158 + 2 * i), 8u);
  EXPECT_EQ(tag_entry(dir, 279).value, 166u);
  EXPECT_EQ(tag_entry(dir, 273).value, 166u + 4 * nr);
  EXPECT_EQ(u32(b, 166), 20u);
  // The first listed strip is the north row, written last.
  EXPECT_EQ(u32(b, 166 + 4 * nr), d + 2 * 20);
  EXPECT_EQ(u32(b, 166 + 4 * nr + 8), d);
  const size_t scale = 166 + 8 * nr;
  EXPECT_EQ(tag_entry(dir, 33550).value, scale);
  EXPECT_EQ(render_test::f64(b, scale), 10.0);
  EXPECT_EQ(tag_entry(dir, 33922).count, 6u);
  EXPECT_EQ(render_test::f64(b, scale + 24 + 24), 1000.0);
  EXPECT_EQ(render_test::f64(b, scale + 24 + 32), 5020.0);
  EXPECT_EQ(find_tag(dir, 34735), nullptr);
  EXPECT_EQ(find_tag(dir, 320), nullptr);
}

TEST(RenderImageFiles, TiffGeoKeysThreeTiePointsAndColourMap) {
  const int nr = 2, nc = 4;
  auto lay = *image_file_layout("a.tif", nc, nr, 0, 24, 0);
  auto b = tiff_header_bytes(lay, grid_ihdr(nc, nr), grid_dhdr(), {0, 0, nullptr}, 32633);
  auto dir = render_test::tiff_directory(b);
  ASSERT_EQ(dir.size(), 13u);
  const auto* keys = find_tag(dir, 34735);
  ASSERT_NE(keys, nullptr);
  const uint32_t want[16] = {1, 1, 0, 3, 1024, 0, 1, 1, 1025, 0, 1, 1, 3072, 0, 1, 32633};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(u16(b, keys->value + 2 * i), want[i]) << i;
  EXPECT_EQ(b.size(), keys->value + 32u);

  auto ih = grid_ihdr(nc, nr);
  ih[qel::ih::SPARE] = 1;
  auto dh = grid_dhdr();
  dh[qel::dh::OUT_X0] = 1000, dh[qel::dh::OUT_X1] = 300, dh[qel::dh::OUT_Y1] = 400;
  dh[qel::dh::OUT_DX] = 2, dh[qel::dh::OUT_DY] = 3;
  b = tiff_header_bytes(lay, ih, dh, {0, 0, nullptr}, 32633);
  dir = render_test::tiff_directory(b);
  EXPECT_EQ(dir.size(), 11u);
  EXPECT_EQ(find_tag(dir, 33550), nullptr);
  EXPECT_EQ(find_tag(dir, 34735), nullptr);
  ASSERT_EQ(tag_entry(dir, 33922).count, 18u);
  const size_t t = tag_entry(dir, 33922).value;
  // e = -5, f = 3.5 * 10 - 0 = 35.
  const double expect[18] = {0.5, 0.5, 0, 300 + 10, 400 + 15,  5015,
                             3.5, 1.5, 0, 300 + 70, 400 + 105, 5005,
                             0.5, 1.5, 0, 300 + 10, 400 + 15,  5005};
  for (int i = 0; i < 18; ++i) EXPECT_DOUBLE_EQ(render_test::f64(b, t + 8 * i), expect[i]) << i;

  // Palette image: colour map of 768 values scaled by 257; the dummy entry in front
  // or, with a negative selector, colour 1 in entry 0.
  IntPalette pal;
  pal.at(0, 0) = 10, pal.at(0, 1) = 20, pal.at(0, 2) = 30;
  pal.at(1, 0) = 40, pal.at(1, 1) = 50, pal.at(1, 2) = 60;
  auto p8 = *image_file_layout("a.tif", nc, nr, 1, 8, 2);
  b = tiff_header_bytes(p8, grid_ihdr(nc, nr), grid_dhdr(), {1, 2, &pal}, 0);
  dir = render_test::tiff_directory(b);
  ASSERT_EQ(dir.size(), 13u);
  EXPECT_EQ(tag_entry(dir, 262).value, 3u);
  EXPECT_EQ(tag_entry(dir, 258).value, 8u);
  const size_t a = tag_entry(dir, 320).value;
  EXPECT_EQ(a, 12u * 13 + 14);
  EXPECT_EQ(u16(b, a), 0u);                   // black dummy
  EXPECT_EQ(u16(b, a + 2), 10u * 257);        // red of colour 1
  EXPECT_EQ(u16(b, a + 512 + 4), 50u * 257);  // green of colour 2
  EXPECT_EQ(u16(b, a + 1024 + 6), 65535u);    // past the palette
  EXPECT_EQ(tag_entry(dir, 279).value, a + 1536);
  b = tiff_header_bytes(p8, grid_ihdr(nc, nr), grid_dhdr(), {-1, 2, &pal}, 0);
  EXPECT_EQ(u16(b, a), 10u * 257);
  EXPECT_EQ(u16(b, a + 1024 + 2), 60u * 257);
  EXPECT_EQ(u16(b, a + 4), 65535u);
}

// Writes an image the way the renderers do: header, then rows south row first.
void write_image(const std::filesystem::path& p, const ImageLayout& lay, const qel::Ihdr& ih,
                 const qel::Dhdr& dh, const PaletteSource& pal,
                 const std::vector<std::vector<uint8_t>>& rows_south_first, int32_t epsg = 0) {
  qel::ByteFile f;
  ASSERT_TRUE(f.open(p, qel::ByteFile::Mode::Create));
  if (lay.kind == kKindBmp)
    ASSERT_TRUE(write_bmp_header(f, lay, ih[qel::ih::NX], ih[qel::ih::NY], pal));
  else
    ASSERT_TRUE(write_tiff_header(f, lay, ih, dh, pal, epsg));
  for (auto row : rows_south_first) {
    row.resize(static_cast<size_t>(lay.rowbytes), 0);
    ASSERT_TRUE(f.write(row.data(), row.size()));
  }
}

TEST(RenderImageFiles, IndependentReaderSeesColoursAndNorthUp) {
  render_test::ScratchDir dir;
  const int nc = 3, nr = 2;
  const auto ih = grid_ihdr(nc, nr);
  const auto dh = grid_dhdr();
  IntPalette pal;
  pal.at(0, 0) = 200, pal.at(0, 1) = 0, pal.at(0, 2) = 0;  // colour 1 red
  pal.at(1, 0) = 0, pal.at(1, 1) = 0, pal.at(1, 2) = 200;  // colour 2 blue
  const PaletteSource palette{0, 2, &pal};
  // South row: red, blue, dummy; north row: blue, blue, red.
  const std::vector<std::vector<uint8_t>> idx = {{1, 2, 0}, {2, 2, 1}};
  const std::vector<std::vector<uint8_t>> bgr = {{0, 0, 200, 200, 0, 0, 255, 255, 255},
                                                 {200, 0, 0, 200, 0, 0, 0, 0, 200}};
  const std::vector<std::vector<uint8_t>> rgba = {
      {200, 0, 0, 255, 0, 0, 200, 255, 255, 255, 255, 0},
      {0, 0, 200, 255, 0, 0, 200, 255, 200, 0, 0, 255}};
  struct Case {
    std::string name;
    int bits;
    const std::vector<std::vector<uint8_t>>* rows;
  } cases[] = {
      {"p8.bmp", 8, &idx}, {"t24.bmp", 24, &bgr}, {"p8.tif", 8, &idx}, {"t32.tif", 24, &rgba}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = dir / c.name;
    const auto lay = *image_file_layout(c.name, nc, nr, 0, c.bits, 2);
    write_image(path, lay, ih, dh, palette, *c.rows);
    const FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(path.c_str(), 0);
    FIBITMAP* img = FreeImage_Load(fif, path.c_str(), 0);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(FreeImage_GetWidth(img), 3u);
    EXPECT_EQ(FreeImage_GetHeight(img), 2u);
    // FreeImage counts lines from the bottom of the picture: line 1 is the top.
    auto colour = [&](unsigned x, unsigned line) {
      RGBQUAD q{};
      if (FreeImage_GetBPP(img) == 8) {
        BYTE i = 0;
        FreeImage_GetPixelIndex(img, x, line, &i);
        q = FreeImage_GetPalette(img)[i];
      } else {
        FreeImage_GetPixelColor(img, x, line, &q);
      }
      return std::array<int, 3>{q.rgbRed, q.rgbGreen, q.rgbBlue};
    };
    using Rgb = std::array<int, 3>;
    EXPECT_EQ(colour(0, 0), (Rgb{200, 0, 0}));
    EXPECT_EQ(colour(1, 0), (Rgb{0, 0, 200}));
    EXPECT_EQ(colour(2, 0), (Rgb{255, 255, 255}));
    EXPECT_EQ(colour(0, 1), (Rgb{0, 0, 200}));
    EXPECT_EQ(colour(2, 1), (Rgb{200, 0, 0}));
    FreeImage_Unload(img);
  }
}

TEST(RenderImageFiles, GeoTiffCellsSitAtTheirOwnCoordinates) {
  if (command_output("command -v gdallocationinfo").empty())
    GTEST_SKIP() << "gdallocationinfo not installed";
  render_test::ScratchDir dir;
  const int nc = 3, nr = 2;
  const auto ih = grid_ihdr(nc, nr);
  auto dh = grid_dhdr();
  dh[qel::dh::X1] = 1020, dh[qel::dh::Y1] = 5010;
  // Red channel carries 10·row + column, row 1 south.
  std::vector<std::vector<uint8_t>> rows;
  for (int r = 1; r <= nr; ++r) {
    std::vector<uint8_t> row;
    for (int c = 1; c <= nc; ++c) row.insert(row.end(), {uint8_t(10 * r + c), 0, 0, 255});
    rows.push_back(row);
  }
  const auto path = dir / "geo.tif";
  write_image(path, *image_file_layout("geo.tif", nc, nr, 0, 24, 0), ih, dh, {0, 0, nullptr}, rows,
              32633);
  struct Probe {
    double x, y;
    int red;
  } probes[] = {{1000, 5000, 11}, {1020, 5000, 13}, {1000, 5010, 21}, {1012, 5012, 22}};
  for (const auto& p : probes) {
    const std::string out =
        command_output("gdallocationinfo -valonly -b 1 -geoloc '" + path.string() + "' " +
                       std::to_string(p.x) + " " + std::to_string(p.y) + " 2>/dev/null");
    EXPECT_EQ(std::atoi(out.c_str()), p.red) << p.x << " " << p.y << ": " << out;
  }
  const std::string info = command_output("gdalinfo '" + path.string() + "' 2>&1");
  EXPECT_NE(info.find("32633"), std::string::npos) << info;
}

}  // namespace
