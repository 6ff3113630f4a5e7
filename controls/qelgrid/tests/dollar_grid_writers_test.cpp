// The $$GRID$$ and $$BINARY$$ writers and the number fields they use: the header lines,
// the codes of the values and their lines, the record framing; each file read back by
// an independent reading of its layout (a decoder of the codes here, GDAL through a
// raw-layout description). The library's own readers read them back in the Save Grid
// command's tests.
#include "qelgrid/export/grid_number_texts.h"
#include "qelgrid/export/grid_output_formats.h"
#include "qelgrid/export/grid_writer.h"
#include "qelgrid/viewer/number_field.h"

#include "grid_export_support.h"
#include "save_grid_gdal_support.h"
#include "viewer_test_support.h"

#include "support/comma_locale.h"
#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace qelgrid::gridexport {
namespace {

namespace fs = std::filesystem;
using kestrine::testing::file_bytes;
using qelgrid::testing::MemoryGridRequest;
using qelgrid::testing::MemoryWorkGrid;

// The value of a three-character code: base 64 from ':', "zzz" none.
std::optional<int32_t> code_value(std::string_view code) {
  if (code == "zzz") return std::nullopt;
  int32_t v = 0;
  for (const char c : code) v = v * 64 + (c - 58);
  return v;
}

TEST(ViewerNumberFields, FixedWidthsWithAsterisksWhenTooWide) {
  struct Case {
    double value;
    int32_t width, decimals;
    const char* text;
  };
  for (const Case& c :
       {Case{3.14159, 8, 2, "    3.14"}, Case{-2.5, 3, 1, "***"}, Case{3.0, 0, 0, ""},
        Case{1.0, 2, 2, ""}, Case{1.0, 4, -1, ""}, Case{25, 10, 3, "    25.000"},
        Case{-2.4, 4, 0, "  -2"}, Case{123456789, 10, 3, "**********"}, Case{-0.001, 5, 2, "-0.00"},
        Case{10000, 4, 0, "****"}, Case{9999, 4, 0, "9999"}}) {
    EXPECT_EQ(format_value_field(c.value, c.width, c.decimals), c.text)
        << c.value << " " << c.width << " " << c.decimals;
    EXPECT_EQ(viewer::format_number_field(static_cast<float>(c.value), c.width, c.decimals), c.text)
        << c.value;
  }
}

TEST(CommaLocaleViewerNumberFields, KeepThePoint) {
  kestrine::testing::CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << comma.missing();
  EXPECT_EQ(viewer::format_number_field(3.14159f, 8, 2), "    3.14");
  EXPECT_EQ(format_value_field(25, 10, 3), "    25.000");
}

class DollarGridWritersTest : public qelgrid::testing::ViewerHomeTest {};

TEST_F(DollarGridWritersTest, GridHeaderLinesAndCodes) {
  MemoryWorkGrid g = MemoryWorkGrid::numbered(3, 2, 25, 50);
  g.values[4] = kSampledDummy;  // north row, middle column
  MemoryGridRequest r(g, kDollarGridFormat, (home() / "d.dat").string());
  r.grid.zmin = 0, r.grid.zmax = 1000;
  ASSERT_EQ(write_output_grid(r.request), 0);
  const std::vector<std::string> lines = qelgrid::testing::crlf_lines(home() / "d.grd");
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "$$GRID$$   3   2   0   1   1   3");
  EXPECT_EQ(lines[1], std::string("##GN1     VN1    3   2   X   Y MAG      ") + "    500000" +
                          "   7000050" + "      0.00" + "    500050" + "   7000000" + "      0.00");
  EXPECT_EQ(lines[2], " ");
  EXPECT_EQ(lines[3], " ");
  EXPECT_EQ(lines[4], "    25.000    50.000     0.000  0.0    M     0.000  1000.000    -1.000");
  EXPECT_FLOAT_EQ(r.grid.code_step, 0.004f);
  // Rows from the south, each line's codes from column 1 and its row number in columns
  // 125 to 128, behind the 124 columns readers take codes from; a code is the value's
  // offset from zmin in steps of code_step, rounded.
  const auto code = [](double v) { return std::lround(v / 0.004f); };
  EXPECT_EQ(lines[5].size(), 128u);
  EXPECT_EQ(lines[5].substr(124), "   1");
  EXPECT_EQ(lines[5].substr(9, 115), std::string(115, ' '));
  EXPECT_EQ(code_value(lines[5].substr(0, 3)), code(10.25));
  EXPECT_EQ(code_value(lines[5].substr(6, 3)), code(12.25));
  EXPECT_EQ(lines[6].substr(124), "   2");
  EXPECT_EQ(code_value(lines[6].substr(0, 3)), code(0.25));
  EXPECT_EQ(lines[6].substr(3, 3), "zzz");
  EXPECT_EQ(code_value(lines[6].substr(6, 3)), code(2.25));
}

TEST_F(DollarGridWritersTest, CodesOfTheRangeItsEndsAndAConstantGrid) {
  struct Case {
    float zmin, zmax, value;
    const char* code;
  };
  // 250.4 is 62600 steps of 0.004: the offset is divided, not first rounded to 250; over
  // 0..0.5, 0.25 is the middle code 125000, not 0.
  for (const Case& c :
       {Case{0, 1000, 250.4f, "ILB"}, Case{0, 1000, 1000, "w<J"}, Case{0, 1000, 1500, "w<J"},
        Case{0, 1000, -5, ":::"}, Case{0, 0.5f, 0.25f, "X[B"}, Case{7, 7, 7, ":::"}}) {
    MemoryWorkGrid g;
    g.nx = 1, g.ny = 1, g.values = {c.value};
    MemoryGridRequest r(g, kDollarGridFormat, (home() / "c.grd").string());
    r.grid.zmin = c.zmin, r.grid.zmax = c.zmax;
    ASSERT_EQ(write_output_grid(r.request), 0) << c.value;
    const std::string line = qelgrid::testing::crlf_lines(home() / "c.grd").at(5);
    EXPECT_EQ(line, c.code + std::string(121, ' ') + "   1")
        << c.zmin << ".." << c.zmax << ": " << c.value;
  }
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(DollarGridWritersTest, LongRowsTakeLinesOfFortyOneCodesAndManyRowsStars) {
  MemoryWorkGrid wide = MemoryWorkGrid::numbered(100, 1, 1, 1);
  MemoryGridRequest r(wide, kDollarGridFormat, (home() / "w.grd").string());
  ASSERT_EQ(write_output_grid(r.request), 0);
  const std::vector<std::string> lines = qelgrid::testing::crlf_lines(home() / "w.grd");
  ASSERT_EQ(lines.size(), 5u + 3);
  for (size_t i = 5; i < 8; ++i) {
    EXPECT_EQ(lines[i].size(), 128u);
    EXPECT_EQ(lines[i].substr(124), "   1");
  }
  EXPECT_EQ(lines[5].find(' '), 41u * 3);
  EXPECT_EQ(lines[6].find(' '), 41u * 3);
  EXPECT_EQ(lines[7].find(' '), 18u * 3);

  MemoryWorkGrid tall;
  tall.nx = 1, tall.ny = 10001, tall.dy = 1;
  tall.values.assign(10001, 5.0f);
  MemoryGridRequest t(tall, kDollarGridFormat, (home() / "t.grd").string());
  ASSERT_EQ(write_output_grid(t.request), 0);
  const std::vector<std::string> rows = qelgrid::testing::crlf_lines(home() / "t.grd");
  ASSERT_EQ(rows.size(), 5u + 10001);
  EXPECT_EQ(rows[5 + 9998].substr(124), "9999");
  EXPECT_EQ(rows[5 + 9999].substr(124), "****");
  EXPECT_EQ(rows[5 + 10000].substr(124), "****");
}

TEST_F(DollarGridWritersTest, DecodedCodesGiveBackEveryValueWithinHalfAStep) {
  MemoryWorkGrid g = MemoryWorkGrid::numbered(45, 4, 10, 10);
  g.values[50] = kSampledDummy;
  MemoryGridRequest r(g, kDollarGridFormat, (home() / "r.grd").string());
  ASSERT_EQ(write_output_grid(r.request), 0);
  const std::vector<std::string> lines = qelgrid::testing::crlf_lines(home() / "r.grd");
  // A reading of the layout: rows from the south, each on lines of up to 41 codes in
  // the columns up to 124.
  std::vector<std::optional<float>> decoded;
  for (size_t i = 5; i < lines.size(); ++i) {
    const std::string codes = lines[i].substr(0, lines[i].find_last_not_of(' ', 123) + 1);
    for (size_t p = 0; p + 3 <= codes.size(); p += 3)
      if (const auto c = code_value(codes.substr(p, 3)))
        decoded.push_back(static_cast<float>(*c * r.grid.code_step + r.grid.zmin));
      else
        decoded.push_back(std::nullopt);
  }
  ASSERT_EQ(decoded.size(), g.values.size());
  for (int32_t row = 0; row < g.ny; ++row)
    for (int32_t c = 0; c < g.nx; ++c) {
      const float v = g.at(c, row);
      const auto& d = decoded[static_cast<size_t>(row * g.nx + c)];
      if (is_dummy_value(v)) {
        EXPECT_FALSE(d) << row << " " << c;
      } else {
        ASSERT_TRUE(d) << row << " " << c;
        EXPECT_NEAR(*d, v, r.grid.code_step / 2 * 1.001) << row << " " << c;
      }
    }
}

TEST_F(DollarGridWritersTest, BinaryRecordsAndRowsAsGdalReadsTheirLayout) {
  MemoryWorkGrid g = MemoryWorkGrid::numbered(7, 5, 25, 50);
  g.values[3 + 7 * 2] = kSampledDummy;
  MemoryGridRequest r(g, kDollarBinaryFormat, (home() / "b.x").string());
  ASSERT_EQ(write_output_grid(r.request), 0);
  const std::string b = file_bytes(home() / "b.gdd");
  ASSERT_EQ(b.size(), 280u + 5 * (4 + 28 + 4));
  const auto i32 = [&b](size_t at) {
    int32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
  };
  const auto f32 = [&b](size_t at) {
    float v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
  };
  for (const auto& [at, length] : std::vector<std::pair<size_t, int32_t>>{
           {0, 72}, {76, 72}, {80, 44}, {128, 44}, {132, 80}, {216, 80}, {220, 52}, {276, 52}})
    EXPECT_EQ(i32(at), length) << at;
  EXPECT_EQ(b.substr(4, 8), "$$BINARY");
  EXPECT_EQ(i32(12), 7);
  EXPECT_EQ(i32(16), 5);
  EXPECT_EQ(b.substr(84, 12), "????    Z   ");
  EXPECT_EQ(f32(104), 500000.0f);
  EXPECT_EQ(f32(108), 7000200.0f);
  EXPECT_EQ(f32(224), 25.0f);
  EXPECT_EQ(b.substr(240, 4), "M   ");
  EXPECT_EQ(b.substr(252, 20), "?                   ");
  EXPECT_EQ(f32(272), kSampledDummy);
  EXPECT_EQ(i32(280), 28);
  EXPECT_EQ(i32(280 + 32), 28);

  if (!kestrine::testing::have_gdal()) GTEST_SKIP() << "GDAL's tools are not installed";
  // The layout as GDAL's raw reader takes it: rows from offset 284, 36 bytes apart.
  std::ofstream(home() / "b.vrt")
      << "<VRTDataset rasterXSize=\"7\" rasterYSize=\"5\">\n"
         "<GeoTransform>499987.5, 25, 0, 7000225, 0, -50</GeoTransform>\n"
         "<VRTRasterBand dataType=\"Float32\" band=\"1\" "
         "subClass=\"VRTRawRasterBand\">\n"
         "<NoDataValue>-1e32</NoDataValue>\n"
         "<SourceFilename relativetoVRT=\"1\">b.gdd</SourceFilename>\n"
         "<ImageOffset>284</ImageOffset><PixelOffset>4</PixelOffset>\n"
         "<LineOffset>36</LineOffset><ByteOrder>LSB</ByteOrder>\n"
         "</VRTRasterBand>\n</VRTDataset>\n";
  const auto read = qelgrid::testing::read_with_gdal((home() / "b.vrt").string());
  ASSERT_TRUE(read);
  ASSERT_EQ(read->values.size(), 35u);
  for (int32_t row = 0; row < 5; ++row)
    for (int32_t c = 0; c < 7; ++c)
      EXPECT_FLOAT_EQ(static_cast<float>(read->values[static_cast<size_t>(row * 7 + c)]),
                      g.at(c, 4 - row))
          << row << " " << c;
}

}  // namespace
}  // namespace qelgrid::gridexport
