// The import window's command over a survey database with recording readers: the order
// and messages of the option checks, the options derived from the controls, the files
// of a run with their audit rows, the merge through a location table and the listing
// file of "Export Data".
#include "../support/import_test_support.h"

#include "commands/edit_field_table.h"
#include "commands/shell_services.h"
#include "db/readings/electrode_location_index.h"
#include "import/driver/file_layout_refusal.h"
#include "import/driver/import_file_types.h"
#include "import/window/import_command.h"
#include "import/window/import_command_options.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/import_values.h"
#include "import/window/import_window_services.h"
#include "import/window/import_window_state.h"
#include "mainwin/dialogs/data_units_dialog.h"
#include "processing/processing_state.h"
#include "processing/window_sets/time_window_set.h"
#include "util/dates/day_count.h"
#include "util/util_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace orvex::import {
namespace {

using kestrine::dao::Value;
using kestrine::prompt::Answer;

const char* const kScintrex = "S C I N T R E X\nx\n";

class ImportCommandTest : public testing::ReaderTableTest {
 protected:
  void SetUp() override {
    ReaderTableTest::SetUp();
    testing::replace_elrec_format_test([](const std::string&) { return -1; });
    util::util_state().user_name = "tester";
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) write_file(name, kScintrex);
    choose({"a.txt"});
    controls().tx_current[0].select(0);
    controls().tx_current[1].select(1);
    import_window_services().ask_data_units = [this](int32_t& current, int32_t& vp) {
      ++unit_dialogs_;
      current = 1;
      vp = 2;
      return !units_cancelled_;
    };
  }
  ImportWindowControls& controls() { return import_window_state().controls; }
  void choose(const std::vector<std::string>& names) {
    ImportOptions& o = import_options();
    o.import_file_names.clear();
    for (const std::string& n : names) o.import_file_names.push_back(path(n));
    o.import_file_count = static_cast<int32_t>(names.size());
  }
  std::vector<std::string> texts() const { return prompt_->texts(); }
  // The actions the readers were called with, in order.
  std::vector<int32_t> actions() const {
    std::vector<int32_t> a;
    for (const ReaderCall& call : readers_.seen) a.push_back(call.action);
    return a;
  }
  void add_window_set(const std::string& name, int32_t count, int32_t stored_values) {
    std::vector<float> centres, widths;
    for (int32_t i = 0; i < stored_values; ++i) {
      centres.push_back(10.0f * (i + 1));
      widths.push_back(5.0f);
    }
    db().Execute(
        "INSERT INTO [Output Time Windows] (Name, MxStart, MxEnd, FirstDelay, NumWindows, "
        "Windows, Widths) VALUES (?, 450, 1100, 20, ?, ?, ?)",
        {Value(name), Value(count), Value(processing::encode_window_values(centres)),
         Value(processing::encode_window_values(widths))});
    survey().time_windows.rs = db().OpenRecordset("SELECT * FROM [Output Time Windows]",
                                                  kestrine::dao::RecordsetType::Dynaset);
    survey().time_windows.open = true;
  }

  int unit_dialogs_ = 0;
  bool units_cancelled_ = false;
};

// ---- checks ---------------------------------------------------------------------------

struct RefusalCase {
  const char* name;
  std::function<void(ImportWindowControls&)> set;
  int32_t file_type;  // preset before the run (-1: detected)
  int32_t index;
  const char* message;
};

TEST_F(ImportCommandTest, EachCheckStopsTheRunWithItsMessage) {
  const RefusalCase cases[] = {
      {"rx_without_tx", [](auto& c) { c.rx_line_number[0] = "150"; }, -1, 0,
       "You must specify the Tx if you define the Rx line number"},
      {"zero_scale", [](auto& c) { c.coord_scale[0] = "0"; }, -1, 0,
       "The coordinate scale value must be non-zero"},
      {"scale_text", [](auto& c) { c.coord_scale[1] = "x"; }, -1, 0,
       "The coordinate scale value must be numeric"},
      {"negative_rounding", [](auto& c) { c.coord_rounding[1] = "-1"; }, -1, 0,
       "The coordinate rounding value must be non-negative"},
      {"only_c1", [](auto& c) { c.gradient_c1 = "100"; }, -1, 0,
       "The gradient array C1 and C2 must both be specified or left blank"},
      {"north_on_ns_line",
       [](auto& c) {
         c.tx_line_number[0] = "100N";
         c.line_direction.select(2);
       },
       -1, 0, "The Tx line number is not consistent with the specified line direction"},
      {"east_on_ew_line",
       [](auto& c) {
         c.tx_line_number[0] = "100E";
         c.line_direction.select(1);
       },
       -1, 0, "The Tx line number is not consistent with the specified line direction"},
      {"res2d_without_tx", [](auto&) {}, 106, 0,
       "The Tx line number has to be specified for RES2D inversion import"},
      {"ignore_without_type", [](auto& c) { c.ignore_other_array_data = true; }, -1, 0,
       "You have to specify the survey type in order to use the ignore other type option"},
      {"unknown_window_set", [](auto& c) { c.import_time_windows.select(1); }, -1, 0,
       "The specified time windows are not valid"},
      {"export_of_ubc", [](auto& c) { c.tx_line_number[0] = "100N"; }, 100, 2,
       "This option has not been implemented for UBC files"},
      {"zero_on_time",
       [](auto& c) {
         c.select_on_time = true;
         c.on_time = "0";
       },
       -1, 1, "The specified on-time is invalid"},
      {"zonge_dipole", [](auto& c) { c.ignore_zonge_tx_dipole = true; }, -1, 0,
       "The Tx dipole size must be numeric"},
      {"elrec_window_type", [](auto& c) { c.elrec_scaling = true; }, -1, 0,
       "You have to specify the Elrec Window Type to use Elrec scaling option"},
      {"tx_collar", [](auto& c) { c.downhole_data_type.select(2); }, -1, 0,
       "The Tx collar value must be numeric"},
  };
  for (const RefusalCase& c : cases) {
    prompt_->clear();
    readers_.calls.clear();
    import_window_state().controls = new_import_window_controls();
    controls().tx_current[0].select(0);
    controls().tx_current[1].select(1);
    controls().import_time_windows.items = {"NA", "Missing (3)"};
    import_state().import_file_type = c.file_type;
    c.set(controls());
    run_import_command(c.index);
    EXPECT_EQ(texts(), std::vector<std::string>{c.message}) << c.name;
    EXPECT_TRUE(readers_.calls.empty()) << c.name;
  }
}

TEST_F(ImportCommandTest, OptionsReadBeforeARefusalKeepTheirValues) {
  controls().datatype.select(1);
  controls().arraytype.select(3);
  controls().coord_scale[0] = "0";
  run_import_command(kCommandImport);
  EXPECT_EQ(texts(), std::vector<std::string>{"The coordinate scale value must be non-zero"});
  EXPECT_EQ(import_options().import_data_type, 2);
  EXPECT_EQ(import_options().import_survey_type, 3);
  EXPECT_EQ(import_options().import_array_name, "Gradient Array");
}

TEST_F(ImportCommandTest, ZongeCrDataNeedATxLine) {
  write_file("avg.txt", "cr data from CRAVGW 1.2\nx\n");
  choose({"avg.txt"});
  run_import_command(kCommandScan);
  EXPECT_EQ(texts(), std::vector<std::string>{
                         "You must specify the Tx line number for Zonge CR data files"});
  EXPECT_TRUE(readers_.calls.empty());
}

TEST_F(ImportCommandTest, MissingUnitsAreAskedOnceTheFileHasReadAndACancelStops) {
  controls().tx_current[1].select(-1);
  units_cancelled_ = true;
  // A scan stores nothing: it reads with the units the dialog preselects and asks nothing.
  run_import_command(kCommandScan);
  EXPECT_EQ(unit_dialogs_, 0);
  EXPECT_TRUE(texts().empty());
  EXPECT_FLOAT_EQ(import_options().import_vp_scale, 1);
  // The import asks after the scan has read the file; a cancel stops before the import.
  readers_.seen.clear();
  run_import_command(kCommandImport);
  EXPECT_EQ(unit_dialogs_, 1);
  EXPECT_EQ(texts(), std::vector<std::string>{"You have not specified the data units"});
  EXPECT_EQ(actions(), std::vector<int32_t>{kScan});
  EXPECT_EQ(controls().tx_current[1].position, -1);
  prompt_->clear();
  units_cancelled_ = false;
  EXPECT_TRUE(ask_missing_units());
  EXPECT_EQ(unit_dialogs_, 2);
  EXPECT_EQ(controls().tx_current[0].text, "Current in Amp");
  EXPECT_EQ(controls().tx_current[1].text, "Voltage in uV");
  EXPECT_FLOAT_EQ(import_options().import_current_scale, 1000);
  EXPECT_FLOAT_EQ(import_options().import_vp_scale, 0.001f);
  // Inversion results carry their own units: no question.
  controls().tx_current[0].select(-1);
  import_state().import_file_type = 103;
  EXPECT_TRUE(ask_missing_units());
  EXPECT_EQ(unit_dialogs_, 2);
  EXPECT_FLOAT_EQ(import_options().import_current_scale, 1);
  EXPECT_FLOAT_EQ(import_options().import_vp_scale, 1);
}

// Units to be asked with no dialog installed: a fault of the set-up, not a cancel.
TEST_F(ImportCommandTest, UnitsAskedWithoutTheDialogFailLoudly) {
  import_window_services().ask_data_units = nullptr;
  import_state().import_file_type = kFileTypeKeywordColumns;
  controls().tx_current[0].select(-1);
  EXPECT_THROW(ask_missing_units(), std::logic_error);
  EXPECT_EQ(unit_dialogs_, 0);
  EXPECT_TRUE(texts().empty());
}

TEST_F(ImportCommandTest, UnitsAreAskedInTheEditDataDialog) {
  commands::EditFieldTable seen;
  int16_t cancelled = 0;
  commands::shell_services().show_edit_data = [&] {
    seen = commands::edit_field_table();
    commands::edit_field_table().edit_field_value = {1, 3};
    util::util_state().dialog_cancelled = cancelled;
  };
  int32_t current = -1, vp = -1;
  ASSERT_TRUE(mainwin::ask_data_units(current, vp));
  EXPECT_EQ(seen.edit_dialog_title, "Specify the data units for VP and Tx current");
  EXPECT_EQ(seen.edit_field_count, 2);
  EXPECT_EQ(seen.edit_field_type[0], 2);
  EXPECT_EQ(seen.edit_field_label[0], "TxI Data units");
  EXPECT_EQ(seen.edit_field_text[0], "*Current in mAmp&Current in Amp&");
  EXPECT_EQ(seen.edit_field_label[1], "Vp Data units");
  EXPECT_EQ(seen.edit_field_text[1], "Voltage in V&*Voltage in mV&Voltage in uV&");
  EXPECT_EQ(current, 1);
  EXPECT_EQ(vp, 3);
  cancelled = -1;
  current = vp = 7;
  EXPECT_FALSE(mainwin::ask_data_units(current, vp));
  EXPECT_EQ(current, 7);
  // Without a dialog installed nothing counts as entered.
  commands::shell_services().show_edit_data = nullptr;
  EXPECT_FALSE(mainwin::ask_data_units(current, vp));
}

// ---- derived options ------------------------------------------------------------------

TEST_F(ImportCommandTest, UnitPositionsGiveTheirFactors) {
  const std::pair<int32_t, float> current[] = {{-1, 1}, {0, 1}, {1, 1000}};
  for (auto [p, f] : current) EXPECT_FLOAT_EQ(current_scale_of(p), f) << p;
  const std::pair<int32_t, float> vp[] = {{0, 1000}, {1, 1}, {2, 0.001f}, {3, 0.1f}};
  for (auto [p, f] : vp) EXPECT_FLOAT_EQ(vp_scale_of(p), f) << p;
}

struct DerivedCase {
  const char* name;
  std::function<void(ImportWindowControls&)> set;
  std::function<void(const ImportOptions&)> check;
};

TEST_F(ImportCommandTest, OptionsDerivedFromTheControls) {
  const DerivedCase cases[] = {
      {"mx_equal_ends", [](auto& c) { c.mx_start = c.mx_end = "590"; },
       [](const ImportOptions& o) {
         EXPECT_FLOAT_EQ(o.import_mx_start, 0);
         EXPECT_FLOAT_EQ(o.import_mx_end, 0);
       }},
      {"mx_window", [](auto&) {},
       [](const ImportOptions& o) {
         EXPECT_FLOAT_EQ(o.import_mx_start, 590);
         EXPECT_FLOAT_EQ(o.import_mx_end, 1540);
       }},
      {"decimation_half_to_even", [](auto& c) { c.decimation = "2.5"; },
       [](const ImportOptions& o) { EXPECT_EQ(o.import_decimation, 2); }},
      {"decimation_text", [](auto& c) { c.decimation = "x"; },
       [](const ImportOptions& o) { EXPECT_EQ(o.import_decimation, 0); }},
      {"csem_is_oblique", [](auto& c) { c.arraytype.select(7); },
       [](const ImportOptions& o) {
         EXPECT_EQ(o.import_survey_type, 10);
         EXPECT_EQ(o.import_oblique_line, -1);
       }},
      {"oblique_start",
       [](auto& c) {
         c.do_oblique_lines = true;
         c.start_station = "250";
       },
       [](const ImportOptions& o) {
         EXPECT_EQ(o.import_oblique_line, -1);
         EXPECT_DOUBLE_EQ(o.import_oblique_start_station, 250);
       }},
      {"gradient_pair",
       [](auto& c) {
         c.gradient_c1 = "-500";
         c.gradient_c2 = "500";
       },
       [](const ImportOptions& o) {
         EXPECT_EQ(o.import_gradient_tx_given, -1);
         EXPECT_DOUBLE_EQ(o.import_gradient_c1, -500);
         EXPECT_DOUBLE_EQ(o.import_gradient_c2, 500);
       }},
      {"fixed_tx",
       [](auto& c) {
         c.fixed_tx.select(1);
         c.fixed_tx_line = "-150.5";
         c.fixed_tx_station = "25";
       },
       [](const ImportOptions& o) {
         EXPECT_EQ(o.import_fixed_tx_electrode, 1);
         EXPECT_DOUBLE_EQ(o.import_fixed_tx_line, -150.5);
         EXPECT_DOUBLE_EQ(o.import_fixed_tx_station, 25);
       }},
      {"tx_and_rx_lines",
       [](auto& c) {
         c.tx_line_number[0] = "200n";
         c.rx_line_number[0] = "-150";
       },
       [](const ImportOptions&) {
         const ImportState& s = import_state();
         EXPECT_EQ(s.import_tx_dipole.Line, "200N");
         EXPECT_EQ(s.import_tx_dipole.Line2, "200N");
         EXPECT_EQ(s.import_tx_dipole.LineFixed, -1);
         EXPECT_EQ(s.import_rx_dipole.Line, "150S");
         EXPECT_DOUBLE_EQ(s.import_rx_dipole.LineNumber, -150);
         EXPECT_EQ(s.import_rx_dipole.Line2, "150S");
         EXPECT_EQ(s.import_rx_dipole.LineFixed, -1);
       }},
  };
  for (const DerivedCase& c : cases) {
    import_window_state().controls = new_import_window_controls();
    controls().tx_current[0].select(0);
    controls().tx_current[1].select(1);
    c.set(controls());
    EXPECT_TRUE(read_import_options(kCommandImport)) << c.name;
    c.check(import_options());
  }
  EXPECT_TRUE(texts().empty());
}

TEST_F(ImportCommandTest, PoleSpacingIsKeptWhenBlank) {
  import_options().import_pole_spacing = 25;
  EXPECT_TRUE(read_import_options(kCommandScan));
  EXPECT_FLOAT_EQ(import_options().import_pole_spacing, 25);
  controls().pole_spacing = "abc";
  EXPECT_TRUE(read_import_options(kCommandScan));
  EXPECT_FLOAT_EQ(import_options().import_pole_spacing, 0);
  controls().pole_spacing = "12.5";
  EXPECT_TRUE(read_import_options(kCommandScan));
  EXPECT_FLOAT_EQ(import_options().import_pole_spacing, 12.5f);
}

TEST_F(ImportCommandTest, DasDivisorsFollowTheDigitLists) {
  controls().das_controls_visible = true;
  controls().use_das_decode = true;
  run_import_command(kCommandScan);
  EXPECT_EQ(import_options().import_das_decode, -1);
  EXPECT_EQ(import_options().import_das_divisor, (std::array<int32_t, 2>{100, 10}));
  controls().das_decode_station_coordinates[0].select(2);
  controls().das_decode_station_coordinates[1].select(0);
  run_import_command(kCommandScan);
  EXPECT_EQ(import_options().import_das_divisor, (std::array<int32_t, 2>{1000, 10}));
  // Hidden, the box does not count.
  controls().das_controls_visible = false;
  run_import_command(kCommandScan);
  EXPECT_EQ(import_options().import_das_decode, 0);
}

// ---- window sets ----------------------------------------------------------------------

TEST_F(ImportCommandTest, ChosenWindowSetBecomesTheCurrentSet) {
  add_window_set("IP6 O'Brien", 3, 3);
  controls().import_time_windows.items = {"NA", "IP6 O'Brien (3)"};
  controls().import_time_windows.select(1);
  ASSERT_TRUE(read_import_options(kCommandScan));
  const processing::TimeWindowSet& set = processing::current_window_set();
  EXPECT_EQ(set.Name, "IP6 O'Brien");
  EXPECT_EQ(set.NumWindows, 3);
  EXPECT_EQ(set.Windows, (std::vector<float>{10, 20, 30}));
  EXPECT_EQ(import_options().import_window_count, 3);
  EXPECT_FLOAT_EQ(import_options().import_first_delay, 20);
  EXPECT_EQ(controls().mx_start, "450.000");
  EXPECT_EQ(controls().mx_end, "1100.000");
  // The Mx window of the run is the one the boxes held before the set was read.
  EXPECT_FLOAT_EQ(import_options().import_mx_start, 590);
}

TEST_F(ImportCommandTest, ItemWithoutBracketIsLookedUpByItsWholeText) {
  add_window_set("Plain", 2, 2);
  controls().import_time_windows.items = {"NA", "Plain"};
  controls().import_time_windows.select(1);
  EXPECT_TRUE(read_import_options(kCommandScan));
  EXPECT_EQ(processing::current_window_set().NumWindows, 2);
}

TEST_F(ImportCommandTest, ShortOrOversizedWindowBlobsAreRefused) {
  const std::pair<int32_t, int32_t> sets[] = {{5, 3}, {65, 65}};
  for (auto [count, stored] : sets) {
    prompt_->clear();
    const std::string name = "Set" + std::to_string(count);
    add_window_set(name, count, stored);
    controls().import_time_windows.items = {"NA", name + " (" + std::to_string(count) + ")"};
    controls().import_time_windows.select(1);
    EXPECT_FALSE(read_import_options(kCommandScan)) << name;
    EXPECT_EQ(texts(), std::vector<std::string>{"The specified time windows are not valid"});
  }
}

TEST_F(ImportCommandTest, NoWindowSetLeavesAnEmptyCurrentSet) {
  processing::current_window_set().NumWindows = 7;
  EXPECT_TRUE(read_import_options(kCommandScan));
  EXPECT_EQ(processing::current_window_set().NumWindows, 0);
  EXPECT_EQ(processing::current_window_set().Windows.size(), 64u);
}

// ---- runs -----------------------------------------------------------------------------

TEST_F(ImportCommandTest, ImportScansAndImportsEveryFileIntoTheFirstNode) {
  choose({"a.txt", "b.txt", "c.txt"});
  const int32_t node = add_node("Survey A");
  processing::NodeSelection& dialog = processing::processing_state().node_selection;
  dialog.selected_parent_key = "ID_" + std::to_string(node);
  int dialogs = 0;
  dialog.show_dialog = [&] {
    ++dialogs;
    util::util_state().dialog_cancelled = 0;
  };
  prompt_->queue_answer(Answer::Ok);
  run_import_command(kCommandImport);
  EXPECT_EQ(actions(), (std::vector<int32_t>{0, 1, 0, 1, 0, 1}));
  EXPECT_EQ(dialogs, 1);
  for (std::size_t i = 1; i < readers_.seen.size(); i += 2) EXPECT_EQ(readers_.seen[i].owner, node);
  const std::vector<std::pair<std::string, std::string>> expected{
      {"Readings Data Table", "File Imported: " + path("a.txt")},
      {"Readings Data Table", "File Imported: " + path("b.txt")},
      {"Readings Data Table", "File Imported: " + path("c.txt")}};
  EXPECT_EQ(audit_rows(), expected);
  EXPECT_EQ(import_window_state().import_reading_total, 3);
}

TEST_F(ImportCommandTest, FailedImportIsAuditedAsAFailure) {
  processing::processing_state().node_selection.show_dialog = [] {};  // cancelled
  run_import_command(kCommandImportWithoutScan);
  EXPECT_EQ(actions(), std::vector<int32_t>{});
  const std::vector<std::pair<std::string, std::string>> expected{
      {"Readings Data Table", "File Import Failed: " + path("a.txt")}};
  EXPECT_EQ(audit_rows(), expected);
}

TEST_F(ImportCommandTest, ScanCoversTheFirstFileOnly) {
  choose({"a.txt", "b.txt", "c.txt"});
  run_import_command(kCommandScan);
  ASSERT_EQ(actions(), std::vector<int32_t>{0});
  EXPECT_EQ(readers_.seen[0].path, path("a.txt"));
  EXPECT_TRUE(audit_rows().empty());
}

TEST_F(ImportCommandTest, ObliqueLinesAreScannedTwice) {
  controls().do_oblique_lines = true;
  run_import_command(kCommandScan);
  EXPECT_EQ(actions(), (std::vector<int32_t>{0, 0}));
}

TEST_F(ImportCommandTest, FailedScanStopsTheRun) {
  choose({"a.txt", "b.txt"});
  readers_.reader_status = -1;
  run_import_command(kCommandImport);
  EXPECT_EQ(actions(), std::vector<int32_t>{0});
  // A reader that gives no reason of its own leaves the message to what the file's lines
  // hold and the way in through the column import.
  EXPECT_EQ(texts(), std::vector<std::string>{
                         "Data import failed: The file a.txt could not be read as a Scintrex "
                         "IPR-12 or IP-2 file: its first lines are 2 lines of text, the first "
                         "\"S C I N T R E X\". " +
                         std::string(column_import_advice())});
  EXPECT_TRUE(audit_rows().empty());
  EXPECT_FALSE(controls().hourglass);
}

// ---- inversion merge ------------------------------------------------------------------

class LocationTableTest : public ImportCommandTest {
 protected:
  void make_table(const std::string& name, bool downhole) {
    db().Execute("CREATE TABLE [" + name +
                 "] (ID COUNTER, TxLine TEXT(32), RxLine TEXT(32), Tx2Line TEXT(32), "
                 "Rx2Line TEXT(32), C1 DOUBLE, C2 DOUBLE, P1 DOUBLE, P2 DOUBLE, C1X DOUBLE, "
                 "C1Y DOUBLE, C1Z DOUBLE, C2X DOUBLE, C2Y DOUBLE, C2Z DOUBLE, P1X DOUBLE, "
                 "P1Y DOUBLE, P1Z DOUBLE, P2X DOUBLE, P2Y DOUBLE, P2Z DOUBLE" +
                 (downhole ? ", DownholeDataType LONG" : "") + ")");
    db().GetTableDefs().Refresh();
  }
  void add_row(const std::string& name, const char* tx2, double c1x, int32_t downhole) {
    db().Execute("INSERT INTO [" + name +
                     "] (TxLine, RxLine, Tx2Line, Rx2Line, C1, C2, P1, P2, C1X, C1Y, C1Z, C2X, "
                     "C2Y, C2Z, P1X, P1Y, P1Z, P2X, P2Y, P2Z, DownholeDataType) VALUES ('100N', "
                     "'100N', ?, '100N', 0, 10, 20, 30, ?, 0, 0, 10, 0, 0, 20, 0, 0, 30, 0, 0, ?)",
                 {Value(std::string(tx2)), Value(c1x), Value(downhole)});
  }
};

TEST_F(LocationTableTest, YesOpensTheTableAndBuildsTheLocationList) {
  const std::string table = "UBC3D Locations Table";
  make_table(table, true);
  add_row(table, "200N", 5, 0);
  add_row(table, "100N", 1, 2);
  choose({"a.txt", "b.txt"});
  import_state().import_file_type = 103;
  prompt_->queue_answer(Answer::Yes);
  prompt_->queue_answer(Answer::Ok);
  run_import_command(kCommandScan);
  ASSERT_GE(texts().size(), 1u);
  EXPECT_EQ(texts()[0],
            "There is a UBC location lookup table defined. Do you want to use this to merge the "
            "inversion data with the existing data?");
  EXPECT_EQ(texts().back(), "Inversion data scan complete");
  const ImportOptions& o = import_options();
  EXPECT_EQ(o.import_use_location_table, -1);
  EXPECT_EQ(o.location_table_has_tx2, -1);
  EXPECT_EQ(o.location_table_has_rx2, 0);
  EXPECT_EQ(o.location_table_has_downhole, -1);
  EXPECT_EQ(db::inversion_locations_index().entry_count, 2);
  EXPECT_EQ(actions(), (std::vector<int32_t>{0, 0}));  // both files of the UBC result
}

TEST_F(LocationTableTest, SwappedTxAndRxExchangeTheFlags) {
  const std::string table = "UBC3D Locations Table";
  make_table(table, true);
  add_row(table, "200N", 5, 0);
  import_state().import_file_type = 104;
  import_options().import_swap_tx_rx = -1;
  prompt_->queue_answer(Answer::Yes);
  prompt_->queue_answer(Answer::Ok);
  run_import_command(kCommandScan);
  EXPECT_EQ(import_options().location_table_has_tx2, 0);
  EXPECT_EQ(import_options().location_table_has_rx2, -1);
}

TEST_F(LocationTableTest, CancelStopsAndNoLeavesTheTableUnused) {
  make_table("RESINV3D Locations Table", false);
  import_state().import_file_type = 107;
  controls().tx_line_number[0] = "100N";
  prompt_->queue_answer(Answer::Cancel);
  run_import_command(kCommandImport);
  EXPECT_EQ(texts(), std::vector<std::string>{
                         "There is a RESINV3D location lookup table defined. Do you want to use "
                         "this to merge the inversion data with the existing data?"});
  EXPECT_TRUE(readers_.calls.empty());
  prompt_->clear();
  prompt_->queue_answer(Answer::No);
  prompt_->queue_answer(Answer::Ok);
  run_import_command(kCommandScan);
  EXPECT_EQ(import_options().import_use_location_table, 0);
  EXPECT_EQ(actions(), std::vector<int32_t>{0});  // Res3dinv: one file
}

// The end of an inversion import says how many readings took the results: all the data
// read, or those a merge matched to their reading.
TEST_F(LocationTableTest, AnInversionImportSaysHowManyReadingsItStored) {
  const int32_t node = add_node("Survey A");
  processing::NodeSelection& dialog = processing::processing_state().node_selection;
  dialog.selected_parent_key = "ID_" + std::to_string(node);
  dialog.show_dialog = [] { util::util_state().dialog_cancelled = 0; };
  import_state().import_file_type = 107;
  controls().tx_line_number[0] = "100N";
  readers_.readings = 3;
  run_import_command(kCommandImport);
  EXPECT_EQ(texts().back(), "Inversion import complete: 3 readings stored");

  make_table("RESINV3D Locations Table", false);
  prompt_->clear();
  prompt_->queue_answer(Answer::Yes);
  readers_.stored = 2;
  run_import_command(kCommandImport);
  EXPECT_EQ(texts().back(), "Inversion import complete: 2 readings stored");
}

// ---- listing --------------------------------------------------------------------------

TEST_F(ImportCommandTest, DumpHeaderLine) {
  EXPECT_EQ(dump_header_line("line 100.dmp", {2, 3, 0}, util::day_number(2024, 3, 5)),
            "IP DATA FROM : line 100.dmp (TarrowView  V2.03) 05/03/2024");
}

// A name or a relative path is taken in the survey's folder; an absolute path stands.
TEST_F(ImportCommandTest, DumpPathIsWhereTheAnswerPutsIt) {
  const std::pair<const char*, const char*> cases[] = {
      {"a_dump.dat", "/data/survey/a_dump.dat"},
      {"  a_dump.dat ", "/data/survey/a_dump.dat"},
      {"../../etc/x.dat", "/etc/x.dat"},
      {"/tmp/y.dat", "/tmp/y.dat"},
      {"sub\\z.dat", "/data/survey/sub/z.dat"},
      {"/proc/self/fd/5", "/proc/self/fd/5"},
      {"", ""},
  };
  for (auto [answer, expected] : cases)
    EXPECT_EQ(dump_file_path("/data/survey/survey.mdb", answer), expected) << answer;
}

TEST_F(ImportCommandTest, ExportWritesOneListingLinePerReading) {
  find_reader("scintrex").read = [](ReaderCall& call) {
    for (int i = 0; i < 2; ++i) {
      ++call.reading_counter;
      if (call.action == kExportListing) scan_reading_hook(call.owner);
    }
  };
  prompt_->queue_input(std::string("a_dump.dat"));
  run_import_command(kCommandExportListing);
  const std::string listing = read_file("a_dump.dat");
  const std::string first_line = listing.substr(0, listing.find("\r\n"));
  EXPECT_TRUE(first_line.starts_with("IP DATA FROM : " + path("a.txt") + " (TarrowView  V"))
      << first_line;
  // The header and one line per reading.
  int lines = 0;
  for (std::size_t p = 0; (p = listing.find('\n', p)) != std::string::npos; ++p) ++lines;
  EXPECT_EQ(lines, 3);
  ASSERT_EQ(prompt_->shown().size(), 2u);
  EXPECT_EQ(prompt_->shown()[0].default_value, "a_dump.dat");
  EXPECT_EQ(texts().back(), "The listing of a.txt was written to " + path("a_dump.dat"));
  EXPECT_EQ(import_state().export_listing, nullptr);
}

// A listing typed with a folder is written in that folder, and the end message names the
// file; a name that is a folder is asked again.
TEST_F(ImportCommandTest, ListingIsWrittenWhereTheTypedPathSays) {
  find_reader("scintrex").read = [](ReaderCall& call) {
    ++call.reading_counter;
    if (call.action == kExportListing) scan_reading_hook(call.owner);
  };
  std::filesystem::create_directory(path("chosen"));
  prompt_->queue_input(path("chosen"));
  prompt_->queue_input(path("chosen") + "/listing.dat");
  run_import_command(kCommandExportListing);
  ASSERT_TRUE(std::filesystem::exists(path("chosen/listing.dat")));
  EXPECT_FALSE(std::filesystem::exists(path("listing.dat")));
  EXPECT_TRUE(read_file("chosen/listing.dat").starts_with("IP DATA FROM : "));
  const std::vector<std::string> shown = texts();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[1], "\"" + path("chosen") +
                          "\" names a folder, not a file: give the listing "
                          "a file name");
  EXPECT_EQ(shown[3], "The listing of a.txt was written to " + path("chosen") + "/listing.dat");
}

TEST_F(ImportCommandTest, ExistingListingIsKeptWhenTheUserSaysNo) {
  write_file("a_dump.dat", "old");
  prompt_->queue_input(std::string("a_dump.dat"));
  prompt_->queue_answer(Answer::No);
  run_import_command(kCommandExportListing);
  EXPECT_EQ(read_file("a_dump.dat"), "old");
  EXPECT_EQ(texts().back(), "The file " + path("a_dump.dat") + " already exists, overwrite it?");
  EXPECT_EQ(actions(), std::vector<int32_t>{0});
}

// The survey, its backup, its journal and its lock file, by their names or another one
// (a hard link), are never written over: the name is refused, saying which file it is,
// and asked again.
TEST_F(ImportCommandTest, ListingNeverReplacesTheSurveyOrItsOwnFiles) {
  const std::string survey_name = std::filesystem::path(file_).filename().string();
  const std::string base = std::filesystem::path(file_).stem().string();
  write_file(base + ".bak", "backup");
  write_file(survey_name + ".lock", "lock");
  write_file(survey_name + "-journal", "journal");
  std::filesystem::create_hard_link(file_, path("second_name.mdb"));
  const std::string of = " of the open survey database " + file_;
  const std::pair<std::string, std::string> cases[] = {
      {survey_name, "the open survey database"},
      {"second_name.mdb", "the open survey database"},
      {base + ".bak", "the backup" + of},
      {survey_name + ".lock", "the lock file" + of},
      {survey_name + "-journal", "the rollback journal" + of},
      {survey_name + "-wal", "the write-ahead journal" + of},
  };
  const auto survey_bytes = std::filesystem::file_size(file_);
  for (const auto& [name, what] : cases) {
    prompt_->clear();
    const std::string before = std::filesystem::exists(path(name)) ? read_file(name) : "";
    prompt_->queue_input(name);
    prompt_->queue_input(std::nullopt);
    run_import_command(kCommandExportListing);
    ASSERT_GE(texts().size(), 3u) << name;
    EXPECT_EQ(texts()[1], "The file " + path(name) + " is " + what + ": choose another name")
        << name;
    EXPECT_EQ(texts()[2], "Enter the output file name") << name;
    if (!before.empty() && name.find(".mdb") == std::string::npos) {
      EXPECT_EQ(read_file(name), before) << name;
    }
  }
  EXPECT_EQ(std::filesystem::file_size(file_), survey_bytes);
  // The survey is still a survey database with its tables.
  EXPECT_EQ(db().OpenRecordset("SELECT COUNT(*) AS N FROM [Readings Data Table]")
                .Fields("N")
                .value()
                .as_long(),
            0);
}

}  // namespace
}  // namespace orvex::import
