// A survey database with a small tree (root, a survey-type node, three line nodes), the
// display controls with two recording panels, and helpers for readings and files.
#pragma once

#include "display_test_panels.h"
#include "site_map_test_support.h"

#include "db/readings/current_reading_dataset.h"
#include "db/survey_recordsets.h"
#include "display/display_refresh.h"
#include "display/display_state.h"
#include "display/node/node_display.h"
#include "display/node/node_display_state.h"
#include "display/selection/selection_handlers.h"
#include "processing/processing_state.h"
#include "view/view_state.h"

#include "dao/layer_state.h"

#include <functional>

namespace orvex::display::testing {

using kestrine::dao::Value;
using processing::testing::Columns;
using processing::testing::FakeTree;

class NodeDisplayTest : public processing::testing::SiteMapTest {
 protected:
  void SetUp() override {
    SiteMapTest::SetUp();
    reset_display_state();
    view::reset_view_state();
    reset_node_display_state();
    root_ = add_node("Root", 0);
    survey_node_ = add_node("Dipole-Dipole Data", root_);
    for (const char* line : {"100N", "200N", "300N"})
      lines_.push_back(add_node(line, survey_node_));
    // The structure recordset is reopened on the rows just added.
    db::close_table_recordset(survey().structure);
    tree_ = std::make_unique<FakeTree>(std::vector<FakeTree::Node>{{root_, 0, true},
                                                                   {survey_node_, 1, true},
                                                                   {lines_[0], 2, true},
                                                                   {lines_[1], 2, true},
                                                                   {lines_[2], 2, true}});
    initialise_display_controls();
    node_display_state().tree = tree_.get();
    display_state().panel_count = 2;
    display_controls().panels = {&panels_[0], &panels_[1]};
    // The lists' handlers redraw through the recording redraw.
    set_selection_handlers(display_controls(), redraw_);
    // The TEM averaging the program installs; a test of it records its own.
    node_display_state().services.update_em_averages = [](int32_t, int32_t) {};
    node_display_state().services.average_em_data = [](int32_t, int32_t, const std::string&,
                                                       const std::string&, int32_t, int32_t) {};
    db::reopen_readings_recordset();
  }
  void TearDown() override {
    db::reset_current_reading_dataset();
    reset_node_display_state();
    reset_display_state();
    view::reset_view_state();
    SiteMapTest::TearDown();
  }

  int32_t add_file(const std::string& name) {
    db().Execute("INSERT INTO [Survey Data Files] (SurveyFile) VALUES (?)", {Value(name)});
    auto rs = db().OpenRecordset("SELECT MAX(ID) AS M FROM [Survey Data Files]");
    return rs.Fields("M").value().as_long();
  }
  // A reading with the columns a display needs, plus the given ones.
  int32_t display_reading(int32_t owner, Columns columns) {
    Columns all{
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
  void set_node(int32_t id, const std::string& column, const Value& value) {
    db().Execute("UPDATE [Survey Structure] SET " + column + " = ? WHERE ID = ?",
                 {value, Value(id)});
    db::close_table_recordset(survey().structure);
  }
  // Shows the tree node afresh.
  void show(int32_t index, bool caller_refreshes = true) {
    view::view_state().current_node = -1;
    int32_t status = 7;
    display_data_for_node_on_form(index, caller_refreshes, status, redraw_);
    status_ = status;
  }
  // The redraws a panel was given, "update <update_grid>" each, oldest first.
  static std::vector<std::string> update_calls(const RecordingPanel& panel) {
    std::vector<std::string> out;
    for (const std::string& call : panel.calls)
      if (call.rfind("update ", 0) == 0) out.push_back(call.substr(0, 8));
    return out;
  }
  std::string& sql() { return kestrine::dao::layer_state().current_sql; }
  DisplayState& s() { return display_state(); }
  view::ViewState& v() { return view::view_state(); }
  DisplayControls& c() { return display_controls(); }
  std::vector<std::string> texts(const ListControl& list) {
    std::vector<std::string> out;
    for (const auto& e : list.entries()) out.push_back(e.text);
    return out;
  }

  int32_t root_ = 0, survey_node_ = 0;
  std::vector<int32_t> lines_;
  std::unique_ptr<FakeTree> tree_;
  RecordingPanel panels_[2];
  std::vector<bool> refreshes_;
  // As the window's refresh: nothing is drawn while a node is shown or lists are filled.
  // A test may put its own in.
  std::function<void(bool grid)> refresh_ = [this](bool grid) {
    if (!s().node_display_busy && !s().display_updating) refreshes_.push_back(grid);
  };
  // The redraw the tests hand to the display's handlers and commands; its repeat views
  // draw nothing.
  DisplayRedraw redraw_{[this](bool grid) { refresh_(grid); }, [] {}, [] {}};
  int32_t status_ = 0;
};

}  // namespace orvex::display::testing
