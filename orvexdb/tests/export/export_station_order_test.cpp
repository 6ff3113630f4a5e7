// The station order against the walk it stands for: records walked back from the last
// to the first that does not come after the reading. Whole stations never lie within the
// tolerance of another, so the trees answer every key; the keys come in rising runs
// (the order a line's readings mostly have), repeat and fall back, with two leads.
#include "export/selection/station_order.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <vector>

namespace orvex::output {
namespace {

struct Walked {
  StationOrder::Key key;
  int32_t record;
};

// -1, 0 or 1 as the key comes before, with or after the record: larger leads first, then
// the stations.
int compare(const StationOrder::Key& key, const StationOrder::Key& record) {
  if (key.lead != record.lead) return key.lead > record.lead ? -1 : 1;
  for (std::size_t i = 0; i < key.stations.size(); ++i)
    if (key.stations[i] != record.stations[i]) return key.stations[i] < record.stations[i] ? -1 : 1;
  return 0;
}

TEST(StationOrder, EachPlaceAndTheOrderAreThoseOfTheWalkBack) {
  std::mt19937 random(207);
  for (int trial = 0; trial < 40; ++trial) {
    SCOPED_TRACE(trial);
    StationOrder order;
    std::vector<Walked> walked;
    double c1 = 0;
    for (int32_t record = 1; record <= 400; ++record) {
      // Mostly rising, sometimes back to an earlier station or a repeat of the last key.
      const unsigned r = random();
      if (r % 10 < 6)
        c1 += static_cast<double>(r % 3);
      else if (r % 10 < 8)
        c1 = static_cast<double>(r % 40);
      const StationOrder::Key key{static_cast<int32_t>(r >> 8) % 7 == 0 ? 1 : 0,
                                  {c1, c1 + 1 + static_cast<double>((r >> 12) % 2),
                                   c1 + 3 + static_cast<double>((r >> 14) % 3), c1 + 6}};
      // The walk: the last record that does not come after the key.
      std::size_t stop = walked.size();
      while (stop > 0 && compare(key, walked[stop - 1].key) < 0) --stop;
      const bool same = stop > 0 && compare(key, walked[stop - 1].key) == 0;
      const std::optional<StationOrder::Place> at = order.find(key);
      ASSERT_TRUE(at.has_value());
      EXPECT_EQ(at->same, same ? walked[stop - 1].record : 0);
      if (!same) {
        const bool new_first = stop > 0 && walked[stop - 1].key.lead == key.lead &&
                               walked[stop - 1].key.stations[0] < key.stations[0];
        EXPECT_EQ(at->new_first_station, new_first);
      }
      // A repeat goes just before the last record of its stations or after it, by turns.
      const bool before_same = same && (r >> 20) % 2 == 0;
      order.insert(key, *at, record, before_same);
      walked.insert(walked.begin() + static_cast<std::ptrdiff_t>(before_same ? stop - 1 : stop),
                    Walked{key, record});
    }
    std::vector<int32_t> expected;
    for (const Walked& w : walked) expected.push_back(w.record);
    EXPECT_EQ(order.order(), expected);
    EXPECT_EQ(order.size(), static_cast<int32_t>(expected.size()));
  }
}

// The sorted blocks (as the held values use them) answer as an ordered set does, with
// blocks small enough to split often, and whether values come rising, falling, at random,
// or repeat.
TEST(StationOrder, SortedBlocksAnswerAsAnOrderedSet) {
  struct Case {
    const char* name;
    std::size_t most_per_block;
    double (*next)(int32_t i, std::mt19937& random);
  };
  const Case cases[] = {
      {"rising", 2, [](int32_t i, std::mt19937&) { return i * 0.5; }},
      {"falling", 3, [](int32_t i, std::mt19937&) { return -i * 0.25; }},
      {"random", 2, [](int32_t, std::mt19937& r) { return static_cast<double>(r() % 300) - 150; }},
      {"random, large blocks", 128,
       [](int32_t, std::mt19937& r) { return static_cast<double>(r() % 3000) / 8; }},
      {"runs that repeat", 4,
       [](int32_t i, std::mt19937&) { return static_cast<double>(i % 37 + (i / 37) % 5); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::mt19937 random(230);
    StationOrder::HeldValues held(c.most_per_block);
    std::set<double> expected;
    for (int32_t i = 0; i < 2000; ++i) {
      const double v = c.next(i, random);
      const StationOrder::HeldValues::Place p = held.upper_bound(v);
      const auto above = expected.upper_bound(v);
      const double* at = held.at(p);
      ASSERT_EQ(at != nullptr, above != expected.end()) << v;
      if (at) {
        ASSERT_EQ(*at, *above) << v;
      }
      const double* before = held.before(p);
      ASSERT_EQ(before != nullptr, above != expected.begin()) << v;
      if (before) {
        ASSERT_EQ(*before, *std::prev(above)) << v;
      }
      // The first not below: the value itself where it is held. A search from a hint
      // finds the same, whether the hint is right, the place after it or anywhere.
      const StationOrder::HeldValues::Place lower = held.lower_bound(v);
      const double* first = held.at(lower);
      const auto not_below = expected.lower_bound(v);
      ASSERT_EQ(first != nullptr, not_below != expected.end()) << v;
      if (first) {
        ASSERT_EQ(*first, *not_below) << v;
        const StationOrder::HeldValues::Place hints[] = {
            lower, held.next(lower), held.upper_bound(v * 0.5 + 10), {0, 0}, {99, 0}};
        for (const StationOrder::HeldValues::Place& hint : hints) {
          const StationOrder::HeldValues::Place from = held.lower_bound(v, hint);
          ASSERT_EQ(held.at(from), first) << v;
        }
      }
      if (before && *before == v) continue;  // held already
      held.insert(p, v);
      expected.insert(v);
      ASSERT_EQ(held.size(), expected.size());
    }
    // Every value is found where the set has it, including beyond both ends.
    for (const double v : {-1e9, 1e9, *expected.begin(), *expected.rbegin()}) {
      const auto above = expected.upper_bound(v);
      const double* at = held.at(held.upper_bound(v));
      EXPECT_EQ(at ? *at : 1e300, above != expected.end() ? *above : 1e300) << v;
    }
  }
}

// A station within the tolerance below a held one, or no number, is left to the walk.
TEST(StationOrder, AStationJustBelowAHeldOneOrNoNumberIsNotAnswered) {
  StationOrder order;
  const StationOrder::Key first{0, {10, 20, 30, 40}};
  order.insert(first, *order.find(first), 1, false);
  struct Case {
    std::array<double, 4> stations;
    bool answered;
  };
  const Case cases[] = {{{9.995, 20, 30, 40}, false}, {{10, 20, 29.991, 40}, false},
                        {{9.98, 20, 30, 40}, true},   {{10, 20, 30, 40}, true},
                        {{10.005, 20, 30, 40}, true}, {{10, 20, 30, std::nan("")}, false}};
  for (const Case& c : cases)
    EXPECT_EQ(order.find({0, c.stations}).has_value(), c.answered) << c.stations[0];
}

}  // namespace
}  // namespace orvex::output
