#include "eminv/model_editor/layer_model_editor.h"

#include "db/db_helpers.h"
#include "db/readings/reading_data_blob.h"
#include "db/survey_database.h"
#include "eminv/em_inversion_state.h"
#include "eminv/model_editor/layer_definition_file.h"
#include "eminv/records/em_blobs.h"
#include "util/numbers/entry_number.h"
#include "util/numbers/number_format.h"
#include "util/runtime/file_dialogs.h"
#include "view/control_event_guard.h"

#include "base/number_format.h"
#include "dao/recordset/row_edit.h"
#include "errors/error_report.h"
#include "paths/kept_folder.h"
#include "paths/path_names.h"
#include "prompt/prompt.h"
#include "settings/settings_choice.h"
#include "settings/settings_store.h"
#include "text/text_basics.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace orvex::eminv {

namespace {

namespace prompt = kestrine::prompt;
using kestrine::dao::Recordset;
using kestrine::dao::Value;

constexpr const char* kModelsTable = "Initial Inversion Models";
// The Name column's size.
constexpr std::size_t kMaxNameLength = 255;

const LayerModelEditor::GridRow kGridHeader{"",        "Resistivity", "Vary", "Res Min",
                                            "Res Max", "Thickness",   "Vary", "Depth to top"};

// A number as the grid and the edit box show it: its general form, seven digits.
std::string general(float value) { return kestrine::base::general_text(value, 7); }

// A flag lets the inversion vary the value only when above 0: an import stores -1 for
// a fixed one.
std::string vary_text(int32_t flag) { return flag > 0 ? "Yes" : "No"; }

Recordset& stored_models() {
  db::TableRecordset& table = db::survey_database().initial_models;
  if (!table.open) throw std::runtime_error("The survey database's models are not open");
  return table.rs;
}

// Stands the recordset on the first row the criteria find; false when none does. The
// dynaset lists rows added by statements since it opened only once read again.
bool find_model(Recordset& rs, const std::string& criteria, const std::vector<Value>& params) {
  rs.FindFirst(criteria, params);
  if (!rs.NoMatch()) return true;
  rs.Requery();
  rs.FindFirst(criteria, params);
  return !rs.NoMatch();
}

struct BoundButton {
  BoundAction action;
  bool current_layer_only;
};

BoundButton bound_button(int32_t index) {
  constexpr BoundAction kActions[] = {BoundAction::Fill, BoundAction::Clear, BoundAction::Expand,
                                      BoundAction::Reduce};
  return {kActions[index / 2], index % 2 == 1};
}

}  // namespace

LayerModelEditor::LayerModelEditor() {
  db::TableRecordset& table = db::survey_database().initial_models;
  if (!table.open) return;
  table.rs.Requery();
  for (; !table.rs.IsEOF(); table.rs.MoveNext())
    model_entries.push_back(
        {table.rs.Fields("Name").value().as_text(), table.rs.Fields("ID").value().as_long()});
  if (!model_entries.empty()) choose_model(0);
}

void LayerModelEditor::build_field_changed(BuildField field, const std::string& text) {
  build_fields[static_cast<std::size_t>(field)] = text;
  if (view::view_state().control_event_guard) return;
  build_layer_model();
}

void LayerModelEditor::set_build_field(BuildField field, const std::string& text) {
  view::ControlEventGuardScope guard;
  build_field_changed(field, text);
}

void LayerModelEditor::build_layer_model() {
  std::optional<WorkingLayerModel> built = eminv::build_layer_model(build_fields);
  if (!built) return;
  model_ = std::move(*built);
  load_layer_model();
}

void LayerModelEditor::load_layer_model() {
  insert_enabled = delete_enabled = false;
  const std::size_t n = model_.layers.size();
  if (n < 1) return;
  const std::vector<float> depths = layer_depths(model_.layers);
  grid.assign(n + 1, GridRow{});
  grid[0] = kGridHeader;
  for (std::size_t i = 0; i < n; ++i) {
    const ModelLayer& layer = model_.layers[i];
    const bool last = i + 1 == n;
    grid[i + 1] = {std::to_string(i + 1),
                   general(layer.res),
                   vary_text(layer.res_vary),
                   general(layer.res_min),
                   general(layer.res_max),
                   last ? "*" : general(layer.thickness),
                   last ? "*" : vary_text(layer.thickness_vary),
                   general(depths[i])};
  }
  current_layer_ = 0;
  current_column_ = 0;
}

void LayerModelEditor::click_grid(int32_t row, int32_t column, int32_t selection_end_column) {
  insert_enabled = delete_enabled = true;
  edit_box_visible = false;
  current_layer_ = row;
  current_column_ = column;
  if (selection_end_column > column) return;
  const int32_t n = model_.num_layers();
  if (row < 1 || row > n) return;
  ModelLayer& layer = model_.layers[static_cast<std::size_t>(row - 1)];
  GridRow& cells = grid.at(static_cast<std::size_t>(row));
  const bool last = row == n;
  switch (column) {
    case kResVaryColumn:
      layer.res_vary = toggled_flag(layer.res_vary);
      cells[kResVaryColumn] = vary_text(layer.res_vary);
      return;
    case kThicknessVaryColumn:
      if (last) return;
      layer.thickness_vary = toggled_flag(layer.thickness_vary);
      cells[kThicknessVaryColumn] = vary_text(layer.thickness_vary);
      return;
    case kResColumn:
      edit_box_text = general(layer.res);
      break;
    case kResMinColumn:
      edit_box_text = general(layer.res_min);
      break;
    case kResMaxColumn:
      edit_box_text = general(layer.res_max);
      break;
    case kThicknessColumn:
      if (last) return;
      edit_box_text = general(layer.thickness);
      break;
    default:
      return;
  }
  edit_box_visible = true;
}

void LayerModelEditor::edit_box_lost_focus() {
  if (current_layer_ < 1 || current_layer_ > model_.num_layers() || !edit_box_visible) return;
  edit_box_visible = false;
  const std::string text = kestrine::text::trim(edit_box_text);
  const std::optional<double> value = util::entry_number(text);
  if (!value || *value < 0) return;
  // A layer of resistivity 0 would divide by zero in the conductivity display and the
  // forward model; bounds and thickness may be 0.
  if (current_column_ == kResColumn && *value == 0) return;
  ModelLayer& layer = model_.layers[static_cast<std::size_t>(current_layer_ - 1)];
  const float typed = static_cast<float>(*value);
  switch (current_column_) {
    case kResColumn:
      layer.res = typed;
      break;
    case kResMinColumn:
      layer.res_min = typed;
      break;
    case kResMaxColumn:
      layer.res_max = typed;
      break;
    case kThicknessColumn:
      layer.thickness = typed;
      break;
    default:
      return;
  }
  load_layer_model();
}

void LayerModelEditor::insert_layer() {
  edit_box_visible = false;
  const int32_t n = model_.num_layers();
  if (current_layer_ < 1 || current_layer_ >= n || n >= max_model_layers) return;
  const auto at = model_.layers.begin() + current_layer_;
  model_.layers.insert(at, *(at - 1));
  set_build_field(BuildField::NumLayers, util::format_pattern(model_.num_layers(), "0"));
  load_layer_model();
}

void LayerModelEditor::delete_layer() {
  edit_box_visible = false;
  if (current_layer_ < 1 || current_layer_ >= model_.num_layers()) return;
  model_.layers.erase(model_.layers.begin() + (current_layer_ - 1));
  set_build_field(BuildField::NumLayers, util::format_pattern(model_.num_layers(), "0"));
  load_layer_model();
}

void LayerModelEditor::show_bound_cells(std::size_t layer) {
  if (layer + 1 >= grid.size()) return;
  GridRow& cells = grid[layer + 1];
  cells[kResMinColumn] = util::format_pattern(model_.layers[layer].res_min, "0.0000");
  cells[kResMaxColumn] = util::format_pattern(model_.layers[layer].res_max, "0.0000");
}

void LayerModelEditor::fill_bounds(int32_t index) {
  if (index < 0 || index >= bound_button_count) return;
  const BoundButton button = bound_button(index);
  if (!button.current_layer_only) {
    for (std::size_t i = 0; i < model_.layers.size(); ++i) {
      apply_bound_action(model_.layers[i], button.action);
      show_bound_cells(i);
    }
    return;
  }
  if (current_layer_ < 1 || current_layer_ > model_.num_layers()) {
    prompt::beep();
    return;
  }
  const auto i = static_cast<std::size_t>(current_layer_ - 1);
  apply_bound_action(model_.layers[i], button.action);
  show_bound_cells(i);
}

void LayerModelEditor::choose_model(int32_t index) {
  current_layer_ = current_column_ = 0;
  edit_box_visible = false;
  if (index < 0 || index >= static_cast<int32_t>(model_entries.size())) {
    selected_entry = -1;
    return;
  }
  selected_entry = index;
  const int32_t id = model_entries[static_cast<std::size_t>(index)].id;
  try {
    Recordset& rs = stored_models();
    if (!find_model(rs, "ID = ?", {Value(id)})) return;
    const Value name = rs.Fields("Name").value();
    const int32_t count = rs.Fields("NumLayers").value().as_long();
    const Value stored = rs.Fields("LayerDefs").value();
    const std::size_t held =
        stored.kind() == kestrine::dao::ValueKind::Binary ? stored.as_bytes().size() : 0;
    // The stored table is read no further than it reaches, and the count is checked
    // against it before anything is sized by the count.
    const std::size_t wanted = count > 0 ? static_cast<std::size_t>(count) * layer_values : 0;
    std::vector<float> defs;
    if (count >= 0 && wanted <= held / sizeof(float)) defs.resize(wanted);
    if (defs.size() != wanted || count < 0 || !decode_singles(stored, defs)) {
      prompt::message_box("The LayerDefs data of the row with ID " + std::to_string(id) + " in [" +
                          kModelsTable + "] is shorter than its count requires");
      return;
    }
    model_name_ = name.is_null() ? std::string() : name.as_text();
    LayerModel& current = em_inversion_state().layer_model;
    current.NumLayers = count;
    current.LayerDefs = defs;
    model_.layers = layers_of_definitions(defs, count);
  } catch (const std::exception& error) {
    kestrine::errors::show_error("An error occurred while reading the model: ", error);
    return;
  }
  show_chosen_model();
}

void LayerModelEditor::show_chosen_model() {
  const ModelLayer top = model_.layers.empty() ? ModelLayer{} : model_.layers.front();
  model_.num_constant = 0;
  model_.top_thickness = top.thickness;
  model_.thickness_mult = 1;
  model_.start_res = top.res;
  {
    // The fields show the stored model without building another.
    view::ControlEventGuardScope guard;
    model_name_text = model_name_;
    build_field_changed(BuildField::NumLayers, util::format_pattern(model_.num_layers(), "0"));
    build_field_changed(BuildField::NumConstant, "0");
    build_field_changed(BuildField::LayerThickness, kestrine::text::trim(general(top.thickness)));
    build_field_changed(BuildField::ThicknessMult, "1");
    build_field_changed(BuildField::LayerRes, kestrine::text::trim(general(top.res)));
  }
  load_layer_model();
}

void LayerModelEditor::save_model(int32_t index) {
  const std::string name = kestrine::text::trim(model_name_text);
  if (name.empty()) {
    prompt::message_box("The name cannot be blank");
    return;
  }
  if (kestrine::text::char_count(name) > kMaxNameLength) {
    prompt::message_box("The name cannot be longer than 255 characters");
    return;
  }
  if (model_.layers.empty()) {
    prompt::message_box("There is no layer model to store");
    return;
  }
  try {
    Recordset& rs = stored_models();
    bool add = false;
    int32_t id = 0;
    if (index == 1) {
      if (find_model(rs, "Name = ?", {Value(name)})) {
        if (!prompt::ask_yes_no("That model already exists, overwrite?")) return;
        id = rs.Fields("ID").value().as_long();
      } else {
        add = true;
        id =
            db::get_next_id(db::survey_database().database, db::bracketed_name(kModelsTable), "ID");
      }
    } else {
      const bool chosen =
          selected_entry >= 0 && selected_entry < static_cast<int32_t>(model_entries.size());
      if (chosen) id = model_entries[static_cast<std::size_t>(selected_entry)].id;
      if (!chosen || !find_model(rs, "ID = ?", {Value(id)})) {
        prompt::message_box("There is no current model");
        return;
      }
      // Two rows of one name would stand for each other: a run reloads its model only
      // when the name or the layer count differs.
      if (find_model(rs, "Name = ? AND ID <> ?", {Value(name), Value(id)})) {
        prompt::message_box("Another model already has that name");
        return;
      }
      if (!find_model(rs, "ID = ?", {Value(id)})) {
        prompt::message_box("There is no current model");
        return;
      }
    }
    LayerModel stored = layer_model_of(model_.layers);
    {
      kestrine::dao::RowEdit edit(
          rs, add ? kestrine::dao::EditMode::Add : kestrine::dao::EditMode::Edit);
      if (add) rs.Fields("ID") = Value(id);
      rs.Fields("Name") = Value(name);
      rs.Fields("NumLayers") = Value(stored.NumLayers);
      rs.Fields("LayerDefs") = Value(db::encode_samples(stored.LayerDefs));
      edit.update();
    }
    model_name_ = name;
    em_inversion_state().layer_model = std::move(stored);
    if (add) {
      model_entries.push_back({name, id});
      choose_model(static_cast<int32_t>(model_entries.size()) - 1);
      return;
    }
    for (ModelEntry& entry : model_entries)
      if (entry.id == id) entry.name = name;
  } catch (const std::exception& error) {
    kestrine::errors::show_error("An error occurred while storing the model: ", error);
  }
}

void LayerModelEditor::make_default_model() {
  std::string simple;
  for (const std::string& text : build_fields) simple += (simple.empty() ? "" : ",") + text;
  std::string layers;
  for (const ModelLayer& layer : model_.layers) {
    for (const std::string& value :
         {util::format_pattern(layer.res, "0.0000"), util::format_pattern(layer.res_min, "0.0000"),
          util::format_pattern(layer.res_max, "0.0000"), util::format_pattern(layer.res_vary, "0"),
          util::format_pattern(layer.thickness, "0.0000"),
          util::format_pattern(layer.thickness_vary, "0")})
      layers += (layers.empty() ? "" : ",") + value;
  }
  namespace settings = kestrine::settings;
  const int32_t store = settings::settings_choice().settings_use_vba;
  int32_t status = 0;
  const bool saved =
      settings::SaveSetting(store, "Vantorel", "LayerModel", "Simple", simple, status) == 0 &&
      settings::SaveSetting(store, "Vantorel", "LayerModel", "Layers", layers, status) == 0;
  if (!saved) prompt::message_box("The default layer model could not be written to the settings");
}

bool LayerModelEditor::save_layer_model(const std::string& path) {
  try {
    write_layer_definitions(path, build_fields, model_.layers);
    return true;
  } catch (const std::exception& error) {
    kestrine::errors::show_error("An error occurred while writing the layer definition file: ",
                                 error);
    return false;
  }
}

void LayerModelEditor::save_model_file() {
  const kestrine::paths::KeptFolder folder;
  std::string path;
  int32_t status = 0;
  util::show_save_file_dialog(path, "lay",
                              "Layer Definition Files (*.lay)|*.lay|All files (*.*)|*.*",
                              "Select the layer definition file to create", status);
  if (status != 0) return;
  path = kestrine::paths::with_default_extension(path, "lay");
  // Only the file of exactly that name is replaced: names differing in letter case are
  // other files here.
  std::error_code ec;
  if (std::filesystem::exists(path, ec) &&
      !prompt::ask_yes_no("That file already, exists, overwrite?"))
    return;
  if (save_layer_model(path)) load_layer_model();
}

void LayerModelEditor::read_model_file() {
  const kestrine::paths::KeptFolder folder;
  std::string path;
  int32_t status = 0;
  util::show_open_file_dialog(path, "Layer definition Files|*.lay;*.lay|All files (*.*)|*.*",
                              "Select the layer definition file", 0, status);
  if (status != 0) return;
  const std::string found = kestrine::paths::file_exists(path);
  if (found.empty()) {
    prompt::message_box("That file does not exist");
    return;
  }
  LayerDefinitions read;
  try {
    // The file found, which may differ from the name chosen in letter case only.
    read = read_layer_definitions(kestrine::paths::folder_of_path(path) + found);
  } catch (const std::exception& error) {
    kestrine::errors::show_error("An error occurred while reading the layer definition file: ",
                                 error);
    return;
  }
  if (!read.found) {
    prompt::message_box("The specified file did not contain any layer definitons");
    return;
  }
  // Each field change builds as a typed change does, then the model is built once more.
  for (std::size_t i = 0; i < build_field_count; ++i)
    build_field_changed(static_cast<BuildField>(i), read.fields[i]);
  build_layer_model();
  if (read.too_many_layers()) {
    prompt::message_box("The layer definition file holds more than 256 layers");
    return;
  }
  model_.layers = std::move(read.layers);
  load_layer_model();
}

}  // namespace orvex::eminv
