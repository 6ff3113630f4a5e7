// Shared set-up of the modify-node and database-fix tests: the node-command fixture with
// the audit table open, a root, the window state reset afterwards, and helpers that
// answer the "Edit Data" dialog and read the audit rows.
#pragma once

#include "../support/node_commands_test_support.h"

#include "commands/edit_field_table.h"
#include "commands/shell_services.h"
#include "db/readings/current_reading_dataset.h"
#include "db/db_helpers.h"
#include "display/display_controls.h"
#include "display/display_state.h"
#include "display/node/node_display.h"
#include "display/node/node_display_state.h"
#include "mainwin/panels/survey_tree_events.h"
#include "util/util_state.h"

#include "dao/layer_state.h"
#include "view/view_state.h"

#include <functional>
#include <string>
#include <vector>

namespace orvex::mainwin::testing {

class ModifyFixture : public NodeCommandsTest {
 protected:
  void SetUp() override {
    NodeCommandsTest::SetUp();
    db::open_audit_recordset(survey());
    display::reset_display_state();
    view::reset_view_state();
    display::reset_node_display_state();
    stand_in_tem_averaging();
    display::initialise_display_controls();
    root = node(0, "Root");
    display::node_display_state().tree = &tree;
    tree_services.display_node = [this](int32_t node, bool, int32_t&) {
      shown.push_back({"display", node});
    };
  }
  void TearDown() override {
    db::reset_current_reading_dataset();
    commands::reset_node_commands_state();
    commands::reset_shell_state();
    commands::reset_edit_field_table();
    display::reset_node_display_state();
    display::reset_display_state();
    view::reset_view_state();
    NodeCommandsTest::TearDown();
  }
  // The dialog sets the text of each field (entry 0 is field 1) and the list choice.
  void answer_dialog(std::vector<std::string> texts, int32_t choice = 0) {
    commands::shell_services().show_edit_data = [this, texts, choice] {
      commands::EditFieldTable& t = commands::edit_field_table();
      dialog_titles.push_back(t.edit_dialog_title);
      dialog_count = t.edit_field_count;
      for (size_t i = 0; i < texts.size(); ++i) t.edit_field_text[i] = texts[i];
      if (t.edit_field_count >= 5) t.edit_field_value[4] = static_cast<float>(choice);
      util::util_state().dialog_cancelled = 0;
    };
  }
  std::vector<std::string> audit_actions() {
    std::vector<std::string> out;
    auto rs = db().OpenRecordset("SELECT Action FROM [Audit Table] ORDER BY ID");
    for (; !rs.IsEOF(); rs.MoveNext()) out.push_back(rs.Fields(0).value().as_text());
    return out;
  }
  std::string text(int32_t reading_id, const std::string& column) {
    const kestrine::dao::Value v = value(reading_id, column);
    return v.is_null() ? "<null>" : v.as_text();
  }
  std::string last_sql() const { return kestrine::dao::layer_state().current_sql; }
  std::string node_text(int32_t handle, const std::string& column) {
    auto rs = db().OpenRecordset("SELECT " + column + " FROM [Survey Structure] WHERE ID = ?",
                                 {kestrine::dao::Value(id_of(handle))});
    const kestrine::dao::Value v = rs.Fields(0).value();
    return v.is_null() ? "<null>" : v.as_text();
  }
  // A four-electrode reading with a current and a voltage, so that the recomputation
  // gives it a geometric factor.
  Columns electrodes(Columns extra = {}) {
    Columns all{{"C1X", kestrine::dao::Value(-10.0)},
                {"C2X", kestrine::dao::Value(0.0)},
                {"P1X", kestrine::dao::Value(10.0)},
                {"P2X", kestrine::dao::Value(20.0)},
                {"C1Y", kestrine::dao::Value(0.0)},
                {"C2Y", kestrine::dao::Value(0.0)},
                {"P1Y", kestrine::dao::Value(0.0)},
                {"P2Y", kestrine::dao::Value(0.0)},
                {"PrimaryVoltage", kestrine::dao::Value(50.0)},
                {"TransmitterCurrent", kestrine::dao::Value(250.0)},
                {"SurveyType", kestrine::dao::Value(1)},
                {"DataType", kestrine::dao::Value(1)}};
    for (auto& [name, v] : extra) {
      bool replaced = false;
      for (auto& [n, old] : all)
        if (n == name) old = v, replaced = true;
      if (!replaced) all.emplace_back(name, v);
    }
    return all;
  }

  int32_t root = 0;
  // The survey tree's display routines the commands are given; the node shown is
  // recorded in `shown`.
  commands::SurveyTreeServices tree_services = commands::program_survey_tree_services();
  std::vector<std::string> dialog_titles;
  int32_t dialog_count = 0;
};

}  // namespace orvex::mainwin::testing
