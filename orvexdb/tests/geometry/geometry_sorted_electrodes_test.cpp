// The sorted list of distinct electrode positions.
#include "geometry/pseudosection/sorted_electrodes.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace orvex::geometry
