// The EM import dialog over a survey database with every table: TEM files written in a
// folder of the test's, the node chooser answered with a node under the root, and the
// loop boxes and line direction filled in so that a run gets past its checks.
#pragma once

#include "../support/survey_db_test_support.h"

#include "dbmaint/survey/survey_open_close.h"
#include "import/tem/tem_import_state.h"
#include "mainwin/em_import/em_import_dialog.h"
#include "processing/processing_state.h"
#include "util/util_state.h"

#include <filesystem>
#include <string>
#include <vector>

namespace orvex::mainwin::testing {

using kestrine::dao::Value;

// A TEM file: title, header line, column names, then the body lines.
inline std::string em_file(const std::string& header, const std::string& columns,
                           const std::vector<std::string>& rows,
                           const std::string& windows =
                               "/TIMESSTART= 0.04 0.09 0.19\n"
                               "/TIMESEND= 0.06 0.11 0.21\n") {
  std::string text = "Gilvane processing file\r\n" + header + "\r\n" + columns + "\r\n" + windows;
  for (const std::string& r : rows) text += r + "\r\n";
  return text;
}

class EmImportTest : public db::testing::SurveyDbTest {
 protected:
  void SetUp() override {
    SurveyDbTest::SetUp();
    list_file_tables();
    int32_t status = 0;
    dbmaint::open_db_tables(survey(), status);
    ASSERT_EQ(status, 0);
    target_ = add_node("Survey");
    processing::NodeSelection& chooser = processing::processing_state().node_selection;
    chooser.selected_parent_key = "ID_" + std::to_string(target_);
    chooser.show_dialog = [this] {
      ++node_dialogs_;
      util::util_state().dialog_cancelled = cancel_node_choice_ ? -1 : 0;
    };
    std::filesystem::create_directories(path("prc"));
    fill_loop();
    dialog_.line_direction = 0;
  }
  // The loop boxes as the user fills them after the preview has shown the file's.
  void fill_loop() { dialog_.loop = {"100", "200", "10", "20", "2", "25", "0.5"}; }

  void write_prc(const std::string& name, const std::string& text) {
    write_file("prc/" + name, text);
  }
  // Lists the folder and previews the file of that name.
  void preview(const std::string& name) {
    dialog_.set_folder(path("prc"));
    for (std::size_t i = 0; i < dialog_.files.size(); ++i)
      if (dialog_.files[i] == name) dialog_.choose_file(static_cast<int32_t>(i));
    fill_loop();
  }
  std::vector<std::string> texts() const { return prompt_->texts(); }

  // One column of every stored reading, in ReadingID order.
  std::vector<Value> column(const std::string& name) {
    std::vector<Value> values;
    auto rs =
        db().OpenRecordset("SELECT [" + name + "] FROM [Readings Data Table] ORDER BY ReadingID");
    for (; !rs.IsEOF(); rs.MoveNext()) values.push_back(rs.Fields(0).value());
    return values;
  }
  std::vector<std::string> texts_of(const std::string& name) {
    std::vector<std::string> t;
    for (const Value& v : column(name)) t.push_back(v.is_null() ? "<null>" : v.as_text());
    return t;
  }
  std::vector<double> numbers_of(const std::string& name) {
    std::vector<double> t;
    for (const Value& v : column(name)) t.push_back(v.is_null() ? -123456 : v.as_double());
    return t;
  }
  // The ID of the node of that name under the owner, 0 when there is none.
  int32_t node_id(const std::string& name, int32_t owner) {
    auto rs = db().OpenRecordset("SELECT ID FROM [Survey Structure] WHERE Name = ? AND Owner = ?",
                                 {Value(name), Value(owner)});
    return rs.IsEOF() ? 0 : rs.Fields(0).value().as_long();
  }

  EmImportDialog dialog_;
  int32_t target_ = 0;
  int32_t node_dialogs_ = 0;
  bool cancel_node_choice_ = false;
};

}  // namespace orvex::mainwin::testing
