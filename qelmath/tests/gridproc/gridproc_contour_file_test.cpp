// The contour file's records, byte by byte, and reading them back.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "common/byte_file.h"
#include "gridproc/contours/contour_file.h"
#include "support/file_bytes.h"
#include "support/scratch_folder.h"

namespace {

using namespace qel::gridproc;

template <typename T>
T at(const std::string& b, size_t offset) {
  T v;
  std::memcpy(&v, b.data() + offset, sizeof v);
  return v;
}

class ContourFile : public testing::Test {
 protected:
  std::string write(const std::vector<std::vector<ContourPoint>>& lines) {
    qel::ByteFile f;
    EXPECT_TRUE(f.open(dir_ / "c.out", qel::ByteFile::Mode::Create));
    ContourFileWriter w(f);
    w.header();
    w.extent({100.5, 200.25, -50.0, 75.125});
    int32_t pieces = 3;
    for (const auto& l : lines) w.line(pieces++, "    5.0000", l);
    w.end();
    EXPECT_TRUE(w.ok());
    f.close();
    return kestrine::testing::file_bytes(dir_ / "c.out");
  }
  kestrine::testing::ScratchFolder dir_;
};

TEST_F(ContourFile, FixedRecordsWithoutLinesTakeOneHundredBytes) {
  const std::string b = write({});
  ASSERT_EQ(b.size(), 100u);
  // Header record.
  EXPECT_EQ(at<int32_t>(b, 0), 22);
  EXPECT_EQ(at<int32_t>(b, 4), 0);
  EXPECT_EQ(at<int32_t>(b, 8), 0);
  EXPECT_EQ(at<int32_t>(b, 12), 0);
  EXPECT_EQ(b.substr(16, 10), "QEL_V3.0  ");
  EXPECT_EQ(at<int32_t>(b, 26), 22);
  // Extent record.
  EXPECT_EQ(at<int32_t>(b, 30), 32);
  EXPECT_EQ(at<double>(b, 34), 100.5);
  EXPECT_EQ(at<double>(b, 42), 200.25);
  EXPECT_EQ(at<double>(b, 50), -50.0);
  EXPECT_EQ(at<double>(b, 58), 75.125);
  EXPECT_EQ(at<int32_t>(b, 66), 32);
  // End record.
  EXPECT_EQ(at<int32_t>(b, 70), 22);
  EXPECT_EQ(at<int32_t>(b, 74), 0);
  EXPECT_EQ(at<int32_t>(b, 78), -1);
  EXPECT_EQ(at<int32_t>(b, 82), 0);
  EXPECT_EQ(b.substr(86, 10), std::string(10, ' '));
  EXPECT_EQ(at<int32_t>(b, 96), 22);
}

TEST_F(ContourFile, LineRecordsCarryCountLabelAndTriples) {
  const std::vector<ContourPoint> line = {
      {1.0f, 2.0f, 0.5f}, {3.0f, 4.0f, 0.25f}, {5.0f, 6.5f, 0.125f}};
  const std::string b = write({line});
  ASSERT_EQ(b.size(), 100u + 30 + 8 + 36);
  const size_t h = 70;
  EXPECT_EQ(at<int32_t>(b, h), 22);
  EXPECT_EQ(at<int32_t>(b, h + 4), 3);    // piece count
  EXPECT_EQ(at<int32_t>(b, h + 8), 3);    // points
  EXPECT_EQ(at<int32_t>(b, h + 12), 10);  // label length
  EXPECT_EQ(b.substr(h + 16, 10), "    5.0000");
  EXPECT_EQ(at<int32_t>(b, h + 26), 22);
  const size_t p = h + 30;
  EXPECT_EQ(at<int32_t>(b, p), 36);
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(at<float>(b, p + 4 + 12 * k), line[k].x);
    EXPECT_EQ(at<float>(b, p + 8 + 12 * k), line[k].y);
    EXPECT_EQ(at<float>(b, p + 12 + 12 * k), line[k].gradient);
  }
  EXPECT_EQ(at<int32_t>(b, p + 40), 36);
  EXPECT_EQ(at<int32_t>(b, p + 52), -1);  // the end record follows at once
}

TEST_F(ContourFile, ReaderReturnsWhatWasWrittenAndRefusesDamage) {
  const std::vector<std::vector<ContourPoint>> lines = {{{1, 2, 3}, {4, 5, 6}},
                                                        {{7, 8, 9}, {1, 1, 1}, {2, 2, 2}}};
  const std::string b = write(lines);
  const auto content = read_contour_file(dir_ / "c.out");
  ASSERT_TRUE(content.has_value());
  EXPECT_EQ(content->extent[1], 200.25);
  ASSERT_EQ(content->lines.size(), 2u);
  EXPECT_EQ(content->lines[1].points.size(), 3u);
  EXPECT_EQ(content->lines[1].piece_count, 4);
  EXPECT_EQ(content->lines[1].points[2].gradient, 2.0f);

  struct Damage {
    const char* what;
    size_t keep;      // bytes kept
    size_t poke = 0;  // offset of a byte count to spoil, 0 for none
  };
  for (const Damage d : {Damage{"truncated", b.size() - 5}, Damage{"no end record", b.size() - 30},
                         Damage{"wrong points count", b.size(), 70 + 30}}) {
    std::string damaged = b.substr(0, d.keep);
    if (d.poke != 0) damaged[d.poke] = 99;
    std::ofstream(dir_ / "d.out", std::ios::binary) << damaged;
    EXPECT_FALSE(read_contour_file(dir_ / "d.out").has_value()) << d.what;
  }
}

}  // namespace
