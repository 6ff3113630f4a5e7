// The column-name alias table: its groups and aliases, the code each name gives, and the
// data definitions list, whose names map back to the codes it shows.
#include "../support/util_test_support.h"
#include "column_mapping_test_support.h"

#include "import/readers/columns/mapping/column_alias_table.h"
#include "import/readers/columns/mapping/column_name_mapping.h"
#include "import/readers/columns/mapping/database_name_list.h"

#include "base/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace orvex::import {
namespace {

using testing::mapped_codes;
using testing::padded;
using testing::set_column_names;
using ColumnAliasTableTest = util::testing::UtilTest;

ColumnFieldCode code_of_first_column(const std::string& name) {
  set_column_names(padded({name}));
  int32_t status = 99;
  EXPECT_EQ(map_column_names(0, true, false, status), "") << name;
  EXPECT_EQ(status, 0) << name;
  return mapped_codes().front();
}

TEST_F(ColumnAliasTableTest, HoldsEachAliasInOneGroupInUpperCase) {
  const std::vector<AliasGroup>& groups = column_alias_groups();
  ASSERT_EQ(groups.size(), 112u);
  std::set<std::string_view> seen;
  size_t aliases = 0;
  for (size_t g = 0; g < groups.size(); ++g)
    for (std::string_view alias : groups[g].aliases) {
      ++aliases;
      EXPECT_TRUE(seen.insert(alias).second) << alias << " is in two groups";
      EXPECT_EQ(kestrine::base::ascii_upper(alias), alias);
      EXPECT_EQ(find_alias_group(alias), static_cast<int32_t>(g)) << alias;
    }
  EXPECT_EQ(aliases, 1038u);
}

TEST_F(ColumnAliasTableTest, KeepsTheGivenOrderAndTheIrregularFamilyMembers) {
  struct Placed {
    const char* alias;
    int32_t group;  // 1-based, as the table is numbered
  };
  for (const Placed& p : std::vector<Placed>{{"C-LINE", 1},
                                             {"F1", 4},
                                             {"M1", 45},
                                             {"M2", 46},
                                             {"IPM", 49},
                                             {"TIME", 59},
                                             {"DTIME40", 72},
                                             {"IP64", 74},
                                             {"IPN", 79},
                                             {"M01", 80},
                                             {"M02", 80},
                                             {"DECAY_64", 81},
                                             {"SAMP_RATE", 110},
                                             {"TM20", 111},
                                             {"MDLY", 112}})
    EXPECT_EQ(find_alias_group(p.alias), p.group - 1) << p.alias;
  // Gaps in the families: "IPM" is not a lettered window, "M1" and "M2" are not in the
  // M family, DECAY_ has no two-digit forms, widths stop at 40 and values at 64.
  const std::vector<AliasGroup>& groups = column_alias_groups();
  auto in_group = [&](int32_t group, std::string_view alias) {
    const auto& a = groups[static_cast<size_t>(group - 1)].aliases;
    return std::find(a.begin(), a.end(), alias) != a.end();
  };
  EXPECT_FALSE(in_group(79, "IPM"));
  EXPECT_FALSE(in_group(80, "M1"));
  EXPECT_FALSE(in_group(80, "M2"));
  EXPECT_EQ(groups[79].aliases.size(), 73u);
  EXPECT_EQ(find_alias_group("DECAY_07"), -1);
  EXPECT_EQ(find_alias_group("WINDOW41"), -1);
  EXPECT_EQ(find_alias_group("IP65"), -1);
}

TEST_F(ColumnAliasTableTest, NamesGiveTheirCodes) {
  struct Case {
    const char* name;
    ColumnFieldCode code;
  };
  const std::vector<Case> cases = {
      {"STATION", 57},  {"DEPTH", 58},   {"SPACING", 58},   {"N", 58},          {"D", 51},
      {"FREQ", 54},     {"M", 2},        {"I", 5},          {"WI", 6},          {"0IP", 1},
      {"TX1", 12},      {"RX1", 32},     {"RX_X", 35},      {"RX_Y", 36},       {"RX_Z", 34},
      {"C1_E", 15},     {"C1_N", 16},    {"IPM", 2},        {"IPN", 151},       {"IPA", 138},
      {"WINDOW12", 76}, {"DTIME12", 76}, {"WINDOW41", 0},   {"IP65", 0},        {"DTIME41", 0},
      {"IP07", 135},    {"IP7", 135},    {"IP[07]", 135},   {"IP_7", 135},      {"CH07", 135},
      {"VS64", 192},    {"M03", 131},    {"DECAY_12", 140}, {"MAG", 128},       {"MAG1", 129},
      {"MAG9", 133},    {"1MG", 130},    {"9MG", 134},      {"PHI1", 193},      {"PHI9", 197},
      {"3IP", 194},     {"ETOT_R", 128}, {"EZ_I", 135},     {"UNIXTIME", 146},  {"RDNG", 247},
      {"TM12", 76},     {"Mdly", 19},    {"TM21", 0},       {"SAMP_RATE", 251}, {"Tx1 Line", 10},
      {"VpErr", 0},     {"c1x", 12},     {" C1X", 0},       {"C1 X", 0},        {"C1X ", 0},
      {"C1", 11},       {"RES", 3},      {"YEAR", 55},
  };
  for (const Case& c : cases) EXPECT_EQ(code_of_first_column(c.name), c.code) << c.name;
}

// The list of the data definitions dialog and the alias table are one code table: each
// name the dialog hands back maps to the code the list showed for it.
TEST_F(ColumnAliasTableTest, DefinitionsListNamesMapBackToTheirCodes) {
  for (int32_t data_type : {1, 2}) {
    const std::vector<DatabaseNameEntry> list = database_name_entries(data_type);
    EXPECT_EQ(list.size(), data_type == 1 ? 187u : 70u);
    std::set<ColumnFieldCode> codes;
    for (const DatabaseNameEntry& e : list) {
      EXPECT_TRUE(codes.insert(e.code).second) << e.text;
      // Window widths stop at 63: code 128 would be a window value.
      if (e.text.starts_with("Window")) {
        EXPECT_LT(e.code, 128) << e.text;
      }
      const bool alias = e.text != "Ignore" && e.text != "VpErr" &&
                         !(e.text.starts_with("Window") && std::stoi(e.text.substr(6)) > 40);
      set_column_names(padded({}));
      import_state().user_columns.user_database_name[1] = e.text;
      int32_t status = 0;
      map_column_names(0, true, true, status);
      EXPECT_EQ(mapped_codes().front(), alias ? e.code : 0) << e.text;
    }
  }
  const std::vector<DatabaseNameEntry> fd = database_name_entries(2);
  EXPECT_EQ(fd[1].text, "Decoupled Phase");
  EXPECT_EQ(fd[60].text, "Mag1");
  EXPECT_EQ(fd[60].code, 129);
  EXPECT_EQ(fd[65].text, "Phi1");
  EXPECT_EQ(fd[65].code, 193);
  const std::vector<DatabaseNameEntry> td = database_name_entries(1);
  EXPECT_EQ(td.back().text, "Window63");
  EXPECT_EQ(td.back().code, 127);
  EXPECT_EQ(td[10].text, "Tx1 Line");
  EXPECT_EQ(td[59].text, "PhzErr");
}

}  // namespace
}  // namespace orvex::import
