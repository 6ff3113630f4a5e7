// CSEM electrode positions from their recorded tracks, and the track listing of debug
// mode.
#include "../support/location_test_support.h"
#include "../support/temp_folder_override.h"

#include "dbmaint/optional_tables.h"
#include "processing/readings/csem_electrode_tracks.h"

#include "debuglog/debug_log_state.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvex::processing {
namespace {

using dbmaint::testing::Value;

class CsemTracksTest : public dbmaint::testing::LocationTest {
 protected:
  void SetUp() override {
    LocationTest::SetUp();
    temp_.emplace(path("temp"));
  }
  void TearDown() override {
    temp_.reset();
    LocationTest::TearDown();
  }
  void fix(const std::string& electrode, double time, double x, double y, double z) {
    db().Execute(
        "INSERT INTO [CSEM Electrode Locations] (Electrode, UNIXTime, X, Y, Z, Alt) VALUES (?, ?, "
        "?, ?, ?, 0)",
        {Value(electrode), Value(time), Value(x), Value(y), Value(z)});
  }
  int32_t csem_reading(double time) {
    return reading({{"SurveyType", Value(10)},
                    {"UNIXTime", Value(time)},
                    {"MapC1X", Value(1.0)},
                    {"MapC2X", Value(2.0)},
                    {"MapC2Y", Value(42.0)},
                    {"C2Z", Value(43.0)}});
  }
  std::vector<std::filesystem::path> listings() {
    std::vector<std::filesystem::path> out;
    for (const auto& f : std::filesystem::directory_iterator(path("temp")))
      if (f.path().filename().string().rfind("line_interp_test_", 0) == 0) out.push_back(f.path());
    return out;
  }
  std::optional<orvex::testing::TempFolderOverride> temp_;
};

TEST_F(CsemTracksTest, WithoutTheTrackTableNothingChanges) {
  const int32_t r = csem_reading(100);
  EXPECT_EQ(Update_CSEM_plot_points(), 0);
  EXPECT_EQ(number(r, "MapC1X"), 1);
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(CsemTracksTest, ReadingsTakeTheirElectrodesPositionsAtTheirTime) {
  dbmaint::create_csem_locations_table();
  for (const char* e : {"Tx1", "Rx2"}) {
    fix(e, 100, 0, 0, 0);
    fix(e, 110, 100, 200, 10);
  }
  fix("Rx1", 50, 7, 8, 9);  // one fix: the electrode stays there
  const int32_t before_row = csem_reading(109.995);
  const int32_t after_row = csem_reading(100.005);
  const int32_t outside = csem_reading(200);
  const int32_t other = reading({{"SurveyType", Value(1)}, {"MapC1X", Value(5.0)}});
  prompt_->clear();
  EXPECT_EQ(Update_CSEM_plot_points(), 0);
  // No Tx2 track: three readings missing; Tx1 and Rx2 do not cover 200 s: two more.
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{"Number of CSEM electrodes missing locations: 5"});

  EXPECT_EQ(number(before_row, "MapC1X"), 100);
  EXPECT_EQ(number(before_row, "MapC1Y"), 200);
  EXPECT_EQ(number(before_row, "C1Z"), 10);
  EXPECT_NEAR(number(after_row, "MapP2X"), 0.05, 1e-9);
  EXPECT_NEAR(number(after_row, "MapP2Y"), 0.1, 1e-9);
  EXPECT_NEAR(number(after_row, "P2Z"), 0.005, 1e-9);
  for (int32_t r : {before_row, after_row, outside}) {
    SCOPED_TRACE(r);
    EXPECT_EQ(number(r, "MapC2X"), -1e32);
    EXPECT_EQ(number(r, "MapC2Y"), 42);
    EXPECT_EQ(number(r, "C2Z"), 43);
    EXPECT_EQ(number(r, "MapP1X"), 7);
    EXPECT_EQ(number(r, "P1Z"), 9);
  }
  EXPECT_EQ(number(outside, "MapC1X"), -1e32);
  EXPECT_EQ(number(other, "MapC1X"), 5);
  EXPECT_TRUE(listings().empty());  // not in debug mode
}

TEST_F(CsemTracksTest, DebugModeListsEachTrackOfMoreThanOneFixInTheTemporaryFolder) {
  dbmaint::create_csem_locations_table();
  fix("Tx1", 0, 0, 0, 0);
  fix("Tx1", 1, 1, 2, 3);
  fix("Rx1", 5, 1, 1, 1);
  csem_reading(0.5);
  kestrine::debuglog::debug_log_state().debug_level = 1;
  EXPECT_EQ(Update_CSEM_plot_points(), 0);
  kestrine::debuglog::debug_log_state().debug_level = 0;
  const auto files = listings();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].filename().string().rfind("line_interp_test_Tx1", 0), 0u);
  const std::string text = read_file("temp/" + files[0].filename().string());
  std::string expected = "Electrode X  Y  Z\r\n";
  for (int i = 0; i <= 10; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "Tx1 %10.2f %10.2f %10.2f\r\n", i / 10.0, 2 * i / 10.0,
                  3 * i / 10.0);
    expected += line;
  }
  EXPECT_EQ(text, expected);
}

}  // namespace
}  // namespace orvex::processing
