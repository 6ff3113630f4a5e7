// The sorted list of distinct electrode positions.
#include "geometry/pseudosection/sorted_electrodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace orvex::geometry {
namespace {

std::vector<std::pair<double, double>> positions(const SortedElectrodeList& l) {
  std::vector<std::pair<double, double>> out;
  for (int32_t p = 1; p <= l.count; ++p)
    out.emplace_back(l.rows[static_cast<size_t>(p)][0], l.rows[static_cast<size_t>(p)][1]);
  return out;
}

TEST(SortedElectrodes, InsertionKeepsOrderAndMergesNearPositions) {
  struct Step {
    double x, y;
    int32_t position;  // returned
    int32_t count;     // afterwards
  };
  SortedElectrodeList list;
  const Step steps[] = {
      {10, 5, 1, 1},          // the first row
      {20, 0, 2, 2},          // beyond the last x: appended
      {10, 7, 2, 3},          // same x as row 1, larger y
      {5, 100, 1, 4},         // before row 1
      {10, 6, 3, 5},          // between (10,5) and (10,7)
      {10.005, 6.009, 3, 5},  // within 0.01 of (10,6): that row, nothing inserted
      {20.02, 0, 6, 6},       // 0.02 beyond the last x: a new row
      {10, 4.995, 2, 6},      // within 0.01 of (10,5)
  };
  for (const Step& s : steps) {
    EXPECT_EQ(insert_sorted_electrode(7, s.x, s.y, 0, 0, 0, list), s.position) << s.x << "," << s.y;
    EXPECT_EQ(list.count, s.count) << s.x << "," << s.y;
  }
  EXPECT_EQ(positions(list), (std::vector<std::pair<double, double>>{
                                 {5, 100}, {10, 5}, {10, 6}, {10, 7}, {20, 0}, {20.02, 0}}));
  EXPECT_EQ(list.ids[2], 7);
}

TEST(SortedElectrodes, FindMatchesWithinTheTolerance) {
  SortedElectrodeList list;
  EXPECT_EQ(find_sorted_electrode(1, 1, list), -1);
  for (auto [x, y] : {std::pair{0.0, 0.0}, {0.0, 10.0}, {5.0, 5.0}, {9.0, 1.0}})
    insert_sorted_electrode(0, x, y, 0, 0, 0, list);
  struct Case {
    double x, y;
    int32_t found;
  };
  for (const Case c : {Case{5.009, 4.991, 3}, Case{0, 10, 2}, Case{9, 1, 4}, Case{5, 5.02, -1},
                       Case{-1, 0, -1}, Case{9.02, 1, -1}, Case{9, 1.02, -1}, Case{4, 4, -1}})
    EXPECT_EQ(find_sorted_electrode(c.x, c.y, list), c.found) << c.x << "," << c.y;
}

// The list that inserting the entries in turn gives, each walking back from the end:
// the reference for the one-sort build and the searched insertion. `places` takes the
// row each insertion returned.
SortedElectrodeList inserted_in_turn(const std::vector<SortedElectrodeEntry>& entries, bool walked,
                                     std::vector<int32_t>* places = nullptr) {
  SortedElectrodeList list;
  list.searchable = !walked;
  for (const SortedElectrodeEntry& e : entries) {
    const int32_t p =
        insert_sorted_electrode(e.id, e.row[0], e.row[1], e.row[2], e.row[3], e.row[4], list);
    if (places) places->push_back(p);
  }
  return list;
}

// The same rows, ids and contents bit for bit, so that a NaN row or a minus zero must be
// the walk's one.
void expect_same_list(const SortedElectrodeList& built, const SortedElectrodeList& expected) {
  ASSERT_EQ(built.count, expected.count);
  ASSERT_EQ(built.rows.size(), built.ids.size());
  ASSERT_GE(built.rows.size(), static_cast<size_t>(built.count) + 1);
  for (int32_t p = 1; p <= expected.count; ++p) {
    const auto i = static_cast<size_t>(p);
    EXPECT_EQ(built.ids[i], expected.ids[i]) << "row " << p;
    EXPECT_EQ(std::memcmp(built.rows[i].data(), expected.rows[i].data(), sizeof(double) * 5), 0)
        << "row " << p;
  }
}

// Entries with ids 1, 2, ... at the given keys, the further values telling them apart.
std::vector<SortedElectrodeEntry> entries_at(const std::vector<std::pair<double, double>>& keys) {
  std::vector<SortedElectrodeEntry> out;
  for (const auto& [x, y] : keys) {
    const auto id = static_cast<int32_t>(out.size()) + 1;
    out.push_back({id, {x, y, 0.5 * id, -1.0 * id, 2.0 * id}});
  }
  return out;
}

// Whole keys in a scrambled order over a small range, so that most repeat.
std::vector<std::pair<double, double>> scrambled_whole_keys(int32_t n) {
  std::vector<std::pair<double, double>> keys;
  uint32_t state = 12345;
  for (int32_t i = 0; i < n; ++i) {
    state = state * 1103515245u + 12345u;
    keys.emplace_back(static_cast<double>(static_cast<int32_t>(state >> 16) % 41 - 20),
                      static_cast<double>(static_cast<int32_t>(state >> 8) % 7 * 10));
  }
  return keys;
}

// Stations of halves and quarters along a few lines, in a scrambled order, most repeated.
std::vector<std::pair<double, double>> scrambled_fraction_keys(int32_t n) {
  std::vector<std::pair<double, double>> keys;
  uint32_t state = 777;
  for (int32_t i = 0; i < n; ++i) {
    state = state * 1103515245u + 12345u;
    keys.emplace_back(static_cast<double>(static_cast<int32_t>(state >> 16) % 300) * 0.25 - 20,
                      static_cast<double>(static_cast<int32_t>(state >> 8) % 3) * 12.5);
  }
  return keys;
}

// The scrambled whole keys ordered by y, then x, as a display's cells close level by
// level, each x multiplied by `spread` (most repeat).
std::vector<std::pair<double, double>> level_ordered_keys(double spread) {
  std::vector<std::pair<double, double>> keys = scrambled_whole_keys(2000);
  for (auto& [x, y] : keys) x *= spread;
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
    return a.second != b.second ? a.second < b.second : a.first < b.first;
  });
  return keys;
}

struct KeyCase {
  const char* what;
  std::vector<std::pair<double, double>> keys;
};

std::vector<KeyCase> key_cases() {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<std::pair<double, double>> rising_then_close = scrambled_fraction_keys(500);
  rising_then_close.insert(rising_then_close.end(), {{2.504, 0}, {2.5, 0}, {-30, 1}, {2.496, 0}});
  rising_then_close.insert(rising_then_close.end(), rising_then_close.begin(),
                           rising_then_close.begin() + 200);
  return {
      {"none", {}},
      {"whole keys, most repeated, first of each kept", scrambled_whole_keys(2000)},
      {"halves and quarters, most repeated", scrambled_fraction_keys(2000)},
      {"whole keys already in order, repeats and a minus zero among them",
       {{-2, 0}, {0, -0.0}, {0, 0}, {0, 0}, {1, 0}, {1, 2}, {1, 2}, {3, 0}}},
      {"descending, then ascending", {{5, 1}, {4, 1}, {3, 1}, {3, 0}, {4, 1}, {6, 2}, {5, 1}}},
      {"minus zero is zero", {{0, -0.0}, {-0.0, 0}, {-1, 0}, {0, 0}}},
      {"whole numbers beyond the hundredths of a double",
       {{1e300, 2}, {-1e300, 2}, {1e300, 2}, {9007199254740993.0, 1}, {0, 0}}},
      {"fractions within the tolerance merge", {{10, 6}, {10.005, 6.009}, {10, 5.995}, {9.5, 1}}},
      {"a hundredth apart in x", {{1.02, 0}, {1, 0}, {1.01, 0}, {1, 0}}},
      {"a hundredth apart in y of one x", {{5, 0.03}, {5, 0.02}, {4, 0.025}, {5, 0.03}}},
      {"within the tolerance of the row before or after",
       {{1.5, 0}, {2.5, 0}, {3.5, 0}, {2.504, 0}, {2.5, 0}, {0.5, 0}, {2.496, 0}}},
      {"many clear keys, then some within the tolerance", rising_then_close},
      {"whole keys ordered by level, then place", level_ordered_keys(1)},
      {"the same, x spread over 32 bits", level_ordered_keys(1.05e8)},
      {"the same, x spread over more than 32 bits", level_ordered_keys(1.1e8)},
      {"ordered by level, minus zero before and after zero",
       {{-0.0, 0}, {0, 0}, {-0.0, 0}, {-5, 1}, {-0.0, 1}, {0, 1}, {3, 1}, {-7, 2}}},
      {"not a number", {{1, 1}, {nan, 1}, {0, 1}, {1, nan}, {nan, 1}}},
      {"infinite", {{inf, 1}, {1, 1}, {inf, 1}, {-inf, 0}}},
  };
}

TEST(SortedElectrodes, OneBuildGivesTheListOfInsertionsInTurn) {
  for (const KeyCase& c : key_cases()) {
    SCOPED_TRACE(c.what);
    const std::vector<SortedElectrodeEntry> entries = entries_at(c.keys);
    expect_same_list(sorted_electrode_list(entries), inserted_in_turn(entries, true));
  }
}

TEST(SortedElectrodes, ASearchedInsertionGivesTheWalksRowsAndList) {
  for (const KeyCase& c : key_cases()) {
    SCOPED_TRACE(c.what);
    const std::vector<SortedElectrodeEntry> entries = entries_at(c.keys);
    std::vector<int32_t> searched_places, walked_places;
    const SortedElectrodeList searched = inserted_in_turn(entries, false, &searched_places);
    expect_same_list(searched, inserted_in_turn(entries, true, &walked_places));
    EXPECT_EQ(searched_places, walked_places);
  }
}

}  // namespace
}  // namespace orvex::geometry
