// The main window's survey tree over a survey database: the tree view control loaded
// from [Survey Structure] (root 1 and the six survey-type nodes of a new file, plus the
// nodes a test adds), the display of a node wired as the window wires it, the audit
// table open, and helpers that read rows back.
#pragma once

#include "support/application_environment.h"
#include "display_test_panels.h"
#include "site_map_test_support.h"

#include "db/readings/current_reading_dataset.h"
#include "db/db_helpers.h"
#include "db/survey_recordsets.h"
#include "dbmaint/survey/survey_tree_load.h"
#include "display/display_state.h"
#include "display/node/node_display.h"
#include "display/node/node_display_state.h"
#include "commands/edit_field_table.h"
#include "commands/shell_services.h"
#include "mainwin/panels/survey_tree_events.h"
#include "commands/survey_tree_view.h"
#include "processing/processing_state.h"
#include "view/view_state.h"

#include "dao/layer_state.h"
#include "qeltree/vb_tree_view.h"

#include <QApplication>

#include <functional>
#include <string>
#include <vector>

namespace orvex::mainwin::testing {

using kestrine::dao::Value;
using kestrine::prompt::Answer;

// IDs of the rows every new file holds.
inline constexpr int32_t kRootId = 1;
inline constexpr int32_t kDipoleDipoleId = 3;
inline constexpr int32_t kPoleDipoleId = 2;

class SurveyTreeCommandTest : public processing::testing::SiteMapTest {
 protected:
  void SetUp() override {
    SiteMapTest::SetUp();
    display::reset_display_state();
    view::reset_view_state();
    display::reset_node_display_state();
    commands::reset_edit_field_table();
    commands::reset_shell_state();
    display::initialise_display_controls();
    display::display_state().panel_count = 2;
    display::display_controls().panels = {&panels_[0], &panels_[1]};
    display::node_display_state().tree = &tree_;
    display::node_display_state().services.load_survey_tree = [this](int32_t& status) {
      load_tree(status);
    };
    view_.setCheckBoxes(true);
    db::open_audit_recordset(survey());
    db::reopen_readings_recordset();
  }
  void TearDown() override {
    db::reset_current_reading_dataset();
    commands::reset_edit_field_table();
    commands::reset_shell_state();
    display::reset_node_display_state();
    display::reset_display_state();
    view::reset_view_state();
    SiteMapTest::TearDown();
  }

  void load_tree(int32_t& status) {
    dbmaint::HostedTree<qel::VBTreeView> control(view_);
    dbmaint::load_survey_structure(survey(), control, status);
  }
  // Loads the tree afresh after the test added rows, with every count up to date.
  void load() {
    int32_t status = 0;
    load_tree(status);
    ASSERT_EQ(status, 0);
    db::close_table_recordset(survey().structure);
    db::open_table_recordset(survey(), survey().structure, "SELECT * FROM [Survey Structure]");
    dbmaint::update_node_data_counts();
  }
  int32_t handle(int32_t id) const {
    return view_.GetKeyNode(QString::fromStdString("ID_" + std::to_string(id)));
  }
  // Makes the node of that ID the one on display without loading it.
  void on_display(int32_t id) { view::view_state().current_node = handle(id); }
  // Shows the node as a click would, with its working copy.
  void show(int32_t id) {
    view::view_state().current_node = -1;
    int32_t status = 0;
    display::display_data_for_node_on_form(handle(id), true, status);
  }

  int32_t add_line(const std::string& name, int32_t owner, const Value& line_number = Value()) {
    const int32_t id = add_node(name, owner);
    db().Execute("UPDATE [Survey Structure] SET LineNumber = ?, UseData = -1 WHERE ID = ?",
                 {line_number, Value(id)});
    return id;
  }
  int32_t add_file(const std::string& name) {
    db().Execute("INSERT INTO [Survey Data Files] (SurveyFile) VALUES (?)", {Value(name)});
    auto rs = db().OpenRecordset("SELECT MAX(ID) AS M FROM [Survey Data Files]");
    return rs.Fields("M").value().as_long();
  }
  // A reading of the node with the columns a display needs, plus the given ones.
  int32_t add_data(int32_t owner, processing::testing::Columns columns = {}) {
    processing::testing::Columns all{
        {"SurveyType", Value(1)},  {"DataType", Value(1)},      {"RxLine", Value("100N")},
        {"TxLine", Value("100N")}, {"PlotPoint", Value(100.0)}, {"PseudoDepth", Value(10.0)},
        {"NumSamples", Value(0)},  {"Mx", Value(5.0)},          {"ReadingSense", Value(0)}};
    for (auto& [name, value] : columns) {
      bool replaced = false;
      for (auto& [n, v] : all)
        if (n == name) v = value, replaced = true;
      if (!replaced) all.emplace_back(name, value);
    }
    return reading(owner, all);
  }

  long count(const std::string& sql, const std::vector<Value>& params = {}) {
    auto rs = db().OpenRecordset(sql, params);
    return rs.Fields(0).value().as_long();
  }
  long readings_of(int32_t owner) {
    return count("SELECT COUNT(*) FROM [Readings Data Table] WHERE Owner = ?", {Value(owner)});
  }
  bool node_exists(int32_t id) {
    return count("SELECT COUNT(*) FROM [Survey Structure] WHERE ID = ?", {Value(id)}) == 1;
  }
  int32_t owner_of(int32_t id) {
    auto rs = db().OpenRecordset("SELECT Owner FROM [Survey Structure] WHERE ID = ?", {Value(id)});
    return rs.Fields(0).value().as_long();
  }
  Value column(int32_t id, const std::string& name) {
    auto rs =
        db().OpenRecordset("SELECT " + name + " FROM [Survey Structure] WHERE ID = ?", {Value(id)});
    return rs.Fields(0).value();
  }
  // (TableName, Action) of every audit row, oldest first.
  // The "Edit Data" dialog answers with list entry `choice` (from 0); -1 cancels.
  void answer_edit_dialog(int32_t choice) {
    commands::shell_services().show_edit_data = [this, choice] {
      dialog_titles_.push_back(commands::edit_field_table().edit_dialog_title);
      dialog_items_.push_back(commands::edit_field_table().edit_field_text[0]);
      if (choice < 0) {
        util::util_state().dialog_cancelled = -1;
        return;
      }
      commands::edit_field_table().edit_field_value[0] = static_cast<float>(choice);
    };
  }

  int argc_ = 1;
  char name_[16] = "orvexdb_tests";
  char* argv_[2] = {name_, nullptr};
  kestrine::testing::TestApplication<QApplication> app_{argc_, argv_};
  qel::VBTreeView view_;
  commands::HostedSurveyTree<qel::VBTreeView> tree_{view_};
  display::testing::RecordingPanel panels_[2];
  std::vector<std::string> dialog_titles_, dialog_items_;
};

}  // namespace orvex::mainwin::testing
