// The in-memory index of stored readings by electrode coordinates and by lines.
#include "db/readings/electrode_location_index.h"

#include "prompt/scripted_prompt.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace orvex::db {
namespace {

struct Entry {
  std::string component, tx, tx2, rx, rx2;
  double c1, c2, p1, p2;
  std::array<double, 8> coords;
};

ReadingWithTexts reading_of(const Entry& e) {
  ReadingWithTexts r;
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

// The orders once the added entries are sorted in.
std::vector<int32_t> settled(ElectrodeLocationIndex& index, const std::vector<int32_t>& o) {
  settle_location_orders(index);
  return order(o, index.entry_count);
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
  const auto coords_before = settled(index, index.coordinate_order);
  const auto lines_before = settled(index, index.line_order);
  add(index, line_entry("100N", 5000), 9999);
  EXPECT_EQ(index.capacity, 2048);
  EXPECT_EQ(index.entry_count, 1025);
  settle_location_orders(index);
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

// Many steps of growth, some of which find the memory already there: every entry stays as
// added, and every array holds the slots the capacity says.
TEST(ElectrodeLocationIndex, GrowingManyTimesKeepsEveryEntry) {
  ElectrodeLocationIndex index;
  int32_t capacity = 0;
  for (int32_t i = 1; i <= 12000; ++i) {
    add(index, line_entry(std::to_string(i) + "N", i, i % 2 == 0 ? "Ex" : ""), 100 + i);
    if (index.capacity != capacity) {
      capacity = index.capacity;
      for (const size_t size :
           {index.electrode_coordinates.size(), index.line_names.size(),
            index.electrode_positions.size(), index.components.size(), index.reading_ids.size(),
            index.owner_ids.size(), index.coordinate_order.size(), index.line_order.size()})
        ASSERT_EQ(size, static_cast<size_t>(capacity) + 1) << i;
    }
  }
  EXPECT_EQ(index.capacity, 15552);  // 1024, 2048, 3072, 4608, 6912, 10368, 15552
  for (int32_t k = 1; k <= index.entry_count; ++k) {
    ASSERT_EQ(index.reading_ids[k], 100 + k);
    ASSERT_EQ(index.line_names[k][2], std::to_string(k) + "N");
    ASSERT_EQ(index.components[k], k % 2 == 0 ? "Ex" : "");
    ASSERT_EQ(index.electrode_positions[k][0], k);
    ASSERT_EQ(index.electrode_coordinates[k][4], k + 2.0);
  }
}

TEST(ElectrodeLocationIndex, AddedEntriesAreSortedIntoBothOrders) {
  ElectrodeLocationIndex index;
  add(index, line_entry("9", 100), 1);
  add(index, line_entry("10", 300), 2);
  add(index, line_entry("9", 100.05), 3);  // equal within 0.1: behind entry 1
  add(index, line_entry("a", 0), 4);
  add(index, line_entry("Z", 200), 5);
  EXPECT_EQ(settled(index, index.coordinate_order), (std::vector<int32_t>{4, 1, 3, 5, 2}));
  // By character code: "10" < "9" < "Z" < "a".
  EXPECT_EQ(settled(index, index.line_order), (std::vector<int32_t>{2, 1, 3, 5, 4}));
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

namespace orvex::db {
namespace {

// The orders as sinking each entry from the back in turn gives them, by the same
// comparisons: what the index must give however many entries it sorts in at once.
class SinkingModel {
 public:
  void sink(const ElectrodeLocationIndex& index, int32_t k, LocationSinking rule) {
    coordinates.push_back(k);
    for (size_t m = coordinates.size() - 1; m > 0; --m) {
      const int32_t before = coordinates[m - 1], added = coordinates[m];
      const bool after = rule == LocationSinking::Added
                             ? compare_location_coordinates(index, before, added, 0.1) > 0
                             : precedes_by_coordinates(index, before, added, 0.1);
      if (!after) break;
      std::swap(coordinates[m - 1], coordinates[m]);
    }
    lines.push_back(k);
    for (size_t m = lines.size() - 1; m > 0; --m) {
      if (!precedes_by_lines(index, lines[m - 1], lines[m])) break;
      std::swap(lines[m - 1], lines[m]);
    }
  }
  std::vector<int32_t> coordinates, lines;
};

// A small generator of its own, so that the cases are the same with every library.
class Values {
 public:
  explicit Values(uint32_t seed) : state_(seed) {}
  uint32_t next(uint32_t n) {
    state_ = state_ * 1664525u + 1013904223u;
    return (state_ >> 8) % n;
  }

 private:
  uint32_t state_;
};

struct OrderCase {
  const char* what;
  // A coordinate value from a drawn number.
  double (*coordinate)(uint32_t);
  double (*position)(uint32_t);
  int32_t built;                 // entries sorted in by the built rule first
  std::vector<int32_t> batches;  // then entries added in batches, each batch settled
};

double on_grid(uint32_t v) { return 5.0 * (v % 40); }
double one_tenth_apart(uint32_t v) { return 1.0 + 0.1 * (v % 30); }
double jittered(uint32_t v) { return 2.0 * (v % 20) + 0.03 * (v % 7); }
double some_missing(uint32_t v) { return v % 9 == 0 ? -1e32 : 3.0 * (v % 25); }
double some_nan(uint32_t v) { return v % 97 == 0 ? std::nan("") : 1.0 * (v % 30); }
double whole_station(uint32_t v) { return 10.0 * (v % 12); }
double nan_station(uint32_t v) { return v % 53 == 0 ? std::nan("") : 10.0 * (v % 12); }

TEST(ElectrodeLocationOrders, SortingManyAtOnceGivesTheOrdersOfSinkingEachInTurn) {
  const std::vector<OrderCase> cases{
      {"grid values, repeated", on_grid, whole_station, 0, {1, 1, 700, 3, 900}},
      {"built, then added", on_grid, whole_station, 500, {400, 1, 600}},
      {"values exactly the tolerance apart", one_tenth_apart, whole_station, 200, {300, 300}},
      {"values closer than the tolerance", jittered, whole_station, 300, {500, 2, 400}},
      {"missing coordinates", some_missing, whole_station, 0, {300, 500}},
      {"missing coordinates, built", some_missing, whole_station, 900, {}},
      {"missing coordinates, built then added", some_missing, whole_station, 400, {300, 200}},
      {"a coordinate that is no number", some_nan, whole_station, 100, {400}},
      {"a station that is no number", on_grid, nan_station, 100, {500}},
  };
  for (const OrderCase& c : cases) {
    ElectrodeLocationIndex index;
    SinkingModel model;
    Values values(7);
    int32_t id = 0;
    const auto add_entries = [&](int32_t count) {
      for (int32_t i = 0; i < count; ++i) {
        ReadingWithTexts r;
        const char* lines[] = {"100N", "200N", "10N"};
        r.TxLine = r.Tx2Line = lines[values.next(3)];
        r.RxLine = r.Rx2Line = lines[values.next(3)];
        r.C1 = c.position(values.next(1000));
        r.C2 = c.position(values.next(1000));
        r.P1 = c.position(values.next(1000));
        r.P2 = c.position(values.next(1000));
        double* coordinates[] = {&r.C1X, &r.C1Y, &r.C2X, &r.C2Y, &r.P1X, &r.P1Y, &r.P2X, &r.P2Y};
        for (double* v : coordinates) *v = c.coordinate(values.next(1000));
        // Whole repeats of earlier entries, as repeat readings are.
        int32_t status = 0;
        add_location_to_index(index, r, ++id, status);
        ASSERT_EQ(status, 0);
        if (values.next(3) == 0) {
          add_location_to_index(index, r, ++id, status);
          ASSERT_EQ(status, 0);
        }
      }
    };
    const auto sink_new = [&](LocationSinking rule) {
      for (int32_t k = static_cast<int32_t>(model.lines.size()) + 1; k <= index.entry_count; ++k)
        model.sink(index, k, rule);
    };
    add_entries(c.built);
    settle_location_orders(index, LocationSinking::Built);
    sink_new(LocationSinking::Built);
    ASSERT_EQ(order(index.coordinate_order, index.entry_count), model.coordinates) << c.what;
    ASSERT_EQ(order(index.line_order, index.entry_count), model.lines) << c.what;
    for (int32_t batch : c.batches) {
      add_entries(batch);
      settle_location_orders(index);
      sink_new(LocationSinking::Added);
      ASSERT_EQ(order(index.coordinate_order, index.entry_count), model.coordinates) << c.what;
      ASSERT_EQ(order(index.line_order, index.entry_count), model.lines) << c.what;
    }
  }
}

// Entries whose texts and values come in the shapes real files give (lines walked in
// order, one line after another, texts that differ in one field or by a byte above 127),
// sorted in at once, give the orders of sinking each in turn, ties included.
struct ShapeCase {
  const char* what;
  // Entry i of the case (from 0).
  void (*make)(int32_t i, ReadingWithTexts& r);
  std::vector<int32_t> batches;  // entries added in batches, each batch settled
};

void set_coordinates(ReadingWithTexts& r, double x, double y) {
  r.C1X = x, r.C1Y = y, r.C2X = x + 10, r.C2Y = y;
  r.P1X = x + 20, r.P1Y = y, r.P2X = x + 30, r.P2Y = y;
}

void set_stations(ReadingWithTexts& r, double c1) {
  r.C1 = c1, r.C2 = c1 + 10, r.P1 = c1 + 20, r.P2 = c1 + 30;
}

// One line walked station by station, each reading taken three times.
void walked_line(int32_t i, ReadingWithTexts& r) {
  r.TxLine = r.Tx2Line = r.RxLine = r.Rx2Line = "100N";
  set_stations(r, 10.0 * (i / 3));
  set_coordinates(r, 10.0 * (i / 3), 100);
}

// Lines one after another, in an order that is not that of their names ("1000N" before
// "100N"), each walked in order.
void lines_in_turn(int32_t i, ReadingWithTexts& r) {
  const int32_t line = i / 40;
  r.TxLine = r.Tx2Line = r.RxLine = r.Rx2Line = std::to_string(100 + 450 * line) + "N";
  set_stations(r, 5.0 * (i % 40));
  set_coordinates(r, 5.0 * (i % 40), 100.0 + 450 * line);
}

// Texts drawn field by field, so that entries differ in the component only, in the
// second transmitter line only, by a prefix ("10" against "100") or by a byte above 127.
void drawn_texts(int32_t i, ReadingWithTexts& r) {
  Values v(static_cast<uint32_t>(i) * 2654435761u + 1);
  const char* components[] = {"", "Ex", "Hy"};
  const char* lines[] = {"10", "100", "9", "\xc3\xa9", "e"};
  r.Component = components[v.next(3)];
  r.TxLine = lines[v.next(5)];
  r.Tx2Line = v.next(2) == 0 ? r.TxLine : std::string("T2");
  r.RxLine = lines[v.next(5)];
  r.Rx2Line = v.next(4) == 0 ? "R" : "r";
  set_stations(r, 10.0 * v.next(4));
  set_coordinates(r, 10.0 * v.next(4), 10.0 * v.next(3));
}

// Runs of one texts, then another, then the first again: an entry that shares the texts
// of the one before it, and one that shares those of an earlier run only.
void alternating_texts(int32_t i, ReadingWithTexts& r) {
  const int32_t run = i / 7;
  r.TxLine = r.Tx2Line = run % 3 == 1 ? "B" : "A";
  r.RxLine = r.Rx2Line = run % 4 == 3 ? "A" : "B";
  set_stations(r, -10.0 * (i % 5));
  set_coordinates(r, -10.0 * (i % 5), 0);
}

// A walked line whose last reading belongs at the front of both orders.
void walked_then_first(int32_t i, ReadingWithTexts& r) {
  walked_line(i, r);
  if (i % 100 == 99) {
    set_stations(r, -50);
    set_coordinates(r, -50, 100);
  }
}

TEST(ElectrodeLocationOrders, EntriesInTheShapesOfRealFilesSortAsSinkingEachInTurn) {
  const std::vector<ShapeCase> cases{
      {"one line walked in order", walked_line, {300}},
      {"one line walked in order, settled in parts", walked_line, {100, 1, 250, 3}},
      {"lines in turn", lines_in_turn, {400, 120}},
      {"texts that differ in one field", drawn_texts, {600, 5, 300}},
      {"runs of texts that come back", alternating_texts, {200, 150}},
      {"in order but the last", walked_then_first, {100, 100}},
  };
  for (const ShapeCase& c : cases) {
    ElectrodeLocationIndex index;
    SinkingModel model;
    int32_t id = 0;
    for (int32_t batch : c.batches) {
      for (int32_t i = 0; i < batch; ++i) {
        ReadingWithTexts r;
        c.make(id, r);
        int32_t status = 0;
        add_location_to_index(index, r, ++id, status);
        ASSERT_EQ(status, 0);
        model.sink(index, id, LocationSinking::Added);
      }
      settle_location_orders(index);
      ASSERT_EQ(order(index.coordinate_order, index.entry_count), model.coordinates) << c.what;
      ASSERT_EQ(order(index.line_order, index.entry_count), model.lines) << c.what;
    }
  }
}

// A search sorts in what was added since the last one, so that it finds it.
TEST(ElectrodeLocationOrders, ASearchFindsEntriesAddedSinceTheLastOne) {
  ElectrodeLocationIndex index;
  for (int32_t i = 0; i < 50; ++i) add(index, line_entry("100N", 1000 - 10.0 * i), i + 1);
  EXPECT_EQ(index.reading_ids[index.line_order[find_location_by_lines(index, "", "T", "T", "100N",
                                                                      "R2", 700, 710, 720, 730)]],
            31);
  add(index, line_entry("100N", 5), 99);
  add(index, line_entry("50N", 7), 98);
  const int32_t p = find_location_by_coordinates(index, at_x(5));
  ASSERT_GT(p, 0);
  EXPECT_EQ(index.reading_ids[index.coordinate_order[p]], 99);
  EXPECT_EQ(index.ordered_count, index.entry_count);
  EXPECT_EQ(index.reading_ids[index.line_order[find_location_by_lines(index, "", "T", "T", "50N",
                                                                      "R2", 7, 17, 27, 37)]],
            98);
}

}  // namespace
}  // namespace orvex::db
