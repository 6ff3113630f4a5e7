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
        "INSERT INTO [Readings Data Table] (Owner, TxLine, RxLine, MapC1X, MapC1Y, C1Z) VALUES "
        "(?, 'T', 'R', ?, 500, 7)",
        {Value(r.owner), Value(r.x)});
  install_program_hooks();
  auto& loader = processing::processing_state().site_map.initialise_locations;
  ASSERT_TRUE(loader);
  int32_t count = -1, positions = -1;
  processing::ElectrodeTable entries{{0, 0, 0, 0}};
  std::vector<int32_t> index{0};
  loader(1, "C", count, entries, positions, index);
  ASSERT_EQ(count, 3);
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[1][1], 100);
  EXPECT_EQ(entries[1][2], 500);
  EXPECT_EQ(entries[1][3], 7);
  EXPECT_EQ(entries[2][1], 100);
  EXPECT_EQ(entries[3][0], other);
  EXPECT_EQ(entries[3][1], 300);
  ASSERT_EQ(positions, 2);
  ASSERT_EQ(index.size(), 3u);
  // Each distinct place points at its entry, counted from 1.
  EXPECT_EQ(entries[static_cast<size_t>(index[1])][1], 100);
  EXPECT_EQ(entries[static_cast<size_t>(index[2])][1], 300);
}

}  // namespace
}  // namespace orvex
