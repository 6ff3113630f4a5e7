// The output window's load over a survey database: its lists, the window sets, the
// stored UBC 2-D settings, the error controls and what the load clears and calls.
#include "../support/config_folder_override.h"
#include "../support/survey_db_test_support.h"
#include "window_set_test_rows.h"
#include "support/comma_locale.h"

#include "db/survey_recordsets.h"
#include "dbmaint/survey/survey_tree_control.h"
#include "export/output_window_state.h"
#include "export/window/output_window.h"
#include "processing/processing_state.h"
#include "processing/window_sets/window_rows.h"
#include "settings/settings_choice.h"
#include "settings/settings_store.h"
#include "util/runtime/program_preferences.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvex::output {
namespace {

using kestrine::dao::Value;
using kestrine::prompt::Answer;

// The window's tree without a widget: handles in the order of adding, as the control.
class OutputWindowTestTree final : public OutputSurveyTree {
 public:
  struct Node {
    std::string key, text;
    int parent = 0;
    bool checked = false;
  };
  void Clear() override { nodes.clear(); }
  int AddNode(int relative, int, const std::string& key, const std::string& text) override {
    if (GetKeyNode(key) != 0) return 0;
    nodes.push_back({key, text, relative, false});
    return static_cast<int>(nodes.size());
  }
  int GetKeyNode(const std::string& key) const override {
    for (size_t i = 0; i < nodes.size(); ++i)
      if (nodes[i].key == key) return static_cast<int>(i + 1);
    return 0;
  }
  int NodeChildren(int handle) const override {
    int n = 0;
    for (const Node& node : nodes) n += node.parent == handle ? 1 : 0;
    return n;
  }
  void setNodeChecked(int handle, bool checked) override {
    nodes[static_cast<size_t>(handle - 1)].checked = checked;
  }
  void EnsureVisible(int) override {}
  int32_t NodeCount() const override { return static_cast<int32_t>(nodes.size()); }

  std::vector<Node> nodes;
};

// The main window's tree as the load reads it: only which nodes are checked.
class OutputWindowMainTree final : public processing::NodeTree {
 public:
  explicit OutputWindowMainTree(std::vector<bool> checked) : checked_(std::move(checked)) {}
  int32_t NodeCount() const override { return static_cast<int32_t>(checked_.size()); }
  bool NodeChecked(int32_t node) const override { return checked_[static_cast<size_t>(node - 1)]; }
  int32_t NodeParent(int32_t) const override { return 0; }
  std::string GetNodeKey(int32_t) const override { return {}; }

 private:
  std::vector<bool> checked_;
};

using OutputWindowColumns = std::vector<std::pair<std::string, Value>>;

class OutputWindowLoadTest : public db::testing::SurveyDbTest {
 protected:
  void SetUp() override {
    SurveyDbTest::SetUp();
    config_.emplace(path("config"));
    reset_output_window_state();
    processing::current_window_set() = {};
    node_ = add_node("Survey");
  }
  void TearDown() override {
    config_.reset();
    SurveyDbTest::TearDown();
  }

  void add_output_reading(const OutputWindowColumns& columns) {
    std::string names = "Owner, UseReading", marks = "?, -1";
    std::vector<Value> values{Value(node_)};
    for (const auto& [name, value] : columns) {
      names += ", " + name;
      marks += ", ?";
      values.push_back(value);
    }
    db().Execute("INSERT INTO [Readings Data Table] (" + names + ") VALUES (" + marks + ")",
                 values);
  }
  // A reading of one line with the given survey type.
  void add_typed_reading(int32_t type) {
    add_output_reading({{"SurveyType", Value(type)},
                        {"RxLine", Value("100N")},
                        {"TxLine", Value("100N")},
                        {"RxLineNumber", Value(100.0)},
                        {"TxLineNumber", Value(100.0)}});
  }
  // A stored window set; returns its ID.
  int32_t add_window_set(const std::string& name, float mx_start, float mx_end) {
    return testing::add_stored_window_set(db(), name, 10, mx_start, mx_end, {20, 40}, {20, 20});
  }
  void store_davo2z(const std::string& key, const std::string& value) {
    int32_t status = 0;
    ASSERT_EQ(
        kestrine::settings::SaveSetting(kestrine::settings::settings_choice().settings_use_vba,
                                        "Vantorel", "DAVO2Z", key, value, status),
        0);
  }

  // A load with a counting EM upkeep.
  OutputWindow& load(const processing::NodeTree* main_tree = nullptr) {
    OutputWindowServices services;
    services.update_em_averages = [this](int32_t mode, int32_t owner) {
      em_calls_.emplace_back(mode, owner);
    };
    window_.emplace(services);
    window_->load(tree_, main_tree);
    return *window_;
  }
  std::vector<int32_t> item_data(const ListControl& list) const {
    std::vector<int32_t> out;
    for (const ListItem& item : list.items) out.push_back(item.data);
    return out;
  }

  int32_t node_ = 0;
  OutputWindowTestTree tree_;
  std::optional<OutputWindow> window_;
  std::vector<std::pair<int32_t, int32_t>> em_calls_;
  std::optional<orvex::testing::ConfigFolderOverride> config_;
  int configs_made_ = 0;
};

TEST_F(OutputWindowLoadTest, ArrayTypesFollowTheStoredSurveyTypes) {
  struct Case {
    std::vector<int32_t> types;
    std::vector<std::string> texts;
    std::vector<int32_t> data;
    int16_t has_tem;
  };
  const Case cases[] = {
      {{2}, {"Pole-Dipole"}, {2}, 0},
      {{1, 4}, {"All IP Data", "Dipole-Dipole", "TEM"}, {0, 1, 4}, -1},
      {{11}, {"Schlumberger"}, {11}, 0},
      // Codes outside 1 to 11 add no item but are counted.
      {{0, 9, 12}, {"All IP Data", "RIP"}, {0, 9}, 0},
  };
  for (const Case& c : cases) {
    db().Execute("DELETE FROM [Readings Data Table]");
    for (const int32_t type : c.types) add_typed_reading(type);
    OutputWindow& w = load();
    EXPECT_EQ(w.controls.array_type.texts(), c.texts);
    EXPECT_EQ(item_data(w.controls.array_type), c.data);
    EXPECT_EQ(w.controls.array_type.index, 0);
    EXPECT_EQ(output_window_state().survey_type_count, static_cast<int32_t>(c.types.size()));
    EXPECT_EQ(output_window_state().has_tem_data, c.has_tem);
  }
}

TEST_F(OutputWindowLoadTest, LinesAreListedInLineNumberOrderWithTheirPairs) {
  add_output_reading({{"RxLine", Value("200N")},
                      {"RxLineNumber", Value(200.0)},
                      {"TxLine", Value("200N")},
                      {"TxLineNumber", Value(200.0)}});
  add_output_reading({{"RxLine", Value("100N")},
                      {"RxLineNumber", Value(100.0)},
                      {"TxLine", Value("150N")},
                      {"TxLineNumber", Value(150.0)}});
  add_output_reading({{"RxLine", Value("100N")},
                      {"RxLineNumber", Value(100.0)},
                      {"TxLine", Value("100N")},
                      {"TxLineNumber", Value(100.0)}});
  OutputWindow& w = load();
  EXPECT_EQ(w.controls.line_number.texts(),
            (std::vector<std::string>{"All Lines", " Rx: 100N Tx: 100N", " Rx: 100N Tx: 150N",
                                      " Rx: 200N Tx: 200N"}));
  EXPECT_EQ(w.controls.line_number.index, 0);
  ASSERT_EQ(w.controls.line_entries.size(), 3u);
  EXPECT_EQ(w.controls.line_entries[1].TxLine, "150N");
  EXPECT_EQ(w.controls.line_entries[1].TxLineNumber, 150.0);
  EXPECT_EQ(w.controls.line_entries[2].RxLineNumber, 200.0);
}

TEST_F(OutputWindowLoadTest, DipolesComponentsAndSensesAreListedFromTheReadings) {
  const std::pair<double, const char*> rows[] = {{25, "Ex"}, {50, ""}, {12.5, "Hz"}, {-5, "Ex"}};
  for (const auto& [dipole, component] : rows)
    add_output_reading({{"RxDipole", Value(dipole)},
                        {"Component", Value(component)},
                        {"ReadingSense", Value(int32_t(dipole > 20 ? 1 : -1))},
                        {"SurveyType", Value(int32_t(1))}});
  OutputWindow& w = load();
  EXPECT_EQ(w.controls.dipoles.texts(),
            (std::vector<std::string>{"All Dipoles", "12.5", "25", "50"}));
  EXPECT_EQ(item_data(w.controls.dipoles), (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(w.dipole_values, (std::vector<float>{12.5f, 25.0f, 50.0f}));
  EXPECT_EQ(w.selected_dipole_count, 0);
  EXPECT_EQ(w.controls.dipole_selections, "All Dipoles");
  EXPECT_FALSE(w.controls.dipole_list_visible);
  EXPECT_EQ(w.controls.component.texts(), (std::vector<std::string>{"All Components", "Ex", "Hz"}));
  EXPECT_EQ(w.controls.data_sense.texts(), (std::vector<std::string>{"All", "C>P", "C<P"}));
  EXPECT_EQ(item_data(w.controls.data_sense), (std::vector<int32_t>{-999, -1, 1}));
  EXPECT_EQ(w.controls.data_sense_label, "Data Sense");
}

TEST_F(OutputWindowLoadTest, RipAndCsemListComponentsInPlaceOfSenses) {
  struct Case {
    int32_t type;
    std::vector<const char*> components;
    std::vector<std::string> senses;
    int32_t coordinates;
  };
  const Case cases[] = {
      {9, {"Ex"}, {"Ex"}, 1},                          // one component: no "All"
      {10, {"Hx", "Ex", ""}, {"All", "Ex", "Hx"}, 0},  // the empty one counts, not listed
  };
  for (const Case& c : cases) {
    db().Execute("DELETE FROM [Readings Data Table]");
    for (const char* component : c.components)
      add_output_reading({{"SurveyType", Value(c.type)},
                          {"Component", Value(component)},
                          {"ReadingSense", Value(int32_t(1))}});
    OutputWindow& w = load();
    EXPECT_EQ(w.controls.data_sense_label, "Component") << c.type;
    EXPECT_EQ(w.controls.data_sense.texts(), c.senses) << c.type;
    EXPECT_EQ(w.controls.data_sense.index, 0) << c.type;
    EXPECT_EQ(w.controls.output_coordinates.index, c.coordinates) << c.type;
  }
}

TEST_F(OutputWindowLoadTest, ADatabaseWithoutReadingsOnlySaysSo) {
  store_davo2z("Version", "0");
  prompt_->queue_answer(Answer::Ok);
  OutputWindow& w = load();
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{"There is no data in the database to output"});
  EXPECT_TRUE(w.controls.line_number.items.empty());
  EXPECT_TRUE(w.controls.array_type.items.empty());
  EXPECT_TRUE(em_calls_.empty());
  // The steps after the lines did not run: the stored version is not restored.
  EXPECT_EQ(w.controls.ubc2d_version.index, -1);
  EXPECT_EQ(w.load_step, 6);
  EXPECT_TRUE(w.controls.data_type_frame_visible);
}

TEST_F(OutputWindowLoadTest, UsedWindowSetsAreMarkedAndTheMostUsedChosen) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> uses;  // set index (0 to 2, -1 none) and readings
    std::vector<std::string> sets;
    int32_t chosen;
    std::vector<std::string> output_sets;
  };
  const Case cases[] = {
      {"one used set", {{1, 3}}, {"A", "*B", "C"}, 1, {"All Time Windows", "B"}},
      {"10 and 30 readings",
       {{0, 10}, {2, 30}},
       {"*A", "B", "*C"},
       2,
       {"All Time Windows", "A", "C"}},
      {"a tie keeps the lower ID",
       {{2, 20}, {1, 20}},
       {"A", "*B", "*C"},
       1,
       {"All Time Windows", "B", "C"}},
      // Readings without a set mark nothing and add no entry.
      {"Null beside a set", {{-1, 5}, {0, 2}}, {"*A", "B", "C"}, 0, {"All Time Windows", "A"}},
      {"no set used", {{-1, 3}}, {"A", "B", "C"}, -1, {"All Time Windows"}},
  };
  for (const Case& c : cases) {
    start_new_file();
    make_tables();
    node_ = add_node("Survey");
    const int32_t ids[] = {add_window_set("A", 100, 900), add_window_set("B", 200, 800),
                           add_window_set("C", 300, 700)};
    for (const auto& [set, count] : c.uses)
      for (int i = 0; i < count; ++i)
        add_output_reading({{"TimeWindows", set < 0 ? Value() : Value(ids[set])},
                            {"SurveyType", Value(int32_t(1))}});
    OutputWindow& w = load();
    EXPECT_EQ(w.controls.time_windows.texts(), c.sets) << c.name;
    EXPECT_EQ(w.controls.time_windows.index, c.chosen) << c.name;
    EXPECT_EQ(w.controls.output_time_windows.texts(), c.output_sets) << c.name;
    EXPECT_EQ(output_window_state().used_window_set_count,
              static_cast<int32_t>(c.output_sets.size()) - 1)
        << c.name;
    EXPECT_TRUE(prompt_->texts().empty()) << c.name;
    db::close_table_recordset(survey().time_windows);
  }
}

TEST_F(OutputWindowLoadTest, ChosenSetFillsTheMxBoxesAndTheCurrentSet) {
  add_window_set("A", 100, 900);
  const int32_t b = add_window_set("B", 200, 800);
  add_output_reading({{"TimeWindows", Value(b)}, {"SurveyType", Value(int32_t(1))}});
  OutputWindow& w = load();
  EXPECT_EQ(w.controls.mx_start, "200.000");
  EXPECT_EQ(w.controls.mx_end, "800.000");
  EXPECT_EQ(processing::current_window_set().ID, b);
  EXPECT_EQ(processing::current_window_set().NumWindows, 2);

  // The interval the readings were processed with wins over the stored one.
  db().Execute("UPDATE [Readings Data Table] SET MxStart = 250, MxEnd = 650");
  load();
  EXPECT_EQ(window_->controls.mx_start, "250.000");
  EXPECT_EQ(window_->controls.mx_end, "650.000");
  EXPECT_EQ(processing::current_window_set().MxEnd, 650.0f);
}

// The window shows the set and interval of the readings it exports: the set most readings
// use, and for a chosen line that line's own. What the user then changes is the user's
// choice, kept over a change of line and named for the files.
TEST_F(OutputWindowLoadTest, TheWindowsShownAreTheReadingsOwnUntilTheUserChoosesOthers) {
  const int32_t a = add_window_set("A", 100, 900);
  const int32_t b = add_window_set("B", 200, 800);
  auto reading = [&](const char* line, int32_t set, double start, double end) {
    add_output_reading({{"TimeWindows", Value(set)},
                        {"SurveyType", Value(int32_t(1))},
                        {"RxLine", Value(line)},
                        {"TxLine", Value(line)},
                        {"MxStart", Value(start)},
                        {"MxEnd", Value(end)}});
  };
  // Line 1N: mostly set A over 300 to 700; line 2N, the larger, set B.
  reading("1N", a, 300, 700);
  reading("1N", a, 300, 700);
  reading("1N", a, 120, 700);
  reading("1N", b, 200, 800);
  for (int i = 0; i < 5; ++i) reading("2N", b, 200, 800);
  OutputWindow& w = load();
  OutputWindowControls& c = w.controls;
  EXPECT_EQ(c.time_windows.text(), "*B");
  EXPECT_EQ(c.mx_start, "200.000");
  EXPECT_TRUE(w.shows_readings_windows());
  EXPECT_EQ(w.chosen_windows_note(), "");

  const std::vector<std::string> lines = c.line_number.texts();
  ASSERT_EQ(lines, (std::vector<std::string>{"All Lines", " Rx: 1N Tx: 1N", " Rx: 2N Tx: 2N"}));
  c.line_number.index = 1;
  w.line_number_click();
  EXPECT_EQ(c.time_windows.text(), "*A");
  EXPECT_EQ(c.mx_start, "300.000");
  EXPECT_EQ(c.mx_end, "700.000");
  EXPECT_EQ(processing::current_window_set().ID, a);
  EXPECT_EQ(processing::current_window_set().MxStart, 300.0f);
  EXPECT_TRUE(w.shows_readings_windows());
  c.line_number.index = 0;
  w.line_number_click();
  EXPECT_EQ(c.time_windows.text(), "*B");
  EXPECT_EQ(c.mx_end, "800.000");

  // The same numbers typed otherwise are still the readings' own.
  c.line_number.index = 1;
  w.line_number_click();
  c.mx_start = "300";
  EXPECT_TRUE(w.shows_readings_windows());

  // Another interval, then another set: the user's, and a change of line keeps them.
  c.mx_start = "350";
  EXPECT_FALSE(w.shows_readings_windows());
  EXPECT_EQ(w.chosen_windows_note(),
            " (Mx interval chosen for this output, not the readings' own)");
  c.line_number.index = 2;
  w.line_number_click();
  EXPECT_EQ(c.time_windows.text(), "*A");
  EXPECT_EQ(c.mx_start, "350");
  w.select(c.time_windows, 1);
  EXPECT_EQ(c.time_windows.text(), "*B");
  EXPECT_TRUE(w.shows_readings_windows());
  c.line_number.index = 1;
  w.line_number_click();
  w.select(c.time_windows, 1);
  EXPECT_EQ(w.chosen_windows_note(),
            " (windows \"B\" and Mx interval chosen for this output, not the readings' own)");

  // A window loaded again starts from the readings' own.
  OutputWindow& again = load();
  EXPECT_EQ(again.controls.time_windows.text(), "*B");
  EXPECT_TRUE(again.shows_readings_windows());
}

TEST_F(OutputWindowLoadTest, StoredUbc2dSettingsAreRestored) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> stored;
    std::function<void(const OutputWindowControls&)> check;
  };
  // The list item shown and the version kept in the output options.
  auto version = [](int32_t item, int32_t kept) {
    return [item, kept](const OutputWindowControls& c) {
      EXPECT_EQ(c.ubc2d_version.index, item);
      EXPECT_EQ(c.ubc2d_version.text(), c.ubc2d_version.items[static_cast<size_t>(item)].text);
      EXPECT_EQ(open_output_window()->edited_options().ubc2d_version, kept);
    };
  };
  const Case cases[] = {
      {"Version 0", {{"Version", "0"}}, version(0, 0)},
      {"Version 2", {{"Version", "2"}}, version(2, 2)},
      {"Version 7", {{"Version", "7"}}, version(1, 7)},
      {"Version -1", {{"Version", "-1"}}, version(1, -1)},
      {"Version absent", {}, version(1, 1)},
      {"ResModels negative initial",
       {{"ResModels", "-1.0000|100.0000"}},
       [](const OutputWindowControls& c) {
         EXPECT_EQ(c.res_ini, "NULL");
         EXPECT_EQ(c.res_ref, "100.0000");
       }},
      {"IPModels negative reference",
       {{"IPModels", "0.0200|-1.0000"}},
       [](const OutputWindowControls& c) {
         EXPECT_EQ(c.chg_ini, "0.0200");
         EXPECT_EQ(c.chg_ref, "NULL");
       }},
      {"ResModels without a bar",
       {{"ResModels", "50"}},
       [](const OutputWindowControls& c) {
         EXPECT_EQ(c.res_ini, "100");
         EXPECT_EQ(c.res_ref, "100");
       }},
      {"DepthMesh alone",
       {{"DepthMesh", "3"}},
       [](const OutputWindowControls& c) {
         EXPECT_EQ(c.depth_mesh, (std::array<std::string, 3>{"3", "16", "1"}));
       }},
      {"DepthMesh one bar",
       {{"DepthMesh", "3|20"}},
       [](const OutputWindowControls& c) {
         EXPECT_EQ(c.depth_mesh, (std::array<std::string, 3>{"3", "16", "1"}));
       }},
      {"DepthMesh two bars",
       {{"DepthMesh", "3|20|2"}},
       [](const OutputWindowControls& c) {
         EXPECT_EQ(c.depth_mesh, (std::array<std::string, 3>{"3", "20", "2"}));
       }},
      {"Weighting one list",
       {{"Weighting", "1|4,4,2,1"}},
       [](const OutputWindowControls& c) {
         EXPECT_EQ(c.ubc_weighting, 1);
         EXPECT_EQ(c.weighting, (std::array<std::string, 2>{"4,4,2,1", "4,4,2,1"}));
       }},
      {"Weighting two lists",
       {{"Weighting", "0|2,2|8,8"}},
       [](const OutputWindowControls& c) {
         EXPECT_EQ(c.ubc_weighting, 0);
         EXPECT_EQ(c.weighting, (std::array<std::string, 2>{"2,2", "8,8"}));
       }},
      {"paddings",
       {{"ZPadding", "1,2,4"}, {"XPadding", "1,1,3"}},
       [](const OutputWindowControls& c) {
         EXPECT_EQ(c.depth_padding, "1,2,4");
         EXPECT_EQ(c.lateral_padding, "1,1,3");
       }},
  };
  add_typed_reading(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    config_.emplace(path(std::string("config-") + std::to_string(++configs_made_)));
    for (const auto& [key, value] : c.stored) store_davo2z(key, value);
    reset_output_window_state();
    c.check(load().controls);
  }
}

TEST_F(OutputWindowLoadTest, ASettingKeptInTheOtherStoreIsRestored) {
  add_typed_reading(1);
  const int32_t other = kestrine::settings::settings_choice().settings_use_vba == 1 ? 0 : 1;
  int32_t status = 0;
  ASSERT_EQ(kestrine::settings::SaveSetting(other, "Vantorel", "DAVO2Z", "Version", "0", status),
            0);
  EXPECT_EQ(load().controls.ubc2d_version.index, 0);
}

TEST_F(OutputWindowLoadTest, NumbersKeepThePointUnderACommaLocale) {
  kestrine::testing::CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << comma.missing();
  const int32_t set = add_window_set("A", 120.5f, 900.25f);
  add_output_reading(
      {{"RxDipole", Value(12.5)}, {"TimeWindows", Value(set)}, {"SurveyType", Value(int32_t(1))}});
  store_davo2z("ResModels", "-1.0000|100.5000");
  store_davo2z("Version", "2.0");
  OutputWindow& w = load();
  EXPECT_EQ(w.controls.dipoles.texts(), (std::vector<std::string>{"All Dipoles", "12.5"}));
  EXPECT_EQ(w.controls.mx_start, "120.500");
  EXPECT_EQ(w.controls.mx_end, "900.250");
  EXPECT_EQ(w.controls.res_ini, "NULL");
  EXPECT_EQ(w.controls.res_ref, "100.5000");
  EXPECT_EQ(w.controls.ubc2d_version.index, 2);
}

TEST_F(OutputWindowLoadTest, AVersionThatIsNoNumberKeepsTheEarlierOne) {
  add_typed_reading(1);
  store_davo2z("Version", "2");
  load();
  store_davo2z("Version", "new");
  EXPECT_EQ(load().controls.ubc2d_version.index, 2);
  EXPECT_EQ(window_->edited_options().ubc2d_version, 2);
}

TEST_F(OutputWindowLoadTest, LoadClearsTheOutputOptionsAndKeepsTheTransform) {
  add_typed_reading(1);
  // The window's options outlast a window: set before this test's window is made.
  OutputOptions& o = OutputWindow().edited_options();
  o.ignore_use_flags = o.apply_data_mask = o.res3d_trapezoidal_mesh = -1;
  o.res3d_uniform_mesh = o.res3d_include_errors = -1;
  o.clip_to_limits = o.clip_rx_electrodes = o.clip_limits_valid = -1;
  o.format_code = 7;
  OutputWindow& w = load();
  EXPECT_EQ(o.ignore_use_flags | o.apply_data_mask | o.res3d_trapezoidal_mesh |
                o.res3d_uniform_mesh | o.res3d_include_errors,
            0);
  EXPECT_EQ(o.clip_to_limits | o.clip_rx_electrodes | o.clip_limits_valid, 0);
  EXPECT_EQ(o.format_code, 0);
  EXPECT_EQ(w.ubc3d_panel.state.text("Text_ubc_obs", 13), "dcinv3d.con");
  EXPECT_EQ(output_window_state().ubc3d_definitions.ubc_files[13], "dcinv3d.con");
  EXPECT_EQ(output_window_state().ubc3d_definitions.ubc_sen_res_option, 1);
  EXPECT_EQ(em_calls_, (std::vector<std::pair<int32_t, int32_t>>{{0, -1}}));
  EXPECT_EQ(w.controls.output_coordinates.index, 0);
  EXPECT_EQ(w.ubc3d_panel.state.list_index("Combo_ubc_res_mode"), 0);
  EXPECT_EQ(w.ubc3d_panel.state.list_index("Combo_ubc_chg_mode"), 0);

  // A second load of the same window keeps its output transform.
  w.output_transform.active = -1;
  w.output_transform.origin_x = 12;
  w.load(tree_, nullptr);
  EXPECT_EQ(w.output_transform.active, -1);
  EXPECT_EQ(w.output_transform.origin_x, 12);
}

TEST_F(OutputWindowLoadTest, NodesUncheckedInTheMainTreeAreUncheckedHere) {
  const int32_t a = add_node("A", node_);
  const int32_t b = add_node("B", node_);
  db().Execute("UPDATE [Survey Structure] SET UseData = -1");
  db().Execute("UPDATE [Survey Structure] SET UseData = 0 WHERE ID = ?", {Value(a)});
  add_typed_reading(1);
  load();
  const int handle_a = tree_.GetKeyNode(dbmaint::survey_node_key(a));
  const int handle_b = tree_.GetKeyNode(dbmaint::survey_node_key(b));
  ASSERT_GT(handle_a, 0);
  ASSERT_GT(handle_b, 0);
  // B is unchecked in the main tree only, A only in the database.
  std::vector<bool> main_checked(tree_.nodes.size(), true);
  main_checked[static_cast<size_t>(handle_b - 1)] = false;
  const OutputWindowMainTree main(main_checked);
  load(&main);
  for (size_t i = 0; i < tree_.nodes.size(); ++i) {
    const int handle = static_cast<int>(i + 1);
    EXPECT_EQ(tree_.nodes[i].checked, handle != handle_a && handle != handle_b) << handle;
  }
}

TEST_F(OutputWindowLoadTest, ErrorControlsAreFilledAndCheckedThroughTheWindow) {
  add_typed_reading(1);
  util::program_preferences().mx_error_percent = 3;
  util::program_preferences().mx_error_floor = 2;
  OutputWindow& w = load();
  EXPECT_EQ(w.controls.errors.mx_percent, "3");
  EXPECT_EQ(w.controls.errors.mx_floor, "2");
  w.controls.output_errors.distance_radius = "-1";
  prompt_->queue_answer(Answer::Ok);
  EXPECT_FALSE(w.check_errors(stored_error_terms()));
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{"The specified an IP error scale radius is invalid"});

  // A check that passes gives the terms and stores nothing: the press keeps them.
  w.controls.output_errors.distance_radius = "2";
  w.controls.errors.mx_percent = "6";
  const std::optional<OutputErrorTerms> terms = w.check_errors(stored_error_terms());
  ASSERT_TRUE(terms);
  EXPECT_EQ(terms->mx_error_percent, 6);
  EXPECT_EQ(terms->ip_distance_radius, 2);
  EXPECT_EQ(util::program_preferences().mx_error_percent, 3);
  EXPECT_EQ(output_window_state().error_definitions.ip_distance_radius, 0);
}

TEST_F(OutputWindowLoadTest, ADatabaseErrorNamesTheStepAndKeepsWhatWasFilled) {
  add_typed_reading(1);
  // Without the window-set table the load fails at step 10.
  db().Execute("DROP TABLE [Output Time Windows]");
  prompt_->queue_answer(Answer::Ok);
  OutputWindow& w = load();
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(prompt_->texts()[0].rfind(
                "An error occurred while loading the output window at step 10: ", 0),
            0u)
      << prompt_->texts()[0];
  EXPECT_EQ(w.controls.array_type.texts(), std::vector<std::string>{"Dipole-Dipole"});
  EXPECT_EQ(w.controls.dipoles.texts(), std::vector<std::string>{"All Dipoles"});
  EXPECT_TRUE(em_calls_.empty());
}

TEST(OutputWindowRoots, TheLongestRootHoldingTheFolderIsChosen) {
  struct Case {
    std::vector<std::string> roots;
    std::string folder;
    int32_t root;
  };
  const Case cases[] = {
      {{"/", "/media/usb"}, "/media/usb/survey", 1},
      {{"/", "/media/usb"}, "/media/usb", 1},
      {{"/", "/media/usb"}, "/media/usb/", 1},             // a folder as the load gives it
      {{"/", "/media/usb"}, "/media/usbstick/survey", 0},  // a name that only begins alike
      {{"/", "/media/usb"}, "/home/field", 0},
      {{"/mnt/d/", "/"}, "/mnt/d/lines", 0},  // a root written with a final "/"
      {{"/media/usb"}, "/home/field", -1},
      {{}, "/home/field", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(root_of_folder(c.roots, c.folder), c.root) << c.folder;
}

TEST_F(OutputWindowLoadTest, TheLocationStartsAtTheDatabasesFolderAndFollowsTheRoot) {
  add_typed_reading(1);
  const std::string folder = std::filesystem::path(survey().path).parent_path().string();
  OutputWindowServices services;
  services.update_em_averages = [](int32_t, int32_t) {};
  services.folder_roots = [&] { return std::vector<std::string>{"/", folder, "/media/usb"}; };
  OutputWindow w(services);
  w.load(tree_, nullptr);
  EXPECT_EQ(w.controls.output_drive.texts(), (std::vector<std::string>{"/", folder, "/media/usb"}));
  EXPECT_EQ(w.controls.output_drive.index, 1);
  EXPECT_EQ(w.controls.output_folder, folder + "/");

  w.select(w.controls.output_drive, 2);
  EXPECT_EQ(w.controls.output_folder, "/media/usb");
  w.select(w.controls.output_drive, 0);
  EXPECT_EQ(w.controls.output_folder, "/");

  // Without a root list the file system's top stands alone.
  OutputWindow plain({{}, [](int32_t, int32_t) {}, {}, {}, {}});
  plain.load(tree_, nullptr);
  EXPECT_EQ(plain.controls.output_drive.texts(), std::vector<std::string>{"/"});
  EXPECT_EQ(plain.controls.output_drive.index, 0);
  EXPECT_EQ(plain.controls.output_folder, folder + "/");
}

// The window opens at the survey's folder, then where the user last chose to write while
// that survey stays open; a folder since removed, or another survey, starts at the
// survey's own folder again.
TEST_F(OutputWindowLoadTest, TheLocationStartsAtTheLastFolderChosenForThisSurvey) {
  add_typed_reading(1);
  const std::string own = std::filesystem::path(survey().path).parent_path().string() + "/";
  const std::string exports = own + "exports/";
  std::filesystem::create_directories(exports);
  const auto opened_at = [&] {
    OutputWindow w({{}, [](int32_t, int32_t) {}, {}, {}, {}});
    w.load(tree_, nullptr);
    return w.controls.output_folder;
  };
  EXPECT_EQ(opened_at(), own);
  {
    OutputWindow w({{}, [](int32_t, int32_t) {}, {}, {}, {}});
    w.load(tree_, nullptr);
    w.choose_output_folder(exports);
    EXPECT_EQ(w.controls.output_folder, exports);
  }
  EXPECT_EQ(opened_at(), exports);
  const std::string path = survey().path;
  survey().path = own + "other.mdb";
  EXPECT_EQ(opened_at(), own);
  survey().path = path;
  std::filesystem::remove(exports);
  EXPECT_EQ(opened_at(), own);
}

TEST_F(OutputWindowLoadTest, ListHandlersReturnAtOnceWhileEventsAreBusy) {
  const int32_t a = add_window_set("A", 100, 500);
  const int32_t b = add_window_set("B", 200, 800);
  add_output_reading(
      {{"SurveyType", Value(int32_t(9))}, {"TimeWindows", Value(a)}, {"Component", Value("Ex")}});
  add_output_reading({{"SurveyType", Value(int32_t(1))},
                      {"TimeWindows", Value(b)},
                      {"ReadingSense", Value(int32_t(1))}});
  OutputWindow& w = load();
  ASSERT_EQ(w.controls.array_type.texts(),
            (std::vector<std::string>{"All IP Data", "Dipole-Dipole", "RIP"}));
  ASSERT_EQ(w.controls.data_sense_label, "Data Sense");
  const std::string start = w.controls.mx_start;
  w.output_transform.active = -1;

  struct Step {
    const char* name;
    std::function<void()> choose;
    std::function<bool()> handled;  // true once the handler has run
  };
  const int32_t other_set = w.controls.time_windows.index == 0 ? 1 : 0;
  // The coordinates first: choosing RIP chooses map coordinates itself.
  const Step steps[] = {
      {"coordinates", [&] { w.select(w.controls.output_coordinates, 1); },
       [&] { return w.use_output_transform == -1; }},
      {"time windows", [&] { w.select(w.controls.time_windows, other_set); },
       [&] { return w.controls.mx_start != start; }},
      {"array type", [&] { w.select(w.controls.array_type, 2); },
       [&] { return w.controls.data_sense_label == "Component"; }},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    output_window_state().events_busy = -1;
    s.choose();
    EXPECT_FALSE(s.handled());
    output_window_state().events_busy = 0;
    s.choose();
    EXPECT_TRUE(s.handled());
  }
}

TEST_F(OutputWindowLoadTest, TheLoadClearsTheSiteMapSuppressionBeforeDrawing) {
  add_typed_reading(1);
  processing::processing_state().site_map.site_map_drawn = -1;
  std::vector<int16_t> seen;
  OutputWindowServices services;
  services.update_em_averages = [](int32_t, int32_t) {};
  services.draw_site_map = [&] {
    seen.push_back(processing::processing_state().site_map.site_map_drawn);
  };
  OutputWindow w(services);
  w.load(tree_, nullptr);
  // The load draws, and so does the coordinates handler that its choice runs.
  EXPECT_EQ(seen, (std::vector<int16_t>{0, 0}));
  processing::processing_state().site_map.site_map_drawn = 0;
}

}  // namespace
}  // namespace orvex::output
