// The padding of the mesh axes: the stored values and their defaults, and the lists a
// new count makes of the present one.
#include "export/ubc3d/mesh/mesh_padding_lists.h"
#include "export/ubc3d/mesh/mesh_padding_settings.h"
#include "settings/application_keys.h"
#include "settings/settings_choice.h"
#include "settings/settings_store.h"
#include "../support/settings_test_support.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace orvex::output {
namespace {

struct PaddingSettingCase {
  const char* name;
  MeshAxisIndex axis;
  std::string stored;
  MeshPadding start, end;
};

void PrintTo(const PaddingSettingCase& c, std::ostream* os) { *os << c.name; }

class MeshPaddingSetting : public ::testing::TestWithParam<PaddingSettingCase> {};

TEST_P(MeshPaddingSetting, FieldsThenDefaults) {
  const auto& c = GetParam();
  MeshAxisDefinition axis;  // cleared, as the editor's opening leaves it
  read_padding_setting(c.stored, c.axis, axis);
  apply_padding_defaults(c.axis, axis);
  if (c.axis != kMeshAxisZ) {
    EXPECT_EQ((MeshPadding{axis.start_padding_count, axis.start_padding_list}), c.start);
  }
  EXPECT_EQ((MeshPadding{axis.end_padding_count, axis.end_padding_list}), c.end);
}

INSTANTIATE_TEST_SUITE_P(
    Stored, MeshPaddingSetting,
    ::testing::Values(
        PaddingSettingCase{
            "AllFourFields", kMeshAxisX, "4|20 10 2 1|2|1 2", {4, "20 10 2 1"}, {2, "1 2"}},
        PaddingSettingCase{
            "StartOnlyTakesTheDefaultEnd", kMeshAxisY, "3|10 5 1", {3, "10 5 1"}, {3, "1 2 10"}},
        PaddingSettingCase{"StartCountZeroTakesTheDefaultStart",
                           kMeshAxisX,
                           "0|20 10|2|1 2",
                           {3, "10 2 1"},
                           {2, "1 2"}},
        PaddingSettingCase{
            "StartListTrimmedEndListKept", kMeshAxisX, "2| 5 1 |2|1 3 ", {2, "5 1"}, {2, "1 3 "}},
        PaddingSettingCase{
            "CountsRoundHalfToEven", kMeshAxisX, "2.5|4 2|3.5|1 2 4 8", {2, "4 2"}, {4, "1 2 4 8"}},
        PaddingSettingCase{
            "NoBarGivesTheDefaults", kMeshAxisX, "4 20 10 2 1", {3, "10 2 1"}, {3, "1 2 10"}},
        PaddingSettingCase{
            "EndCountWithoutItsList", kMeshAxisX, "4|20 10 2 1|2", {4, "20 10 2 1"}, {3, "1 2 10"}},
        PaddingSettingCase{"DepthTwoFields", kMeshAxisZ, "5|1 1 2 4 8", {}, {5, "1 1 2 4 8"}},
        PaddingSettingCase{
            "DepthNoBarGivesTheDefault", kMeshAxisZ, "12", {}, {9, "1 1 2.5 5 10 20 40 80 160"}}));

using MeshPaddingStore = util::testing::SettingsTest;

TEST_F(MeshPaddingStore, NothingStoredGivesAllDefaultsAndSavedValuesComeBack) {
  std::array<MeshAxisDefinition, 3> axes;
  load_padding_settings(axes);
  for (const MeshAxisIndex h : {kMeshAxisX, kMeshAxisY}) {
    EXPECT_EQ(axes[h].start_padding_count, 3);
    EXPECT_EQ(axes[h].start_padding_list, "10 2 1");
    EXPECT_EQ(axes[h].end_padding_count, 3);
    EXPECT_EQ(axes[h].end_padding_list, "1 2 10");
  }
  EXPECT_EQ(axes[kMeshAxisZ].end_padding_count, 9);
  EXPECT_EQ(axes[kMeshAxisZ].end_padding_list, "1 1 2.5 5 10 20 40 80 160");

  axes[kMeshAxisX].start_padding_count = 4;
  axes[kMeshAxisX].start_padding_list = " 20 10 2 1";
  axes[kMeshAxisX].end_padding_list = " 1 2 10";
  axes[kMeshAxisZ].end_padding_count = 2;
  axes[kMeshAxisZ].end_padding_list = " 1 1 ";
  save_padding_settings(axes);
  namespace settings = kestrine::settings;
  const auto stored = [](std::string_view name) {
    return settings::GetSetting(settings::settings_choice().settings_use_vba,
                                settings::company_application, "Orvexdb", name, "<no value>");
  };
  EXPECT_EQ(stored("UBC3D_X_PADDING"), "4|20 10 2 1|3|1 2 10");
  EXPECT_EQ(stored("UBC3D_Y_PADDING"), "3|10 2 1|3|1 2 10");
  EXPECT_EQ(stored("UBC3D_Z_PADDING"), "2|1 1");

  std::array<MeshAxisDefinition, 3> again;
  load_padding_settings(again);
  EXPECT_EQ(again[kMeshAxisX].start_padding_count, 4);
  EXPECT_EQ(again[kMeshAxisX].start_padding_list, "20 10 2 1");
  EXPECT_EQ(again[kMeshAxisZ].end_padding_list, "1 1");
}

struct PaddingResizeCase {
  const char* name;
  bool start_side;
  MeshPadding present;
  int32_t count;
  MeshPadding expected;
};

void PrintTo(const PaddingResizeCase& c, std::ostream* os) { *os << c.name; }

class MeshPaddingResize : public ::testing::TestWithParam<PaddingResizeCase> {};

TEST_P(MeshPaddingResize, NewList) {
  const auto& c = GetParam();
  const MeshPadding next = c.start_side ? resized_start_padding(c.present, c.count)
                                        : resized_end_padding(c.present, c.count);
  EXPECT_EQ(next, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, MeshPaddingResize,
    ::testing::Values(
        PaddingResizeCase{"StartGrowsOutward", true, {3, "10 2 1"}, 5, {5, "40 20 10 2 1"}},
        PaddingResizeCase{"StartCutDropsOutermost", true, {5, "40 20 10 2 1"}, 2, {2, "2 1"}},
        PaddingResizeCase{"StartFromOneToTwelve",
                          true,
                          {1, "1"},
                          12,
                          {12, "2048 1024 512 256 128 64 32 16 8 4 2 1"}},
        PaddingResizeCase{"StartSameCountKeepsList", true, {2, "2 1"}, 2, {2, "2 1"}},
        PaddingResizeCase{"HalfRoundsAwayFromZero", true, {1, "1.25"}, 2, {2, "3 1.25"}},
        PaddingResizeCase{"DoublingKeepsTheFraction", true, {1, "2.5"}, 3, {3, "10 5 2.5"}},
        PaddingResizeCase{"EndGrowsOutward", false, {3, "1 2 10"}, 5, {5, "1 2 10 20 40"}},
        PaddingResizeCase{"EndCutKeepsInnermost", false, {5, "1 2 10 20 40"}, 2, {2, "1 2"}},
        PaddingResizeCase{"EndGrowsFromOutermostInUse", false, {2, "1 2 10"}, 4, {4, "1 2 4 8"}},
        PaddingResizeCase{"EndCutJoinsBySingleBlanks", false, {3, "1,  2;10"}, 2, {2, "1 2"}}));

TEST(MeshPaddingDefaults, ByCount) {
  EXPECT_EQ(start_padding_for_count(1), (MeshPadding{1, "1"}));
  EXPECT_EQ(start_padding_for_count(4), (MeshPadding{4, "25 10 2 1"}));
  EXPECT_EQ(start_padding_for_count(8), (MeshPadding{6, "100 50 25 10 2 1"}));
  EXPECT_EQ(end_padding_for_count(2), (MeshPadding{2, "1 2"}));
  EXPECT_EQ(end_padding_for_count(6), (MeshPadding{6, "1 2 10 25 50 100"}));
  EXPECT_EQ(depth_padding_for_count(3), (MeshPadding{3, "1 1 2.5 "}));
  EXPECT_EQ(depth_padding_for_count(12), (MeshPadding{9, "1 1 2.5 5 10 20 40 80 160"}));
}

}  // namespace
}  // namespace orvex::output
