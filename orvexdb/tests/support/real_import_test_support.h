// A survey database filled by the program's own import of real instrument files: the
// readers and hooks the program installs, the import window's command with its Import
// button, the node chooser answered with a node under the root, and the data units
// given as mA and mV; the settings in a folder of the test's own.
#pragma once

#include "survey_db_test_support.h"

#include "dbmaint/survey/survey_open_close.h"
#include "import/window/import_command.h"
#include "import/window/import_command_options.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/window/import_window_services.h"
#include "import/window/import_window_state.h"
#include "processing/processing_state.h"
#include "program/program_hooks.h"
#include "support/file_bytes.h"
#include "support/test_data.h"
#include "util/util_state.h"

#include "prompt/prompt.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvex::import::testing {

// The test's prompt, with the import's question for a line that holds another file's
// readings answered by the name the import offers (or kept together, when asked so);
// every other text and question goes to the prompt it wraps.
class LineNameAnswers : public kestrine::prompt::Prompt {
 public:
  LineNameAnswers(std::shared_ptr<kestrine::prompt::Prompt> inner, bool take_offered = true)
      : inner_(std::move(inner)), take_offered_(take_offered) {}
  kestrine::prompt::Answer message_box(std::string_view text, std::string_view title,
                                       kestrine::prompt::Buttons buttons,
                                       kestrine::prompt::Icon icon) override {
    return inner_->message_box(text, title, buttons, icon);
  }
  std::optional<std::string> input_box(std::string_view text, std::string_view title,
                                       std::string_view default_value) override {
    if (title != "Line already holds readings")
      return inner_->input_box(text, title, default_value);
    offered.emplace_back(default_value);
    return take_offered_ ? std::optional<std::string>(default_value) : std::nullopt;
  }
  std::vector<std::string> offered;  // the names offered, in order

 private:
  std::shared_ptr<kestrine::prompt::Prompt> inner_;
  bool take_offered_;
};

class RealImportTest : public db::testing::SurveyDbTest {
 protected:
  void SetUp() override {
    SurveyDbTest::SetUp();
    // The open of a database stores its folder in the settings: a folder of the test's.
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) old_config_ = old;
    ::setenv("XDG_CONFIG_HOME", path("config").c_str(), 1);
    install_program_hooks();
    list_file_tables();
    int32_t status = 0;
    dbmaint::open_db_tables(survey(), status);
    ASSERT_EQ(status, 0);
    util::util_state().user_name = "tester";
    node_ = add_node("Survey");
    processing::NodeSelection& dialog = processing::processing_state().node_selection;
    dialog.selected_parent_key = "ID_" + std::to_string(node_);
    dialog.show_dialog = [] { util::util_state().dialog_cancelled = 0; };
    import_window_services().ask_data_units = [](int32_t& current, int32_t& vp) {
      current = 0;  // mA
      vp = 1;       // mV
      return true;
    };
  }

  void TearDown() override {
    if (old_config_)
      ::setenv("XDG_CONFIG_HOME", old_config_->c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
    SurveyDbTest::TearDown();
  }

  // Imports the files of those paths as the import window's Import button does.
  void import_paths(const std::vector<std::string>& paths) {
    ImportOptions& o = import_options();
    o.import_file_names = paths;
    o.import_file_count = static_cast<int32_t>(paths.size());
    import_state().import_file_type = -1;
    run_import_command(kCommandImport);
  }
  // The test-data files of those names.
  void import_files(const std::vector<std::string>& names) {
    std::vector<std::string> paths;
    for (const std::string& n : names) paths.push_back(kestrine::testing::testdata(n).string());
    import_paths(paths);
  }
  void import_file(const std::string& name) { import_files({name}); }
  // Files of the test's own folder.
  void import_own_files(const std::vector<std::string>& names) {
    std::vector<std::string> paths;
    for (const std::string& n : names) paths.push_back(path(n));
    import_paths(paths);
  }
  // Imports a file the test writes, of that name and text, as the Import button does.
  void import_own_file(const std::string& name, const std::string& text) {
    write_file(name, text);
    import_own_files({name});
  }
  // An inversion file of that import file type (106 Res2dinv, 107 Res3dinv) at `at`,
  // imported as the inversion-result import does, on the line given (none: the lines
  // its positions give).
  void import_inversion_path(int32_t file_type, const std::string& at,
                             const std::string& line = {}) {
    ImportOptions& o = import_options();
    o.import_file_names = {at};
    o.import_file_count = 1;
    import_state().import_file_type = file_type;
    ImportWindowControls& c = import_window_state().controls;
    c.tx_line_number[0] = c.rx_line_number[0] = line;
    run_import_command(kCommandImport);
    c.tx_line_number[0].clear();
    c.rx_line_number[0].clear();
  }
  void import_inversion_file(int32_t file_type, const std::string& name, const std::string& text,
                             const std::string& line = {}) {
    write_file(name, text);
    import_inversion_path(file_type, path(name), line);
  }
  // A copy of a test-data file in the test's own folder, under another name.
  void write_copy(const std::string& name, const std::string& testdata) {
    std::ofstream(path(name), std::ios::binary)
        << kestrine::testing::file_bytes(kestrine::testing::testdata(testdata));
  }

  long readings() { return row_count("Readings Data Table"); }
  // The stored date of every reading, in file order.
  std::vector<double> stored_dates() {
    std::vector<double> dates;
    auto rs =
        db().OpenRecordset("SELECT ReadingDateTime FROM [Readings Data Table] ORDER BY ReadingID");
    for (; !rs.IsEOF(); rs.MoveNext()) dates.push_back(rs.Fields(0).value().as_double());
    return dates;
  }
  // The texts the runs showed, in order, and the last of them: the last run's end message.
  std::vector<std::string> texts() const { return prompt_->texts(); }
  std::string summary() const {
    const std::vector<std::string> shown = texts();
    return shown.empty() ? "" : shown.back();
  }

  int32_t node_ = 0;

 private:
  std::optional<std::string> old_config_;
};

}  // namespace orvex::import::testing
