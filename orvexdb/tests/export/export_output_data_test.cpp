// "Output Data" of the output window: the checks in their order (one message, no
// writer), what the window's edited options hold after a press that passes, what a press
// leaves behind where it stops (the folder, the database copy, the inversion definitions, the
// audit row and the settings), and the writer it runs. The writers of other areas are
// recording doubles in their slots.
#include "output_data_test_support.h"

#include "export/output_writer_table.h"
#include "export/output_file.h"
#include "export/twod/r2/r2_section.h"
#include "db/survey_database.h"
#include "processing/processing_state.h"
#include "util/runtime/program_preferences.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvex::output {
namespace {

using kestrine::dao::Value;
using kestrine::prompt::Answer;
using press_testing::OutputDataTest;
using Code = OutputFormatCode;
namespace fs = std::filesystem;
constexpr const char* kOneLine = press_testing::kOneLine;

// The window's list is the table in order, every record reaching it under its own name,
// and an item's index is its code, as the window's selection and stored choice need.
TEST(OutputFormatRecords, TheFormatListIsTheTableWithCodesRunningFromZero) {
  const OutputWriterTable writers = output_writers();
  const std::vector<FormatListItem> items = output_format_list();
  ASSERT_EQ(items.size(), writers.size());
  for (size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(items[i].text);
    EXPECT_EQ(code_number(items[i].code), static_cast<int32_t>(i));
    EXPECT_EQ(items[i].code, writers[i]->code);
    EXPECT_EQ(items[i].text, writers[i]->name);
    EXPECT_EQ(find_output_writer(items[i].code), writers[i]);
  }
}

// The codes the window stores and the inversion definition file keeps: each format
// keeps its number and its list text, whatever formats are added.
TEST(OutputFormatRecords, EachFormatKeepsItsStoredCodeAndText) {
  const struct {
    Code code;
    int32_t number;
    const char* text;
  } kept[] = {
      {Code::GeosoftAmira, 0, "Geosoft/AMIRA"},
      {Code::UbcIp2d, 1, "UBC IP2D"},
      {Code::UbcIp3d, 2, "UBC IP3D"},
      {Code::Res2dinv, 3, "Brask Res2dInv"},
      {Code::Res3dinv, 4, "Brask Res3dInv"},
      {Code::Zonge, 5, "Zonge"},
      {Code::Gpx, 6, "GPX"},
      {Code::OndrelR2, 7, "Ondrel R2 inversion"},
      {Code::ResistivityImager2d, 8, "ResistivityImager2D"},
      {Code::ElrecBinary, 9, "Elrec binary"},
      {Code::AsegGdf, 10, "ASEG GDF"},
      {Code::E3dCsem, 11, "E3D CSEM "},
      {Code::AsegEsf, 12, "ASEG ESF"},
  };
  for (const auto& k : kept) {
    SCOPED_TRACE(k.text);
    EXPECT_EQ(code_number(k.code), k.number);
    const OutputWriter* w = find_output_writer(k.code);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->name, k.text);
  }
}

// ---- One message, then nothing -------------------------------------------------------

struct RefusalCase {
  const char* name;
  Code code;
  std::function<void(OutputDataTest&)> change;
  const char* message;  // nullptr: the press passes and runs the writer
};

TEST_F(OutputDataTest, EachCheckRefusesWithOneMessageAndRunsNoWriter) {
  auto controls = [](OutputDataTest& t) -> OutputWindowControls& { return t.window.controls; };
  const RefusalCase cases[] = {
      {"no format", Code::Zonge, [&](auto& t) { controls(t).command.output_format.index = -1; },
       "You have not selected the output format"},
      {"no coordinates", Code::Zonge, [&](auto& t) { controls(t).output_coordinates.index = -1; },
       "You have not selected the output coordinates"},
      {"RIP Zonge", Code::Zonge, [](auto& t) { t.set_array("RIP", 9); },
       "RIP data can only be output using Geoaoft format"},
      {"RIP local", Code::GeosoftAmira, [](auto& t) { t.set_array("RIP", 9); },
       "RIP data can only be output using map coordinates"},
      {"RIP map", Code::GeosoftAmira,
       [&](auto& t) {
         t.set_array("RIP", 9);
         controls(t).output_coordinates.index = 1;
       },
       nullptr},
      {"no Mx start", Code::Zonge, [&](auto& t) { controls(t).mx_start = " "; },
       "You have not specified an Mx start time"},
      {"Mx end text", Code::Zonge, [&](auto& t) { controls(t).mx_end = "ten"; },
       "You have not specified an Mx end time"},
      {"Mx 5/4", Code::Zonge,
       [&](auto& t) { controls(t).mx_start = "5", controls(t).mx_end = "4"; },
       "The Mx times are not valid"},
      {"Mx 0/-1", Code::Zonge,
       [&](auto& t) { controls(t).mx_start = "0", controls(t).mx_end = "-1"; },
       "The Mx times are not valid"},
      {"Mx -1/0", Code::Zonge,
       [&](auto& t) { controls(t).mx_start = "-1", controls(t).mx_end = "0"; }, nullptr},
      {"N-level 4/3", Code::Zonge,
       [&](auto& t) {
         controls(t).command.minimum_nlevel = "4";
         controls(t).command.maximum_nlevel = "3";
       },
       "The minimum N-level must be less than the maximum"},
      {"N-level 3/3", Code::Zonge,
       [&](auto& t) {
         controls(t).command.minimum_nlevel = "3";
         controls(t).command.maximum_nlevel = "3";
       },
       nullptr},
      {"N-level 4/empty", Code::Zonge, [&](auto& t) { controls(t).command.minimum_nlevel = "4"; },
       nullptr},
      {"N-level max text", Code::Zonge, [&](auto& t) { controls(t).command.maximum_nlevel = "x"; },
       "The maximum N-level is invalid"},
      {"pseudodepth max 0", Code::Zonge,
       [&](auto& t) { controls(t).command.maximum_pseudodepth = "0"; },
       "The maximum pseudodepth must be positive"},
      {"pseudodepth 20/10", Code::Zonge,
       [&](auto& t) {
         controls(t).command.minimum_pseudodepth = "20";
         controls(t).command.maximum_pseudodepth = "10";
       },
       "The minimum pseudodepth must be less than the maximum"},
      {"clip invalid", Code::Zonge,
       [](auto& t) {
         t.window.edited_options().clip_to_limits = -1;
         t.window.edited_options().clip_limits_valid = 0;
       },
       "The output limits are not valid"},
      {"clip invalid, off", Code::Zonge,
       [](auto& t) {
         t.window.edited_options().clip_to_limits = 0;
         t.window.edited_options().clip_limits_valid = 0;
       },
       nullptr},
      {"no data type", Code::Zonge, [&](auto& t) { controls(t).data_type.index = -1; },
       "You have not specified the survey data type to export"},
      {"no array type", Code::Zonge, [&](auto& t) { controls(t).array_type.index = -1; },
       "You have not specified the array data type to export"},
      {"All IP GPX", Code::Gpx, [](auto& t) { t.set_array("All IP Data", 0); },
       "You must select a specific array type for GPX data export"},
      {"All IP UBC IP2D", Code::UbcIp2d, [](auto& t) { t.set_array("All IP Data", 0); },
       "You must select a specific array type for UBC IP2D data export"},
      {"All IP Zonge", Code::Zonge, [](auto& t) { t.set_array("All IP Data", 0); }, nullptr},
      {"All IP E3D", Code::E3dCsem, [](auto& t) { t.set_array("All IP Data", 0); }, nullptr},
      {"TEM Elrec", Code::ElrecBinary, [](auto& t) { t.set_array("TEM", 4); },
       "TEM data is not valid for Elrec binary data export"},
      {"Pole-Pole Elrec", Code::ElrecBinary, [](auto& t) { t.set_array("Pole-Pole", 5); }, nullptr},
      {"MMR ASEG ESF", Code::AsegEsf, [](auto& t) { t.set_array("MMR", 6); },
       "MMR is not valid for ASEG-ESF data export"},
      {"downhole ASEG GDF", Code::AsegGdf, [](auto& t) { t.set_array("Downhole Pole-Pole", 7); },
       "Downhole data is not valid for ASEG-GDF data export"},
      {"copy without folder name", Code::Zonge,
       [&](auto& t) { controls(t).command.output_copy_of_database = 1; },
       "You must specify the output folder for the data export when copying the database"},
      {"no line", Code::Zonge, [&](auto& t) { controls(t).line_number.index = -1; },
       "You have not specified which line number to export"},
      {"no window set", Code::Zonge, [&](auto& t) { controls(t).time_windows.index = -1; },
       "You have not specified which time windows to use"},
      // Only IP reads the Mx interval and the window set: a resistivity export needs neither.
      {"resistivity only", Code::GeosoftAmira,
       [&](auto& t) {
         controls(t).output_data.index = 1;
         controls(t).mx_start = controls(t).mx_end = "";
         controls(t).time_windows.clear();
       },
       nullptr},
      {"resistivity only, Mx text", Code::Zonge,
       [&](auto& t) {
         controls(t).output_data.index = 1;
         controls(t).mx_start = "ten";
       },
       nullptr},
      {"resistivity and IP without an Mx interval", Code::GeosoftAmira,
       [&](auto& t) {
         controls(t).output_data.index = 0;
         controls(t).mx_start = controls(t).mx_end = "";
       },
       "You have not specified an Mx start time"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    fresh(c.code);
    c.change(*this);
    expect_press(c.message);
  }
}

// ---- The edited options after a press that passes -----------------------------------

TEST_F(OutputDataTest, OptionsHoldWhatThePressRead) {
  ready(Code::Zonge);
  window.dipole_values = {10, 20, 40};
  window.dipole_selected = {false, true, true};
  window.selected_dipole_count = 2;
  window.controls.data_type.index = 1;
  window.controls.output_time_windows.index = 1;
  window.controls.component.index = 1;
  window.controls.command.apply_data_mask = 1;
  // The display's types are the node's it shows: the press chose its own for its request.
  view::view_state().display_data_type = 1;
  view::view_state().display_survey_type = 4;
  ASSERT_EQ(press(), std::vector<std::string>{});
  const OutputOptions& o = window.edited_options();
  EXPECT_EQ(o.apply_data_mask, -1);
  EXPECT_EQ(o.rx_dipole, 20.0f);
  EXPECT_EQ(o.max_n_level, -99999.0f);
  EXPECT_EQ(o.min_n_level, -99999.0f);
  EXPECT_EQ(o.max_pseudodepth, -99999.0f);
  EXPECT_EQ(o.min_pseudodepth, -99999.0f);
  EXPECT_EQ(o.time_window_set_id, 7);
  EXPECT_EQ(o.component, "Ex");
  EXPECT_EQ(o.format_code, 5);
  EXPECT_EQ(view::view_state().display_data_type, 1);
  EXPECT_EQ(view::view_state().display_survey_type, 4);
  EXPECT_EQ(processing::current_window_set().MxStart, 10.0f);
  EXPECT_EQ(processing::current_window_set().MxEnd, 100.0f);
  EXPECT_EQ(written_folder, out_ + "/");

  // "All Time Windows", "All Components" and no dipole chosen.
  window.controls.output_time_windows.index = 0;
  window.controls.component.index = 0;
  window.selected_dipole_count = 0;
  ASSERT_EQ(press(), std::vector<std::string>{});
  EXPECT_EQ(o.time_window_set_id, 0);
  EXPECT_EQ(o.component, "");
  EXPECT_EQ(o.rx_dipole, -99999.0f);
}

TEST_F(OutputDataTest, FlagValuesAndLineFlagsFollowTheirRules) {
  struct Case {
    Code code;
    int32_t average, inversion_results, line_index;
    int16_t flag_values;
    int32_t separate_lines, line_folders, merged_cr;
  };
  const Case cases[] = {
      {Code::GeosoftAmira, 0, 0, 1, -1, 0, 0, 0}, {Code::GeosoftAmira, 1, 0, 1, 0, 0, 0, 1},
      {Code::GeosoftAmira, 0, 1, 0, 0, 1, 1, 0},  {Code::Zonge, 0, 0, 0, 0, 1, 1, 0},
      {Code::AsegGdf, 0, 0, 1, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(code_number(c.code));
    ready(c.code);
    OutputCommandControls& command = window.controls.command;
    command.output_flag_values = 1;
    command.output_average = c.average;
    command.output_inversion_results = c.inversion_results;
    window.controls.line_number.index = c.line_index;
    ASSERT_EQ(press(), std::vector<std::string>{});
    EXPECT_EQ(window.edited_options().output_flag_values, c.flag_values);
    EXPECT_EQ(window.edited_options().separate_lines, c.separate_lines);
    EXPECT_EQ(window.edited_options().line_folders, c.line_folders);
    EXPECT_EQ(window.edited_options().merged_cr_data, c.merged_cr);
  }
}

// ---- The writer, the inversion definitions and the audit row --------------------------

// Every record of the table: a press runs its writer once (and, where the format has
// them, the old routines when they are chosen), after writing the definitions.
TEST_F(OutputDataTest, EachFormatRunsItsOneWriterAfterWritingTheDefinitions) {
  const std::string line = kOneLine;
  for (const OutputWriter* w : output_writers()) {
    for (const int32_t old_routines : {0, 1}) {
      if (old_routines == 1 && !w->reads(OutputOption::OldRoutines)) continue;
      SCOPED_TRACE(std::string(w->name) + (old_routines == 1 ? " (old routines)" : ""));
      ready(w->code);
      window.controls.command.use_old_versions = old_routines;
      ASSERT_EQ(press(), std::vector<std::string>{});
      EXPECT_EQ(calls, std::vector<std::string>{std::string(w->name) +
                                                (old_routines == 1 ? " (old routines)" : "") + ":" +
                                                line});
      // Once per export: the UBC 3-D writers write them after their mesh set-up (their
      // doubles here write nothing).
      EXPECT_EQ(saved_definitions, w->code == Code::UbcIp3d ? std::vector<std::string>{}
                                                            : std::vector<std::string>{inp()});
      EXPECT_EQ(audit_rows().back(),
                std::make_pair(std::string("Output"), "Data output in " + std::string(w->name) +
                                                          " format to: " + out_ + "/"));
    }
  }
  // The formats that have old routines are these.
  EXPECT_TRUE(find_output_writer(Code::UbcIp3d)->reads(OutputOption::OldRoutines));
  EXPECT_TRUE(find_output_writer(Code::Res3dinv)->reads(OutputOption::OldRoutines));
}

TEST_F(OutputDataTest, LateRefusalsWriteNoDefinitionsAndNoAuditRow) {
  // The checks that come after the definitions are read from the window: a refused press
  // is no output, writes no definitions file and leaves no "Data output in" row.
  struct LateRefusal {
    const char* name;
    Code code;
    std::function<void(OutputDataTest&)> change;
    const char* message;
  };
  const LateRefusal cases[] = {
      {"no line", Code::Res2dinv, [](auto& t) { t.window.controls.line_number.index = -1; },
       "You have not specified which line number to export"},
      {"no window set", Code::Zonge, [](auto& t) { t.window.controls.time_windows.index = -1; },
       "You have not specified which time windows to use"},
      {"map coordinates", Code::UbcIp2d,
       [](auto& t) { t.window.controls.output_coordinates.index = 1; },
       "You can only export UBC 2D data using Local coordinates"},
      {"all lines without folders", Code::UbcIp2d,
       [](auto& t) {
         t.window.controls.line_number.index = 0;
         t.window.controls.command.output_line_to_directory = 0;
       },
       "You can only export All Lines for UBC 2D data output when outputting to a directory"},
      {"Res3dinv options", Code::Res3dinv,
       [](auto& t) {
         t.window.controls.command.res3d_uniform_mesh = 1;
         t.window.controls.command.res3d_trapezoidal_mesh = 1;
       },
       "The uniform mesh option is not valid when creating a trapezoidal mesh"},
      {"inversion errors", Code::Res2dinv,
       [](auto& t) { t.window.controls.errors.mx_percent = "x"; }, nullptr},
  };
  for (const LateRefusal& c : cases) {
    SCOPED_TRACE(c.name);
    fresh(c.code);
    c.change(*this);
    const size_t audit_count = audit_rows().size();
    const std::vector<std::string> shown = press();
    ASSERT_EQ(shown.size(), 1u);
    if (c.message) {
      EXPECT_EQ(shown[0], c.message);
    }
    EXPECT_EQ(calls, std::vector<std::string>{});
    EXPECT_EQ(saved_definitions, std::vector<std::string>{});
    EXPECT_EQ(audit_rows().size(), audit_count);
  }

  // The same press with the choice mended runs, and records its one row.
  fresh(Code::UbcIp2d);
  const size_t before_run = audit_rows().size();
  EXPECT_EQ(press(), std::vector<std::string>{});
  EXPECT_EQ(calls, std::vector<std::string>{std::string("UBC IP2D:") + kOneLine});
  ASSERT_EQ(audit_rows().size(), before_run + 1);
  EXPECT_EQ(
      audit_rows().back(),
      std::make_pair(std::string("Output"), "Data output in UBC IP2D format to: " + out_ + "/"));

  // A rounding refusal comes after the definitions and before the audit row.
  const size_t audit_count = audit_rows().size();
  ready(Code::Res2dinv);
  window.controls.command.coordinate_rounding_x = "0";
  EXPECT_EQ(press(), std::vector<std::string>{"The X coordinate rounding must be positive"});
  EXPECT_EQ(saved_definitions, std::vector<std::string>{});
  EXPECT_EQ(audit_rows().size(), audit_count);

  // A refusal before the folder step leaves no folder, no definitions and no audit row.
  ready(Code::Res2dinv);
  window.controls.command.directory_name = "early";
  window.controls.command.cell_split = "";
  EXPECT_EQ(press(),
            std::vector<std::string>{"You have not specified the dipole cell split value"});
  EXPECT_FALSE(fs::exists(fs::path(out_) / "early"));
  EXPECT_EQ(saved_definitions, std::vector<std::string>{});
  EXPECT_EQ(audit_rows().size(), audit_count);

  // Map coordinates for the 2-D formats.
  ready(Code::OndrelR2);
  window.controls.output_coordinates.index = 1;
  EXPECT_EQ(press(), std::vector<std::string>{
                         "You can only export Local coordinates to Ondrel 2D/ResistivityImager2D"});
  EXPECT_EQ(calls, std::vector<std::string>{});
}

// A survey without drillhole collars holds surface lines only: R2 and ResistivityImager2D
// refuse it, saying what they need and what writes such lines, before the press makes
// its folder or writes its definitions file.
TEST_F(OutputDataTest, ASurveyWithoutCollarsIsRefusedForR2BeforeAnyFile) {
  db::close_table_recordset(survey().drillhole_collars);
  for (const Code code : {Code::OndrelR2, Code::ResistivityImager2d}) {
    SCOPED_TRACE(code_number(code));
    ready(code);
    window.controls.command.directory_name = "run";
    const size_t audit_count = audit_rows().size();
    EXPECT_EQ(press(), std::vector<std::string>{std::string(kR2NeedsCollars)});
    EXPECT_EQ(calls, std::vector<std::string>{});
    EXPECT_EQ(saved_definitions, std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(fs::path(out_) / "run"));
    EXPECT_EQ(audit_rows().size(), audit_count);
  }
  // The formats the refusal names write the same survey.
  for (const Code code : {Code::Res2dinv, Code::UbcIp2d}) {
    SCOPED_TRACE(code_number(code));
    ready(code);
    EXPECT_EQ(press(), std::vector<std::string>{});
    EXPECT_EQ(calls.size(), 1u);
  }
}

TEST_F(OutputDataTest, ThreeDimensionalFormatsNeedNoLineOrWindowChoice) {
  for (const Code code : {Code::UbcIp3d, Code::Res3dinv}) {
    SCOPED_TRACE(code_number(code));
    ready(code);
    window.controls.line_number.index = -1;
    window.controls.time_windows.index = -1;
    window.controls.output_coordinates.index = 1;
    EXPECT_EQ(press(), std::vector<std::string>{});
    EXPECT_EQ(calls.size(), 1u);
  }
}

// The rounding boxes as the window opens them hold values every writer that reads them
// accepts.
TEST_F(OutputDataTest, TheDefaultRoundingsAreAccepted) {
  for (const Code code :
       {Code::UbcIp2d, Code::UbcIp3d, Code::Res2dinv, Code::Res3dinv, Code::OndrelR2}) {
    SCOPED_TRACE(code_number(code));
    ready(code);
    const OutputCommandControls defaults;
    window.controls.command.coordinate_rounding_x = defaults.coordinate_rounding_x;
    window.controls.command.coordinate_rounding_y = defaults.coordinate_rounding_y;
    window.controls.command.elevation_rounding = defaults.elevation_rounding;
    window.controls.command.output_line_to_directory = 1;
    expect_press(nullptr);
    EXPECT_GT(window.edited_options().x_rounding, 0);
    EXPECT_GT(window.edited_options().y_rounding, 0);
  }
}

TEST_F(OutputDataTest, AFailureOfTheWriterIsReportedOnce) {
  ready(Code::GeosoftAmira);
  writer_failure = "the disk is full";
  EXPECT_EQ(press(), std::vector<std::string>{
                         "An error occurred while outputting the data: the disk is full"});
}

// A run that fails after it has written some of its files, or one whose writer stops,
// leaves the output folder as it was: what it wrote is never put in place.
TEST_F(OutputDataTest, AFailedOrStoppedRunWritesNothing) {
  for (const bool fails : {true, false}) {
    SCOPED_TRACE(fails ? "failed" : "stopped");
    ready(Code::GeosoftAmira);
    writer_failure.reset();
    if (fails) writer_failure = "the disk is full";
    writer_work = [&] {
      OutputFile part(fs::path(out_) / "part.dat");
      part.write_line("the first half");
      part.finish();
      if (!fails) throw OutputError("stopped");
    };
    press();
    EXPECT_FALSE(fs::exists(fs::path(out_) / "part.dat"));
  }
  writer_work = nullptr;
  writer_failure.reset();
  // The same writer that ends well puts its file in place.
  ready(Code::GeosoftAmira);
  writer_work = [&] {
    OutputFile part(fs::path(out_) / "part.dat");
    part.write_line("whole");
    part.finish();
  };
  EXPECT_EQ(press(), std::vector<std::string>{});
  EXPECT_TRUE(fs::exists(fs::path(out_) / "part.dat"));
  writer_work = nullptr;
}

// A press that rewrites much of the survey leaves the write-back of the journal to the
// window's idle step, which runs beside the window, whether its writer ends or fails.
TEST_F(OutputDataTest, APressLeavesItsWriteBackToTheIdleStep) {
  // More pages than the engine's checkpoint at commit waits for (1,000).
  db().Execute("CREATE TABLE Big (Label TEXT(64), Padding MEMO)");
  db().Checkpoint();
  const auto in_file_alone = [&](const char* label) {
    const fs::path alone = path("alone.mdb");
    kestrine::dao::Database::DeleteDatabaseFile(alone);
    fs::copy_file(file_, alone);  // without its journal
    kestrine::dao::Database copy = kestrine::dao::Database::Open(alone, true);
    auto rs = copy.OpenRecordset("SELECT COUNT(*) FROM Big WHERE Label = ?", {Value(label)});
    return rs.Fields(0).value().as_long();
  };
  for (const char* label : {"written", "failed"}) {
    SCOPED_TRACE(label);
    ready(Code::GeosoftAmira);
    writer_failure.reset();
    if (std::string(label) == "failed") writer_failure = "the disk is full";
    writer_work = [&] {
      db().BeginTrans();
      for (int i = 0; i < 1'100; ++i)
        db().Execute("INSERT INTO Big (Label, Padding) VALUES (?, ?)",
                     {Value(label), Value(std::string(15'000, 'p'))});
      db().CommitTrans();
    };
    press();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(db().CheckpointDue());
    EXPECT_EQ(in_file_alone(label), 0);
    db::checkpoint_survey_when_idle();
    db().AwaitCheckpoint();
    EXPECT_FALSE(db().CheckpointDue());
    EXPECT_EQ(in_file_alone(label), 1'100);
  }
}

// The UBC records read the window's UBC controls into their definitions before their
// writer runs: a failure there stops the press before any file.
TEST_F(OutputDataTest, TheUbcRecordsReadTheirControlsBeforeTheirWriter) {
  for (const Code code : {Code::UbcIp2d, Code::UbcIp3d}) {
    SCOPED_TRACE(code_number(code));
    auto refuse = [this](const char* name) {
      return [this, name](int16_t i, const auto&... /*panel*/) {
        calls.push_back(name + std::to_string(i));
        throw std::runtime_error("the controls could not be read");
      };
    };
    helpers_.unload_ubc_davo2z = refuse("unload_ubc_davo2z:");
    helpers_.unload_ubc_dcip3d = refuse("unload_ubc_dcip3d:");
    window = program_window();
    ready(code);
    EXPECT_EQ(press(), std::vector<std::string>{"An error occurred while outputting the data: "
                                                "the controls could not be read"});
    EXPECT_EQ(calls, std::vector<std::string>{code == Code::UbcIp2d ? "unload_ubc_davo2z:0"
                                                                    : "unload_ubc_dcip3d:0"});
    for (const auto& entry : fs::recursive_directory_iterator(out_))
      EXPECT_TRUE(entry.is_directory()) << entry.path();
  }
}

TEST_F(OutputDataTest, InversionErrorsAreCheckedForTheFormatsThatWriteThem) {
  struct Case {
    Code code;
    int32_t include_errors;
    bool checked;
  };
  const Case cases[] = {{Code::UbcIp2d, 0, true},
                        {Code::Res2dinv, 0, true},
                        {Code::Res3dinv, 0, false},
                        {Code::Res3dinv, 1, true},
                        {Code::Zonge, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(code_number(c.code));
    ready(c.code);
    window.controls.errors.mx_percent = "x";
    window.controls.command.res3d_include_errors = c.include_errors;
    const std::vector<std::string> shown = press();
    EXPECT_EQ(shown.size(), c.checked ? 1u : 0u);
    EXPECT_EQ(calls.empty(), c.checked);
  }
}

// ---- The output folder and the database copy ------------------------------------------

TEST_F(OutputDataTest, TheSubFolderIsMadeOneLevelDeep) {
  helpers_.save_inversion_parameters = [this](const std::string& p, const DefinitionWindowValues&) {
    saved_definitions.push_back(p);
    std::ofstream(p) << "definitions";
  };
  window = recording_window();
  ready(Code::Zonge);
  window.controls.command.directory_name = " run1 ";
  EXPECT_EQ(press(), std::vector<std::string>{});
  EXPECT_TRUE(fs::is_directory(fs::path(out_) / "run1"));
  EXPECT_EQ(saved_definitions, std::vector<std::string>{out_ + "/run1/Orvexdb_output.inp"});

  // A press that leaves the folder it made empty (the writer wrote nothing) takes it
  // away again; one that was there before stays.
  ready(Code::UbcIp3d);
  window.controls.command.directory_name = "run2";
  EXPECT_EQ(press(), std::vector<std::string>{});
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_FALSE(fs::exists(fs::path(out_) / "run2"));
  fs::create_directories(fs::path(out_) / "run2");
  EXPECT_EQ(press(), std::vector<std::string>{});
  EXPECT_TRUE(fs::is_directory(fs::path(out_) / "run2"));

  window.controls.command.directory_name = "a/b";
  const std::vector<std::string> shown = press();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rfind("An error occurred while outputting the data: ", 0), 0u) << shown[0];
  EXPECT_FALSE(fs::exists(fs::path(out_) / "a"));
  EXPECT_EQ(calls, std::vector<std::string>{});
}

TEST_F(OutputDataTest, TheDatabaseCopyLiesBesideTheFilesWhileTheSurveyStaysOpen) {
  const int32_t node = add_node("Line 100N");
  add_reading(node, 12.5);
  ready(Code::Zonge);
  window.controls.command.output_copy_of_database = 1;
  window.controls.command.directory_name = "copy";
  const fs::path target = fs::path(out_) / "copy" / fs::path(file_).filename();

  EXPECT_EQ(press(), std::vector<std::string>{});
  ASSERT_TRUE(fs::exists(target));
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_EQ(count_rows_in(target), 1);
  // The survey database was never closed.
  EXPECT_TRUE(survey().open);
  EXPECT_EQ(stored_rows(node).size(), 1u);

  // An existing copy: No ends the press without a word and keeps the file; Yes
  // replaces it with the present content.
  add_reading(node, 30.0);
  EXPECT_EQ(press(Answer::No),
            std::vector<std::string>{"The output database file already, exists, overwrite?"});
  EXPECT_EQ(calls, std::vector<std::string>{});
  EXPECT_EQ(count_rows_in(target), 1);
  EXPECT_EQ(press(Answer::Yes),
            std::vector<std::string>{"The output database file already, exists, overwrite?"});
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_EQ(count_rows_in(target), 2);
  EXPECT_EQ(stored_rows(node).size(), 2u);
}

TEST_F(OutputDataTest, ACopyOntoTheOpenDatabaseIsRefusedBeforeAnyQuestion) {
  const int32_t node = add_node("Line 100N");
  add_reading(node, 12.5);
  ready(Code::Zonge);
  window.controls.output_folder = fs::path(file_).parent_path().string();
  window.controls.command.output_copy_of_database = 1;
  window.controls.command.directory_name = ".";
  EXPECT_EQ(press(), std::vector<std::string>{"The output folder holds the open survey database "
                                              "itself: choose another folder for its copy"});
  EXPECT_EQ(calls, std::vector<std::string>{});
  EXPECT_TRUE(survey().open);
  EXPECT_EQ(stored_rows(node).size(), 1u);
}

// The writers read the program's preferences from the request alone: the press takes the
// error terms the window keeps (a format that checks no error box runs with them), the
// averaging, the decoupling and the electrode prefixes once, and a preference changed
// while the run goes on does not reach it.
TEST_F(OutputDataTest, ThePressHandsThePreferencesTheWritersUseInTheRequest) {
  util::ProgramPreferences& p = util::program_preferences();
  p.AveragingMethod = 1;
  p.DecouplingMethod = 2;
  p.geosoft_current_prefix = "Tx";
  p.geosoft_potential_prefix = "Rx";
  p.res_error_method = 1;
  p.res_error_percent = 4, p.res_error_floor = 3;
  p.mx_error_percent = 2, p.mx_error_floor = 0.5f;
  output_window_state().error_definitions.ubc_swap_electrodes = -1;
  output_window_state().error_definitions.ignore_database_errors = -1;
  ready(Code::Zonge);
  writer_work = [] { util::program_preferences().mx_error_percent = 9; };
  ASSERT_EQ(press(), std::vector<std::string>{});
  writer_work = nullptr;
  ASSERT_EQ(written_options.size(), 1u);
  const OutputOptions& o = written_options[0];
  EXPECT_EQ(o.averaging_method, 1);
  EXPECT_EQ(o.decoupling_method, 2);
  EXPECT_EQ(o.geosoft_current_prefix, "Tx");
  EXPECT_EQ(o.geosoft_potential_prefix, "Rx");
  EXPECT_EQ(o.errors.res_error_method, 1);
  EXPECT_EQ(o.errors.res_error_percent, 4);
  EXPECT_EQ(o.errors.res_error_floor, 3);
  EXPECT_EQ(o.errors.mx_error_percent, 2);
  EXPECT_EQ(o.errors.mx_error_floor, 0.5f);
  EXPECT_EQ(o.errors.ubc_swap_electrodes, -1);
  EXPECT_EQ(o.errors.ignore_database_errors, -1);
  // A press that checks no error box stores no default: the change made meanwhile stays.
  EXPECT_EQ(p.mx_error_percent, 9);
}

// ---- Checks, questions, then writes ----------------------------------------------------

// Every file under the folder with its bytes: what a press must leave as it was.
std::map<std::string, std::string> folder_files(const fs::path& folder) {
  std::map<std::string, std::string> files;
  if (!fs::exists(folder)) return files;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(e.path(), folder).generic_string();
    if (e.is_directory()) {
      files[name + "/"] = "";
    } else {
      std::ifstream in(e.path(), std::ios::binary);
      files[name] = std::string(std::istreambuf_iterator<char>(in), {});
    }
  }
  return files;
}

// A press that is refused, cancelled at a question or fails has stored no setting, no
// default and no file: the checks only check, the questions come before the writes, and
// the settings and defaults are stored once the run's files are in place.
TEST_F(OutputDataTest, ARefusedCancelledOrFailedPressChangesNoSettingAndNoFile) {
  const int32_t node = add_node("Line 100N");
  add_reading(node, 12.5);
  const fs::path settings = path("config");
  const fs::path copy_target = fs::path(out_) / "copy" / fs::path(file_).filename();
  struct Case {
    const char* name;
    std::function<void(OutputDataTest&)> change;
    std::optional<Answer> answer;
  };
  const Case cases[] = {
      {"the chargeability weighting refused after the mesh",
       [](OutputDataTest& t) {
         t.window.controls.ubc_weighting = 1;
         t.window.controls.weighting = {"4,2", "0"};
       },
       std::nullopt},
      {"a later check refused after the folder's",
       [](OutputDataTest& t) { t.window.controls.output_coordinates.index = 1; }, std::nullopt},
      {"the error scale radius refused after the error terms",
       [](OutputDataTest& t) { t.window.controls.output_errors.distance_radius = "-1"; },
       std::nullopt},
      {"the survey copy's question answered No",
       [&](OutputDataTest& t) {
         t.window.controls.command.output_copy_of_database = 1;
         t.window.controls.command.directory_name = "copy";
         fs::create_directories(copy_target.parent_path());
         std::ofstream(copy_target) << "an older copy";
       },
       Answer::No},
      {"the replace question answered No",
       [](OutputDataTest& t) {
         std::ofstream(fs::path(t.out_) / "part.dat") << "older";
         t.writer_work = [&t] {
           OutputFile part(fs::path(t.out_) / "part.dat");
           part.write_line("newer");
           part.finish();
         };
       },
       Answer::No},
      {"a writer that fails", [](OutputDataTest& t) { t.writer_failure = "the disk is full"; },
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh(Code::UbcIp2d);
    writer_work = nullptr;
    writer_failure.reset();
    // Values that differ from every stored one: a store would show.
    window.controls.command.directory_name = "sub";
    window.controls.depth_mesh = {"3", "12", "1.5"};
    window.controls.errors.mx_percent = "7";
    window.controls.output_errors.fix_vp_sign = 1;
    c.change(*this);
    const std::map<std::string, std::string> settings_before = folder_files(settings);
    const std::map<std::string, std::string> out_before = folder_files(out_);
    const util::ProgramPreferences preferences = util::program_preferences();
    const ErrorDefinitions switches = output_window_state().error_definitions;

    press(c.answer);
    EXPECT_EQ(folder_files(settings), settings_before);
    EXPECT_EQ(folder_files(out_), out_before);
    EXPECT_EQ(setting("DepthMesh"), "<no value>");
    EXPECT_EQ(util::program_preferences().mx_error_percent, preferences.mx_error_percent);
    EXPECT_EQ(util::program_preferences().res_error_method, preferences.res_error_method);
    EXPECT_EQ(output_window_state().error_definitions.fix_vp_sign, switches.fix_vp_sign);
    fs::remove_all(fs::path(out_) / "copy");
    fs::remove(fs::path(out_) / "part.dat");
  }
  writer_work = nullptr;
  writer_failure.reset();

  // The same press that writes stores the settings and the defaults after its run.
  fresh(Code::UbcIp2d);
  window.controls.command.directory_name = "sub";
  window.controls.depth_mesh = {"3", "12", "1.5"};
  window.controls.errors.mx_percent = "7";
  window.controls.output_errors.fix_vp_sign = 1;
  ASSERT_EQ(press(), std::vector<std::string>{});
  ASSERT_EQ(written_options.size(), 1u);
  EXPECT_EQ(written_options[0].errors.mx_error_percent, 7);
  EXPECT_EQ(written_options[0].errors.fix_vp_sign, -1);
  EXPECT_EQ(setting("DepthMesh"), "3|12|1.5");
  EXPECT_EQ(util::program_preferences().mx_error_percent, 7);
  EXPECT_EQ(output_window_state().error_definitions.fix_vp_sign, -1);
}

}  // namespace
}  // namespace orvex::output
