// Mapping the columns of a file by their names: too few columns, the assignment rules of
// the groups, the window range the window columns give, and columns beyond the 256th.
#include "../support/util_test_support.h"
#include "column_mapping_test_support.h"

#include "import/import_options.h"
#include "import/readers/columns/mapping/column_name_mapping.h"
#include "processing/processing_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex::import {
namespace {

using testing::column_of;
using testing::mapped_codes;
using testing::padded;
using testing::set_column_names;
using ColumnMappingTest = util::testing::UtilTest;

int32_t map(int32_t direction = 0, bool range_from_columns = true) {
  int32_t status = 99;
  EXPECT_EQ(map_column_names(direction, range_from_columns, false, status), "");
  return status;
}

TEST_F(ColumnMappingTest, TooFewColumnsAreRefusedAndTheEarlierMappingStays) {
  set_column_names(padded({"C1X"}));
  ASSERT_EQ(map(), 0);
  set_column_names({"RES", "MX", "I", "SP"});
  int32_t status = 0;
  EXPECT_EQ(map_column_names(0, true, false, status),
            "There are not enough data columns to create database (eg file may not contain "
            "enough data channels)");
  EXPECT_EQ(status, -1);
  EXPECT_EQ(import_state().column_mapping.column_count, 0);
  EXPECT_EQ(import_state().column_mapping.column_field_code[1], 12);
}

struct RuleCase {
  const char* what;
  std::vector<std::string> names;
  int32_t direction;
  bool smartem24;
  std::vector<ColumnFieldCode> codes;
  std::vector<std::pair<ColumnFieldCode, int32_t>> columns;  // field_code_column entries
};

TEST_F(ColumnMappingTest, GroupsAssignTheirCodesByTheirRules) {
  const std::vector<RuleCase> cases = {
      {"first column wins", padded({"C1X", "TX1"}), 0, false, {12, 0, 0, 0, 0}, {{12, 1}}},
      {"last column wins",
       padded({"TX1 LINE", "TX1 LINE"}),
       0,
       false,
       {10, 10, 0, 0, 0},
       {{10, 2}}},
      {"a measured resistivity displaces RESCALC",
       padded({"RESCALC", "RES"}),
       0,
       false,
       {0, 3, 0, 0, 0},
       {{3, 2}}},
      {"RESCALC after a resistivity",
       padded({"RES", "RESCALC"}),
       0,
       false,
       {3, 0, 0, 0, 0},
       {{3, 1}}},
      {"IP then MX: IP is the current",
       padded({"IP", "MX"}),
       0,
       false,
       {5, 1, 0, 0, 0},
       {{1, 2}, {5, 1}}},
      {"IP then MX with a current column",
       padded({"I", "IP", "MX"}),
       0,
       false,
       {5, 1, 1, 0, 0},
       {{1, 3}, {5, 1}}},
      {"MX then IP stays chargeability",
       padded({"MX", "IP"}),
       0,
       false,
       {1, 1, 0, 0, 0},
       {{1, 2}, {5, 0}}},
      {"F1 as the third column",
       padded({"FILLA", "FILLB", "F1"}),
       0,
       false,
       {0, 0, 11, 0, 0},
       {{11, 3}}},
      {"F1 as the twelfth column",
       padded({"C1", "FILLB", "FILLC", "FILLD", "FILLE", "FILLF", "FILLG", "FILLH", "FILLI",
               "FILLJ", "FILLK", "F1"}),
       0,
       false,
       {11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 193},
       {{11, 1}, {193, 12}}},
      {"M1 as the second column", padded({"FILLA", "M1"}), 0, false, {0, 31, 0, 0, 0}, {{31, 2}}},
      {"M1 as the seventh column",
       padded({"FILLA", "FILLB", "FILLC", "FILLD", "FILLE", "FILLF", "M1"}),
       0,
       false,
       {0, 0, 0, 0, 0, 0, 129},
       {{129, 7}}},
      {"M1 after a window 0 takes the offset",
       padded({"IP0", "FILLB", "FILLC", "FILLD", "FILLE", "FILLF", "M2"}),
       0,
       false,
       {129, 0, 0, 0, 0, 0, 131},
       {{131, 7}}},
      {"TIME", padded({"TIME"}), 0, false, {52, 0, 0, 0, 0}, {}},
      {"TIME in a SMARTem24 file", padded({"TIME"}), 0, true, {55, 0, 0, 0, 0}, {}},
      {"OFF-TIME in a SMARTem24 file", padded({"OFF-TIME"}), 0, true, {55, 0, 0, 0, 0}, {}},
      {"C1N, direction 0", padded({"C1N", "C1N"}), 0, false, {10, 10, 0, 0, 0}, {{10, 2}}},
      {"C1N, direction 1", padded({"C1N"}), 1, false, {10, 0, 0, 0, 0}, {}},
      {"C1N, direction 2", padded({"C1N", "C1N"}), 2, false, {13, 0, 0, 0, 0}, {{13, 1}}},
      {"C1N, direction 3", padded({"C1N"}), 3, false, {13, 0, 0, 0, 0}, {}},
      {"C1E, direction 2", padded({"C1E"}), 2, false, {10, 0, 0, 0, 0}, {}},
      {"C1E, direction 0", padded({"C1E", "C1E"}), 0, false, {12, 0, 0, 0, 0}, {{12, 1}}},
      {"C1E, direction 3", padded({"C1E"}), 3, false, {12, 0, 0, 0, 0}, {}},
      {"P2N, direction 2", padded({"P2N"}), 2, false, {43, 0, 0, 0, 0}, {}},
      {"P2E, direction 1", padded({"P2E"}), 1, false, {42, 0, 0, 0, 0}, {}},
  };
  for (const RuleCase& c : cases) {
    import_state().column_header_flags.smartem24_file = c.smartem24;
    set_column_names(c.names);
    EXPECT_EQ(map(c.direction), 0) << c.what;
    EXPECT_EQ(mapped_codes(), c.codes) << c.what;
    for (auto [code, column] : c.columns) EXPECT_EQ(column_of(code), column) << c.what;
  }
}

struct RangeCase {
  const char* what;
  std::vector<std::string> names;
  std::vector<ColumnFieldCode> codes;
  int32_t first, last, windows;
};

TEST_F(ColumnMappingTest, WindowColumnsGiveTheWindowRange) {
  std::vector<std::string> ip0_to_19;
  std::vector<ColumnFieldCode> codes_129_to_148;
  for (int n = 0; n < 20; ++n) {
    ip0_to_19.push_back("IP" + std::to_string(n));
    codes_129_to_148.push_back(129 + n);
  }
  const std::vector<RangeCase> cases = {
      {"IP0 to IP19 count from 1", ip0_to_19, codes_129_to_148, 1, 20, 20},
      {"the zero rule applies to the first window column only",
       padded({"IP1", "IP0"}),
       {129, 128, 0, 0, 0},
       0,
       1,
       2},
      {"lettered windows without the zero rule",
       padded({"IPA", "IPC", "IP0"}),
       {138, 140, 128, 0, 0},
       0,
       12,
       13},
      {"bracketed, underscored and decay windows",
       padded({"IP[2]", "IP_03", "DECAY_4"}),
       {130, 131, 132, 0, 0},
       2,
       4,
       3},
      {"widths leave the range",
       padded({"IP3", "WINDOW12", "IP4", "DTIME40"}),
       {131, 76, 132, 104, 0},
       3,
       4,
       2},
  };
  for (const RangeCase& c : cases) {
    processing::current_window_set() = {};
    set_column_names(c.names);
    EXPECT_EQ(map(), 0) << c.what;
    EXPECT_EQ(mapped_codes(), c.codes) << c.what;
    const ColumnMapping& m = import_state().column_mapping;
    EXPECT_EQ(m.first_window_number, c.first) << c.what;
    EXPECT_EQ(m.last_window_number, c.last) << c.what;
    const processing::TimeWindowSet& set = processing::current_window_set();
    EXPECT_EQ(set.NumWindows, c.windows) << c.what;
    EXPECT_GE(set.Widths.size(), static_cast<size_t>(c.windows)) << c.what;
    EXPECT_GE(set.Windows.size(), static_cast<size_t>(c.windows)) << c.what;
  }
}

TEST_F(ColumnMappingTest, OneWindowColumnIsTheImportsMxWindow) {
  import_options().import_mx_start = 40;
  import_options().import_mx_end = 80;
  for (bool range_from_columns : {true, false}) {
    processing::current_window_set() = {};
    set_column_names(padded({"IP5"}));
    EXPECT_EQ(map(0, range_from_columns), 0);
    EXPECT_EQ(mapped_codes().front(), 133);
    const ColumnMapping& m = import_state().column_mapping;
    EXPECT_EQ(m.first_window_number, 1);
    EXPECT_EQ(m.last_window_number, 1);
    const processing::TimeWindowSet& set = processing::current_window_set();
    ASSERT_EQ(set.NumWindows, 1);
    EXPECT_FLOAT_EQ(set.FirstDelay, 40);
    EXPECT_FLOAT_EQ(set.Widths[0], 40);
    EXPECT_FLOAT_EQ(set.Windows[0], 60);
  }
}

TEST_F(ColumnMappingTest, AHeaderWindowSetMovesOnlyTheWindowNumbers) {
  processing::TimeWindowSet& set = processing::current_window_set();
  set.NumWindows = 5;
  set.FirstDelay = 20;
  set.Windows = {30, 50, 70, 90, 110};
  set.Widths = {20, 20, 20, 20, 20};
  ColumnMapping& m = import_state().column_mapping;
  m.first_window_number = 1;
  m.last_window_number = 5;
  set_column_names(padded({"IP3", "IP4", "IP5"}));
  EXPECT_EQ(map(0, false), 0);
  EXPECT_EQ(m.first_window_number, 3);
  EXPECT_EQ(m.last_window_number, 7);
  EXPECT_EQ(set.NumWindows, 5);
  EXPECT_EQ(set.Windows, (std::vector<float>{30, 50, 70, 90, 110}));
  EXPECT_FLOAT_EQ(set.FirstDelay, 20);
  // The same lowest window: nothing moves.
  m.last_window_number = 9;
  EXPECT_EQ(map(0, false), 0);
  EXPECT_EQ(m.first_window_number, 3);
  EXPECT_EQ(m.last_window_number, 9);
}

// A database of more than 256 channels: every column is mapped, and nothing of an
// earlier file's mapping is left in the columns beyond the 256th.
TEST_F(ColumnMappingTest, ColumnsBeyondThe256thAreMappedAndCleared) {
  std::vector<std::string> names = padded({}, 300);
  names[279] = "C1X";
  names[299] = "p1";
  set_column_names(names);
  ASSERT_EQ(map(), 0);
  EXPECT_EQ(mapped_codes()[279], 12);
  EXPECT_EQ(column_of(31), 300);
  names[279] = "UNKNOWN";
  set_column_names(names);
  ASSERT_EQ(map(), 0);
  EXPECT_EQ(mapped_codes()[279], 0);
  EXPECT_EQ(column_of(12), 0);
  // Fewer columns than before: those past the count carry nothing.
  set_column_names(padded({"RES"}));
  ASSERT_EQ(map(), 0);
  EXPECT_EQ(import_state().column_mapping.column_field_code[300], 0);
}

}  // namespace
}  // namespace orvex::import
