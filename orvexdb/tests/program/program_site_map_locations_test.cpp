// The program's hooks give the site map the electrodes of the location lookup, counted
// from 1 as the site map keeps them.
#include "../support/survey_db_test_support.h"

#include "processing/processing_state.h"
#include "program/program_hooks.h"

namespace orvex {
namespace {

using kestrine::dao::Value;

class SiteMapLocationsHook : public db::testing::SurveyDbTest {};

TEST_F(SiteMapLocationsHook, ElectrodesOfTheLookupCountFromOne) {
  const int32_t node = add_node("Line 100N");
  const int32_t other = add_node("Line 200N");
  // Two nodes with a current electrode at one place (listed for each node, one place),
  // and the second node's further east.
  const struct {
    int32_t owner;
    double x;
  } readings[] = {{node, 100}, {other, 100}, {other, 300}};
  for (const auto& r : readings)
    db().Execute(
        "INSERT INTO [Readings Data Table] (Owner, TxLine, RxLine, MapC1X, MapC1Y, C1Z, MapP1X, "
        "MapP1Y, P1Z) VALUES (?, 'T', 'R', ?, 500, 7, 2000, 600, 8)",
        {Value(r.owner), Value(r.x)});
  install_program_hooks();
  auto& loader = processing::processing_state().site_map.initialise_locations;
  ASSERT_TRUE(loader);
  processing::SiteMapData d;
  d.c_electrode_count = d.c_position_count = d.p_electrode_count = d.p_position_count = -1;
  loader(1, d);
  ASSERT_EQ(d.c_electrode_count, 3);
  const processing::ElectrodeTable& entries = d.c_electrodes;
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[1][1], 100);
  EXPECT_EQ(entries[1][2], 500);
  EXPECT_EQ(entries[1][3], 7);
  EXPECT_EQ(entries[2][1], 100);
  EXPECT_EQ(entries[3][0], other);
  EXPECT_EQ(entries[3][1], 300);
  ASSERT_EQ(d.c_position_count, 2);
  const std::vector<int32_t>& index = d.c_position_index;
  ASSERT_EQ(index.size(), 3u);
  // Each distinct place points at its entry, counted from 1.
  EXPECT_EQ(entries[static_cast<size_t>(index[1])][1], 100);
  EXPECT_EQ(entries[static_cast<size_t>(index[2])][1], 300);
  // The potential electrodes of the same look lie elsewhere, one place for both nodes.
  ASSERT_EQ(d.p_electrode_count, 2);
  ASSERT_EQ(d.p_electrodes.size(), 3u);
  EXPECT_EQ(d.p_electrodes[1][0], node);
  EXPECT_EQ(d.p_electrodes[1][1], 2000);
  EXPECT_EQ(d.p_electrodes[1][2], 600);
  EXPECT_EQ(d.p_electrodes[1][3], 8);
  EXPECT_EQ(d.p_electrodes[2][0], other);
  EXPECT_EQ(d.p_position_count, 1);
  EXPECT_EQ(d.p_position_index, (std::vector<int32_t>{0, 1}));
}

}  // namespace
}  // namespace orvex
