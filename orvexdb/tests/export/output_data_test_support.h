// The output window with a table of recording writers (every format's record with a
// recording write entry) and recording doubles in the helper slots, for the tests of
// "Output Data": a window on which a press of any format passes, and what a press
// showed, called and stored.
#pragma once

#include "../support/config_folder_override.h"
#include "../support/survey_db_test_support.h"
#include "press_options_test_support.h"

#include "db/survey_recordsets.h"
#include "dbmaint/optional_tables.h"
#include "export/output_window_state.h"
#include "export/output_writer_hooks.h"
#include "export/output_writer_table.h"
#include "export/window/output_data_command.h"
#include "export/window/output_window.h"
#include "settings/settings_choice.h"
#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::output::press_testing {

namespace fs = std::filesystem;
using Code = OutputFormatCode;

constexpr const char* kOneLine = " Rx: 100N Tx: 100N";

class OutputDataTest;

// Every record of the program's table, writing through the fixture of the test.
class RecordingWriters {
 public:
  RecordingWriters() {
    for (const OutputWriter* w : output_writers()) {
      OutputWriter copy = *w;
      copy.write = record;
      records_.push_back(copy);
    }
    for (const OutputWriter& w : records_) table_.push_back(&w);
  }
  RecordingWriters(const RecordingWriters&) = delete;
  RecordingWriters& operator=(const RecordingWriters&) = delete;
  OutputWriterTable table() const { return table_; }
  // The fixture whose calls the writers record.
  static inline OutputDataTest* fixture = nullptr;

 private:
  static OutputStatus record(const OutputWriter& writer, const OutputRequest& request);
  std::vector<OutputWriter> records_;
  std::vector<const OutputWriter*> table_;
};

class OutputDataTest : public db::testing::SurveyDbTest {
  // Public, so the cases of a table can change the window through the fixture.
 public:
  void SetUp() override {
    SurveyDbTest::SetUp();
    config_.emplace(path("config"));
    db::open_audit_recordset(survey());
    util::util_state().user_name = "surveyor";
    RecordingWriters::fixture = this;
    OutputHelpers& hooks = helpers_;
    hooks.unload_ubc_davo2z = [this](int16_t i) {
      calls.push_back("unload_ubc_davo2z:" + std::to_string(i));
    };
    hooks.unload_ubc_dcip3d = [this](int16_t i, const UBC3DPanelState&) {
      calls.push_back("unload_ubc_dcip3d:" + std::to_string(i));
    };
    hooks.save_inversion_parameters = [this](const std::string& p, const DefinitionWindowValues&) {
      saved_definitions.push_back(p);
    };
    hooks.decode_padding = [this](std::string_view text, int32_t& count,
                                  std::vector<std::string>& parts) {
      paddings.push_back(std::string(text));
      if (padding_report) kestrine::prompt::message_box(*padding_report);
      count = 1;
      parts = {std::string(text)};
      return !padding_report;
    };
    // A survey every format writes: R2 and ResistivityImager2D refuse one without
    // drillhole collars.
    dbmaint::create_drillhole_collars_table();
    db::open_table_recordset(survey(), survey().drillhole_collars,
                             "SELECT * FROM [Drillhole Collars]");
    window = recording_window();
    out_ = path("out");
    fs::create_directories(out_);
  }
  void TearDown() override {
    RecordingWriters::fixture = nullptr;
    config_.reset();
    SurveyDbTest::TearDown();
  }

  // A window on which a press of the format passes: one Dipole-Dipole line, a window
  // set, an Mx interval, local coordinates and rounding of 1.
  OutputWindow& ready(Code code) {
    OutputWindowControls& c = window.controls;
    c.command.output_format.index = code_number(code);
    c.output_coordinates.index = 0;
    c.data_type.index = 0;
    c.array_type = {{{"Dipole-Dipole", 1}}, 0};
    c.line_number = {{{"All Lines", 0}, {kOneLine, 0}}, 1};
    c.time_windows = {{{"*Standard", 7}}, 0};
    c.output_time_windows = {{{"All Time Windows", 0}, {"Standard", 7}}, 0};
    c.component = {{{"All Components", 0}, {"Ex", 0}}, 0};
    c.mx_start = "10";
    c.mx_end = "100";
    c.output_folder = out_;
    c.command.coordinate_rounding_x = "1";
    c.command.coordinate_rounding_y = "1";
    return window;
  }
  void set_array(const std::string& name, int32_t code) {
    window.controls.array_type = {{{name, code}}, 0};
  }
  // A new window and fresh options, ready for the format.
  OutputWindow& fresh(Code code) {
    window = recording_window();
    reset_output_window_state();
    reset_press_options_test();
    return ready(code);
  }
  // One press that either refuses with the message and runs no writer, or (no message)
  // passes and runs the writer.
  void expect_press(const char* message) {
    const std::vector<std::string> shown = press();
    if (message) {
      EXPECT_EQ(shown, std::vector<std::string>{message});
      EXPECT_EQ(calls, std::vector<std::string>{});
    } else {
      EXPECT_EQ(shown, std::vector<std::string>{});
      EXPECT_FALSE(calls.empty());
    }
  }
  // One press; the answer, when given, is that of its one question.
  std::vector<std::string> press(std::optional<kestrine::prompt::Answer> answer = {}) {
    prompt_->clear();
    if (answer) prompt_->queue_answer(*answer);
    calls.clear();
    written_options.clear();
    saved_definitions.clear();
    output_data_command(window);
    return prompt_->texts();
  }
  static std::string setting(const std::string& name) {
    return kestrine::settings::GetSetting(kestrine::settings::settings_choice().settings_use_vba,
                                          "Vantorel", "DAVO2Z", name, "<no value>");
  }
  static int64_t count_rows_in(const fs::path& file) {
    auto copy = kestrine::dao::Database::Open(file, true);
    auto rs = copy.OpenRecordset("SELECT COUNT(*) FROM [Readings Data Table]");
    return rs.Fields(0).value().as_long();
  }
  std::string inp() const { return (fs::path(out_) / "Orvexdb_output.inp").string(); }

  // A window whose formats write through the recording writers; both windows call the
  // fixture's helpers.
  OutputWindow recording_window() {
    OutputWindowServices services;
    services.writers = writers_.table();
    services.helpers = helpers_;
    return OutputWindow(std::move(services));
  }
  // A window whose formats are the program's writers.
  OutputWindow program_window() {
    OutputWindowServices services;
    services.helpers = helpers_;
    return OutputWindow(std::move(services));
  }

  RecordingWriters writers_;
  OutputHelpers helpers_;
  OutputWindow window;
  std::vector<std::string> calls, saved_definitions, paddings;
  std::optional<std::string> writer_failure, padding_report;
  // What the writer does to the survey before it ends (or fails).
  std::function<void()> writer_work;
  std::string out_;
  std::string written_folder;                  // the output folder the last writer was handed
  std::vector<OutputOptions> written_options;  // the options each writer of a press was handed
  std::optional<orvex::testing::ConfigFolderOverride> config_;
};

// A call names the record and, for a press with "Use old Brask/UBC 3D output routines"
// on a format that has them, the old routines.
inline OutputStatus RecordingWriters::record(const OutputWriter& writer,
                                             const OutputRequest& request) {
  OutputDataTest& test = *fixture;
  const bool old = request.use_old_routines && writer.reads(OutputOption::OldRoutines);
  test.calls.push_back(std::string(writer.name) + (old ? " (old routines)" : "") + ":" +
                       request.line_entry);
  test.written_folder = request.output_folder.string();
  test.written_options.push_back(request.options);
  if (test.writer_work) test.writer_work();
  if (test.writer_failure) throw std::runtime_error(*test.writer_failure);
  return OutputStatus::Written;
}

}  // namespace orvex::output::press_testing
