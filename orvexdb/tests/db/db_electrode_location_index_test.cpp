// The in-memory index of stored readings by electrode coordinates and by lines.
#include "db/readings/electrode_location_index.h"

#include "prompt/scripted_prompt.h"

#include <gtest/gtest.h>

#include <memory>

namespace orvex::db {
namespace {

struct Entry {
  std::string component, tx, tx2, rx, rx2;
  double c1, c2, p1, p2;
  std::array<double, 8> coords;
};

ReadingRecord reading_of(const Entry& e) {
  ReadingRecord r;
  r.Component = e.component;
  r.TxLine = e.tx;
  r.Tx2Line = e.tx2;
  r.RxLine = e.rx;
  r.Rx2Line = e.rx2;
  r.C1 = e.c1;
  r.C2 = e.c2;
  r.P1 = e.p1;
  r.P2 = e.p2;
  r.C1X = e.coords[0];
  r.C1Y = e.coords[1];
  r.C2X = e.coords[2];
  r.C2Y = e.coords[3];
  r.P1X = e.coords[4];
  r.P1Y = e.coords[5];
  r.P2X = e.coords[6];
  r.P2Y = e.coords[7];
  return r;
}

std::array<double, 8> at_x(double x) { return {x, 0, x + 1, 0, x + 2, 0, x + 3, 0}; }

Entry line_entry(std::string rx, double c1, std::string component = "") {
  return {
      std::move(component), "T", "T", std::move(rx), "R2", c1, c1 + 10, c1 + 20, c1 + 30, at_x(c1)};
}

void add(ElectrodeLocationIndex& index, const Entry& e, int32_t id) {
  int32_t status = 0;
  add_location_to_index(index, reading_of(e), id, status);
  ASSERT_EQ(status, 0);
}

std::vector<int32_t> order(const std::vector<int32_t>& o, int32_t count) {
  return {o.begin() + 1, o.begin() + 1 + count};
}

TEST(ElectrodeLocationIndex, FirstAddAllocatesAndFullIndexGrowsKeepingBothOrders) {
  ElectrodeLocationIndex index;
  add(index, line_entry("100N", 3000), 500);
  EXPECT_EQ(index.capacity, 1024);
  EXPECT_EQ(index.reading_ids.size(), 1025u);
  EXPECT_EQ(index.coordinate_order[1], 1);
  EXPECT_EQ(index.line_order[1], 1);
  for (int32_t i = 2; i <= 1024; ++i) add(index, line_entry("100N", 2000 - i), 500 + i);
  EXPECT_EQ(index.capacity, 1024);
  const auto coords_before = order(index.coordinate_order, 1024);
  const auto lines_before = order(index.line_order, 1024);
  add(index, line_entry("100N", 5000), 9999);
  EXPECT_EQ(index.capacity, 2048);
  EXPECT_EQ(index.entry_count, 1025);
  auto coords_after = order(index.coordinate_order, 1024);
  EXPECT_EQ(coords_after, coords_before);
  EXPECT_EQ(order(index.line_order, 1024), lines_before);
  EXPECT_EQ(index.coordinate_order[1025], 1025);
  EXPECT_EQ(index.reading_ids[1], 500);
  EXPECT_EQ(index.reading_ids[1025], 9999);
  // Entries arrived in falling order: the last of the first 1024 stands first.
  EXPECT_EQ(index.coordinate_order[1], 1024);
  EXPECT_EQ(index.line_order[1], 1024);
}

TEST(ElectrodeLocationIndex, AddedEntriesAreSortedIntoBothOrders) {
  ElectrodeLocationIndex index;
  add(index, line_entry("9", 100), 1);
  add(index, line_entry("10", 300), 2);
  add(index, line_entry("9", 100.05), 3);  // equal within 0.1: behind entry 1
  add(index, line_entry("a", 0), 4);
  add(index, line_entry("Z", 200), 5);
  EXPECT_EQ(order(index.coordinate_order, 5), (std::vector<int32_t>{4, 1, 3, 5, 2}));
  // By character code: "10" < "9" < "Z" < "a".
  EXPECT_EQ(order(index.line_order, 5), (std::vector<int32_t>{2, 1, 3, 5, 4}));
}

TEST(ElectrodeLocationIndex, SearchByCoordinatesMatchesWithinATenth) {
  struct Case {
    const char* what;
    int entries;
    std::array<double, 8> sought;
    int32_t entry;  // expected entry number, -1 for none
  };
  std::array<double, 8> near_third = at_x(30);
  for (double& v : near_third) v += 0.05;
  std::array<double, 8> off_third = at_x(30);
  off_third[5] += 0.15;
  const std::vector<Case> cases{
      {"empty index", 0, at_x(0), -1},
      {"0.05 in every coordinate", 6, near_third, 4},
      {"0.15 in one coordinate", 6, off_third, -1},
      {"the only entry", 1, at_x(0), 1},
      {"beside the only entry", 1, at_x(5), -1},
      {"the last entry", 6, at_x(50), 6},
      {"the first entry", 6, at_x(0), 1},
  };
  for (const auto& c : cases) {
    ElectrodeLocationIndex index;
    for (int i = 0; i < c.entries; ++i) add(index, line_entry("L", i * 10.0), i + 1);
    const int32_t p = find_location_by_coordinates(index, c.sought);
    EXPECT_EQ(p < 0 ? -1 : index.coordinate_order[p], c.entry) << c.what;
  }
}

TEST(ElectrodeLocationIndex, SearchByLinesMatchesSameTextsAndPositionsWithinTwo) {
  ElectrodeLocationIndex index;
  add(index, line_entry("100N", 100), 11);
  add(index, line_entry("200N", 100), 12);
  add(index, line_entry("100N", 400), 13);
  add(index, line_entry("100N", 100, "Ex"), 14);
  add(index, line_entry("100N", 250), 15);
  struct Case {
    const char* what;
    std::string component, rx;
    double c1;
    int32_t id;
  };
  const std::vector<Case> cases{
      {"exact", "", "100N", 100, 11},
      {"1.5 apart", "", "100N", 101.5, 11},
      {"2 apart", "", "100N", 102, -1},
      {"line name in other case", "", "100n", 100, -1},
      {"component of its own", "Ex", "100N", 100, 14},
      {"component in other case", "ex", "100N", 100, -1},
      {"later entry", "", "100N", 399, 13},
      {"other line", "", "200N", 100, 12},
      {"entry added in between", "", "100N", 250.5, 15},
  };
  for (const auto& c : cases) {
    const int32_t p = find_location_by_lines(index, c.component, "T", "T", c.rx, "R2", c.c1,
                                             c.c1 + 10, c.c1 + 20, c.c1 + 30);
    EXPECT_EQ(p < 0 ? -1 : index.reading_ids[index.line_order[p]], c.id) << c.what;
  }
  ElectrodeLocationIndex empty;
  EXPECT_EQ(find_location_by_lines(empty, "", "T", "T", "100N", "R2", 0, 0, 0, 0), -1);
}

TEST(ElectrodeLocationIndex, ComparisonsAndPredicatesTreatEqualEntriesAsEqual) {
  ElectrodeLocationIndex index;
  add(index, line_entry("100N", 100), 1);
  add(index, line_entry("100N", 100.05), 2);
  add(index, line_entry("100N", 100), 3);
  add(index, line_entry("100N", 300), 4);
  add(index, line_entry("100N", 100, "Ex"), 5);
  EXPECT_FALSE(precedes_by_coordinates(index, 1, 2, 0.1));
  EXPECT_FALSE(precedes_by_coordinates(index, 2, 1, 0.1));
  EXPECT_FALSE(precedes_by_lines(index, 1, 3));
  EXPECT_FALSE(precedes_by_lines(index, 3, 1));
  EXPECT_TRUE(precedes_by_lines(index, 2, 1));
  EXPECT_TRUE(precedes_by_coordinates(index, 4, 1, 0.1));
  EXPECT_FALSE(precedes_by_coordinates(index, 1, 4, 0.1));
  EXPECT_EQ(compare_location_coordinates(index, 1, 2, 0.1), 0);
  EXPECT_EQ(compare_location_coordinates(index, 4, 1, 0.1), 1);
  EXPECT_EQ(compare_location_coordinates(index, 1, 4, 0.1), -1);
  EXPECT_EQ(compare_location_lines(index, 1, 2, 0.1), 0);
  EXPECT_EQ(compare_location_lines(index, 1, 4, 0.1), -1);
  EXPECT_EQ(compare_location_lines(index, 4, 1, 0.1), 1);
  // The component is a key of the by-lines order: another component is another datum.
  EXPECT_NE(compare_location_lines(index, 1, 5, 0.1), 0);
}

}  // namespace
}  // namespace orvex::db
