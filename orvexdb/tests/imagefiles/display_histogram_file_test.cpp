// The image display's histogram files, zone tables and colour-scale tables: layouts,
// the lookups they give, and their failures.
#include "../support/display_test_support.h"

#include "imagefiles/histograms/histogram_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace orvex::display::testing {
namespace {

constexpr const char* kZoneFormat = "This zon table does not the correct format";
constexpr const char* kScaleFormat = "This awc table does not the correct format";

std::string little_endian_bytes(int16_t version, std::initializer_list<float> reals,
                                const std::vector<int32_t>& ints) {
  std::string b(reinterpret_cast<const char*>(&version), 2);
  for (float f : reals) b.append(reinterpret_cast<const char*>(&f), 4);
  for (int32_t v : ints) b.append(reinterpret_cast<const char*>(&v), 4);
  return b;
}

std::vector<int32_t> linear_lookup() {
  std::vector<int32_t> v(4096);
  for (int k = 0; k < 4096; ++k) v[size_t(k)] = k + 1;
  return v;
}

class HistogramFileTest : public DisplayTest {
 protected:
  int32_t read(const std::string& name, bool to_header = false, bool raster = false) {
    int32_t status = 99;
    imagefiles::read_image_histogram_file(to_header, path(name), raster, h_, geometry_, status);
    return status;
  }
  imagefiles::ImageHistogram h_;
  std::vector<double> geometry_ = std::vector<double>(3 * 32, 0.0);
};

TEST_F(HistogramFileTest, WrittenFileRoundTrips) {
  std::vector<int32_t> lookup = linear_lookup(), counts(4096);
  for (int k = 0; k < 4096; ++k) lookup[size_t(k)] = k / 2 + 1, counts[size_t(k)] = k % 7;
  write_file("old.hst", std::string(40000, 'x'));
  int32_t status = 5;
  imagefiles::write_histogram_file(-2.5, 1000.25, counts, lookup, path("old.hst"), status);
  ASSERT_EQ(status, 0);
  const std::string bytes = read_file("old.hst");
  ASSERT_EQ(bytes.size(), 32778u);  // the longer old file does not show through
  EXPECT_EQ(bytes.substr(0, 10), little_endian_bytes(1, {-2.5f, 1000.25f}, {}));
  ASSERT_EQ(read("old.hst"), 0);
  EXPECT_EQ(h_.kind, imagefiles::ImageHistogramKind::Binary);
  EXPECT_EQ(h_.minimum, -2.5f);
  EXPECT_EQ(h_.maximum, 1000.25f);
  EXPECT_FLOAT_EQ(h_.step, static_cast<float>(1002.75 / 4095.01));
  EXPECT_EQ(h_.colour_lookup, lookup);
  EXPECT_EQ(h_.class_counts, counts);
  EXPECT_TRUE(shown().empty());
}

TEST_F(HistogramFileTest, PseudosectionFileReadsBackUnchanged) {
  const std::vector<int32_t> lookup = linear_lookup(), counts(4096, 1);
  int32_t status = -1;
  imagefiles::write_histogram_file(0, 1, counts, lookup, path("ps.hst"), status);
  ASSERT_EQ(read("ps.hst", true), 0);
  EXPECT_EQ(geometry_[13], 0.0);
  EXPECT_EQ(geometry_[14], 1.0);
  EXPECT_EQ(h_.colour_lookup, lookup);
  EXPECT_EQ(h_.class_counts, counts);
}

TEST_F(HistogramFileTest, WriteToAnUnwritablePathFails) {
  int32_t status = 0;
  imagefiles::write_histogram_file(0, 1, std::vector<int32_t>(4096), linear_lookup(),
                                   path("no/such/folder.hst"), status);
  EXPECT_EQ(status, -1);
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].rfind("An error occurred while writing the histogram: ", 0), 0u);
}

TEST_F(HistogramFileTest, BinaryForms) {
  std::vector<int32_t> half(4096);
  for (int k = 0; k < 4096; ++k) half[size_t(k)] = k / 2 + 1;
  struct Case {
    const char* name;
    std::string bytes;
    imagefiles::ImageHistogramKind kind;
    std::vector<int32_t> lookup;
    int32_t count_1, count_2, count_3;
  };
  std::vector<int32_t> with_zero_counts = half;
  with_zero_counts.resize(8192, 0);
  std::vector<int32_t> flat(8192, 7);
  const Case cases[] = {
      {"short form derives counts", little_endian_bytes(1, {0, 10}, half),
       imagefiles::ImageHistogramKind::ShortBinary, half, 0, 0, 1},
      {"all-zero counts are rebuilt", little_endian_bytes(1, {0, 10}, with_zero_counts),
       imagefiles::ImageHistogramKind::Binary, half, 0, 0, 1},
      {"flat lookup becomes linear", little_endian_bytes(1, {0, 10}, flat),
       imagefiles::ImageHistogramKind::Binary, linear_lookup(), 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_file("h.bin", c.bytes);
    ASSERT_EQ(read("h.bin"), 0);
    EXPECT_EQ(h_.kind, c.kind);
    EXPECT_EQ(h_.colour_lookup, c.lookup);
    EXPECT_EQ(h_.class_counts[0], c.count_1);
    EXPECT_EQ(h_.class_counts[1], c.count_2);
    EXPECT_EQ(h_.class_counts[2], c.count_3);
  }
}

// Lookup entries are colour positions 1 to 4096: a lookup that rises past them (as a
// damaged or foreign file's does) is refused before any count is derived from it, in
// either binary form.
TEST_F(HistogramFileTest, ALookupOutsideTheColourPositionsIsRefused) {
  std::vector<int32_t> past = linear_lookup();
  past[4095] = 2147483647;
  past[0] = -2147483647;
  std::vector<int32_t> zero_first = linear_lookup();
  zero_first[0] = 0;
  std::vector<int32_t> beyond = linear_lookup();
  beyond[4000] = 4097;
  std::vector<int32_t> past_with_counts = past;
  past_with_counts.resize(8192, 1);
  const std::pair<const char*, std::vector<int32_t>> cases[] = {
      {"short form, extreme entries", past},
      {"short form, an entry of 0", zero_first},
      {"short form, an entry past 4096", beyond},
      {"full form with counts", past_with_counts}};
  for (const auto& [name, ints] : cases) {
    SCOPED_TRACE(name);
    prompt_->clear();
    write_file("h.bin", little_endian_bytes(1, {0, 10}, ints));
    EXPECT_EQ(read("h.bin"), -1);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0],
              "An error occurred while reading the histogram file: The colour lookup holds a "
              "position outside 1 to 4096");
  }
}

TEST_F(HistogramFileTest, RasterHistogramOfThreeBands) {
  std::string bytes = little_endian_bytes(0, {}, {});
  for (int band = 0; band < 3; ++band) {
    std::vector<int32_t> lookup(256);
    for (int k = 0; k < 256; ++k) lookup[size_t(k)] = k * (band + 1);
    const std::string part = little_endian_bytes(0, {float(band), float(10 * band + 5)}, lookup);
    bytes += part.substr(2);
  }
  ASSERT_EQ(bytes.size(), 3098u);
  write_file("r.hst", bytes);
  ASSERT_EQ(read("r.hst", false, true), 0);
  ASSERT_EQ(h_.colour_lookup.size(), 768u);
  EXPECT_EQ(h_.colour_lookup[256 + 10], 20);
  EXPECT_EQ(h_.colour_lookup[512 + 255], 765);
  EXPECT_EQ(geometry_[2 * 32 + 13], 2.0);
  EXPECT_EQ(geometry_[2 * 32 + 14], 25.0);
  EXPECT_EQ(geometry_[32 + 13], 1.0);

  write_file("short.hst", bytes.substr(0, 3000));
  EXPECT_EQ(read("short.hst", false, true), -1);
}

TEST_F(HistogramFileTest, Failures) {
  struct Case {
    const char* name;
    std::string bytes;
    bool raster;
    std::string message;
  };
  const Case cases[] = {
      {"colours.tbl", "{ red green blue }\r\n0 0 0\r\n", false,
       "This histogram file is not the correct format for a non-raster file"},
      {"version1.hst", little_endian_bytes(1, {0, 1}, {}), true,
       "This colour table is not the correct format for a raster file"},
      {"cut.hst", little_endian_bytes(1, {0, 1}, {1, 2, 3}), false,
       "An error occurred while reading the histogram file: The file is shorter than its "
       "layout"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(c.name, c.bytes);
    const size_t before = shown().size();
    EXPECT_EQ(read(c.name, false, c.raster), -1);
    ASSERT_EQ(shown().size(), before + 1);
    EXPECT_EQ(shown().back(), c.message);
  }
  EXPECT_EQ(read("missing.hst"), -1);
  EXPECT_EQ(shown().back(), "The specified histogram file does not exist");
}

std::string zone_table(const std::vector<std::string>& values,
                       const std::string& header = "{ ZONE RED GREEN BLUE }") {
  std::string text = "\r\n" + header + "\r\n";
  for (const std::string& v : values) text += v + " 255 0 0\r\n\r\n";
  return text;
}

TEST_F(HistogramFileTest, ZoneTableGivesEachZoneAnEqualShare) {
  write_file("classes.zon", zone_table({"0", "10", "40", "1000"}));
  ASSERT_EQ(read("classes.zon"), 0);
  EXPECT_EQ(h_.kind, imagefiles::ImageHistogramKind::ZoneTable);
  EXPECT_EQ(h_.minimum, 0.0f);
  EXPECT_EQ(h_.maximum, 70.0f);
  EXPECT_FLOAT_EQ(h_.step, static_cast<float>(70 / 4095.01));
  EXPECT_EQ(h_.colour_lookup[0], 1);
  EXPECT_EQ(h_.colour_lookup[585], 1366);
  EXPECT_EQ(h_.colour_lookup[2340], 2731);
  EXPECT_EQ(h_.colour_lookup[4095], 4096);
  EXPECT_EQ(h_.class_counts[0], 0);
  for (size_t k = 1; k < 4096; ++k)
    ASSERT_EQ(h_.class_counts[k], h_.colour_lookup[k] - h_.colour_lookup[k - 1]);
}

TEST_F(HistogramFileTest, ZoneTableRanges) {
  struct Case {
    const char* name;
    std::vector<std::string> zones;
    double minimum, maximum;
  };
  const Case cases[] = {
      {"RESIST_classes.zon", {"1", "2", "3"}, 10, 1000},
      // Two zones keep the second as read.
      {"two.zon", {"5", "15"}, 5, 15},
      {"CYMK.ZON", {"-1", "1", "3", "99"}, -1, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(c.name, zone_table(c.zones));
    ASSERT_EQ(read(c.name, true), 0);
    EXPECT_NEAR(geometry_[13], c.minimum, 1e-4);
    EXPECT_NEAR(geometry_[14], c.maximum, 1e-4);
    EXPECT_EQ(h_.colour_lookup.back(), 4096);
  }
  // Three zones from logarithms: 10, 100 and 1000 split the scale at 100.
  const auto& l = h_.colour_lookup;
  EXPECT_TRUE(std::is_sorted(l.begin(), l.end()));
}

TEST_F(HistogramFileTest, ZoneTableFailures) {
  std::string many = "{ ZONE CYN MAG YEL BLK }\n";
  for (int k = 0; k <= 64384; ++k) many += std::to_string(k) + " 0 0 0 0\n";
  struct Case {
    const char* name;
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"one zone", zone_table({"3"}), kZoneFormat},
      {"no zone column", zone_table({"1", "2"}, "{ VALUE RED GREEN BLUE }"), kZoneFormat},
      {"no blue column", zone_table({"1", "2"}, "{ ZONE RED GREEN }"), kZoneFormat},
      {"text value", zone_table({"1", "two", "3"}), kZoneFormat},
      {"blank file", "\n\n  \n", kZoneFormat},
      {"too many zones", many,
       "An error occurred while reading the histogram file: A zone table holds at most 64384 "
       "zones"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_file("bad.zon", c.text);
    const size_t before = shown().size();
    EXPECT_EQ(read("bad.zon"), -1);
    ASSERT_EQ(shown().size(), before + 1);
    EXPECT_EQ(shown().back(), c.message);
  }
}

std::string palette_scale(int entries) {
  std::string text = "[INFORMATION]\nName=x\n[palette]\n";
  for (int i = 0; i < entries; ++i)
    text += "Class=" + std::to_string(2 * i) + "\nColor=255\nNext\n";
  return text;
}

TEST_F(HistogramFileTest, ColourScaleTables) {
  struct Case {
    const char* name;
    std::string text;
    double minimum, maximum;
    int32_t lookup_at_2048;  // entry 2049
  };
  const double log_top = 2 * std::pow(10.0, 3.0 * 253 / 254) - std::pow(10.0, 3.0 * 252 / 254);
  const Case cases[] = {
      // Values 0, 2, ... 506, the last continued from the two before it.
      {"palette form", palette_scale(255), 0, 508, 2049},
      {"straight spline", "[AGSCOLORSCALE]\nMinimum=0\nMaximum=100\nConnections=0,0:0.5,0.5:1,1", 0,
       100, 2049},
      // Two points are joined by a straight line.
      {"two points", "[AGSCOLORSCALE]\nMaximum=100\nConnections=0,0:1,1\n", 0, 100, 2049},
      {"logarithmic",
       "[AGSCOLORSCALE]\nLogarithmic=1\nMinimum=1\nMaximum=1000\n"
       "Connections=0,0:0.5,0.5:1,1\n",
       1, log_top, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_file("scale.awc", c.text);
    ASSERT_EQ(read("scale.awc"), 0);
    EXPECT_EQ(h_.kind, imagefiles::ImageHistogramKind::ColourScale);
    EXPECT_NEAR(h_.minimum, c.minimum, 1e-3 * std::max(1.0, c.maximum));
    EXPECT_NEAR(h_.maximum, c.maximum, 1e-3 * std::max(1.0, c.maximum));
    if (c.lookup_at_2048) {
      EXPECT_NEAR(h_.colour_lookup[2048], c.lookup_at_2048, 2);
    }
    EXPECT_EQ(h_.colour_lookup.back(), 4096);
  }
}

TEST_F(HistogramFileTest, ColourScaleFailures) {
  const std::string cases[] = {
      "[AGSCOLORSCALE]\nConnections=0,0\n",
      "[AGSCOLORSCALE]\nMinimum=0\n",
      "[AGSCOLORSCALE]\nConnections=0,0:0,1:1,1\n",
      "[SOMETHING]\n",
      palette_scale(100),
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.substr(0, 40));
    write_file("bad.awc", text);
    const size_t before = shown().size();
    EXPECT_EQ(read("bad.awc"), -1);
    ASSERT_EQ(shown().size(), before + 1);
    EXPECT_EQ(shown().back(), kScaleFormat);
  }
}

}  // namespace
}  // namespace orvex::display::testing
