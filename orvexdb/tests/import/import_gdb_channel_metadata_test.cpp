// The window set a Geosoft database gives in the metadata of its IP channels, read
// through the counting GX double: the window count, the delay and widths, the chosen set
// put back without metadata, and the metadata object released on every way out.
#include "gdb_reader_test_support.h"

#include "import/readers/geosoft/gdb_channel_metadata.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex::import::testing {
namespace {

constexpr const char* kGdbMetaClass = "ITEM:/geosoft/data/database/channels/IP";
constexpr const char* kGdbMetaCount = "ATTRIB:/geosoft/data/database/channels/NWINDOWS";
constexpr const char* kGdbMetaDelay = "ATTRIB:/geosoft/data/database/channels/DELAY";

std::string gdb_width_attribute(int k) {
  return "ATTRIB:/geosoft/data/database/channels/IPT" + std::to_string(k);
}

class GdbChannelMetadataTest : public GdbReaderTest {
 protected:
  void SetUp() override {
    GdbReaderTest::SetUp();
    gx_->classes.insert(kGdbMetaClass);
    int32_t status = 0;
    open_geosoft_database(path("survey.gdb"), status);
    ASSERT_EQ(status, 0);
    start_case();
  }
  // No attributes but the class, and the set before the read: three windows of 10 from a
  // delay of 5.
  void start_case() {
    gx_->attributes.clear();
    processing::TimeWindowSet& set = processing::current_window_set();
    set.NumWindows = 3;
    set.FirstDelay = 5;
    set.Widths = {10, 10, 10};
    set.Windows = {10, 20, 30};
  }
  int32_t read_metadata() {
    int32_t status = 99;
    read_gdb_channel_metadata(status);
    EXPECT_EQ(gx_->live(GdbKind::metadata), 0);
    EXPECT_EQ(gx_->total_calls("Std_Create_META"), gx_->total_calls("Std_Destroy_META"));
    return status;
  }
  static bool set_unchanged() {
    const processing::TimeWindowSet& set = processing::current_window_set();
    return set.NumWindows == 3 && set.FirstDelay == 5 &&
           set.Widths == std::vector<float>{10, 10, 10} &&
           set.Windows == std::vector<float>{10, 20, 30};
  }
};

TEST_F(GdbChannelMetadataTest, WindowCountTextDecidesTheSet) {
  struct Case {
    const char* text;
    int32_t windows;  // 0: the set stays as it was
    int32_t status;
  };
  const std::vector<Case> cases = {
      {"12", 12, 0},   {"12.5", 12, 0}, {"13.5", 14, 0}, {" 7 ", 7, 0},
      {"128", 128, 0}, {"0", 0, 0},     {"-3", 0, 0},    {"abc", 0, 0},
      {"", 0, 0},      {"0.4", 0, 0},   {"129", 0, -1},  {"1e6", 0, -1},
  };
  for (const Case& c : cases) {
    start_case();
    gx_->attributes[kGdbMetaCount] = c.text;
    EXPECT_EQ(read_metadata(), c.status) << c.text;
    const processing::TimeWindowSet& set = processing::current_window_set();
    if (c.windows == 0) {
      EXPECT_TRUE(set_unchanged()) << c.text;
    } else {
      EXPECT_EQ(set.NumWindows, c.windows) << c.text;
      EXPECT_EQ(set.Windows.size(), static_cast<std::size_t>(c.windows)) << c.text;
      // No widths given: every window 0 wide, all centred on the delay kept.
      EXPECT_EQ(set.Widths, std::vector<float>(static_cast<std::size_t>(c.windows), 0.0f));
      EXPECT_FLOAT_EQ(set.Windows.back(), 5) << c.text;
    }
  }
}

TEST_F(GdbChannelMetadataTest, DelayAndWidthsGiveContiguousCentres) {
  struct Case {
    std::vector<const char*> widths;  // IPT0 onwards; null: the attribute is missing
    const char* delay;
    std::vector<float> expected_widths;
    std::vector<float> expected_centres;
    float expected_delay;
  };
  const std::vector<Case> cases = {
      {{"20", "20", "40"}, "40", {20, 20, 40}, {50, 70, 100}, 40},
      {{"20", nullptr, "40"}, "40", {20, 0, 40}, {50, 60, 80}, 40},
      {{"20", "-5", "abc"}, "40", {20, 0, 0}, {50, 60, 60}, 40},
      // A delay that is missing or not above 0 keeps the set's own.
      {{"20", "20", "40"}, "0", {20, 20, 40}, {15, 35, 65}, 5},
      {{"20", "20", "40"}, nullptr, {20, 20, 40}, {15, 35, 65}, 5},
  };
  for (const Case& c : cases) {
    start_case();
    gx_->attributes[kGdbMetaCount] = "3";
    if (c.delay) gx_->attributes[kGdbMetaDelay] = c.delay;
    for (std::size_t k = 0; k < c.widths.size(); ++k)
      if (c.widths[k]) gx_->attributes[gdb_width_attribute(static_cast<int>(k))] = c.widths[k];
    EXPECT_EQ(read_metadata(), 0);
    const processing::TimeWindowSet& set = processing::current_window_set();
    EXPECT_EQ(set.NumWindows, 3);
    EXPECT_EQ(set.Widths, c.expected_widths);
    EXPECT_EQ(set.Windows, c.expected_centres);
    EXPECT_FLOAT_EQ(set.FirstDelay, c.expected_delay);
  }
}

TEST_F(GdbChannelMetadataTest, WithoutCountTheChosenSetIsPutBack) {
  ImportOptions& o = import_options();
  o.import_window_centres = {11, 22, 33, 44};
  o.import_window_widths = {1, 2, 3, 4};
  struct Case {
    int32_t chosen;
    std::size_t chosen_windows;
    int32_t status;
    std::vector<float> centres;
    std::vector<float> widths;
  };
  const std::vector<Case> cases = {
      {2, 4, 0, {11, 22, 33}, {1, 2, 3}},
      {1, 3, 0, {11, 22, 33}, {1, 2, 3}},
      // No set chosen ("NA" or nothing): the set stays.
      {0, 0, 0, {10, 20, 30}, {10, 10, 10}},
      {-1, 4, 0, {10, 20, 30}, {10, 10, 10}},
      // A chosen set shorter than the current one cannot give it back.
      {2, 2, -1, {10, 20, 30}, {10, 10, 10}},
  };
  for (const Case& c : cases) {
    o.import_window_set_index = c.chosen;
    o.import_window_centres.resize(c.chosen_windows);
    o.import_window_widths.resize(c.chosen_windows);
    processing::TimeWindowSet& set = processing::current_window_set();
    set.Widths = {10, 10, 10};
    set.Windows = {10, 20, 30};
    EXPECT_EQ(read_metadata(), c.status) << c.chosen;
    EXPECT_EQ(set.NumWindows, 3);
    EXPECT_EQ(set.Windows, c.centres) << c.chosen;
    EXPECT_EQ(set.Widths, c.widths) << c.chosen;
    o.import_window_centres = {11, 22, 33, 44};
    o.import_window_widths = {1, 2, 3, 4};
  }
}

TEST_F(GdbChannelMetadataTest, FailingCallsReleaseTheMetadataAndLeaveTheSet) {
  gx_->attributes[kGdbMetaCount] = "3";
  gx_->attributes[gdb_width_attribute(0)] = "20";
  for (const char* call :
       {"Std_GetMETA_DB", "Std_ResolveUMN_META", "Std_IGetAttribString_META", "Std_Create_META"}) {
    gx_->failing_calls = {call};
    int32_t status = 0;
    read_gdb_channel_metadata(status);
    EXPECT_EQ(status, -1) << call;
    EXPECT_TRUE(set_unchanged()) << call;
    EXPECT_EQ(gx_->live(GdbKind::metadata), 0) << call;
    gx_->failing_calls.clear();
  }
}

}  // namespace
}  // namespace orvex::import::testing
