// The datum of a projected system through its base systems, the completeness of its
// parameters, and the index of systems by datum.
#include "epsg_tables_builder.h"

#include "qelgrid/projections/epsg_dataset/epsg_datum_index.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace qelgrid::projections;
using namespace qelgrid::testing;

TEST(EpsgDatumIndex, GroupsFollowDatumOrderAndSystemsTheirOwnOrder) {
  // Datums 1 (used by systems 1 and 3), 2 (used by none) and 3 (used by system 2).
  const EpsgDefinitionTables t = sample_epsg_tables();
  EXPECT_EQ(t.datum_index_rows, 2);
  const std::vector<DatumCrsRow> rows{{0, 0, 0, 0}, {1, 2, 2, 1}, {3, 3, 1, 3}};
  EXPECT_EQ(t.datum_crs_index, rows);
  EXPECT_EQ(t.crs_by_datum, (std::vector<int32_t>{0, 1, 3, 2}));
  const std::vector<std::pair<int32_t, int32_t>> row_and_count{{0, 0}, {1, 2}, {0, 0}, {2, 1}};
  for (size_t d = 0; d < row_and_count.size(); ++d) {
    EXPECT_EQ(t.datums.records[d].index_row, row_and_count[d].first) << d;
    EXPECT_EQ(t.datums.records[d].crs_count, row_and_count[d].second) << d;
  }
}

TEST(EpsgDatumIndex, UnresolvedDatumFillsNoSlotAndLaterSlotsStayZero) {
  EpsgDefinitionTables t = empty_epsg_tables();
  add_epsg_record(t.datums, epsg_datum(6283, "GDA94"));
  add_epsg_record(t.projected_crss, epsg_system(28355, 1, 6283));
  add_epsg_record(t.projected_crss, epsg_system(3000, 0, -99999));
  add_epsg_record(t.projected_crss, epsg_system(3001, 7, 1));  // a position past the table
  build_datum_index(t);
  EXPECT_EQ(t.datum_index_rows, 1);
  EXPECT_EQ(t.crs_by_datum, (std::vector<int32_t>{0, 1, 0, 0}));
  EXPECT_EQ(t.datum_crs_index[1], (DatumCrsRow{1, 1, 1, 1}));
}

TEST(EpsgDatumIndex, NoSystemWithADatumGivesNoRow) {
  EpsgDefinitionTables t = empty_epsg_tables();
  add_epsg_record(t.datums, epsg_datum(6283, "GDA94"));
  add_epsg_record(t.projected_crss, epsg_system(3000, 0, -99999));
  build_datum_index(t);
  EXPECT_EQ(t.datum_index_rows, 0);
  EXPECT_EQ(t.datum_crs_index.size(), 1u);
}

struct ChainCase {
  const char* name;
  int32_t own_datum;
  int32_t base;
  int32_t datum;
  int32_t last_base;
};

class EpsgDatumChain : public ::testing::TestWithParam<ChainCase> {};

TEST_P(EpsgDatumChain, FollowsBaseSystemsUntilADatum) {
  // Base systems of the dataset: 4326 on WGS 84, 4283 on GDA94, 5000 and 5001 without a
  // datum of their own, 5100 and 5101 pointing at each other.
  const std::map<int32_t, CrsDatumLink> dataset{{4326, {6326, -99999}}, {4283, {6283, -99999}},
                                                {5000, {-99999, 5001}}, {5001, {-99999, 4326}},
                                                {5100, {-99999, 5101}}, {5101, {-99999, 5100}},
                                                {5200, {-99999, 9999}}};
  const CrsLookup find = [&](int32_t code) -> std::optional<CrsDatumLink> {
    const auto it = dataset.find(code);
    if (it == dataset.end()) return std::nullopt;
    return it->second;
  };
  const ChainCase& c = GetParam();
  const ResolvedDatum r = resolve_datum(c.own_datum, c.base, find);
  EXPECT_EQ(r.datum_code, c.datum);
  EXPECT_EQ(r.base_crs_code, c.last_base);
}

INSTANTIATE_TEST_SUITE_P(
    Chains, EpsgDatumChain,
    ::testing::Values(ChainCase{"OwnDatumKept", 6283, 4283, 6283, 4283},
                      ChainCase{"OwnWgs84Kept", 6326, 4326, 6326, 4326},
                      ChainCase{"Wgs84ThroughBaseIs1152", -99999, 4326, 1152, 4326},
                      ChainCase{"OneStep", -99999, 4283, 6283, 4283},
                      ChainCase{"TwoStepsToWgs84", -99999, 5000, 1152, 4326},
                      ChainCase{"MissingBaseBreaksTheChain", -99999, 4999, -99999, 0},
                      ChainCase{"MissingFurtherBase", -99999, 5200, -99999, 0},
                      ChainCase{"LoopBreaksTheChain", -99999, 5100, -99999, 0},
                      ChainCase{"NoBase", -99999, 0, -99999, 0}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

struct CompleteCase {
  int32_t method;
  int32_t length_unit;
  int32_t natural_rows;
  int32_t false_rows;
  bool complete;
};

TEST(EpsgDatumIndex, ParametersCompleteWithExactlyFiveOrSixRows) {
  const CompleteCase cases[] = {
      {9807, 1, 5, 0, true},  {9802, 1, 0, 6, true},  {9807, 1, 4, 0, false},
      {9807, 1, 6, 0, false}, {9802, 1, 0, 5, false}, {9802, 1, 0, 7, false},
      {9801, 1, 5, 0, false}, {9807, 0, 5, 0, false}, {9807, 1, 5, 6, true},
  };
  for (const CompleteCase& c : cases)
    EXPECT_EQ(parameters_complete(c.method, c.length_unit, c.natural_rows, c.false_rows),
              c.complete)
        << c.method << " " << c.length_unit << " " << c.natural_rows << " " << c.false_rows;
}

}  // namespace
