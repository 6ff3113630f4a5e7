// The text files of a line's EM inversion results: names, headers, field layout, the
// layer and uniform-sample model lines, skipped and damaged stations and refusals.
#include "eminv_results_output_support.h"

#include "eminv/results/em_result_lines.h"
#include "util/util_state.h"

#include <gtest/gtest.h>
#include <signal.h>

#include "support/killed_child.h"
#include "support/small_disk.h"

#include <algorithm>
#include <filesystem>
#include <functional>

namespace orvex::eminv::testing {
namespace {

// The RL field of a model line (after the line name, a blank and three place fields).
std::string model_rl(const std::string& line, std::size_t name_length = 2) {
  return line.substr(name_length + 1 + 30, 12);
}

TEST_F(EmResultsOutputTest, WritesTheThreeFilesWithTheirHeadersReplacingOldOnes) {
  {
    std::ofstream old(path("L1_error.dat"));
    old << "an earlier run\n";
  }
  store({.station = 1000});
  ASSERT_TRUE(output({1000}));
  EXPECT_EQ(file_lines("L1_profile.dat"),
            (std::vector<std::string>{em_profile_file_header,
                                      "L1     1000.0    1000.0    5000.0    100.00     30.00    "
                                      "130.00  1.0000E-03       70.00"}));
  EXPECT_EQ(file_lines("L1_error.dat"),
            (std::vector<std::string>{em_error_file_header,
                                      "    1000.0    1000.0    5000.0    0.500000  2.5000E+00  "
                                      "3.0000E+00      3.50      4.00",
                                      "    1000.0    1000.0    5000.0    4.500000  6.5000E+00  "
                                      "7.0000E+00      7.50      8.00"}));
  const auto model = file_lines("L1.xyz");
  ASSERT_EQ(model.size(), 4u);
  EXPECT_EQ(model[0], em_model_file_header);
  EXPECT_EQ(model[1],
            "L1     1000.0    1000.0    5000.0      100.00        0.00  1.0000E-02  "
            "1.0000E+02  2.0000E+00");
  EXPECT_EQ(model[3],
            "L1     1000.0    1000.0    5000.0       70.00       30.00  5.0000E-03  "
            "2.0000E+02  2.3010E+00");
}

// A run that dies part-way through its stations, as one killed while it writes.
class DyingProgress : public EmOutputProgress {
 public:
  void begin() override {}
  void append_line(const std::string&) override {}
  void show_progress(int32_t percent, int32_t) override {
    if (percent >= 50) raise(SIGKILL);
  }
  void end() override {}
};

TEST_F(EmResultsOutputTest, AFailedOrKilledRunLeavesTheOlderResultsWhole) {
  kestrine::testing::SmallDisk disk(1 << 20);
  if (!disk.mounted()) GTEST_SKIP() << "no right to mount a small file system";
  std::vector<double> stations;
  for (int i = 0; i < 300; ++i) {
    stations.push_back(1000 + 10 * i);
    store({.station = stations.back()});
  }
  state().output_definitions.OutputFile = (disk / "L1.xyz").string();
  const char* const names[] = {"L1.xyz", "L1_error.dat", "L1_profile.dat"};
  const auto older = [&] {
    for (const char* name : names) std::ofstream(disk / name) << "the older " << name << "\r\n";
  };
  const auto older_kept = [&] {
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(disk.path()))
      if (e.path().filename() != ".filler") left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"L1.xyz", "L1_error.dat", "L1_profile.dat"}));
    for (const char* name : names)
      EXPECT_TRUE(kestrine::testing::file_bytes(disk / name) ==
                  "the older " + std::string(name) + "\r\n")
          << name;
  };

  {
    SCOPED_TRACE("killed");
    older();
    DyingProgress dying;
    kestrine::testing::LiveChild run([&] { write_emlayer_results(stations, &dying); });
    EXPECT_FALSE(run.worked());
    run.kill();
    for (const char* name : names)
      EXPECT_TRUE(kestrine::testing::file_bytes(disk / name) ==
                  "the older " + std::string(name) + "\r\n")
          << name;
    // What the killed run left beside them goes with the next run, whose files then take
    // the older ones' place.
    ASSERT_TRUE(output(stations));
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(disk.path()))
      left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"L1.xyz", "L1_error.dat", "L1_profile.dat"}));
    EXPECT_EQ(kestrine::testing::crlf_lines(kestrine::testing::file_bytes(disk / "L1_profile.dat"))
                  .size(),
              stations.size() + 1);
  }
  {
    SCOPED_TRACE("full disk");
    older();
    ASSERT_TRUE(disk.fill(8 << 10));
    EXPECT_FALSE(output(stations));
    ASSERT_FALSE(prompt_->texts().empty());
    EXPECT_EQ(
        prompt_->texts().back().rfind("An error occurred while writing the data: cannot write ", 0),
        0u)
        << prompt_->texts().back();
    older_kept();
    disk.unfill();
  }
}

TEST_F(EmResultsOutputTest, RefusesWithoutStationsControlOrModelAndWritesNothing) {
  struct Case {
    const char* name;
    std::function<void()> setup;
    std::vector<double> stations;
    const char* message;
  };
  const Case cases[] = {
      {"no stations", [] {}, {}, "There are no stations to output for this line"},
      {"no model",
       [&] { db().Execute("DELETE FROM [Initial Inversion Models]"); },
       {1000},
       "The initial model parameters are not defined"},
      // The model stays deleted: the control is checked first.
      {"no control",
       [&] { db().Execute("DELETE FROM [Inversion Control]"); },
       {1000},
       "The control parameters are not defined"},
  };
  store({.station = 1000});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.setup();
    const std::size_t before = prompt_->texts().size();
    EXPECT_FALSE(output(c.stations));
    ASSERT_EQ(prompt_->texts().size(), before + 1);
    EXPECT_EQ(prompt_->texts().back(), c.message);
    EXPECT_FALSE(std::filesystem::exists(path("L1.xyz")));
    EXPECT_FALSE(std::filesystem::exists(path("L1_profile.dat")));
  }
}

TEST(EmResultFields, PadNumbersThatFitAndKeepLongerOnesWholeAfterABlank) {
  struct Case {
    double value;
    const char* pattern;
    int width;
    const char* text;
  };
  const Case cases[] = {
      {1234567.8, "0.0", 10, " 1234567.8"},         {12345678.9, "0.0", 10, " 12345678.9"},
      {123456789.12, "0.0", 10, " 123456789.1"},    {0.001, "0.0000E+00", 12, "  1.0000E-03"},
      {-123.456, "0.0000E+00", 12, " -1.2346E+02"}, {2.5, "0.00", 10, "      2.50"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(em_result_field(c.value, c.pattern, c.width), c.text) << c.value;
  // A ten-character North stays apart from the East before it.
  const std::string line = em_profile_line("L", {100, 654321.0, 12345678.9}, 1, 2, 3, 4);
  EXPECT_NE(line.find("  654321.0 12345678.9"), std::string::npos) << line;
}

TEST(EmResultFields, ALayerWithoutResistivityWritesStars) {
  for (double r : {0.0, -5.0})
    EXPECT_EQ(em_model_line("L1", {1, 2, 3}, 90, 10, r).substr(2 + 1 + 30 + 24),
              em_no_resistivity_fields);
}

TEST_F(EmResultsOutputTest, SamplesUniformlyFixedOrDrapedOrWritesLayers) {
  struct Case {
    const char* name;
    int32_t uniform;
    bool draped;
    std::size_t high_lines, low_lines;
    const char* high_last_rl;
  };
  const Case cases[] = {
      {"fixed below DTM", 1, false, 7, 5, "       55.00"},
      {"draped from DTM", 1, true, 5, 5, "       75.00"},
      {"switch not 1", 2, false, 3, 3, "       90.00"},
  };
  store({.station = 1, .dtm = 120});
  store({.station = 2, .dtm = 100});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EMOutputDefinitions& d = state().output_definitions;
    d.UniformSamples = c.uniform;
    d.DrapedFromDTM = c.draped;
    d.ZCellSize = 10;
    d.MaxDepth = 50;
    ASSERT_TRUE(output({1, 2}));
    const auto lines = file_lines("L1.xyz");
    std::vector<std::string> high, low;
    for (std::size_t i = 1; i < lines.size(); ++i)
      (lines[i].substr(3, 10) == "       1.0" ? high : low).push_back(lines[i]);
    ASSERT_EQ(high.size(), c.high_lines);
    EXPECT_EQ(low.size(), c.low_lines);
    EXPECT_EQ(model_rl(high.back()), c.high_last_rl);
    if (c.uniform == 1) {
      EXPECT_EQ(model_rl(high.front()), "      115.00");
      EXPECT_EQ(model_rl(low.front()), "       95.00");
      EXPECT_EQ(model_rl(low.back()), "       55.00");
    }
  }
}

TEST_F(EmResultsOutputTest, SkipsStationsWithoutRowsOrIterationsAndReportsDamagedRows) {
  store({.station = 1000});
  store({.station = 1020, .iterations = 0});
  store({.station = 1030, .stored_layer_singles = 10});
  store({.station = 1040, .line = "L2"});
  EXPECT_TRUE(output({1000, 1010, 1020, 1030, 1040}));
  const auto profile = file_lines("L1_profile.dat");
  ASSERT_EQ(profile.size(), 2u);
  EXPECT_EQ(profile[1].substr(3, 10), "    1000.0");
  EXPECT_EQ(file_lines("L1.xyz").size(), 4u);
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_NE(prompt_->texts()[0].find("station 1030.0"), std::string::npos) << prompt_->texts()[0];
}

TEST_F(EmResultsOutputTest, FindsTheRowsOfALineWhoseNameHoldsAnApostrophe) {
  state().output_definitions.LineName = "O'Neil 3";
  store({.station = 5, .line = "O'Neil 3"});
  ASSERT_TRUE(output({5}));
  const auto profile = file_lines("L1_profile.dat");
  ASSERT_EQ(profile.size(), 2u);
  EXPECT_EQ(profile[1].substr(0, 9), "O'Neil 3 ");
}

}  // namespace
}  // namespace orvex::eminv::testing

namespace orvex::eminv::testing {
namespace {

// The progress the window would show.
class EmRecordingProgress final : public EmOutputProgress {
 public:
  std::vector<std::string> calls;
  void begin() override { calls.push_back("begin"); }
  void append_line(const std::string& text) override { calls.push_back(text); }
  void show_progress(int32_t percent, int32_t lines) override {
    calls.push_back(std::to_string(percent) + "% " + std::to_string(lines));
  }
  void end() override { calls.push_back("end"); }
};

TEST_F(EmResultsOutputTest, ReportsProgressToTheWindowButNotInABatchRun) {
  store({.station = 1000});
  store({.station = 1010});
  view::ViewState& v = view::view_state();
  v.display_plot_points = {0.0, 1000, 1010};
  v.plot_point_count = 2;
  EmRecordingProgress window;
  ASSERT_TRUE(output_emlayer_inversion(&window));
  EXPECT_EQ(window.calls, (std::vector<std::string>{"begin", "Processing station 1000", "50% 3",
                                                    "Processing station 1010", "100% 6",
                                                    "All stations output", "end"}));
  // The batch command names the line and file; the window is left alone.
  util::util_state().startup_command_line_running = true;
  window.calls.clear();
  output_emlayer_inversion_for_batch("L1", path("batch.xyz"), false);
  util::util_state().startup_command_line_running = false;
  EXPECT_TRUE(window.calls.empty());
  EXPECT_EQ(file_lines("batch_profile.dat").size(), 3u);
}

}  // namespace
}  // namespace orvex::eminv::testing
