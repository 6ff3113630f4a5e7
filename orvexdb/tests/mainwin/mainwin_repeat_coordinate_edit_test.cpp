// "Edit coords" on the current repeat: the stations and the coordinates along the line,
// pole arrays, TEM readings, the geometry that follows, cancelling and closing the
// dialog, the repeat edited, a reading the working copy lacks and a failure. The dialog
// is the real dialog logic over the import dipoles with the user's part scripted.
#include "repeat_edit_test_support.h"

#include "import/window/edited_electrodes.h"
#include "import/import_state.h"
#include "mainwin/panels/repeat_coordinate_edit.h"
#include "mainwin/dialogs/electrode_coordinate_dialog.h"
#include "util/dates/date_text.h"

#include <array>
#include <functional>
#include <string>

namespace orvex::display::testing {
namespace {

using Dialog = mainwin::ElectrodeCoordinateDialog;

// How the user leaves the dialog: "Apply", "Cancel", or the window's frame handled as
// a window that reports nothing (the worst a close can do).
enum class Ending { apply, cancel, frame };

class RepeatCoordinateEditTest : public RepeatEditTest {
 protected:
  void TearDown() override {
    mainwin::coord_edit_dialog() = nullptr;
    RepeatEditTest::TearDown();
  }
  // The user types the four boxes (an empty text leaves a box as shown) and ends.
  void script_dialog(std::array<std::string, 4> typed, Ending ending = Ending::apply) {
    mainwin::coord_edit_dialog() = [this, typed, ending] {
      Dialog dialog(import::import_state().import_survey_type,
                    import::import_electrode_positions());
      opened_with_.push_back(dialog.boxes);
      for (size_t b = 0; b < 4; ++b)
        if (!typed[b].empty()) dialog.boxes[b] = typed[b];
      if (ending == Ending::apply) {
        if (const auto positions = dialog.apply())
          import::store_import_electrode_positions(*positions);
      } else if (ending == Ending::cancel) {
        dialog.cancel();
      }
    };
  }
  // A dipole-dipole reading on line 100N, stations 1 to 4 at y 500, dipole 10.
  int32_t dipole_dipole(const Columns& changes = {}) {
    Columns columns{{"C1", Value(1.0)},
                    {"C2", Value(2.0)},
                    {"P1", Value(3.0)},
                    {"P2", Value(4.0)},
                    {"C1X", Value(1.0)},
                    {"C2X", Value(2.0)},
                    {"P1X", Value(3.0)},
                    {"P2X", Value(4.0)},
                    {"C1Y", Value(500.0)},
                    {"C2Y", Value(500.0)},
                    {"P1Y", Value(500.0)},
                    {"P2Y", Value(500.0)},
                    {"Dipole", Value(10.0)},
                    {"TxLineNumber", Value(100.0)},
                    {"RxLineNumber", Value(100.0)},
                    {"NLevel", Value(1.0)},
                    {"PlotPoint", Value(2.5)},
                    {"PseudoDepth", Value(0.5)}};
    for (const auto& change : changes) columns.push_back(change);
    return display_reading(node_, columns);
  }
  std::array<double, 4> copied_stations(int32_t id) {
    return {copied(id, "C1").as_double(), copied(id, "C2").as_double(),
            copied(id, "P1").as_double(), copied(id, "P2").as_double()};
  }
  std::array<double, 8> copied_coordinates(int32_t id) {
    std::array<double, 8> xy{};
    const char* names[] = {"C1X", "C2X", "P1X", "P2X", "C1Y", "C2Y", "P1Y", "P2Y"};
    for (size_t i = 0; i < 8; ++i) xy[i] = copied(id, names[i]).as_double();
    return xy;
  }

  std::vector<std::array<std::string, 4>> opened_with_;
};

TEST_F(RepeatCoordinateEditTest, StationsBecomeTheCoordinateAlongTheLine) {
  struct Case {
    const char* line;
    std::array<double, 8> coordinates;  // C1X..P2X, C1Y..P2Y
  } cases[] = {
      {"100N", {10, 20, 30, 40, 500, 500, 500, 500}},
      {" 200s ", {10, 20, 30, 40, 500, 500, 500, 500}},
      {"100E", {1, 2, 3, 4, 10, 20, 30, 40}},
  };
  script_dialog({"10", "20", "30", "40"});
  for (const Case& k : cases) {
    SCOPED_TRACE(k.line);
    end_working_copy();
    db().Execute("UPDATE [Survey Structure] SET Revised = NULL WHERE ID = ?", {Value(node_)});
    const int32_t id = dipole_dipole({{"TxLine", Value(k.line)}});
    show_cell({id});
    c().repeat.Label_reading_id.clear();
    mainwin::Command_edit_coords_Click();

    EXPECT_EQ(opened_with_.back(), (std::array<std::string, 4>{"1.0", "2.0", "3.0", "4.0"}));
    EXPECT_EQ(copied_stations(id), (std::array<double, 4>{10, 20, 30, 40}));
    EXPECT_EQ(copied_coordinates(id), k.coordinates);
    // Dipole-dipole C1 10, C2 20, P1 30, P2 40, dipole 10: plotted between C2 and P1.
    EXPECT_EQ(copied(id, "PlotPoint").as_double(), 25);
    EXPECT_EQ(copied(id, "PseudoDepth").as_double(), 5);
    EXPECT_EQ(copied(id, "NLevel").as_double(), 0.5);
    EXPECT_EQ(copied(id, "ReadingSense").as_long(), 1);
    EXPECT_EQ(copied(id, "TxDipole").as_double(), 10);
    EXPECT_EQ(copied(id, "RxDipole").as_double(), 10);
    const db::ReadingValues& r = shown_reading(1);
    EXPECT_EQ((std::array<double, 4>{r.C1, r.C2, r.P1, r.P2}),
              (std::array<double, 4>{10, 20, 30, 40}));
    EXPECT_EQ((std::array<double, 8>{r.C1X, r.C2X, r.P1X, r.P2X, r.C1Y, r.C2Y, r.P1Y, r.P2Y}),
              k.coordinates);
    EXPECT_EQ(r.PlotPoint, 25);
    EXPECT_EQ(r.NLevel, 0.5);
    EXPECT_EQ(r.PseudoDepth, 5);
    EXPECT_EQ(r.ReadingSense, 1);
    EXPECT_TRUE(db::current_reading_dataset().is_edited);
    EXPECT_EQ(audit_actions().back(), "Coords edited for ID=" + std::to_string(id));
    ASSERT_FALSE(revised().is_null());
    EXPECT_EQ(c().Text_revised, util::day_month_year_text(revised().as_double()));
    // The repeat panel shows the edited repeat again.
    EXPECT_EQ(c().repeat.Label_reading_id, "Reading ID: " + std::to_string(id));
    EXPECT_EQ(c().repeat.electrode_text[0][0], "10.0");
    EXPECT_EQ(v().current_repeat, 1);
  }
  EXPECT_TRUE(shown().empty());
}

TEST_F(RepeatCoordinateEditTest, TheEditSurvivesTheNextWriteBack) {
  script_dialog({"10", "20", "30", "40"});
  const int32_t id = dipole_dipole();
  show_cell({id});
  mainwin::Command_edit_coords_Click();
  EXPECT_EQ(stored(id, "C1X").as_double(), 1);
  ASSERT_TRUE(db::store_current_reading_dataset());
  EXPECT_EQ(stored(id, "C1X").as_double(), 10);
  EXPECT_EQ(stored(id, "P2").as_double(), 40);
  EXPECT_EQ(stored(id, "PlotPoint").as_double(), 25);
  EXPECT_EQ(stored(id, "NLevel").as_double(), 0.5);
}

TEST_F(RepeatCoordinateEditTest, PolesFollowTheirPartner) {
  struct Case {
    const char* name;
    int32_t survey_type;
    std::array<double, 4> stations;
  } cases[] = {
      {"pole-pole", 5, {15, 15, 35, 35}},
      {"downhole pole-pole", 7, {15, 15, 35, 35}},
      {"dipole-pole", 8, {15, 25, 35, 35}},
  };
  // The hidden boxes hold text that is no number: it is never read.
  script_dialog({"15", "25", "35", "x"});
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    end_working_copy();
    const int32_t id = dipole_dipole({{"SurveyType", Value(k.survey_type)}});
    show_cell({id});
    mainwin::Command_edit_coords_Click();
    EXPECT_EQ(copied_stations(id), k.stations);
    EXPECT_EQ(audit_actions().back(), "Coords edited for ID=" + std::to_string(id));
  }
  EXPECT_TRUE(shown().empty());
}

TEST_F(RepeatCoordinateEditTest, TemReadingsArePlottedAtTheReceiver) {
  script_dialog({"100", "", "250", ""});
  const int32_t id = dipole_dipole({{"SurveyType", Value(4)},
                                    {"NLevel", Value(3.0)},
                                    {"PseudoDepth", Value(7.0)},
                                    {"ReadingSense", Value(-1)}});
  show_cell({id});
  shown_reading(1).Dipole = 400;  // a TEM display reading's receiver area
  mainwin::Command_edit_coords_Click();
  EXPECT_EQ(copied_stations(id), (std::array<double, 4>{100, 100, 250, 250}));
  EXPECT_EQ(copied(id, "PlotPoint").as_double(), 250);
  EXPECT_EQ(copied(id, "PseudoDepth").as_double(), 0);
  EXPECT_EQ(copied(id, "NLevel").as_double(), 0);
  EXPECT_EQ(copied(id, "ReadingSense").as_long(), 1);
  EXPECT_EQ(copied(id, "TxXSide").as_double(), 100);
  EXPECT_EQ(copied(id, "TxYSide").as_double(), 100);
  const db::ReadingValues& r = shown_reading(1);
  EXPECT_EQ(r.PlotPoint, 250);
  EXPECT_EQ(r.NLevel, 0);
  EXPECT_EQ(r.ReadingSense, 1);
  EXPECT_EQ(r.Dipole, 400);
  EXPECT_EQ(audit_actions().back(), "Coords edited for ID=" + std::to_string(id));
}

TEST_F(RepeatCoordinateEditTest, CancellingOrClosingTheDialogChangesNothing) {
  struct Case {
    const char* name;
    bool installed;
    Ending ending;
  } cases[] = {
      {"Cancel", true, Ending::cancel},
      {"window frame", true, Ending::frame},
      {"no dialog", false, Ending::apply},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    end_working_copy();
    if (k.installed)
      script_dialog({"10", "20", "30", "40"}, k.ending);
    else
      mainwin::coord_edit_dialog() = nullptr;
    const int32_t id = dipole_dipole();
    show_cell({id});
    c().repeat.Label_reading_id.clear();
    util::util_state().dialog_cancelled = 0;
    mainwin::Command_edit_coords_Click();
    EXPECT_EQ(util::util_state().dialog_cancelled, -1);
    EXPECT_EQ(copied_stations(id), (std::array<double, 4>{1, 2, 3, 4}));
    EXPECT_EQ(copied(id, "PlotPoint").as_double(), 2.5);
    EXPECT_EQ(shown_reading(1).C1, 1);
    EXPECT_EQ(shown_reading(1).C1X, 1);
    EXPECT_FALSE(db::current_reading_dataset().is_edited);
    EXPECT_TRUE(audit_actions().empty());
    EXPECT_TRUE(revised().is_null());
    EXPECT_EQ(c().repeat.Label_reading_id, "Reading ID: " + std::to_string(id));
  }
}

TEST_F(RepeatCoordinateEditTest, TheCurrentRepeatIsEditedWhereverTheScrollBarStands) {
  script_dialog({"10", "20", "30", "40"});
  const int32_t first = dipole_dipole(), second = dipole_dipole({{"C1", Value(5.0)}});
  show_cell({first, second}, 2);
  repeat_editor_state().VScroll_repeat.value = 0;
  mainwin::Command_edit_coords_Click();
  EXPECT_EQ(opened_with_.back()[0], "5.0");
  EXPECT_EQ(copied_stations(second), (std::array<double, 4>{10, 20, 30, 40}));
  EXPECT_EQ(copied_stations(first), (std::array<double, 4>{1, 2, 3, 4}));
  EXPECT_EQ(v().current_repeat, 2);
  EXPECT_EQ(c().repeat.Label_reading_id, "Reading ID: " + std::to_string(second));
}

TEST_F(RepeatCoordinateEditTest, AReadingTheWorkingCopyLacksIsOnlyChangedOnShow) {
  script_dialog({"10", "20", "30", "40"});
  const int32_t id = dipole_dipole();
  show_cell({id});
  shown_reading(1).ReadingID = 987654;
  v().repeat_list[1][2] = 987654;
  mainwin::Command_edit_coords_Click();
  EXPECT_EQ(shown_reading(1).C1, 10);
  EXPECT_EQ(copied_stations(id), (std::array<double, 4>{1, 2, 3, 4}));
  EXPECT_FALSE(db::current_reading_dataset().is_edited);
  EXPECT_TRUE(audit_actions().empty());
  EXPECT_TRUE(revised().is_null());
}

TEST_F(RepeatCoordinateEditTest, AFailureIsReportedAndThePanelLeftAsItIs) {
  script_dialog({"10", "20", "30", "40"});
  const int32_t id = dipole_dipole();
  show_cell({id});
  c().repeat.Label_reading_id.clear();
  db::current_reading_dataset().recordset.Close();
  mainwin::Command_edit_coords_Click();
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown().front().rfind("An error occured while editing the coords: ", 0), 0u)
      << shown().front();
  EXPECT_EQ(shown_reading(1).C1, 10);
  EXPECT_EQ(c().repeat.Label_reading_id, "");
  EXPECT_TRUE(audit_actions().empty());
}

}  // namespace
}  // namespace orvex::display::testing
