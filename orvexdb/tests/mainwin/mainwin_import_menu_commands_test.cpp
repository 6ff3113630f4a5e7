// The "IP Data" and "Location data" imports, the "IP/EM Data" output and the hand-over of
// inversion results to the import window: what each leaves for the dialog, the orphan
// readings removed, and the recomputation and display steps that follow, in order.
#include "import_menu_test_support.h"
#include "../support/reader_table_test_support.h"

#include "db/readings/survey_types.h"
#include "geometry/geometry_state.h"
#include "import/driver/file_type_detection.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/locations/location_import_services.h"
#include "dbmaint/locations/location_state.h"
#include "mainwin/import_menu/data_menu_commands.h"
#include "mainwin/import_menu/inversion_data_menu.h"
#include "mainwin/topography/select_grid_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace orvex::mainwin::testing {
namespace {

using kestrine::prompt::Answer;
using Calls = std::vector<std::string>;

constexpr int32_t kRip = db::code(db::SurveyType::Rip);
constexpr int32_t kCsem = db::code(db::SurveyType::Csem);

class ImportMenuCommandsTest : public ImportMenuTest {
 protected:
  std::string sized_file(const std::string& name, size_t bytes) {
    write_file(name, std::string(bytes, 'x'));
    return path(name);
  }
  void import_stores_something() {
    on_import_window_ = [] { import::import_options().import_nothing_stored = 0; };
  }
  import::ImportOptions& options() { return import::import_options();
}
};  // namespace

// An empty file is refused in the import window's words; a short one goes to the window,
// which reads it as it reads a file chosen there.
TEST_F(ImportMenuCommandsTest, IpDataRefusesEmptyFilesAndBusyWindow) {
  import::import_state().import_file_type = 55;
  dialogs_->answer(sized_file("empty.dat", 0));
  menu_import_data(services_);
  EXPECT_EQ(options().import_file_count, 1);
  EXPECT_EQ(import::import_state().import_file_type, 55);  // no format check
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"The file empty.dat is empty"});

  prompt_->clear();
  dialogs_->answer(sized_file("short.dat", 40));
  menu_import_data(services_);
  EXPECT_EQ(calls_, Calls{"import window"});
  EXPECT_TRUE(prompt_->texts().empty());

  calls_.clear();
  util::util_state().program_busy = true;
  dialogs_->answer(sized_file("long.dat", 256));
  menu_import_data(services_);
  EXPECT_EQ(dialogs_->requests.size(), 2u);
  EXPECT_TRUE(calls_.empty());
}

TEST_F(ImportMenuCommandsTest, IpDataHandsTheFileOverAndRemovesOrphans) {
  std::string chosen = sized_file("long.dat", 256);
  dialogs_->answer(chosen);
  const int32_t orphan = add_reading(999, 1);
  menu_import_data(services_);
  ASSERT_EQ(dialogs_->requests.size(), 1u);
  EXPECT_EQ(dialogs_->requests[0].title, "Specify the IP data file to import");
  import::testing::expect_every_import_filter(dialogs_->requests[0]);
  EXPECT_EQ(options().import_file_count, 1);
  ASSERT_EQ(options().import_file_names.size(), 1u);
  EXPECT_EQ(options().import_file_names[0], chosen);
  int32_t expected = -1;
  import::check_input_file_format(expected, chosen);
  EXPECT_EQ(import::import_state().import_file_type, expected);
  // Nothing imported: the orphans go all the same, and nothing is shown again.
  EXPECT_EQ(calls_, Calls{"import window"});
  EXPECT_EQ(count_rows("Readings Data Table", "ReadingID = " + std::to_string(orphan)), 0);
}

TEST_F(ImportMenuCommandsTest, IpDataRecalculatesOnlyTriangulatedRipOrCsem) {
  const struct {
    const char* name;
    int32_t triangulation_points;
    int32_t survey_type;
    Calls calls;
  } cases[] = {
      {"triangulated RIP",
       5,
       kRip,
       {"import window", "recalculate 0", "recalculate 1", "reset display",
        "refresh display with grid"}},
      {"triangulated CSEM",
       5,
       kCsem,
       {"import window", "recalculate 0", "recalculate 1", "reset display",
        "refresh display with grid"}},
      {"triangulated, other readings",
       5,
       1,
       {"import window", "reset display", "refresh display with grid"}},
      {"not triangulated RIP",
       0,
       kRip,
       {"import window", "reset display", "refresh display with grid"}},
  };
  const int32_t node = add_node("Line");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db().Execute("DELETE * FROM [Readings Data Table]");
    typed_reading(node, c.survey_type);
    geometry::geometry_state().elevation.point_count = c.triangulation_points;
    import_stores_something();
    calls_.clear();
    dialogs_->answer(sized_file("long.dat", 300));
    menu_import_data(services_);
    EXPECT_EQ(calls_, c.calls);
  }
}

TEST_F(ImportMenuCommandsTest, LocationDataRecomputesRipResistivitiesOnly) {
  const int32_t node = add_node("Line");
  const struct {
    const char* name;
    int32_t stored_locations;
    std::vector<int32_t> survey_types;
    Calls calls;
  } cases[] = {
      {"nothing stored", 0, {kRip}, {}},
      {"RIP readings", 3, {kRip, kCsem}, {"plot points", "recalculate 0", "show node -1"}},
      {"CSEM alone", 3, {kCsem}, {"plot points", "show node -1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db().Execute("DELETE * FROM [Readings Data Table]");
    for (int32_t t : c.survey_types) typed_reading(node, t);
    import::location_import_services().show_dialog = [&] { calls_.push_back("location dialog");
    dbmaint::location_state().stored_location_count = c.stored_locations;
  };
  calls_.clear();
  menu_import_locations(services_);
  Calls expected{"location dialog"};
  expected.insert(expected.end(), c.calls.begin(), c.calls.end());
  EXPECT_EQ(calls_, expected);
  EXPECT_TRUE(survey().readings.open);
}
// Busy: the click is ignored.
util::util_state().program_busy = true;
calls_.clear();
menu_import_locations(services_);
EXPECT_TRUE(calls_.empty());
}  // namespace orvex::mainwin::testing

// The station-location dialog nobody installed: the menu fails instead of reporting that
// nothing was stored.
TEST_F(ImportMenuCommandsTest, LocationDataWithoutTheDialogFailsLoudly) {
  import::location_import_services().show_dialog = nullptr;
  try {
    menu_import_locations(services_);
    ADD_FAILURE() << "went on without the dialog";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "The station-location dialog is not installed");
  }
  EXPECT_TRUE(calls_.empty());
}

TEST_F(ImportMenuCommandsTest, OutputRemovesOrphansThenShowsTheWindowEvenWhenBusy) {
  util::util_state().program_busy = true;
  const int32_t orphan = add_reading(999, 1);
  menu_output_ip();
  EXPECT_EQ(calls_, Calls{"output window"});
  EXPECT_EQ(count_rows("Readings Data Table", "ReadingID = " + std::to_string(orphan)), 0);
}

// The window's dialogs nobody installed: each command fails instead of going on as if
// the dialog had been cancelled, and no display step runs.
TEST_F(ImportMenuCommandsTest, CommandsWithoutTheWindowsDialogFailLoudly) {
  import_stores_something();
  const std::string data = sized_file("result.obs", 256);
  const struct {
    const char* what;
    std::function<void()>& slot;
    std::function<void()> command;
    const char* message;
  } cases[] = {
      {"IP data", import_menu_window().show_import_window, [&] { menu_import_data(services_); },
       "The import window is not installed"},
      {"inversion data", import_menu_window().show_import_window,
       [&] {
         dialogs_->answer(data);
         menu_import_inversion(6, services_);
       },
       "The import window is not installed"},
      {"output", import_menu_window().show_output_window, [] { menu_output_ip(); },
       "The output window is not installed"},
      {"topography", import_menu_window().show_select_grid,
       [&] { menu_import_topo_grid(services_); }, "The elevation grid dialog is not installed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::function<void()> kept = c.slot;
    c.slot = nullptr;
    try {
      c.command();
      ADD_FAILURE() << "went on without the dialog";
    } catch (const std::logic_error& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    c.slot = kept;
    EXPECT_TRUE(calls_.empty());
  }
}

TEST_F(ImportMenuCommandsTest, InversionEntriesAskTheirQuestionsAndSetTheCode) {
  const char* const kTxRx = "Do you want the Tx and Rx coordinates to be swapped?";
  const char* const kXy = "Swap X/Y coordinates?";
  const struct {
    int32_t entry;
    std::vector<Answer> answers;
    std::vector<std::string> questions;
    int16_t swap_tx_rx, swap_xy;
  } cases[] = {
      {0, {}, {}, 0, 0},
      {1, {}, {}, 0, 0},
      {3, {Answer::Yes}, {kTxRx}, -1, 0},
      {4, {Answer::No}, {kTxRx}, 0, 0},
      {6, {}, {}, 0, 0},
      {7, {Answer::Yes, Answer::No}, {kXy, kTxRx}, 0, -1},
  };
  const std::string data = sized_file("result.obs", 256);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    prompt_->clear();
    for (Answer a : c.answers) prompt_->queue_answer(a);
    dialogs_->answer(data);
    if (c.entry < 6) dialogs_->answer(data);
    options().res3d_swap_xy = 5;
    menu_import_inversion(c.entry, services_);
    EXPECT_EQ(shown(), c.questions);
    if (c.entry == 7) {
      EXPECT_EQ(prompt_->shown()[0].title, "Are coordinates in the inv file reversed?");
    }
    EXPECT_EQ(options().import_swap_tx_rx, c.swap_tx_rx);
    if (c.entry >= 6) {
      EXPECT_EQ(options().res3d_swap_xy, c.swap_xy);
    }
    EXPECT_EQ(import::import_state().import_file_type, c.entry + 100);
    EXPECT_EQ(options().import_nothing_stored, -1);
  }
}

TEST_F(ImportMenuCommandsTest, UbcDialogsBothAskAndFindCompanionFiles) {
  write_file("VS_data_import.dat", "x");
  write_file("VP_data_import.dat", "x");
  const std::string second = sized_file("chg.pre", 400);
  dialogs_->answer(std::nullopt);
  dialogs_->answer(second);
  import_stores_something();
  menu_import_inversion(1, services_);
  ASSERT_EQ(dialogs_->requests.size(), 2u);
  EXPECT_EQ(dialogs_->requests[0].title, "Specify the Resistivity/Potential  File");
  EXPECT_EQ(dialogs_->requests[1].title, "Specify the Chargeability/Phase  File");
  EXPECT_EQ(options().import_file_names[0], "");
  EXPECT_EQ(options().import_file_names[1], second);
  EXPECT_EQ(options().import_companion_files[0], "");
  EXPECT_EQ(options().import_companion_files[1], path("VS_data_import.dat"));
  // The second file's length was the one tested; the import stored data: display reset.
  EXPECT_EQ(calls_, (Calls{"import window", "reset display"}));
}

// The dialogs' filters come from the inversion records, in the texts they always had.
TEST_F(ImportMenuCommandsTest, InversionDialogsListTheRecordsFiles) {
  const std::string data = sized_file("result.obs", 256);
  for (int32_t entry : {0, 1, 3, 4, 6, 7}) {
    prompt_->clear();
    prompt_->queue_answer(Answer::No);
    prompt_->queue_answer(Answer::No);
    dialogs_->answer(data);
    if (entry < 6) dialogs_->answer(data);
    menu_import_inversion(entry, services_);
  }
  const auto& requests = dialogs_->requests;
  ASSERT_EQ(requests.size(), 10u);
  const auto filter_text = [](const kestrine::desktop::FileDialogRequest& r) {
    std::string text;
    for (const auto& f : r.filters) text += f.description + "|" + f.pattern + "|";
    return text;
  };
  EXPECT_EQ(filter_text(requests[0]),
            "Resistivity/Potential OBS Files (*.obs)|*.obs|All Files|*.*|");
  EXPECT_EQ(filter_text(requests[1]), "Chargeability/Phase OBS Files (*.obs)|*.obs|All Files|*.*|");
  EXPECT_EQ(filter_text(requests[2]),
            "Resistivity/Potential PRE Files (*.pre)|*.pre|All Files|*.*|");
  EXPECT_EQ(filter_text(requests[3]), "Chargeability/Phase PRE Files (*.pre)|*.pre|All Files|*.*|");
  EXPECT_EQ(filter_text(requests[8]), "Brask Inversion Files (*.inv)|*.inv|All Files|*.*|");
  EXPECT_EQ(filter_text(requests[9]), filter_text(requests[8]));
  import::testing::expect_every_inversion_filter(requests);
}

TEST_F(ImportMenuCommandsTest, InversionFilesRefusedBeforeTheDialog) {
  const struct {
    int32_t entry;
    std::vector<std::optional<std::string>> chosen;
    const char* message;
  } cases[] = {
      {0, {std::nullopt, std::nullopt}, "No data files were selected"},
      {6, {std::nullopt}, "No data files were selected"},
      {3,
       {sized_file("short.obs", 255), std::nullopt},
       "The specified file does not contain any data"},
      {7, {sized_file("short.inv", 255)}, "The specified file does not contain any data"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    prompt_->clear();
    if (c.entry == 7) prompt_->queue_answer(Answer::No);
    for (const auto& p : c.chosen) dialogs_->answer(p);
    menu_import_inversion(c.entry, services_);
    ASSERT_FALSE(shown().empty());
    EXPECT_EQ(shown().back(), c.message);
  }
  EXPECT_TRUE(calls_.empty());
}

}  // namespace
}  // namespace orvex::mainwin::testing
