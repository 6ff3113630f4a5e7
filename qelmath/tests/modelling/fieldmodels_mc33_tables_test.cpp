// The Marching Cubes 33 lookup tables: filled by their routine, consistent with the
// published class sizes and tilings.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "../support/reference_files.h"
#include "modelling/fieldmodels/mc33_tables.h"
#include "support/file_bytes.h"
#include "support/test_data.h"

namespace {

using qel::fieldmodels::mc_tables;
using qel::fieldmodels::MC_TABLES_INIT;
using qel::reference_files::number;
using qel::reference_files::words;

TEST(Mc33Tables, ClassSizesAndTheStartOfTheCaseTable) {
  MC_TABLES_INIT();
  const auto& t = mc_tables();
  std::array<int, 15> sizes{};
  for (const auto& c : t.cases) {
    ASSERT_GE(c[0], 0);
    ASSERT_LT(c[0], 15);
    ++sizes[static_cast<size_t>(c[0])];
  }
  EXPECT_EQ(sizes, (std::array<int, 15>{2, 16, 24, 24, 8, 48, 48, 16, 6, 8, 6, 12, 24, 2, 12}));
  const std::vector<std::array<int, 2>> start{{0, -1}, {1, 0}, {1, 1}, {2, 0},
                                              {1, 2},  {3, 0}, {2, 3}, {5, 0}};
  for (size_t i = 0; i < start.size(); ++i) {
    EXPECT_EQ(t.cases[i][0], start[i][0]) << i;
    EXPECT_EQ(t.cases[i][1], start[i][1]) << i;
  }
  // Within each class the indices run 0..size-1, each once (class 0 has none).
  for (int cls = 1; cls < 15; ++cls) {
    std::vector<int> seen(static_cast<size_t>(sizes[static_cast<size_t>(cls)]), 0);
    for (const auto& c : t.cases)
      if (c[0] == cls) ++seen.at(static_cast<size_t>(c[1]));
    for (int n : seen) EXPECT_EQ(n, 1) << "class " << cls;
  }
}

TEST(Mc33Tables, ClassOneTilingCutsTheEdgesAroundItsCorner) {
  MC_TABLES_INIT();
  const auto& t = mc_tables();
  const std::array<std::array<int, 3>, 4> first{{{0, 8, 3}, {0, 1, 9}, {1, 2, 10}, {3, 11, 2}}};
  for (size_t i = 0; i < first.size(); ++i)
    for (size_t j = 0; j < 3; ++j) EXPECT_EQ(t.tiling1[i][j], first[i][j]) << i;
  // Every class-1 configuration cuts exactly the three edges at its single corner: those
  // of the classic table for the same configuration.
  for (size_t config = 0; config < 256; ++config) {
    if (t.cases[config][0] != 1) continue;
    const auto& tri = t.tiling1[static_cast<size_t>(t.cases[config][1])];
    const auto& classic = t.cases_classic[config];
    for (int8_t edge : tri)
      EXPECT_TRUE(edge == classic[0] || edge == classic[1] || edge == classic[2]) << config;
    EXPECT_EQ(classic[3], -1) << config;
  }
}

TEST(Mc33Tables, ValuesLieInTheirRangesAndRefillingChangesNothing) {
  MC_TABLES_INIT();
  const auto& t = mc_tables();
  for (const auto& row : t.tiling13_3)
    for (const auto& tri : row)
      for (int8_t e : tri) {
        EXPECT_GE(e, 0);
        EXPECT_LE(e, 12);  // 12: the vertex inside the cube
      }
  for (int8_t f : t.test3) {
    EXPECT_NE(f, 0);
    EXPECT_GE(f, -7);
    EXPECT_LE(f, 7);
  }
  std::vector<unsigned char> before(sizeof t);
  std::memcpy(before.data(), &t, sizeof t);
  MC_TABLES_INIT();
  EXPECT_EQ(std::memcmp(before.data(), &t, sizeof t), 0);
}

// One published table as the reference text gives it: its dimensions and values.
struct PublishedTable {
  std::vector<int> dims;
  std::vector<int> values;
};

// "array NAME D1 [D2 [D3]]", the values, "end"; '#' starts a comment line.
std::map<std::string, PublishedTable> read_published_tables(const std::filesystem::path& p) {
  std::map<std::string, PublishedTable> tables;
  PublishedTable* current = nullptr;
  for (const std::string& line : kestrine::testing::file_lines(p)) {
    const std::vector<std::string> w = words(line);
    if (w.empty() || line.front() == '#') continue;
    if (w[0] == "array") {
      current = &tables[w.at(1)];
      for (size_t i = 2; i < w.size(); ++i) current->dims.push_back(static_cast<int>(number(w[i])));
    } else if (w[0] == "end") {
      current = nullptr;
    } else if (current != nullptr) {
      for (const std::string& v : w) current->values.push_back(static_cast<int>(number(v)));
    } else {
      ADD_FAILURE() << "value outside an array: " << line;
    }
  }
  return tables;
}

struct HeldTable {
  const char* name;  // as the reference text names it
  const int8_t* data;
  size_t size;
};

template <typename T>
HeldTable held(const char* name, const T& table) {
  return {name, reinterpret_cast<const int8_t*>(&table), sizeof table};
}

// Every table MC_TABLES_INIT fills against the published reference tables of 12 August
// 2002, value by value.
TEST(Mc33Tables, EveryTableEqualsThePublishedReference) {
  MC_TABLES_INIT();
  const auto& t = mc_tables();
  const HeldTable tables[] = {
      held("casesClassic", t.cases_classic),
      held("cases", t.cases),
      held("tiling1", t.tiling1),
      held("tiling2", t.tiling2),
      held("tiling3_1", t.tiling3_1),
      held("tiling3_2", t.tiling3_2),
      held("tiling4_1", t.tiling4_1),
      held("tiling4_2", t.tiling4_2),
      held("tiling5", t.tiling5),
      held("tiling6_1_1", t.tiling6_1_1),
      held("tiling6_1_2", t.tiling6_1_2),
      held("tiling6_2", t.tiling6_2),
      held("tiling7_1", t.tiling7_1),
      held("tiling7_2", t.tiling7_2),
      held("tiling7_3", t.tiling7_3),
      held("tiling7_4_1", t.tiling7_4_1),
      held("tiling7_4_2", t.tiling7_4_2),
      held("tiling8", t.tiling8),
      held("tiling9", t.tiling9),
      held("tiling10_1_1", t.tiling10_1_1),
      held("tiling10_1_1_", t.tiling10_1_1_inv),
      held("tiling10_1_2", t.tiling10_1_2),
      held("tiling10_2", t.tiling10_2),
      held("tiling10_2_", t.tiling10_2_inv),
      held("tiling11", t.tiling11),
      held("tiling12_1_1", t.tiling12_1_1),
      held("tiling12_1_1_", t.tiling12_1_1_inv),
      held("tiling12_1_2", t.tiling12_1_2),
      held("tiling12_2", t.tiling12_2),
      held("tiling12_2_", t.tiling12_2_inv),
      held("tiling13_1", t.tiling13_1),
      held("tiling13_1_", t.tiling13_1_inv),
      held("tiling13_2", t.tiling13_2),
      held("tiling13_2_", t.tiling13_2_inv),
      held("tiling13_3", t.tiling13_3),
      held("tiling13_3_", t.tiling13_3_inv),
      held("tiling13_4", t.tiling13_4),
      held("tiling13_5_1", t.tiling13_5_1),
      held("tiling13_5_2", t.tiling13_5_2),
      held("tiling14", t.tiling14),
      held("test3", t.test3),
      held("test4", t.test4),
      held("test6", t.test6),
      held("test7", t.test7),
      held("test10", t.test10),
      held("test12", t.test12),
      held("test13", t.test13),
      held("subconfig13", t.subconfig13),
  };
  const auto published = read_published_tables(
      kestrine::testing::testdata("mc33/lewiner/lookup_table_2002-08-12.txt"));
  EXPECT_EQ(published.size(), std::size(tables));
  size_t held_values = 0, published_values = 0;
  for (const HeldTable& h : tables) {
    SCOPED_TRACE(h.name);
    held_values += h.size;
    const auto found = published.find(h.name);
    ASSERT_NE(found, published.end());
    const PublishedTable& p = found->second;
    size_t count = 1;
    for (int d : p.dims) count *= static_cast<size_t>(d);
    ASSERT_EQ(p.values.size(), count);
    published_values += count;
    ASSERT_EQ(h.size, count);
    int differences = 0;
    for (size_t i = 0; i < count; ++i) {
      if (h.data[i] == p.values[i]) continue;
      if (++differences <= 10)
        ADD_FAILURE() << "value " << i << ": held " << int(h.data[i]) << ", published "
                      << p.values[i];
    }
    EXPECT_EQ(differences, 0);
  }
  // Nothing held beyond the published tables, and nothing published left unchecked.
  EXPECT_EQ(held_values, sizeof t);
  EXPECT_EQ(published_values, 17476u);
}

}  // namespace
