// The mesh axis builders: cell widths and node positions of horizontal and vertical
// axes from their core flags and padding lists, and the axes as program-wide values.
#include "export/output_window_state.h"
#include "export/ubc3d/mesh/mesh_axis.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace orvex::output {
namespace {

struct MeshAxisCase {
  const char* name;
  bool vertical;
  double s, core;  // core_start for a horizontal axis, core_end for the vertical one
  std::vector<int32_t> keep;
  int32_t start_count;
  std::string start_list;
  int32_t end_count;
  std::string end_list;
  std::vector<double> widths, nodes;
};

void PrintTo(const MeshAxisCase& c, std::ostream* os) { *os << c.name; }

MeshAxisDefinition mesh_axis_of(const MeshAxisCase& c) {
  MeshAxisDefinition axis;
  axis.core_cell_size = c.s;
  (c.vertical ? axis.core_end : axis.core_start) = c.core;
  // The builder of the other kind reads the other end: a value there must not leak in.
  (c.vertical ? axis.core_start : axis.core_end) = -777;
  axis.core_node_count = c.keep.empty() ? 0 : static_cast<int32_t>(c.keep.size()) - 1;
  axis.core_node_keep = c.keep;
  axis.start_padding_count = c.start_count;
  axis.start_padding_list = c.start_list;
  axis.end_padding_count = c.end_count;
  axis.end_padding_list = c.end_list;
  return axis;
}

void build_mesh_axis_case(const MeshAxisCase& c, MeshAxisDefinition& axis) {
  if (c.vertical)
    build_depth_mesh_axis(axis);
  else
    build_mesh_axis(axis);
}

class MeshAxisBuild : public ::testing::TestWithParam<MeshAxisCase> {};

TEST_P(MeshAxisBuild, WidthsAndNodes) {
  const MeshAxisCase& c = GetParam();
  MeshAxisDefinition axis = mesh_axis_of(c);
  // Old results are replaced, not extended.
  axis.cell_widths = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  axis.node_positions = {1, 2};
  build_mesh_axis_case(c, axis);
  EXPECT_EQ(axis.cell_widths, c.widths);
  EXPECT_EQ(axis.node_positions, c.nodes);
  EXPECT_EQ(axis.cell_count(), static_cast<int32_t>(c.widths.size()));

  // A second build gives the same, and the lists are still whole.
  const MeshAxisDefinition first = axis;
  build_mesh_axis_case(c, axis);
  EXPECT_EQ(axis, first);
  EXPECT_EQ(axis.start_padding_list, c.start_list);
  EXPECT_EQ(axis.end_padding_list, c.end_list);
}

// Flags are listed from index 1 to n + 1; n is one less than their number.
INSTANTIATE_TEST_SUITE_P(
    Ubc3d, MeshAxisBuild,
    ::testing::Values(
        MeshAxisCase{"HorizontalWorkedExample",
                     false,
                     50,
                     1000,
                     {1, 1, 0, 1, 1},
                     3,
                     "10 2 1",
                     3,
                     "1 2 10",
                     {500, 100, 50, 50, 50, 100, 50, 100, 500},
                     {350, 850, 950, 1000, 1050, 1100, 1200, 1250, 1350, 1850}},
        MeshAxisCase{"VerticalWorkedExample",
                     true,
                     25,
                     300,
                     {1, 1, 0, 1, 1},
                     3,
                     "10 2 1",
                     3,
                     "1 2 10",
                     {25, 50, 25, 25, 50, 250},
                     {300, 275, 225, 200, 175, 125, -125}},
        MeshAxisCase{"HorizontalPaddingOnly",
                     false,
                     10,
                     100,
                     {},
                     2,
                     "1 2",
                     1,
                     "3",
                     {10, 20, 30},
                     {70, 80, 100, 130}},
        MeshAxisCase{
            "VerticalEndPaddingOnly", true, 10, 50, {}, 2, "1 2", 2, "1 2", {10, 20}, {50, 40, 20}},
        MeshAxisCase{"NothingToBuild", false, 10, 100, {0, 0, 0}, 0, "", 0, "", {}, {100}},
        MeshAxisCase{"HorizontalAllKept",
                     false,
                     10,
                     0,
                     {1, 1, 1, 1},
                     0,
                     "",
                     0,
                     "",
                     {10, 10, 10},
                     {0, 10, 20, 30}},
        MeshAxisCase{"VerticalAllKept",
                     true,
                     10,
                     0,
                     {1, 1, 1, 1},
                     0,
                     "",
                     0,
                     "",
                     {10, 10, 10},
                     {0, -10, -20, -30}},
        MeshAxisCase{"HorizontalLastFlagDropsLastRun",
                     false,
                     10,
                     0,
                     {1, 1, 0, 1},
                     0,
                     "",
                     1,
                     "2",
                     {10, 10, 20},
                     {0, 10, 20, 40}},
        MeshAxisCase{"HorizontalFlagAfterCoreNotRead",
                     false,
                     10,
                     0,
                     {1, 1, 1, 0},
                     0,
                     "",
                     0,
                     "",
                     {10, 10, 10},
                     {0, 10, 20, 30}},
        MeshAxisCase{"VerticalFirstFlagNotRead",
                     true,
                     10,
                     0,
                     {0, 1, 1, 1},
                     0,
                     "",
                     0,
                     "",
                     {10, 10, 10},
                     {0, -10, -20, -30}},
        MeshAxisCase{"VerticalLastFlagDropsBottomRun",
                     true,
                     10,
                     0,
                     {1, 1, 1, 0},
                     0,
                     "",
                     1,
                     "2",
                     {10, 10, 20},
                     {0, -10, -20, -40}},
        MeshAxisCase{"ShortListGivesZeroWidths",
                     false,
                     10,
                     0,
                     {},
                     0,
                     "",
                     3,
                     "2",
                     {20, 0, 0},
                     {0, 20, 20, 20}},
        MeshAxisCase{"ExtraTokensIgnored",
                     false,
                     10,
                     0,
                     {},
                     2,
                     "1 2 3",
                     2,
                     "1 2 3",
                     {10, 20, 10, 20},
                     {-30, -20, 0, 10, 30}},
        MeshAxisCase{"FractionalMultiplier", true, 10, 0, {}, 0, "", 1, "2.5", {25}, {0, -25}},
        MeshAxisCase{"AllSeparators",
                     false,
                     10,
                     0,
                     {},
                     0,
                     "",
                     5,
                     "1, 2;3'4\t5",
                     {10, 20, 30, 40, 50},
                     {0, 10, 30, 60, 100, 150}},
        MeshAxisCase{"TokensReadAsFarAsANumber",
                     false,
                     10,
                     0,
                     {},
                     0,
                     "",
                     3,
                     "abc 3x -1",
                     {0, 30, -10},
                     {0, 0, 30, 20}}),
    [](const ::testing::TestParamInfo<MeshAxisCase>& param_info) {
      return std::string(param_info.param.name);
    });

// Fewer flags than n + 1 (an editor that has not sized them yet): the missing ones keep
// no boundary rather than being read past the list.
TEST(Ubc3dMeshAxis, MissingFlagsReadAsNotKept) {
  MeshAxisDefinition axis;
  axis.core_cell_size = 10;
  axis.core_node_count = 4;
  axis.core_node_keep = {1};  // flags 2 to 5 missing
  build_mesh_axis(axis);
  EXPECT_EQ(axis.cell_widths, (std::vector<double>{10}));
  build_depth_mesh_axis(axis);
  EXPECT_EQ(axis.cell_widths, std::vector<double>{});
  EXPECT_EQ(axis.node_positions, (std::vector<double>{0}));
}

TEST(Ubc3dMeshAxis, ProgramWideAxesStartEmptyAndCopiesAreDeep) {
  std::array<MeshAxisDefinition, 3>& axes = output_window_state().mesh_axes;
  for (const MeshAxisDefinition& axis : axes) EXPECT_EQ(axis, MeshAxisDefinition{});

  axes[kMeshAxisX].core_node_count = 2;
  axes[kMeshAxisX].core_node_keep = {1, 1, 1};
  axes[kMeshAxisX].end_padding_list = "1 2";
  build_mesh_axis(axes[kMeshAxisX]);
  const MeshAxisDefinition before = axes[kMeshAxisX];

  MeshAxisDefinition copy = axes[kMeshAxisX];
  copy.core_node_keep[1] = 0;
  copy.core_node_keep.push_back(1);
  copy.end_padding_list += " 4";
  copy.start_padding_list = "9";
  copy.cell_widths[0] = -1;
  copy.node_positions.clear();
  EXPECT_EQ(axes[kMeshAxisX], before);
}

}  // namespace
}  // namespace orvex::output
