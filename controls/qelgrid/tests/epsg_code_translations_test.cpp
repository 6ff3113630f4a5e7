// EPSG codes into the system's and MapInfo's codes, and the two text helpers.
#include "epsg_tables_builder.h"

#include "qelgrid/projections/epsg_tables/epsg_code_translations.h"
#include "qelgrid/projections/mapinfo/mapinfo_lists.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace qelgrid::projections;
using namespace qelgrid::testing;

struct CodeCase {
  int32_t code;
  int32_t expected;
};

TEST(EpsgCodeTranslations, ProjectionIndexForMethod) {
  const CodeCase cases[] = {{9801, -1}, {9807, 2}, {9808, 2}, {9824, 2}, {1051, 3},
                            {9802, 3},  {9803, 3}, {9826, 3}, {9822, 4}, {1119, 5},
                            {1024, 6},  {0, -1},   {9804, -1}};
  for (const CodeCase& c : cases)
    EXPECT_EQ(projection_index_for_method(c.code), c.expected) << c.code;
}

TEST(EpsgCodeTranslations, MapinfoProjectionType) {
  const CodeCase cases[] = {{9802, 0}, {9807, 8},  {9804, 10}, {9805, 10}, {9806, 30}, {9811, 18},
                            {9812, 7}, {9814, 25}, {9817, 3},  {9818, 27}, {9819, 32}, {9820, 29},
                            {9822, 9}, {9823, 33}, {9832, 28}, {9834, 2},  {1024, 0}};
  for (const CodeCase& c : cases) EXPECT_EQ(mapinfo_projection_type(c.code), c.expected) << c.code;
}

TEST(EpsgCodeTranslations, MapinfoDatumNumber) {
  // WGS 84 is MapInfo's 104; Hjorsey 1955, Aratu, RT90, Voirol 1875, Nord Sahara 1959,
  // CH1903, CH1903+, S-JTSK (Ferro), Phoenix Islands and South Georgia take the numbers
  // of the datum list's rows; codes no datum has give none.
  const CodeCase cases[] = {{6326, 104},  {6030, 104},  {6201, 1},    {1031, 1021}, {6283, 116},
                            {6230, 28},   {6322, 103},  {6658, 37},   {6208, 166},  {6124, 112},
                            {6304, 148},  {6307, 139},  {6149, 1003}, {6150, 158},  {6818, 1020},
                            {6716, 18},   {6722, 134},  {6268, 73},   {6258, 115},  {1178, 115},
                            {6314, 1000}, {6746, 1000}, {6216, 15},   {6730, 88},   {6558, 0},
                            {6805, 0},    {6715, 0},    {5209, 0},    {-1, 0},      {0, 0}};
  for (const CodeCase& c : cases) EXPECT_EQ(mapinfo_datum_number(c.code), c.expected) << c.code;
}

TEST(EpsgCodeTranslations, EveryMapinfoDatumNumberAgreesWithTheDatumList) {
  // A translated number names a row of the list that carries the EPSG code, but for
  // the few datums MapInfo has no number of its own for; and every code the list
  // carries translates to the first row that carries it.
  MapInfoLists lists;
  build_mapinfo_datum_list(lists);
  const std::set<int32_t> without_own_number = {1152, 6030, 6300, 1178, 6746};
  std::set<int32_t> codes(without_own_number);
  for (int32_t p = 1; p <= lists.datum_count; ++p)
    if (lists.datums[static_cast<size_t>(p)].epsg_datum_code > 0)
      codes.insert(lists.datums[static_cast<size_t>(p)].epsg_datum_code);
  for (const int32_t code : codes) {
    const int32_t number = mapinfo_datum_number(code);
    ASSERT_GT(number, 0) << code;
    int32_t first = 0;
    bool carried = false;
    for (int32_t p = 1; p <= lists.datum_count; ++p) {
      const MapInfoDatum& d = lists.datums[static_cast<size_t>(p)];
      if (d.epsg_datum_code == code && first == 0) first = d.number;
      carried = carried || (d.number == number && d.epsg_datum_code == code);
    }
    if (without_own_number.count(code)) {
      EXPECT_FALSE(carried) << code;
      EXPECT_GE(mapinfo_datum_position(lists, number), 1) << code;
    } else {
      EXPECT_TRUE(carried) << code << " -> " << number;
      EXPECT_EQ(number, first) << code;
    }
  }
}

TEST(EpsgCodeTranslations, EllipsoidCodeForDatum) {
  EpsgDefinitionTables t = empty_epsg_tables();
  add_epsg_record(t.datums, epsg_datum(6283, "GDA94", 7019));
  add_epsg_record(t.datums, epsg_datum(6326, "WGS 84", 7030));
  add_epsg_record(t.datums, epsg_datum(6001, "No ellipsoid", -99999));
  add_epsg_record(t.datums, epsg_datum(6002, "Unknown ellipsoid", 7999));
  add_epsg_record(t.datums, epsg_datum(6003, "Everest", 7015));
  const CodeCase cases[] = {{1, 12}, {2, 20}, {3, -1},  {4, -1},
                            {5, 21}, {0, -1}, {-4, -1}, {6, -1}};
  for (const CodeCase& c : cases)
    EXPECT_EQ(ellipsoid_code_for_datum(t, c.code), c.expected) << c.code;
}

TEST(EpsgCodeTranslations, EllipsoidCodeForDatumZeroDoesNotReadTheTables) {
  // The program's tables were never loaded: a position of 0 must not look at them.
  EXPECT_EQ(ellipsoid_code_for_datum(0), -1);
  EXPECT_EQ(ellipsoid_code_for_datum(1), -1);
}

struct SplitCase {
  const char* text;
  const char* name;
  const char* rest;
};

TEST(EpsgCodeTranslations, SplitAtSeparator) {
  const SplitCase cases[] = {
      {"name | alias", "name", "alias"},
      {"| alias", "", "alias"},
      {"name |", "name", ""},
      {"name", "name", ""},
      {"  name  ", "name", ""},
      {"a|b|c", "a", "b|c"},
      {"|", "", ""},
      {"", "", ""},
  };
  for (const SplitCase& c : cases) {
    std::string rest = "old";
    EXPECT_EQ(split_at_separator("|", c.text, rest), c.name) << c.text;
    EXPECT_EQ(rest, c.rest) << c.text;
  }
}

TEST(EpsgCodeTranslations, CutAtNullTrimmed) {
  const std::pair<std::string, std::string> cases[] = {
      {std::string("\0name", 5), ""},
      {std::string(" name \0rest", 11), "name"},
      {"  plain  ", "plain"},
  };
  for (const auto& [in, out] : cases) {
    std::string text = in;
    cut_at_null_trimmed(text);
    EXPECT_EQ(text, out);
  }
}

}  // namespace
