// The EM output window's behaviour: the check of its controls, the default output file,
// and saving and reading definitions files.
#include "eminv_results_output_support.h"

#include "db/readings/current_reading_dataset.h"
#include "eminv/em_output_command.h"
#include "eminv/output_window/em_output_window.h"

#include "support/file_bytes.h"
#include "support/scripted_file_dialogs.h"
#include "support/small_disk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace orvex::eminv::testing {
namespace {

class EmOutputWindowTest : public EmResultsOutputTest {
 protected:
  void SetUp() override {
    EmResultsOutputTest::SetUp();
    previous_dialogs_ = kestrine::desktop::install_file_dialogs(dialogs_);
    EmOutputControls& c = window_.controls;
    c.z_cell = "10";
    c.max_depth = "50";
    c.x_cell = "25";
  }
  void TearDown() override {
    kestrine::desktop::install_file_dialogs(previous_dialogs_);
    EmResultsOutputTest::TearDown();
  }
  int32_t check() {
    int32_t status = 99;
    window_.check_output_definitions(status);
    return status;
  }
  std::string last_message() const {
    const auto texts = prompt_->texts();
    return texts.empty() ? std::string() : texts.back();
  }
  EmOutputWindow window_;
  std::shared_ptr<kestrine::testing::ScriptedFileDialogs> dialogs_ =
      std::make_shared<kestrine::testing::ScriptedFileDialogs>();
  std::shared_ptr<kestrine::desktop::FileDialogs> previous_dialogs_;
};

TEST_F(EmOutputWindowTest, RefusesInvalidControlsWithTheirMessages) {
  struct Case {
    const char* name;
    std::function<void(EmOutputControls&)> change;
    const char* message;
  };
  const Case cases[] = {
      {"zero z cell", [](EmOutputControls& c) { c.z_cell = "0"; }, "The z cell size is invalid"},
      {"text z cell", [](EmOutputControls& c) { c.z_cell = "abc"; }, "The z cell size is invalid"},
      {"negative depth", [](EmOutputControls& c) { c.max_depth = "-5"; },
       "The maximum depth is invalid"},
      {"empty basement", [](EmOutputControls& c) { c.max_basement = ""; },
       "The maximum basement thickness has not been defined"},
      {"negative error", [](EmOutputControls& c) { c.max_error = "-1"; },
       "The maximum error threshold is not valid"},
      {"no axis", [](EmOutputControls& c) { c.minc_grids = c.resistivity_grids = true; },
       "You have not specified which coordinates should be used for gridding"},
      {"no value kind", [](EmOutputControls& c) { c.nn_grids = c.station_grids = true; },
       "You have not specified which values should be used for gridding"},
      {"zero x cell",
       [](EmOutputControls& c) {
         c.nn_grids = true;
         c.x_cell = "0";
       },
       "The X cell size is invalid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmOutputWindow window;
    window.controls = window_.controls;
    c.change(window.controls);
    int32_t status = 99;
    window.check_output_definitions(status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(last_message(), c.message);
  }
}

TEST_F(EmOutputWindowTest, PassesWithoutImagesOrSetsEveryTickedImageFlag) {
  EmOutputControls& c = window_.controls;
  c.x_cell = "abc";
  c.square_cells = c.baseline_grids = c.resistivity_grids = true;
  ASSERT_EQ(check(), 0);
  EMOutputDefinitions& d = state().output_definitions;
  EXPECT_FALSE(d.MakeGrids || d.SquareCells || d.CoordinateGrids || d.ResistivityGrids);
  EXPECT_EQ(d.ZCellSize, 10);
  c.x_cell = "25";
  c.nn_grids = c.ms_conductivity = true;
  ASSERT_EQ(check(), 0);
  EXPECT_TRUE(d.MakeGrids && d.NNGrids && d.SquareCells && d.CoordinateGrids && d.ResistivityGrids);
  EXPECT_FALSE(d.MinCurvatureGrids || d.StationGrids || d.ConductivityGrids());
  EXPECT_TRUE(d.ConductivityInMilliSiemens());
  EXPECT_EQ(d.XCellSize, 25);
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(EmOutputWindowTest, SavesAskingBeforeReplacingAndReadsBack) {
  EmOutputControls& c = window_.controls;
  c.max_error = "0.5";
  c.conductivity_grids = c.nn_grids = c.station_grids = true;
  dialogs_->answer(path("run1"));
  window_.save_definitions();
  EXPECT_EQ(last_message(), "The output definitions have been saved");
  ASSERT_TRUE(std::filesystem::exists(path("run1.elo")));
  const auto lines = file_lines("run1.elo");
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[3], "50            0             0.5");
  EXPECT_EQ(lines[13], " 1             0 ");

  // Onto the existing file: "No" writes nothing.
  c.z_cell = "20";
  prompt_->queue_answer(kestrine::prompt::Answer::No);
  dialogs_->answer(path("run1.elo"));
  window_.save_definitions();
  EXPECT_EQ(last_message(), "That file already, exists, overwrite?");
  EXPECT_EQ(file_lines("run1.elo")[2], "10");

  state().output_definitions = {};
  dialogs_->answer(path("run1.elo"));
  window_.read_definitions();
  EXPECT_EQ(last_message(), "The output defintions have been read");
  EXPECT_EQ(window_.controls.z_cell, "10.0");
  EXPECT_EQ(window_.controls.max_error, "0.50");
  EXPECT_TRUE(window_.controls.conductivity_grids);
  EXPECT_FALSE(window_.controls.ms_conductivity);

  dialogs_->answer(path("gone.elo"));
  window_.read_definitions();
  EXPECT_EQ(last_message(), "That file does not exist");
}

TEST_F(EmOutputWindowTest, ASaveWithoutRoomLeavesTheOlderFileWhole) {
  kestrine::testing::SmallDisk disk(1 << 20);
  if (!disk.mounted()) GTEST_SKIP() << "no right to mount a small file system";
  const std::string file = (disk / "run1.elo").string();
  std::ofstream(file) << "the older definitions\r\n";
  ASSERT_TRUE(disk.fill());
  prompt_->queue_answer(kestrine::prompt::Answer::Yes);
  dialogs_->answer(file);
  window_.save_definitions();
  EXPECT_EQ(last_message(), "The output definitions could not be written to " + file);
  EXPECT_EQ(kestrine::testing::file_bytes(file), "the older definitions\r\n");
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(disk.path())) ++entries;
  EXPECT_EQ(entries, 2u);  // the older file and the filler
}

TEST_F(EmOutputWindowTest, LoadProposesOneFileBesideTheDatabaseForTheSelectedLine) {
  struct Case {
    const char* line;
    const char* file;  // null: refused
  };
  const Case cases[] = {{"L100", "L100.xyz"}, {"../up", "___up.xyz"}, {"", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    view::view_state().selected_tx_lines[0] = c.line;
    const bool loaded = window_.load();
    const std::string folder =
        std::filesystem::path(db::survey_database().path).parent_path().string();
    if (c.file) {
      EXPECT_TRUE(loaded);
      EXPECT_EQ(window_.controls.output_file_name, c.file);
      EXPECT_EQ(state().output_definitions.OutputFile, folder + "/" + c.file);
    } else {
      EXPECT_FALSE(loaded);
      EXPECT_EQ(last_message(), "There is no line selected to output");
    }
  }
}

}  // namespace
}  // namespace orvex::eminv::testing

namespace orvex::eminv::testing {
namespace {

TEST_F(EmOutputWindowTest, OpensOnlyOverADisplayedNodeWithAControl) {
  db::current_reading_dataset().node_id = 1;
  EXPECT_TRUE(emlayer_output_may_open());
  EXPECT_TRUE(prompt_->texts().empty());
  db().Execute("DELETE FROM [Inversion Control]");
  EXPECT_FALSE(emlayer_output_may_open());
  EXPECT_EQ(last_message(), "There are no control parameters defined");
  db::current_reading_dataset().node_id = 0;
}

}  // namespace
}  // namespace orvex::eminv::testing
