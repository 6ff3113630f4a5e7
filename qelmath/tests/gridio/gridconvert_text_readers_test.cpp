#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gridio/grid_format.h"
#include "gridio/text/text_grid_readers.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

class GridConvertTextReaders : public ::testing::Test {
 protected:
  // Opens a reader on the given text.
  qel::TextGridReader& reader_on(const std::string& text) {
    const fs::path p = dir_ / "grid.txt";
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
    reader_ = qel::TextGridReader();
    EXPECT_TRUE(reader_.open(p));
    return reader_;
  }

  kestrine::testing::ScratchFolder scratch_;
  fs::path dir_ = scratch_.path();
  qel::TextGridReader reader_;
};

TEST_F(GridConvertTextReaders, LinesEndWithCrLfOrCrLf) {
  auto& r = reader_on("a\r\nb\nc\rd");
  std::string line;
  std::vector<std::string> got;
  while (r.lines().next(line)) got.push_back(line);
  EXPECT_EQ(got, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(GridConvertTextReaders, ListDirectedReadsSkipTheRestOfTheLine) {
  auto& r = reader_on("1 2,3\n4.5D1 +6 7 8\n9\n2*-1.5E0 nan\n");
  std::vector<float> a(5), b(1), c(3);
  ASSERT_TRUE(r.read_list(a));
  EXPECT_EQ(a, (std::vector<float>{1, 2, 3, 45, 6}));  // 7 and 8 are not used
  ASSERT_TRUE(r.read_list(b));
  EXPECT_EQ(b[0], 9.0f);
  ASSERT_TRUE(r.read_list(c));
  EXPECT_EQ(c[0], -1.5f);
  EXPECT_EQ(c[1], -1.5f);
  EXPECT_TRUE(std::isnan(c[2]));
  EXPECT_FALSE(r.read_list(b)) << "end of file";

  auto& bad = reader_on("1 x 3\n");
  EXPECT_FALSE(bad.read_list(c));
}

TEST_F(GridConvertTextReaders, CompressedGxfFields) {
  // Base 90 from '%', '!!' a dummy, a field of quotes announcing a repeat count; a
  // line starting with '$' or a blank is skipped, and the used part ends at its first
  // blank.
  auto& r = reader_on(
      "$ comment %%\n"
      " %%%%\n"
      "%%%&&%!!\"\"%)&%\n"
      "%&%&%&%&%& ignored\n"
      "%'%(\n");
  std::vector<int64_t> row(8);
  ASSERT_EQ(qel::read_gxf_compressed_row(r.lines(), 2, row), 0);
  EXPECT_EQ(row, (std::vector<int64_t>{0, 1, 90, -1, 90, 90, 90, 90}));
  std::vector<int64_t> next(5);
  ASSERT_EQ(qel::read_gxf_compressed_row(r.lines(), 2, next), 0);
  EXPECT_EQ(next, (std::vector<int64_t>{1, 1, 1, 1, 1}));
  std::vector<int64_t> last(2);
  ASSERT_EQ(qel::read_gxf_compressed_row(r.lines(), 2, last), 0);
  EXPECT_EQ(last, (std::vector<int64_t>{2, 3})) << "each row starts on a new line";
  EXPECT_EQ(qel::read_gxf_compressed_row(r.lines(), 2, last), -1);
}

TEST_F(GridConvertTextReaders, CompressedGxfWidthsUpToNine) {
  // Nine of the largest byte still fit a 64-bit value; a tenth character is refused
  // before anything is decoded.
  auto& r = reader_on(std::string(9, '\xff') + "\n" + std::string(10, '%') + "\n");
  std::vector<int64_t> row(1);
  ASSERT_EQ(qel::read_gxf_compressed_row(r.lines(), 9, row), 0);
  int64_t largest = 0;
  for (int i = 0; i < 9; ++i) largest = largest * 90 + (255 - 37);
  EXPECT_EQ(row[0], largest);
  EXPECT_EQ(qel::read_gxf_compressed_row(r.lines(), 10, row), -1);
}

TEST_F(GridConvertTextReaders, DollarGridRowsAndValues) {
  auto& r = reader_on("::;;~#\n\n:;;:zz\n");
  std::string buf;
  ASSERT_EQ(qel::read_dollar_grid_row(r.lines(), 1, 2, 8, buf), 0);
  // The last line's values beyond the row stay in the buffer behind it.
  EXPECT_EQ(buf, "::;;;;;;;;;;:;;:zz");
  const struct {
    const char* chars;
    float value;
  } values[] = {{"::", 0}, {":;", 1}, {";:", 64}, {"zz", -1.0E32f}, {"z", -1.0E32f}, {";;;", 4161}};
  for (const auto& v : values)
    EXPECT_EQ(qel::decode_dollar_grid_value(v.chars, 0, 1), v.value) << v.chars;
  EXPECT_FLOAT_EQ(qel::decode_dollar_grid_value(";:", 100, 2), 132.0f);

  // Line mode 3 with 3 characters a value: 41 values a line.
  std::string text;
  for (int line = 0; line < 3; ++line) text += std::string(41 * 3, 'A' + line) + "\n";
  auto& m3 = reader_on(text);
  ASSERT_EQ(qel::read_dollar_grid_row(m3.lines(), 3, 3, 100, buf), 0);
  ASSERT_EQ(buf.size(), 300u);
  EXPECT_EQ(buf.substr(0, 123), std::string(123, 'A'));
  EXPECT_EQ(buf.substr(123, 123), std::string(123, 'B'));
  EXPECT_EQ(buf.substr(246), std::string(54, 'C'));
  EXPECT_EQ(qel::read_dollar_grid_row(m3.lines(), 3, 3, 1, buf), -1);
}

TEST_F(GridConvertTextReaders, HeaderSkipping) {
  qel::Ihdr ih{};
  ih[qel::ih::FORMAT] = qel::GRID_FORMAT_GXF;
  EXPECT_EQ(reader_on("#TITLE\nx\n  data #GRID here\n1 2\n").skip_header(ih), 0);
  std::vector<float> v(2);
  EXPECT_TRUE(reader_.read_list(v));
  EXPECT_EQ(v[1], 2.0f);
  EXPECT_EQ(reader_on("#TITLE\nx\n1 2\n").skip_header(ih), -27);

  ih[qel::ih::FORMAT] = qel::GRID_FORMAT_ZMAP;
  ih[qel::ih::DATA_OFFSET] = 3;
  EXPECT_EQ(reader_on("!c\n@g, GRID\n@\n1\n").skip_header(ih), 0);
  EXPECT_EQ(reader_on("!c\n@g, GRID\n x\n1\n").skip_header(ih), -1001);
  EXPECT_EQ(reader_on("!c\n@g\n").skip_header(ih), -1001);
}

TEST_F(GridConvertTextReaders, ZmapColumnsStartOnTheirOwnLines) {
  qel::Ihdr ih{};
  ih[qel::ih::FORMAT] = qel::GRID_FORMAT_ZMAP;
  ih[qel::ih::DATA_OFFSET] = 1;
  ih[qel::ih::PREFIX] = 5;  // values a line
  ih[qel::ih::SUFFIX] = 8;  // field width
  ih[qel::ih::ZMAP_START] = 1;
  qel::Dhdr dh{};
  dh[qel::dh::DUMMY] = -99999.0;
  auto& r = reader_on(
      "@\n"
      "     1.0     2.0     3.0     4.0     5.0\n"
      "     6.0-99999.0\n"
      "\n"
      "  1.0E21    12.0  13.0D0    14.0    15.0\n"
      "    16.0    17.0\n"
      "     1.0     abc\n");
  ASSERT_EQ(r.skip_header(ih), 0);
  std::vector<float> col(7);
  ASSERT_EQ(r.read_zmap_column(ih, dh, col, 1), 0);
  EXPECT_EQ(col, (std::vector<float>{1, 2, 3, 4, 5, 6, -1.0E32f}));
  ASSERT_EQ(r.read_zmap_column(ih, dh, col, 2), 0);
  EXPECT_EQ(col, (std::vector<float>{-1.0E32f, 12, 13, 14, 15, 16, 17}));
  EXPECT_EQ(r.read_zmap_column(ih, dh, col, 3), -1003) << "a field that is not a number";

  auto& short_file = reader_on("@\n     1.0\n");
  ASSERT_EQ(short_file.skip_header(ih), 0);
  EXPECT_EQ(short_file.read_zmap_column(ih, dh, col, 1), -3) << "line 3 cannot be read";
}

}  // namespace
