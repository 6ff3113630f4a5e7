// A map of texts and numbers finds, keeps and walks its keys as the map keyed by the pair
// of them does, which the look-ups made per row replaced: the same key kept for the
// same asks, in the same order, whatever the order of the texts asked for.
#include "base/text_number_map.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace kestrine::base {
namespace {

struct Ask {
  std::string text;
  double number;
};

struct Case {
  const char* name;
  std::vector<Ask> asks;
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Stations given from the far end back, and again, past the sizes a hash grows at; then
// one that is no number, found at the smallest station.
std::vector<Ask> many_stations() {
  std::vector<Ask> asks;
  for (int round = 0; round < 2; ++round)
    for (int i = 600; i > 0; --i) asks.push_back({i % 3 ? "100N" : "200N", i * 12.5 - 25});
  asks.push_back({"100N", kNaN});
  asks.push_back({"200N", kNaN});
  return asks;
}

const Case kCases[] = {
    {"one line, stations again", {{"245N", 10}, {"245N", 20}, {"245N", 10}, {"245N", 15}}},
    {"lines taken in turn",
     {{"100N", 1}, {"200N", 1}, {"100N", 2}, {"200N", 1}, {"100N", 1}, {"300E", 0}}},
    {"a text that is the start of another",
     {{"L1", 5}, {"L10", 5}, {"L1", 5}, {"", 5}, {"L10", 5}, {"", 5}}},
    {"upper and lower case are other lines", {{"a", 1}, {"A", 1}, {"a", 1}}},
    {"zero and minus zero are one station", {{"L", 0.0}, {"L", -0.0}, {"M", -0.0}, {"M", 0.0}}},
    {"a station that is no number", {{"L", 3}, {"L", 1}, {"L", kNaN}, {"L", 2}, {"K", kNaN}}},
    {"a line first given no number", {{"L", kNaN}, {"L", 4}, {"L", -4}, {"M", 1}}},
    {"infinite and large stations",
     {{"L", std::numeric_limits<double>::infinity()},
      {"L", -std::numeric_limits<double>::infinity()},
      {"L", 1e300},
      {"L", std::numeric_limits<double>::infinity()}}},
    {"many stations", many_stations()},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class TextNumberMapAsPairMap : public ::testing::TestWithParam<Case> {};

TEST_P(TextNumberMapAsPairMap, KeepsFindsAndWalksTheSameKeys) {
  std::map<std::pair<std::string, double>, int> pairs;
  TextNumberMap<int> map;
  int next = 0;
  for (const Ask& ask : GetParam().asks) {
    // The value first kept for an equal key stays, as in the pair map.
    const auto [expected, expected_added] = pairs.try_emplace({ask.text, ask.number}, next);
    const auto [kept, added] = map.try_emplace(ask.text, ask.number, next);
    ++next;
    EXPECT_EQ(added, expected_added) << ask.text << " " << ask.number;
    EXPECT_EQ(*kept, expected->second) << ask.text << " " << ask.number;
    const int* found = map.find(ask.text, ask.number);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, kept) << "the value stays where it was kept";
    const TextNumberMap<int>& seen = map;
    EXPECT_EQ(seen.find(ask.text, ask.number), kept);
  }
  EXPECT_EQ(map.size(), pairs.size());
  std::vector<std::pair<std::pair<std::string, double>, int>> walked;
  map.for_each([&](const std::string& text, double number, int value) {
    walked.push_back({{text, number}, value});
  });
  ASSERT_EQ(walked.size(), pairs.size());
  auto at = pairs.begin();
  for (const auto& [key, value] : walked) {
    EXPECT_EQ(key.first, at->first.first);
    EXPECT_EQ(std::signbit(key.second), std::signbit(at->first.second));
    if (!std::isnan(at->first.second)) {
      EXPECT_EQ(key.second, at->first.second);
    }
    EXPECT_EQ(value, at->second);
    ++at;
  }
  // Keys never asked for, or asked for after another line: found where the pair map
  // finds them, with its value.
  for (const Ask& ask : GetParam().asks) {
    for (const auto& [text, number] : std::vector<std::pair<std::string, double>>{
             {ask.text + "#", ask.number}, {ask.text, ask.number + 0.5}, {ask.text, ask.number}}) {
      const auto expected = pairs.find({text, number});
      const int* found = map.find(text, number);
      ASSERT_EQ(found != nullptr, expected != pairs.end()) << text << " " << number;
      if (found) {
        EXPECT_EQ(*found, expected->second) << text << " " << number;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Asks, TextNumberMapAsPairMap, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param_info) {
                           std::string name;
                           for (const char* c = param_info.param.name; *c; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

TEST(TextNumberMap, ACopyOrAMoveKeepsItsOwnKeys) {
  TextNumberMap<int> map;
  map.try_emplace("100N", 1, 10);
  map.try_emplace("200N", 2, 20);
  TextNumberMap<int> copy = map;
  copy.try_emplace("200N", 3, 30);
  EXPECT_EQ(map.find("200N", 3), nullptr) << "the copy's keys are its own";
  ASSERT_NE(copy.find("100N", 1), nullptr);
  EXPECT_EQ(*copy.find("100N", 1), 10);
  TextNumberMap<int> moved = std::move(copy);
  EXPECT_EQ(moved.size(), 3u);
  EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): a moved-from map is empty
  EXPECT_EQ(copy.find("200N", 2), nullptr);
  copy.try_emplace("200N", 2, 99);
  EXPECT_EQ(*moved.find("200N", 2), 20);
  map = moved;
  EXPECT_EQ(*map.find("200N", 3), 30);
  // A station that is no number is found at the line's smallest in a copy too.
  map.try_emplace("200N", -1, 7);
  const TextNumberMap<int> copied = map;
  ASSERT_NE(copied.find("200N", kNaN), nullptr);
  EXPECT_EQ(*copied.find("200N", kNaN), 7);
  map.clear();
  EXPECT_TRUE(map.empty());
  EXPECT_EQ(map.find("200N", 3), nullptr);
  EXPECT_TRUE(map.try_emplace("200N", 3, 5).second);
}

}  // namespace
}  // namespace kestrine::base
