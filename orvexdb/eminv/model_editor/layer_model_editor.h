// "EMLayer model definition": the dialog in which the user builds layered start models
// from five numbers, edits them layer by layer in a grid, widens and narrows the
// resistivity bounds, stores them by name in [Initial Inversion Models], chooses a stored
// one again, writes the model to the settings as the default and exchanges it with
// layer definition files. The plain class holds the controls' contents and the commands;
// the Qt form only wires widgets to it. Choosing and storing a model leave it in the
// program-wide LayerModel.
#pragma once

#include "eminv/model_editor/working_layer_model.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orvex::eminv {

class LayerModelEditor {
 public:
  static constexpr int grid_columns = 8;
  // Grid columns a click acts on.
  enum GridColumn : int32_t {
    kResColumn = 1,
    kResVaryColumn = 2,
    kResMinColumn = 3,
    kResMaxColumn = 4,
    kThicknessColumn = 5,
    kThicknessVaryColumn = 6,
  };
  using GridRow = std::array<std::string, grid_columns>;
  // An entry of the stored-model list: the Name, with the row's ID as item data.
  struct ModelEntry {
    std::string name;
    int32_t id = 0;
    bool operator==(const ModelEntry&) const = default;
  };
  // The eight bound buttons, by index: fill, clear, expand, reduce, each for all layers
  // (even index) and for the current layer (odd index).
  static constexpr int32_t bound_button_count = 8;

  // Opens over the survey database's [Initial Inversion Models] and, when it holds a
  // model, chooses the first.
  LayerModelEditor();

  // Controls.
  BuildFieldTexts build_fields{"8", "3", "10", "2", "100"};
  std::string model_name_text;
  std::vector<ModelEntry> model_entries;
  int32_t selected_entry = -1;
  // Row 0 is the header; row i shows layer i.
  std::vector<GridRow> grid;
  bool insert_enabled = false;
  bool delete_enabled = false;
  bool edit_box_visible = false;
  std::string edit_box_text;

  const WorkingLayerModel& model() const { return model_; }
  const std::string& model_name() const { return model_name_; }
  int32_t current_layer() const { return current_layer_; }
  int32_t current_column() const { return current_column_; }

  // A build field's text changed: the model is built again unless the change came from
  // the dialog itself (the control event guard).
  void build_field_changed(BuildField field, const std::string& text);
  // Builds the model from the five fields; invalid fields leave model and grid as they
  // are, without a message.
  void build_layer_model();
  // Redraws the grid from the model; a model without layers leaves it as it is.
  void load_layer_model();

  // A click on the grid's cell (row = layer, 0 the header); selection_end_column is the
  // far column of the selection.
  void click_grid(int32_t row, int32_t column, int32_t selection_end_column);
  void scroll_grid() { edit_box_visible = false; }
  // The edit box lost the focus: a valid typed value replaces the cell's.
  void edit_box_lost_focus();
  void insert_layer();
  void delete_layer();
  void fill_bounds(int32_t index);

  // The user chose entry `index` of the stored-model list (-1: none).
  void choose_model(int32_t index);
  // "Save Model" (0) stores under the chosen entry, "Save New Model" (1) by name.
  void save_model(int32_t index);
  // "Make this model the default": the build texts and the layers into the settings.
  void make_default_model();

  // "Save model file" and "Read model file".
  void save_model_file();
  void read_model_file();
  // Writes the model to the file; a failure is shown and leaves no partial file.
  // True when written.
  bool save_layer_model(const std::string& path);

 private:
  void show_bound_cells(std::size_t layer);
  void set_build_field(BuildField field, const std::string& text);
  void show_chosen_model();

  WorkingLayerModel model_;
  std::string model_name_;
  int32_t current_layer_ = 0;
  int32_t current_column_ = 0;
};

}  // namespace orvex::eminv
