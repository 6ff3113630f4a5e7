// Palettes of the colour styles: entry counts, the grey sun shading, shade rows, user
// colours, when a colour table is read, and the rounding of components to bytes.
#include "../support/display_test_support.h"

#include "display/image/colour_palette.h"

namespace orvex::display::testing {
namespace {

class ColourPaletteTest : public DisplayTest {
 protected:
  int32_t build(int32_t style, int32_t& count, const std::string& file = {},
                std::vector<int32_t> user = {}, SunLight sun = {}) {
    return build_colour_palette(style, sun, count, palette_, user, file, table_, status_);
  }
  void write_black_to_white() { write_file("bw.tbl", "{ red green blue }\n0 0 0\n255 255 255\n"); }

  Palette palette_;
  imagefiles::ColourTable table_;
  int32_t status_ = 77;
};

TEST_F(ColourPaletteTest, EntryCountOfEachStyle) {
  struct Case {
    int32_t style, given, expected;
  };
  for (const Case c : {Case{1, 50, 236}, Case{2, 50, 236}, Case{-2, 50, 236}, Case{4, 50, 225},
                       Case{5, 50, 225}, Case{6, 50, 225}, Case{-5, 50, 225}, Case{7, 50, 216},
                       Case{8, 50, 216}, Case{0, 50, 50}, Case{12, 40, 40}}) {
    int32_t count = c.given;
    EXPECT_EQ(build(c.style, count), c.style);
    EXPECT_EQ(count, c.expected) << "style " << c.style;
    EXPECT_EQ(palette_.size(), static_cast<size_t>(c.expected)) << "style " << c.style;
    for (const PaletteEntry& e : palette_)
      for (int32_t v : e) ASSERT_TRUE(v >= 0 && v <= 255) << "style " << c.style;
  }
  EXPECT_EQ(status_, 77);
}

TEST_F(ColourPaletteTest, UserColoursAreUnpacked) {
  int32_t count = 99;
  build(3, count, {}, {0x00332211, 0x00FF0080, 0});
  ASSERT_EQ(count, 3);
  EXPECT_EQ(palette_[0], (PaletteEntry{0x11, 0x22, 0x33}));
  EXPECT_EQ(palette_[1], (PaletteEntry{0x80, 0, 0xFF}));
  build(3, count);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(palette_.empty());
}

TEST_F(ColourPaletteTest, GreySunShading) {
  int32_t count = 0;
  build(4, count, {}, {}, SunLight{45, 90, 1});
  ASSERT_EQ(count, 225);
  // The flat surface under an overhead sun: s = (1 + 0.15) / 1.2.
  EXPECT_EQ(palette_[112], (PaletteEntry{244, 244, 244}));
  for (const PaletteEntry& e : palette_) {
    EXPECT_EQ(e[0], e[1]);
    EXPECT_EQ(e[1], e[2]);
    EXPECT_GE(e[0], 32);  // 0.125 x 255, the darkest grey
    EXPECT_LE(e[0], 244);
  }
  // A low sun from the east lights slopes facing east more than those facing west.
  build(4, count, {}, {}, SunLight{90, 30, 1});
  EXPECT_GT(palette_[14 * 15 + 7][0], palette_[0 * 15 + 7][0]);
  EXPECT_EQ(palette_[7 * 15 + 14][0], palette_[7 * 15 + 0][0]);
}

TEST_F(ColourPaletteTest, ColourTableIsReadForItsStylesOnly) {
  write_black_to_white();
  for (const int32_t style : {2, -2, 5, -5, 6, 8}) {
    int32_t count = 0;
    status_ = 77;
    build(style, count, path("bw.tbl"));
    EXPECT_EQ(status_, 0) << "style " << style;
    EXPECT_EQ(table_.count, 2) << "style " << style;
  }
  for (const int32_t style : {1, 3, 4, 7, 0}) {
    int32_t count = 10;
    status_ = 77;
    build(style, count, path("bw.tbl"));
    EXPECT_EQ(status_, 77) << "style " << style;
    EXPECT_EQ(table_.count, 0) << "style " << style;
  }
}

TEST_F(ColourPaletteTest, TableRampBlendsItsColours) {
  write_black_to_white();
  int32_t count = 0;
  build(2, count, path("bw.tbl"));
  ASSERT_EQ(count, 236);
  for (size_t k = 0; k < palette_.size(); ++k) {
    const double expected = 255.0 * static_cast<double>(k) / 235.0;
    EXPECT_NEAR(palette_[k][0], expected, 0.51) << "entry " << k;
    EXPECT_EQ(palette_[k][0], palette_[k][2]);
  }
}

TEST_F(ColourPaletteTest, ShadeRowsOfStyleFive) {
  write_black_to_white();
  int32_t count = 0;
  build(5, count, path("bw.tbl"));
  ASSERT_EQ(count, 225);
  // Row 7 has no shade: the ramp's 15 colours from position 0 to 1.
  for (int i = 0; i < 15; ++i)
    EXPECT_NEAR(palette_[7 * 15 + i][1], 255.0 * i / 14.0, 0.51) << "column " << i;
  // Rows darken towards row 0 and brighten towards row 14.
  const int mid = 7;
  EXPECT_LT(palette_[0 * 15 + mid][1], palette_[7 * 15 + mid][1]);
  EXPECT_GT(palette_[14 * 15 + mid][1], palette_[7 * 15 + mid][1]);
}

TEST_F(ColourPaletteTest, UnreadableTableLeavesTheSchemeColours) {
  write_file("bad.tbl", "{ red green blue }\n0 0 0\n300 0 0\n");
  write_file("one.tbl", "0 0 0\n");
  int32_t count = 0;
  build(2, count);
  const Palette own = palette_;
  prompt_->queue_answer(kestrine::prompt::Answer::Ok);
  build(2, count, path("bad.tbl"));
  EXPECT_EQ(status_, -1);
  EXPECT_EQ(palette_, own);
  build(2, count, path("one.tbl"));
  EXPECT_EQ(table_.count, 1);
  EXPECT_EQ(palette_, own);
}

TEST_F(ColourPaletteTest, RampOfOneEntryIsAnError) {
  int32_t count = 1;
  EXPECT_THROW(build(9, count), std::domain_error);
}

TEST_F(ColourPaletteTest, ComponentsRoundHalvesToEven) {
  EXPECT_EQ(palette_byte(0.5f), 128);  // 127.5
  const float f = 126.5f / 255.0f;
  ASSERT_EQ(f * 255.0f, 126.5f);
  EXPECT_EQ(palette_byte(f), 126);
  const float g = 2.5f / 255.0f;
  ASSERT_EQ(g * 255.0f, 2.5f);
  EXPECT_EQ(palette_byte(g), 2);
  EXPECT_EQ(palette_byte(0.0f), 0);
  EXPECT_EQ(palette_byte(1.0f), 255);
}

}  // namespace
}  // namespace orvex::display::testing
