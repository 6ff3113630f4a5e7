// The output window with recording doubles in the writer slots, for the tests of
// "Output Data": a window on which a press of any format passes, and what a press
// showed, called and stored.
#pragma once

#include "../support/config_folder_override.h"
#include "../support/survey_db_test_support.h"

#include "export/output_window_state.h"
#include "export/output_writer_hooks.h"
#include "export/window/output_data_command.h"
#include "export/window/output_window.h"
#include "settings/settings_choice.h"
#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::output::press_testing {

namespace fs = std::filesystem;
using Code = OutputFormatCode;

constexpr const char* kOneLine = " Rx: 100N Tx: 100N";

class OutputDataTest : public db::testing::SurveyDbTest {
  // Public, so the cases of a table can change the window through the fixture.
 public:
  void SetUp() override {
    SurveyDbTest::SetUp();
    config_.emplace(path("config"));
    db::open_audit_recordset(survey());
    util::util_state().user_name = "surveyor";
    OutputWriterHooks& hooks = output_writer_hooks();
    auto writer = [this](std::string name) {
      return [this, name](const OutputRequest& request) {
        calls.push_back(name + ":" + request.line_entry);
        if (writer_failure) throw std::runtime_error(*writer_failure);
        return OutputStatus::Written;
      };
    };
    hooks.output_geosoft = writer("output_geosoft");
    hooks.output_davo2z = writer("output_davo2z");
    hooks.output_res2d = writer("output_res2d");
    hooks.output_ondrel = writer("output_ondrel");
    hooks.output_dcip3d = writer("output_dcip3d");
    hooks.output_dcip3d_old = writer("output_dcip3d_old");
    hooks.output_res3dinv = writer("output_res3dinv");
    hooks.output_res3dinv_old = writer("output_res3dinv_old");
    hooks.unload_ubc_davo2z = [this](int16_t i) {
      calls.push_back("unload_ubc_davo2z:" + std::to_string(i));
    };
    hooks.unload_ubc_dcip3d = [this](int16_t i) {
      calls.push_back("unload_ubc_dcip3d:" + std::to_string(i));
    };
    hooks.save_inversion_parameters = [this](const std::string& p) {
      saved_definitions.push_back(p);
    };
    hooks.decode_padding = [this](std::string_view text, int32_t& count,
                                  std::vector<std::string>& parts, std::string_view setting) {
      paddings.push_back(std::string(setting) + "=" + std::string(text));
      if (padding_report) kestrine::prompt::message_box(*padding_report);
      count = 1;
      parts = {std::string(text)};
    };
    out_ = path("out");
    fs::create_directories(out_);
  }
  void TearDown() override {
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
    window = OutputWindow();
    reset_output_window_state();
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

  OutputWindow window;
  std::vector<std::string> calls, saved_definitions, paddings;
  std::optional<std::string> writer_failure, padding_report;
  std::string out_;
  std::optional<orvex::testing::ConfigFolderOverride> config_;
};

}  // namespace orvex::output::press_testing
