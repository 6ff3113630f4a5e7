#include <gtest/gtest.h>

#include "common/byte_file.h"
#include "qelmath/qel_colour.h"
#include "render/raster/image_files.h"
#include "render/raster/raster_header.h"
#include "../support/render_test_util.h"

namespace {

using namespace qel::render;

// A small image written by the library's own writers: header plus zero rows.
std::vector<uint8_t> make_image(const std::string& name, int nc, int nr, int bits) {
  qel::Ihdr ih{};
  ih[qel::ih::NX] = nc, ih[qel::ih::NY] = nr;
  qel::Dhdr dh{};
  dh[qel::dh::DX] = dh[qel::dh::DY] = 1;
  IntPalette pal;
  const auto lay = *image_file_layout(name, nc, nr, 0, bits, 4);
  auto bytes = lay.kind == kKindBmp ? bmp_header_bytes(lay, nc, nr, {0, 4, &pal})
                                    : tiff_header_bytes(lay, ih, dh, {0, 4, &pal}, 0);
  bytes.resize(bytes.size() + static_cast<size_t>(lay.rowbytes * nr), 0);
  return bytes;
}

struct Opened {
  int32_t unit;
  int32_t kind = 99, status = 7;
};

Opened open_and_read(const std::filesystem::path& p, int32_t nc, int32_t nr) {
  auto& units = qel::UnitTable::instance();
  Opened o{units.free_unit()};
  EXPECT_TRUE(units.open(o.unit, p, qel::ByteFile::Mode::Read));
  READ_RASTER_HEADER(&o.unit, &o.kind, &nc, &nr, &o.status);
  return o;
}

void patch_u32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(RenderRasterHeader, PositionsWrittenImagesAtTheirPixels) {
  render_test::ScratchDir dir;
  render_test::write_all(dir / "a.bmp", make_image("a.bmp", 5, 3, 24));
  Opened o = open_and_read(dir / "a.bmp", 999, 999);  // bitmaps are not compared
  ASSERT_NE(o.unit, 0);
  EXPECT_EQ(o.kind, -1);
  EXPECT_EQ(o.status, 7);
  EXPECT_EQ(qel::UnitTable::instance().get(o.unit)->tell(), 54);
  qel::UnitTable::instance().close(o.unit);

  const auto tif = make_image("a.tif", 5, 3, 24);
  render_test::write_all(dir / "a.tif", tif);
  o = open_and_read(dir / "a.tif", 5, 3);
  ASSERT_NE(o.unit, 0);
  EXPECT_EQ(o.kind, 0);
  const auto dirents = render_test::tiff_directory(tif);
  const uint32_t first_strip = render_test::u32(tif, render_test::tag_entry(dirents, 273).value);
  EXPECT_EQ(qel::UnitTable::instance().get(o.unit)->tell(), first_strip);
  qel::UnitTable::instance().close(o.unit);

  // A palette TIFF of a single row: the strip offset lies in the entry itself.
  render_test::write_all(dir / "p.tif", make_image("p.tif", 7, 1, 8));
  o = open_and_read(dir / "p.tif", 7, 1);
  ASSERT_NE(o.unit, 0);
  EXPECT_EQ(qel::UnitTable::instance().get(o.unit)->tell(),
            static_cast<int64_t>(std::filesystem::file_size(dir / "p.tif")) - 7);
  qel::UnitTable::instance().close(o.unit);
}

TEST(RenderRasterHeader, UnusableFilesAreClosed) {
  render_test::ScratchDir dir;
  auto& units = qel::UnitTable::instance();
  const auto tif = make_image("a.tif", 5, 3, 24);
  render_test::write_all(dir / "a.tif", tif);
  Opened o = open_and_read(dir / "a.tif", 6, 3);
  EXPECT_EQ(o.unit, 0);
  EXPECT_EQ(o.status, 7);

  const auto dirents = render_test::tiff_directory(tif);
  auto entry_at = [&](uint16_t tag) {
    for (size_t i = 0; i < dirents.size(); ++i)
      if (dirents[i].tag == tag) return 8 + 2 + 12 * i;
    return size_t{0};
  };
  struct Case {
    std::string what;
    std::vector<uint8_t> bytes;
    int32_t status;
  };
  std::vector<Case> cases;
  {
    auto b = tif;
    b[entry_at(259) + 8] = 5;  // LZW
    cases.push_back({"compressed", b, -1});
  }
  {
    auto b = tif;
    patch_u32(b, entry_at(273) + 8, 0x7FFFFF00u);  // strip offsets beyond the end
    cases.push_back({"offsets outside", b, 7});
  }
  {
    auto b = tif;
    patch_u32(b, 4, 0x00FFFFFFu);  // directory beyond the end
    cases.push_back({"directory outside", b, 7});
  }
  {
    auto b = tif;
    b[0] = b[1] = 'M';
    cases.push_back({"big-endian", b, 7});
  }
  cases.push_back({"short", {'I', 'I', 42}, 7});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    render_test::write_all(dir / "x.tif", c.bytes);
    o = open_and_read(dir / "x.tif", 5, 3);
    EXPECT_EQ(o.unit, 0);
    EXPECT_EQ(o.status, c.status);
  }
  EXPECT_EQ(units.get(o.unit), nullptr);
}

TEST(RenderRasterHeader, LongTagListsAreBounded) {
  render_test::ScratchDir dir;
  auto tif = make_image("a.tif", 5, 3, 24);
  const auto dirents = render_test::tiff_directory(tif);
  for (size_t i = 0; i < dirents.size(); ++i)
    if (dirents[i].tag == 258) patch_u32(tif, 8 + 2 + 12 * i + 4, 40);  // 40 bit counts
  render_test::write_all(dir / "a.tif", tif);
  qel::ByteFile f;
  ASSERT_TRUE(f.open(dir / "a.tif", qel::ByteFile::Mode::Read));
  RasterHeaderInfo info;
  EXPECT_EQ(read_raster_header(f, 5, 3, info), RasterHeaderOutcome::Positioned);
  EXPECT_EQ(info.bits_per_sample.size(), 4u);
  EXPECT_EQ(info.strip_count, 3);
}

}  // namespace
