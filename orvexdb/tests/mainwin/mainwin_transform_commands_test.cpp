// The "Database" menu's local-to-map transform entries: what each stores, its audit row,
// the closing recomputation and message; the shift of local coordinates by line and by
// electrode pair; the local positions of the remote electrodes of pole arrays.
#include "import_menu_test_support.h"

#include "commands/edit_field_table.h"
#include "commands/shell_services.h"
#include "geometry/geometry_state.h"
#include "import/window/import_window_services.h"
#include "mainwin/database/transform_commands.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace orvex::mainwin::testing {
namespace {

using Audit = std::vector<std::pair<std::string, std::string>>;
using Columns = std::vector<std::pair<std::string, Value>>;

const std::vector<std::string> kClosingCalls = {"plot points", "load display",
                                                "refresh display with grid"};

class TransformCommandsTest : public ImportMenuTest {
 protected:
  void SetUp() override {
    ImportMenuTest::SetUp();
    services_.load_display_data = [this] { calls_.push_back("load display"); };
  }
  // The edit dialog answers with the list choices and shifts.
  void answer_shift(int32_t line_item, const std::string& line, double dx, double dy,
                    int32_t pair) {
    commands::shell_services().show_edit_data = [=, this] {
      commands::EditFieldTable& t = commands::edit_field_table();
      dialog_lists_.push_back(t.edit_field_text[0]);
      t.edit_field_value[0] = static_cast<float>(line_item);
      t.edit_field_text[0] = line;
      t.edit_field_value[1] = static_cast<float>(dx);
      t.edit_field_value[2] = static_cast<float>(dy);
      t.edit_field_value[3] = static_cast<float>(pair);
      util::util_state().dialog_cancelled = 0;
    };
  }
  // A reading with all four electrodes on one north-south line.
  int32_t line_reading(const std::string& line, double line_number, double c1) {
    return reading({{"TxLine", Value(line)},
                    {"Tx2Line", Value(line)},
                    {"RxLine", Value(line)},
                    {"Rx2Line", Value(line)},
                    {"TxLineNumber", Value(line_number)},
                    {"Tx2LineNumber", Value(line_number)},
                    {"RxLineNumber", Value(line_number)},
                    {"Rx2LineNumber", Value(line_number)},
                    {"C1", Value(c1)},
                    {"C2", Value(c1 + 25)},
                    {"P1", Value(c1 + 50)},
                    {"P2", Value(c1 + 75)},
                    {"C1X", Value(c1)},
                    {"C1Y", Value(line_number)},
                    {"C2X", Value(c1 + 25)},
                    {"C2Y", Value(line_number)},
                    {"P1X", Value(c1 + 50)},
                    {"P1Y", Value(line_number)},
                    {"P2X", Value(c1 + 75)},
                    {"P2Y", Value(line_number)}});
  }
  double number(int32_t id, const char* column) {
    return cell("Readings Data Table", "ReadingID", id, column).as_double();
  }
  std::string text(int32_t id, const char* column) {
    return cell("Readings Data Table", "ReadingID", id, column).as_text();
  }
  double transform_value(const char* column) {
    auto rs = db().OpenRecordset(std::string("SELECT ") + column + " FROM [Transform Table]");
    return rs.IsEOF() ? -1 : rs.Fields(0).value().as_double();
  }
  std::pair<double, double> station_position(const std::string& line, double station) {
    auto rs = db().OpenRecordset(
        "SELECT LocalX, LocalY FROM [Stations Table] WHERE SurveyLine = ? AND Station = ?",
        {Value(line), Value(station)});
    if (rs.IsEOF()) return {-1, -1};
    return {rs.Fields(0).value().as_double(), rs.Fields(1).value().as_double()};
  }

  std::vector<std::string> dialog_lists_;
};

TEST_F(TransformCommandsTest, PlotPointsAndCalculationRunTheClosingSequence) {
  transform(0, 1, 1, 5, 6, 1000, 2000);
  menu_define_transform(5, services_);
  EXPECT_EQ(calls_, kClosingCalls);
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(audit_rows(), (Audit{{"Readings Data Table", "Plotpoints Updated"}}));

  // Too few stations to fit: the table keeps its row and the command still ends.
  calls_.clear();
  station("100N", 0, 0, 100, 5000, 6000, 0);
  menu_define_transform(0, services_);
  EXPECT_EQ(calls_, kClosingCalls);
  EXPECT_EQ(shown(), std::vector<std::string>{"Calculation complete"});
  EXPECT_EQ(transform_value("MapXorigin"), 1000);
  EXPECT_EQ(audit_rows().back(),
            (std::pair<std::string, std::string>{"Transform Table", "Transform Calculated"}));
}

TEST_F(TransformCommandsTest, DefineStoresTheDialogsTransformOnlyAfterDone) {
  transform(0, 1, 1);
  geometry::geometry_state().survey_transform.new_origin_x = 7;
  // No dialog installed is the program's fault, not a cancel: the command says so.
  import::reset_import_window_services();
  try {
    menu_define_transform(1, services_);
    ADD_FAILURE() << "went on without the dialog";
  } catch (const std::logic_error& e) {
    EXPECT_EQ(std::string(e.what()), "The point-transform dialog is not installed");
  }
  EXPECT_EQ(geometry::geometry_state().survey_transform.new_origin_x, 7);
  EXPECT_TRUE(calls_.empty());
  EXPECT_TRUE(audit_rows().empty());

  import::import_window_services().show_point_transform = []{};  // closed without Done
  menu_define_transform(1, services_);
  EXPECT_TRUE(calls_.empty());
  EXPECT_TRUE(shown().empty());
  EXPECT_TRUE(audit_rows().empty());

  import::import_window_services().show_point_transform = [] {
    geometry::GeometryState& g = geometry::geometry_state();
  EXPECT_EQ(g.dialog_transform.new_origin_x, 7);  // handed in
  g.dialog_transform.new_origin_x = 500000;
  g.dialog_transform.elevation_shift = 12;
  g.dialog_transform.elevation_scale = 2;
  g.transform_dialog_cancelled = 0;
};
menu_define_transform(1, services_);
EXPECT_EQ(geometry::geometry_state().survey_transform.new_origin_x, 500000);
EXPECT_EQ(transform_value("MapXorigin"), 500000);
EXPECT_EQ(transform_value("MapZshift"), 12);
EXPECT_EQ(transform_value("MapZscale"), 2);
EXPECT_EQ(cell("Transform Table", "ID", 1, "TransformName").as_text(), "Current");
EXPECT_EQ(calls_, kClosingCalls);
EXPECT_EQ(shown(), std::vector<std::string>{"Transform Defined"});
EXPECT_EQ(audit_rows(), (Audit{{"Transform Table", "Transform Defined"}}));
}  // namespace

TEST_F(TransformCommandsTest, ShiftOfAllLinesMovesElectrodesStationsAndOrigin) {
  transform(0, 1, 1);
  const int32_t id = line_reading("100N", 100, 50);
  line_reading("200N", 200, 0);
  station("100N", 50, 50, 100, 0, 0, 0);
  answer_shift(0, "All Lines", 10, -5, 0);
  menu_define_transform(2, services_);
  ASSERT_EQ(dialog_lists_.size(), 1u);
  EXPECT_EQ(dialog_lists_[0], "*All Lines&100N&200N");
  EXPECT_EQ(text(id, "TxLine"), "95N");
  EXPECT_EQ(number(id, "C1"), 60);
  EXPECT_EQ(number(id, "C1X"), 60);
  EXPECT_EQ(number(id, "C1Y"), 95);
  EXPECT_EQ(number(id, "P2X"), 135);
  EXPECT_EQ(station_position("95N", 60), (std::pair<double, double>{60, 95}));
  EXPECT_EQ(transform_value("LocalXorigin"), 10);
  EXPECT_EQ(transform_value("LocalYorigin"), -5);
  EXPECT_EQ(calls_, kClosingCalls);
  EXPECT_EQ(shown(), std::vector<std::string>{"Local coordinate shift has been applied"});
  EXPECT_EQ(audit_rows(), (Audit{{"Readings Data Table", "Local coords shifted"}}));
}

TEST_F(TransformCommandsTest, ShiftByPairOrLineMovesOnlyWhatWasChosen) {
  transform(0, 1, 1);
  const struct {
    const char* what;
    int32_t line_item;
    const char* line;
    int32_t pair;
    double c1x, p1x, other_c1x;
  } cases[] = {
      // Tx only on every line: the receivers stay and so does the origin.
      {"Tx only, all lines", 0, "All Lines", 1, 60, 100, 10},
      {"Rx only, all lines", 0, "All Lines", 2, 50, 110, 0},
      // One line: its reading moves once although all four columns hold the label.
      {"one line", 1, "100N", 0, 60, 110, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    db().Execute("DELETE * FROM [Readings Data Table]");
    const int32_t id = line_reading("100N", 100, 50);
    const int32_t other = line_reading("200N", 200, 0);
    answer_shift(c.line_item, c.line, 10, -5, c.pair);
    menu_define_transform(2, services_);
    EXPECT_EQ(number(id, "C1X"), c.c1x);
    EXPECT_EQ(number(id, "P1X"), c.p1x);
    EXPECT_EQ(number(other, "C1X"), c.other_c1x);
    EXPECT_EQ(transform_value("LocalXorigin"), 0);
  }
}

TEST_F(TransformCommandsTest, ZeroShiftOrCancelChangesNothing) {
  const int32_t id = line_reading("100N", 100, 50);
  answer_shift(0, "All Lines", 0, 0, 0);
  menu_define_transform(2, services_);
  commands::shell_services().show_edit_data = [] { util::util_state().dialog_cancelled = -1; };
  menu_define_transform(2, services_);
  EXPECT_EQ(number(id, "C1X"), 50);
  EXPECT_TRUE(calls_.empty());
  EXPECT_TRUE(shown().empty());
  EXPECT_TRUE(audit_rows().empty());
}

// Without the "Edit Data" dialog the user is told it is missing, and it counts as cancelled.
TEST_F(TransformCommandsTest, WithoutTheEditDataDialogTheUserIsToldAndNothingChanges) {
  const int32_t id = line_reading("100N", 100, 50);
  commands::shell_services().show_edit_data = nullptr;
  prompt_->clear();
  prompt_->queue_answer(kestrine::prompt::Answer::Ok);
  menu_define_transform(2);
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"The Edit Data dialog is not installed"});
  EXPECT_EQ(util::util_state().dialog_cancelled, -1);
  EXPECT_EQ(number(id, "C1X"), 50);
  EXPECT_TRUE(calls_.empty());
  EXPECT_TRUE(audit_rows().empty());
}

TEST_F(TransformCommandsTest, RemotesTakeLocalStationLineAndLabelFromTheirMapPosition) {
  transform(0, 1, 1);  // map = local
  // Pole-dipole on 100N whose C2 lies at (1250.4, -349.6).
  const int32_t pole_dipole = reading({{"SurveyType", Value(2)},
                                       {"TxLine", Value("100N")},
                                       {"RxLine", Value("100N")},
                                       {"MapC2X", Value(1250.4)},
                                       {"MapC2Y", Value(-349.6)},
                                       {"C2X", Value(1250.0)},
                                       {"MapP2X", Value(-1e32)},
                                       {"MapP2Y", Value(-1e32)},
                                       {"P2X", Value(7.0)},
                                       {"Rx2Line", Value("keep")}});
  // Pole-pole on the east-west-numbered line 20E with its remote west of the origin.
  const int32_t pole_pole = reading({{"SurveyType", Value(5)},
                                     {"TxLine", Value("20E")},
                                     {"RxLine", Value("20E")},
                                     {"MapC2X", Value(-30.2)},
                                     {"MapC2Y", Value(500.0)},
                                     {"MapP2X", Value(-40.0)},
                                     {"MapP2Y", Value(600.0)}});
  // Dipole-pole: only P2, its station searched on the receiver line (RxLine).
  const int32_t dipole_pole = reading({{"SurveyType", Value(8)},
                                       {"TxLine", Value("100N")},
                                       {"RxLine", Value("300N")},
                                       {"MapP2X", Value(80.0)},
                                       {"MapP2Y", Value(300.2)},
                                       {"P2X", Value(79.5)},
                                       {"C2", Value(3.0)}});
  station("100N", 1250, 1000, 1000, 0, 0, 0);  // found by C2X 1250: moved to the remote
  station("300N", 80, 80.05, 300, 0, 0, 0);    // within 0.1 of the P2 remote: kept
  station("100N", 80, 5, 5, 0, 0, 0);          // on the transmitter line: not the P2 station

  menu_define_transform(4, services_);

  EXPECT_DOUBLE_EQ(number(pole_dipole, "C2"), 1250.4);
  EXPECT_EQ(number(pole_dipole, "Tx2LineNumber"), -350);
  EXPECT_EQ(text(pole_dipole, "Tx2Line"), "350S");
  EXPECT_DOUBLE_EQ(number(pole_dipole, "C2X"), 1250.4);
  EXPECT_EQ(number(pole_dipole, "C2Y"), -350);
  EXPECT_EQ(number(pole_dipole, "P2X"), 7);  // unset map position: kept
  EXPECT_EQ(text(pole_dipole, "Rx2Line"), "keep");
  EXPECT_EQ(station_position("100N", 1250), (std::pair<double, double>{1250.4, -350}));

  EXPECT_EQ(text(pole_pole, "Tx2Line"), "30W");
  EXPECT_EQ(number(pole_pole, "Tx2LineNumber"), -30);
  EXPECT_EQ(number(pole_pole, "C2"), 500);
  EXPECT_EQ(text(pole_pole, "Rx2Line"), "40W");
  EXPECT_EQ(number(pole_pole, "P2"), 600);

  EXPECT_EQ(text(dipole_pole, "Rx2Line"), "300N");
  EXPECT_EQ(number(dipole_pole, "P2"), 80);
  EXPECT_EQ(number(dipole_pole, "C2"), 3);
  EXPECT_EQ(station_position("300N", 80), (std::pair<double, double>{80.05, 300}));
  EXPECT_EQ(station_position("100N", 80), (std::pair<double, double>{5, 5}));

  EXPECT_EQ(calls_, kClosingCalls);
  EXPECT_EQ(shown(), std::vector<std::string>{"Plotpoints have been updated"});
  EXPECT_EQ(audit_rows(), (Audit{{"Readings Data Table", "Local to map used to define remotes"}}));
}

TEST_F(TransformCommandsTest, RemotesWithoutPoleReadingsStillRecompute) {
  line_reading("100N", 100, 50);
  menu_define_transform(4, services_);
  EXPECT_EQ(calls_, kClosingCalls);
  EXPECT_EQ(shown(), std::vector<std::string>{"Plotpoints have been updated"});
}

}  // namespace orvex::mainwin::testing
}  // namespace orvex::mainwin::testing
