// The layer model editor: building and editing in the grid, the bound buttons, storing
// and choosing models in [Initial Inversion Models], the default model in the settings
// and the layer definition file commands.
#include "eminv_records_test_support.h"

#include "../support/config_folder_override.h"
#include "../support/scripted_file_dialogs.h"

#include "db/readings/current_reading_dataset.h"
#include "eminv/em_output_command.h"
#include "eminv/model_editor/layer_model_editor.h"
#include "view/control_event_guard.h"

#include "desktop/desktop.h"
#include "support/file_bytes.h"
#include "support/small_disk.h"
#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvex::eminv::testing {
namespace {

using Row = LayerModelEditor::GridRow;
using Answer = kestrine::prompt::Answer;

class LayerModelEditorTest : public EmRecordsTest {
 protected:
  void SetUp() override {
    EmRecordsTest::SetUp();
    config_.emplace(path("config"));
    previous_dialogs_ = kestrine::desktop::install_file_dialogs(dialogs_);
    std::filesystem::create_directories(path("elsewhere"));
  }
  void TearDown() override {
    kestrine::desktop::install_file_dialogs(previous_dialogs_);
    config_.reset();
    EmRecordsTest::TearDown();
  }
  // An editor over the database holding the built start model (8, 3, 10, 2, 100).
  static LayerModelEditor built_editor() {
    LayerModelEditor editor;
    editor.build_layer_model();
    return editor;
  }
  void add_layers(int32_t id, const std::string& name, const std::vector<float>& defs,
                  int32_t count) {
    db().Execute(
        "INSERT INTO [Initial Inversion Models] (ID, Name, NumLayers, LayerDefs) VALUES (?, ?, "
        "?, ?)",
        {Value(id), Value(name), Value(count), Value(em_blob(defs))});
  }
  struct StoredModel {
    int32_t id = 0;
    std::string name;
    int32_t layers = 0;
    std::vector<float> defs;
  };
  std::vector<StoredModel> stored_models() {
    std::vector<StoredModel> rows;
    auto rs = db().OpenRecordset("SELECT * FROM [Initial Inversion Models] ORDER BY ID");
    for (; !rs.IsEOF(); rs.MoveNext()) {
      const Value blob = rs.Fields("LayerDefs").value();
      const auto& bytes = blob.as_bytes();
      std::vector<float> defs(bytes.size() / sizeof(float));
      std::memcpy(defs.data(), bytes.data(), defs.size() * sizeof(float));
      rows.push_back({rs.Fields("ID").value().as_long(), rs.Fields("Name").value().as_text(),
                      rs.Fields("NumLayers").value().as_long(), defs});
    }
    return rows;
  }
  std::shared_ptr<util::testing::ScriptedDialogs> dialogs_ =
      std::make_shared<util::testing::ScriptedDialogs>();

 private:
  std::optional<orvex::testing::ConfigFolderOverride> config_;
  std::shared_ptr<kestrine::desktop::FileDialogs> previous_dialogs_;
};

TEST_F(LayerModelEditorTest, BuildFillsTheGridAndInvalidOrGuardedChangesLeaveIt) {
  LayerModelEditor editor;
  EXPECT_TRUE(editor.grid.empty());
  EXPECT_EQ(editor.model().num_layers(), 0);
  editor.build_field_changed(BuildField::NumLayers, "8");
  ASSERT_EQ(editor.grid.size(), 9u);
  EXPECT_EQ(editor.grid[0], (Row{"", "Resistivity", "Vary", "Res Min", "Res Max", "Thickness",
                                 "Vary", "Depth to top"}));
  EXPECT_EQ(editor.grid[1], (Row{"1", "100", "Yes", "0", "0", "10", "Yes", "0"}));
  EXPECT_EQ(editor.grid[5], (Row{"5", "100", "Yes", "0", "0", "40", "Yes", "50"}));
  EXPECT_EQ(editor.grid[8], (Row{"8", "100", "Yes", "0", "0", "*", "*", "330"}));
  const auto grid = editor.grid;

  struct Case {
    BuildField field;
    const char* text;
  };
  for (const Case& c : {Case{BuildField::NumLayers, "0.4"}, Case{BuildField::ThicknessMult, "0.99"},
                        Case{BuildField::LayerRes, "abc"}, Case{BuildField::NumLayers, "257"}}) {
    SCOPED_TRACE(c.text);
    editor.build_field_changed(c.field, c.text);
    EXPECT_EQ(editor.grid, grid);
    EXPECT_EQ(editor.model().num_layers(), 8);
    editor.build_field_changed(c.field, c.field == BuildField::ThicknessMult ? "2"
                                        : c.field == BuildField::LayerRes    ? "100"
                                                                             : "8");
  }
  {
    const view::ControlEventGuardScope busy;
    editor.build_field_changed(BuildField::NumLayers, "3");
  }
  EXPECT_EQ(editor.build_fields[0], "3");
  EXPECT_EQ(editor.grid, grid);
  editor.build_field_changed(BuildField::NumConstant, "1");
  EXPECT_EQ(editor.grid.size(), 4u);
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(LayerModelEditorTest, GridClicksToggleFlagsAndOpenTheEditBox) {
  // Layer 1 with the import's fixed flag -1, layer 2 the half-space.
  add_layers(1, "imported", {0, 10, 100, 1, 0, 0, -1, -1, 10, 5, 50, 1, 0, 0, 1, 1}, 2);
  LayerModelEditor editor;
  EXPECT_EQ(editor.grid[1], (Row{"1", "100", "No", "0", "0", "10", "No", "0"}));
  editor.click_grid(1, 2, 2);
  EXPECT_EQ(editor.model().layers[0].res_vary, 1);
  EXPECT_EQ(editor.grid[1][2], "Yes");
  EXPECT_TRUE(editor.insert_enabled && editor.delete_enabled);
  editor.click_grid(1, 2, 2);
  EXPECT_EQ(editor.model().layers[0].res_vary, 0);
  EXPECT_EQ(editor.grid[1][2], "No");
  editor.click_grid(1, 6, 6);
  EXPECT_EQ(editor.model().layers[0].thickness_vary, 1);
  editor.click_grid(1, 2, 4);  // a selection across columns: nothing more
  EXPECT_EQ(editor.model().layers[0].res_vary, 0);
  EXPECT_EQ(editor.current_layer(), 1);
  // The half-space's thickness and flag are inert.
  editor.click_grid(2, 6, 6);
  editor.click_grid(2, 5, 5);
  EXPECT_EQ(editor.model().layers[1].thickness_vary, 1);
  EXPECT_FALSE(editor.edit_box_visible);
  EXPECT_EQ(editor.grid[2][6], "*");
  editor.click_grid(2, 1, 1);
  EXPECT_TRUE(editor.edit_box_visible);
  EXPECT_EQ(editor.edit_box_text, "50");
  editor.scroll_grid();
  EXPECT_FALSE(editor.edit_box_visible);
}

TEST_F(LayerModelEditorTest, EditBoxTakesValidValuesAndSilentlyRefusesOthers) {
  struct Case {
    int32_t column;
    const char* typed;
    float want;  // the layer-2 value of the column afterwards
  };
  const Case cases[] = {
      {1, "250", 250},  {1, " 12.5 ", 12.5f}, {1, "0", 100},   {1, "-5", 100},
      {1, "abc", 100},  {1, "", 100},         {1, "1,5", 100}, {3, "0", 0},
      {4, "1e3", 1000}, {4, "-1", 0},         {5, "0", 0},     {5, "7.25", 7.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.column) + " " + c.typed);
    LayerModelEditor editor = built_editor();
    editor.click_grid(2, c.column, c.column);
    ASSERT_TRUE(editor.edit_box_visible);
    editor.edit_box_text = c.typed;
    editor.edit_box_lost_focus();
    EXPECT_FALSE(editor.edit_box_visible);
    const ModelLayer& layer = editor.model().layers[1];
    const float got = c.column == 1   ? layer.res
                      : c.column == 3 ? layer.res_min
                      : c.column == 4 ? layer.res_max
                                      : layer.thickness;
    EXPECT_EQ(got, c.want);
  }
  LayerModelEditor editor = built_editor();
  editor.click_grid(1, 5, 5);
  editor.edit_box_text = "15";
  editor.edit_box_lost_focus();
  EXPECT_EQ(editor.grid[3][7], "25");  // the depths follow
  EXPECT_EQ(editor.current_layer(), 0);
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(LayerModelEditorTest, InsertCopiesAndDeleteRemovesTheCurrentLayer) {
  LayerModelEditor editor = built_editor();
  editor.insert_layer();  // no layer clicked
  editor.click_grid(8, 0, 0);
  editor.insert_layer();  // the half-space cannot be copied
  editor.delete_layer();
  EXPECT_EQ(editor.model().num_layers(), 8);

  editor.click_grid(5, 0, 0);
  editor.insert_layer();
  ASSERT_EQ(editor.model().num_layers(), 9);
  EXPECT_EQ(editor.model().layers[5], editor.model().layers[4]);
  EXPECT_EQ(editor.model().layers[5].thickness, 40);
  EXPECT_EQ(editor.build_fields[0], "9");
  EXPECT_EQ(editor.grid.size(), 10u);
  EXPECT_EQ(editor.current_layer(), 0);

  editor.click_grid(1, 0, 0);
  editor.delete_layer();
  ASSERT_EQ(editor.model().num_layers(), 8);
  EXPECT_EQ(editor.model().layers[0].thickness, 10);
  EXPECT_EQ(editor.model().layers[2].thickness, 20);
  EXPECT_EQ(editor.build_fields[0], "8");
  EXPECT_EQ(editor.grid[8][7], "360");  // 10, 10, 20, 40, 40, 80, 160 above

  LayerModelEditor one;
  one.build_field_changed(BuildField::NumLayers, "1");
  one.click_grid(1, 0, 0);
  one.insert_layer();
  one.delete_layer();
  EXPECT_EQ(one.model().num_layers(), 1);
  EXPECT_EQ(one.grid[1], (Row{"1", "100", "Yes", "0", "0", "*", "*", "0"}));

  LayerModelEditor full;
  full.build_field_changed(BuildField::NumLayers, "256");
  full.click_grid(3, 0, 0);
  full.insert_layer();
  EXPECT_EQ(full.model().num_layers(), 256);
}

TEST_F(LayerModelEditorTest, BoundButtonsShowFourDecimalsWithoutRedrawing) {
  LayerModelEditor editor = built_editor();
  editor.fill_bounds(1);  // a "current" button with no current layer
  EXPECT_EQ(prompt_->beeps(), 1);
  EXPECT_EQ(editor.model().layers[0].res_min, 0);

  editor.fill_bounds(0);
  EXPECT_EQ(editor.grid[1][3], "90.0000");
  EXPECT_EQ(editor.grid[8][4], "110.0000");
  editor.click_grid(3, 0, 0);
  editor.fill_bounds(5);  // expand the current layer only
  EXPECT_EQ(editor.grid[3][3], "81.0000");
  EXPECT_EQ(editor.grid[3][4], "121.0000");
  EXPECT_EQ(editor.grid[2][3], "90.0000");
  EXPECT_EQ(editor.current_layer(), 3);  // not redrawn
  editor.fill_bounds(7);
  EXPECT_FLOAT_EQ(editor.model().layers[2].res_min, 82.9f);
  editor.fill_bounds(2);
  EXPECT_EQ(editor.grid[3][3], "0.0000");
  EXPECT_EQ(editor.model().layers[2].res_max, 0);
  EXPECT_EQ(prompt_->beeps(), 1);
}

TEST_F(LayerModelEditorTest, SaveNewModelStoresTheLayerTableAndChoosesIt) {
  LayerModelEditor editor = built_editor();
  editor.model_name_text = "  O'Brien's start  ";
  editor.save_model(1);
  std::vector<StoredModel> rows = stored_models();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].id, 1);
  EXPECT_EQ(rows[0].name, "O'Brien's start");
  EXPECT_EQ(rows[0].layers, 8);
  ASSERT_EQ(rows[0].defs.size(), 64u);  // 256 bytes
  const float depths[] = {0, 10, 20, 30, 50, 90, 170, 330};
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(rows[0].defs[i * 8], depths[i]);
    EXPECT_EQ(rows[0].defs[i * 8 + 3], 1.0f);
  }
  EXPECT_EQ(editor.model_entries,
            (std::vector<LayerModelEditor::ModelEntry>{{"O'Brien's start", 1}}));
  EXPECT_EQ(editor.selected_entry, 0);
  EXPECT_EQ(editor.model_name(), "O'Brien's start");
  EXPECT_EQ(editor.build_fields, (BuildFieldTexts{"8", "0", "10", "1", "100"}));
  EXPECT_EQ(state().layer_model.NumLayers, 8);
  EXPECT_EQ(state().layer_model.LayerDefs, rows[0].defs);

  // A new name takes the largest ID plus 1; the apostrophe name is found again.
  add_model(7, "other", 1, 1);
  editor.model_name_text = "second";
  editor.save_model(1);
  EXPECT_EQ(stored_models().back().id, 8);
  editor.build_field_changed(BuildField::NumConstant, "3");
  editor.build_field_changed(BuildField::NumLayers, "4");
  editor.model_name_text = "o'brien's START";
  prompt_->queue_answer(Answer::No);
  editor.save_model(1);
  EXPECT_EQ(stored_models()[0].layers, 8);
  prompt_->queue_answer(Answer::Yes);
  editor.save_model(1);
  rows = stored_models();
  EXPECT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].id, 1);
  EXPECT_EQ(rows[0].layers, 4);
  EXPECT_EQ(rows[0].defs.size(), 32u);
  EXPECT_EQ(editor.model_entries[0].name, "o'brien's START");
  EXPECT_EQ(prompt_->texts(), (std::vector<std::string>{"That model already exists, overwrite?",
                                                        "That model already exists, overwrite?"}));
}

TEST_F(LayerModelEditorTest, StoringIsRefusedWithTheReason) {
  struct Case {
    const char* name;
    const char* model_name;
    int32_t button;
    bool built;
    int32_t chosen;  // entry chosen before the save, -1 none
    const char* message;
  };
  const Case cases[] = {
      {"blank name", "   ", 1, true, -1, "The name cannot be blank"},
      {"no model built", "new", 1, false, -1, "There is no layer model to store"},
      {"Save Model without a chosen model", "new", 0, true, -1, "There is no current model"},
      {"Save Model under another row's name", "SECOND", 0, true, 0,
       "Another model already has that name"},
      {"a name longer than the column", "", 1, true, -1,
       "The name cannot be longer than 255 characters"},
  };
  add_model(1, "first", 2, 1);
  add_model(2, "second", 2, 1);
  const std::vector<StoredModel> before = stored_models();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompt_->clear();
    LayerModelEditor editor;
    editor.choose_model(c.chosen);
    if (!c.built) {
      // A database without models: nothing chosen, nothing built.
      db().Execute("DELETE FROM [Initial Inversion Models]");
      editor = LayerModelEditor();
    } else {
      editor.build_layer_model();
    }
    editor.model_name_text = *c.model_name ? c.model_name : std::string(256, 'x');
    editor.save_model(c.button);
    EXPECT_EQ(prompt_->texts(), std::vector<std::string>{c.message});
    if (!c.built) {
      EXPECT_TRUE(stored_models().empty());
      add_model(1, "first", 2, 1);
      add_model(2, "second", 2, 1);
    }
    EXPECT_EQ(stored_models().size(), before.size());
    EXPECT_EQ(stored_models()[0].name, "first");
  }
}

TEST_F(LayerModelEditorTest, SaveModelRenamesTheChosenRow) {
  add_model(3, "first", 2, 1);
  add_model(5, "second", 2, 1);
  LayerModelEditor editor;
  editor.choose_model(1);
  editor.build_field_changed(BuildField::NumConstant, "3");  // builds again: 2 layers
  editor.build_field_changed(BuildField::NumLayers, "8");
  editor.model_name_text = "renamed";
  editor.save_model(0);
  const std::vector<StoredModel> rows = stored_models();
  EXPECT_EQ(rows[1].id, 5);
  EXPECT_EQ(rows[1].name, "renamed");
  EXPECT_EQ(rows[1].layers, 8);
  EXPECT_EQ(editor.model_entries[1], (LayerModelEditor::ModelEntry{"renamed", 5}));
  EXPECT_EQ(editor.model_name(), "renamed");
  EXPECT_EQ(state().layer_model.NumLayers, 8);
}

TEST_F(LayerModelEditorTest, ChoosingAStoredModelFillsFieldsAndTheProgramModel) {
  // Two layers: thickness 12.5, resistivity 33.3; flags stored 2.5 and 0.5.
  add_layers(4, "stored", {0, 12.5f, 33.3f, 1, 30, 40, 2.5f, 0.5f, 12.5f, 99, 7, 1, 0, 0, 1, 1}, 2);
  add_layers(6, "short", std::vector<float>(15, 1.0f), 2);
  add_layers(8, "empty", {}, 0);
  LayerModelEditor editor;  // opening chooses the first stored model
  EXPECT_EQ(editor.selected_entry, 0);
  EXPECT_EQ(editor.model_name_text, "stored");
  EXPECT_EQ(editor.build_fields, (BuildFieldTexts{"2", "0", "12.5", "1", "33.3"}));
  EXPECT_EQ(editor.model().layers[0], (ModelLayer{33.3f, 30, 40, 2, 12.5f, 0}));
  EXPECT_EQ(editor.grid[1], (Row{"1", "33.3", "Yes", "30", "40", "12.5", "No", "0"}));
  EXPECT_EQ(state().layer_model.NumLayers, 2);
  EXPECT_EQ(state().layer_model.LayerDefs[6], 2.5f);

  // Another build field change does not rebuild while the number constant reads 0.
  editor.build_field_changed(BuildField::LayerRes, "500");
  EXPECT_EQ(editor.model().layers[0].res, 33.3f);

  // A layer table shorter than its count is not read past: nothing changes.
  editor.choose_model(1);
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{"The LayerDefs data of the row with ID 6 in [Initial "
                                     "Inversion Models] is shorter than its count requires"});
  EXPECT_EQ(editor.model().num_layers(), 2);
  EXPECT_EQ(state().layer_model.NumLayers, 2);

  // A count far beyond the stored bytes sizes nothing by it.
  db().Execute("UPDATE [Initial Inversion Models] SET NumLayers = 1000000000 WHERE ID = 6");
  prompt_->clear();
  editor.choose_model(1);
  EXPECT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(editor.model().num_layers(), 2);

  editor.choose_model(2);
  EXPECT_EQ(editor.model().num_layers(), 0);
  EXPECT_EQ(editor.build_fields[0], "0");
  EXPECT_EQ(state().layer_model.NumLayers, 0);
  EXPECT_EQ(editor.grid.size(), 3u);  // the grid keeps what it showed
}

TEST_F(LayerModelEditorTest, DefaultModelGoesToTheSettingsAsTyped) {
  LayerModelEditor editor = built_editor();
  editor.build_field_changed(BuildField::NumLayers, "2.0");
  editor.click_grid(1, 2, 2);
  editor.fill_bounds(0);
  editor.make_default_model();
  namespace settings = kestrine::settings;
  EXPECT_EQ(settings::GetSetting(0, "Vantorel", "LayerModel", "Simple", ""), "2.0,3,10,2,100");
  EXPECT_EQ(settings::GetSetting(0, "Vantorel", "LayerModel", "Layers", ""),
            "100.0000,90.0000,110.0000,0,10.0000,1,100.0000,90.0000,110.0000,1,10.0000,1");
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(LayerModelEditorTest, ModelFileSavesAndReadsBackThroughTheDialogs) {
  const std::filesystem::path start = std::filesystem::current_path();
  dialogs_->moves_to = path("elsewhere");
  LayerModelEditor editor = built_editor();
  editor.click_grid(2, 1, 1);
  editor.edit_box_text = "55.5";
  editor.edit_box_lost_focus();

  dialogs_->answer(std::nullopt);
  editor.save_model_file();
  dialogs_->answer(path("model"));
  editor.save_model_file();
  dialogs_->answer(path("model.txt"));
  editor.save_model_file();
  EXPECT_EQ(std::filesystem::current_path(), start);
  EXPECT_TRUE(std::filesystem::exists(path("model.lay")));
  EXPECT_TRUE(std::filesystem::exists(path("model.txt")));
  ASSERT_EQ(dialogs_->requests.size(), 3u);
  EXPECT_EQ(dialogs_->requests[0].title, "Select the layer definition file to create");

  // Replacing asks first; No leaves the file.
  write_file("model.txt", "keep");
  prompt_->queue_answer(Answer::No);
  dialogs_->answer(path("model.txt"));
  editor.save_model_file();
  EXPECT_EQ(read_file("model.txt"), "keep");
  EXPECT_EQ(prompt_->texts().back(), "That file already, exists, overwrite?");

  LayerModelEditor reader;
  dialogs_->answer(std::nullopt);
  reader.read_model_file();
  EXPECT_EQ(reader.model().num_layers(), 0);
  dialogs_->answer(path("model.lay"));
  reader.read_model_file();
  EXPECT_EQ(reader.model().layers, editor.model().layers);
  EXPECT_EQ(reader.build_fields, editor.build_fields);
  EXPECT_EQ(reader.grid, editor.grid);
  EXPECT_EQ(std::filesystem::current_path(), start);
  EXPECT_EQ(dialogs_->requests.back().title, "Select the layer definition file");
}

TEST_F(LayerModelEditorTest, ModelFileFailuresAreReported) {
  struct Case {
    const char* name;
    const char* file_text;  // nullptr: no such file
    const char* message;
  };
  const Case cases[] = {
      {"missing file", nullptr, "That file does not exist"},
      {"no header", "layer defintions version 1.0\r\n8\r\n",
       "The specified file did not contain any layer definitons"},
      {"more than 256 layers", "Layer Defintions Version 1.0\r\n300 3 10 2 100\r\n 1 0 0 1 1 1\r\n",
       "The layer definition file holds more than 256 layers"},
      {"a count that is not a number", "Layer Defintions Version 1.0\r\nx 3 10 2 100\r\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompt_->clear();
    LayerModelEditor editor = built_editor();
    const auto grid = editor.grid;
    if (c.file_text) write_file("in.lay", c.file_text);
    dialogs_->answer(path(c.file_text ? "in.lay" : "none.lay"));
    editor.read_model_file();
    EXPECT_EQ(editor.grid, grid);
    if (*c.message) {
      EXPECT_EQ(prompt_->texts(), std::vector<std::string>{c.message});
      EXPECT_EQ(editor.model().num_layers(), 8);
    } else {
      EXPECT_TRUE(prompt_->texts().empty());
      EXPECT_EQ(editor.model().num_layers(), 0);
    }
  }

  // A name that differs from the file's in letter case only finds the file.
  prompt_->clear();
  LayerModelEditor editor = built_editor();
  write_file("Case.lay", "Layer Defintions Version 1.0\r\n1\r\n 7 1 5 1\r\n");
  dialogs_->answer(path("CASE.LAY"));
  editor.read_model_file();
  EXPECT_EQ(editor.model().layers, (std::vector<ModelLayer>{{7, 0, 0, 1, 5, 1}}));

  dialogs_->answer(path("no folder/model.lay"));
  editor.save_model_file();
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(
      prompt_->texts()[0].rfind("An error occurred while writing the layer definition file: ", 0),
      0u)
      << prompt_->texts()[0];
  EXPECT_FALSE(std::filesystem::exists(path("no folder")));
}

TEST_F(LayerModelEditorTest, FullDiskKeepsTheOlderFileAndSaysWhy) {
  kestrine::testing::SmallDisk disk(1 << 20);
  if (!disk.mounted()) GTEST_SKIP() << "no right to mount a small file system";
  const std::string file = (disk / "big.lay").string();
  { std::ofstream(file, std::ios::binary) << "older model"; }
  ASSERT_TRUE(disk.fill(4096));
  LayerModelEditor editor;
  editor.build_field_changed(BuildField::NumLayers, "256");  // some 20 kB
  EXPECT_FALSE(editor.save_layer_model(file));
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(
      prompt_->texts()[0].rfind("An error occurred while writing the layer definition file: ", 0),
      0u)
      << prompt_->texts()[0];
  disk.unfill();
  EXPECT_EQ(kestrine::testing::file_bytes(file), "older model");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(disk.path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(LayerModelEditorTest, OutputCommandNeedsANodeAndAControl) {
  EXPECT_FALSE(emlayer_output_may_open());  // no node on display: nothing shown
  EXPECT_TRUE(prompt_->texts().empty());
  db::current_reading_dataset().node_id = 2;
  EXPECT_FALSE(emlayer_output_may_open());
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"There are no control parameters defined"});
  add_control(1, "c", 1, 1, 1, "1,1");
  EXPECT_TRUE(emlayer_output_may_open());
  EXPECT_EQ(prompt_->texts().size(), 1u);
}

}  // namespace
}  // namespace orvex::eminv::testing
