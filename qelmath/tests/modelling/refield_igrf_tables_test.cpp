// Every built-in reference-field table against the coefficient file it was written from,
// value by value, each at its single-precision rounding.
#include <gtest/gtest.h>

#include <charconv>
#include <span>
#include <string>
#include <vector>

#include "../support/reference_files.h"
#include "modelling/fieldmodels/geo_epoch_sets.h"
#include "modelling/fieldmodels/igrf_synthesis.h"
#include "modelling/fieldmodels/igrf_tables.h"

using namespace qel::fieldmodels;
using namespace qel::reference_files;

namespace {

// The single-precision rounding of a number as the file writes it (straight from the
// text, so nothing is rounded twice).
float single(const std::string& text) {
  float v = 0.0f;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  EXPECT_TRUE(ec == std::errc() && end == text.data() + text.size()) << text;
  return v;
}

struct Expected {
  float value;
  std::string where;  // column and coefficient, for the failure message
};

std::string coefficient_name(const CoefficientRow& r) {
  return std::string(1, r.kind) + "(" + std::to_string(r.n) + "," + std::to_string(r.m) + ")";
}

// The column of a file to a maximum degree; the file's higher degrees must be zero there.
void append_column(const CoefficientFile& file, size_t col, int max_degree,
                   std::vector<Expected>& out) {
  for (const CoefficientRow& r : file.rows) {
    const std::string where = file.labels[col] + " " + coefficient_name(r);
    if (r.n <= max_degree)
      out.push_back({single(r.values[col]), where});
    else
      EXPECT_EQ(single(r.values[col]), 0.0f) << where << " lies above degree " << max_degree;
  }
}

// A point-synthesis table as the file gives it: sets to 1990.0 to degree 10, from 1995.0
// to degree 13, then the secular variation.
std::vector<Expected> synthesis_layout(const CoefficientFile& file) {
  std::vector<Expected> out;
  const size_t sv = file.labels.size() - 1;
  for (size_t col = 0; col < sv; ++col)
    append_column(file, col, number(file.labels[col]) < 1995.0 ? 10 : 13, out);
  append_column(file, sv, 13, out);
  return out;
}

// Compares every value; the message names each difference (the first twenty).
template <typename ValueAt>
void expect_same_table(size_t size, ValueAt value_at, const std::vector<Expected>& expected) {
  ASSERT_EQ(size, expected.size());
  int differences = 0;
  for (size_t i = 0; i < size; ++i) {
    const double held = value_at(i);
    if (held == double(expected[i].value)) continue;
    if (++differences <= 20)
      ADD_FAILURE() << "value " << i + 1 << " (" << expected[i].where << "): held " << held
                    << ", file " << expected[i].value;
  }
  EXPECT_EQ(differences, 0);
}

// The tenth generation as the geocentric route draws on it: the shared definitive sets
// and its own 2005.0 set with the 2005-2010 secular variation.
const IgrfGeneration& tenth_generation() {
  static const IgrfGeneration gen{
      std::span<const float>(IGRF_GH, kIgrf10Count - kProvisionalTailCount),
      std::span<const float>(kTenthGenerationTail), 2005.0, 2670, 2015.0};
  return gen;
}

TEST(RefieldTables, PointSynthesisTablesHoldEveryValueOfTheirFiles) {
  struct Case {
    const char* file;
    const IgrfGeneration& gen;
    int size;
    const char* last_epoch;
    const char* secular;
  };
  const Case cases[] = {
      {"igrf14coeffs.txt", igrf14_generation(), kIgrf14Count, "2025.0", "2025-30"},
      {"igrf12coeffs.txt", igrf12_generation(), kIgrf12Count, "2015.0", "2015-20"},
      {"igrf11coeffs.txt", igrf11_generation(), kIgrf11Count, "2010.0", "2010-15"},
      {"igrf10coeffs.txt", tenth_generation(), kIgrf10Count, "2005.0", "2005-10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const CoefficientFile file = read_coefficient_file(repository_coefficient_file(c.file));
    ASSERT_GE(file.labels.size(), 3u);
    EXPECT_EQ(file.labels.front(), "1900.0");
    EXPECT_EQ(file.labels[file.labels.size() - 2], c.last_epoch);
    EXPECT_EQ(file.labels.back(), c.secular);
    EXPECT_EQ(c.gen.size(), c.size);
    expect_same_table(
        static_cast<size_t>(c.gen.size()),
        [&](size_t i) { return c.gen.coefficient(static_cast<int>(i) + 1); },
        synthesis_layout(file));
    // The last set sits where the extrapolation takes it from: g(1,0) of that set.
    const size_t last_col = file.labels.size() - 2;
    EXPECT_EQ(c.gen.coefficient(c.gen.last_set_l0 + 1), single(file.rows[0].values[last_col]));
    EXPECT_EQ(c.gen.last_epoch, number(c.last_epoch));
    EXPECT_EQ(c.gen.last_set_l0 + 2 * 195, c.size);
  }
}

// The fourteenth generation's sizes and positions as the library documents them, and one
// value at its single-precision rounding.
TEST(RefieldTables, FourteenthGenerationPositions) {
  EXPECT_EQ(kIgrf14Count, 3840);
  EXPECT_EQ(kIgrf12Count, 3450);
  EXPECT_EQ(kIgrf11Count, 3255);
  const IgrfGeneration& gen = igrf14_generation();
  EXPECT_EQ(gen.coefficient(3451), -29350.0);            // g(1,0) of 2025.0
  EXPECT_EQ(gen.coefficient(3452), -1410.300048828125);  // g(1,1) of 2025.0
  EXPECT_EQ(gen.coefficient(3646), double(12.6f));       // g(1,0) of the 2025-2030 variation
  EXPECT_EQ(gen.coefficient(2281), -29692.0);            // g(1,0) of 1995.0
}

// The geocentric route's epochs 1965.0-2005.0 in its index order, and the 2005-2010
// secular variation to degree 8, against the tenth generation's file.
TEST(RefieldTables, GeocentricSetsHoldEveryValueOfTheTenthGeneration) {
  const CoefficientFile file =
      read_coefficient_file(repository_coefficient_file("igrf10coeffs.txt"));
  ASSERT_EQ(file.labels.size(), 23u);
  EXPECT_EQ(file.labels.back(), "2005-10");
  // Index (n + 1)n/2 + m of the degree-n, order-m term.
  const auto index = [](const CoefficientRow& r) {
    return static_cast<size_t>((r.n + 1) * r.n / 2 + r.m);
  };
  const auto compare = [&](const GeoEpochSet& held, size_t col, int max_degree) {
    std::vector<Expected> g(105, Expected{0.0f, "degree 0"});
    std::vector<Expected> h(105, Expected{0.0f, "order 0"});
    for (const CoefficientRow& r : file.rows) {
      if (r.n > max_degree) {
        g[index(r)].where = h[index(r)].where = "above degree " + std::to_string(max_degree);
        continue;
      }
      (r.kind == 'g' ? g : h)[index(r)] = {single(r.values[col]), coefficient_name(r)};
    }
    expect_same_table(
        105, [&](size_t i) { return held.g[i]; }, g);
    expect_same_table(
        105, [&](size_t i) { return held.h[i]; }, h);
  };
  for (int epoch = kGeoFirstEpoch; epoch <= kGeoLastEpoch; epoch += 5) {
    const std::string label = std::to_string(epoch) + ".0";
    SCOPED_TRACE(label);
    size_t col = 0;
    while (col < file.labels.size() && file.labels[col] != label) ++col;
    ASSERT_LT(col, file.labels.size());
    compare(geo_epoch_set(epoch), col, 13);
  }
  // The secular variation above degree 8 is zero in the file and not held.
  const size_t sv = file.labels.size() - 1;
  for (const CoefficientRow& r : file.rows) {
    if (r.n > 8) {
      EXPECT_EQ(single(r.values[sv]), 0.0f) << coefficient_name(r);
    }
  }
  compare(geo_secular_variation(), sv, 8);
}

}  // namespace
