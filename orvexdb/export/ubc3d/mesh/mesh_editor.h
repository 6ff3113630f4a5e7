// "Mesh Definitions": the modal editor in which the user shapes the three axes of the
// UBC 3-D mesh before the mesh file is written. It sets up each axis from the candidate
// node lists and the stored padding, edits the core and its keep flags on the node grid,
// the padding on the definitions page, draws the mesh in plan and section, and hands the
// axes back in mesh_axes. The opener sets dialog_cancelled; only Continue clears it.
// The form only wires widgets to this class.
#pragma once

#include "export/ubc3d/mesh/mesh_axis.h"
#include "export/ubc3d/mesh/mesh_view.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orvex::output {

// Background of a node's Value cell by its keep flag.
enum class NodeCellColour { White, Blue, Red, Yellow };

// One node row of the node grid (grid row i is element i - 1).
struct NodeGridRow {
  std::string index;     // column 0
  bool checked = false;  // column 1: the kept or the removed picture
  std::string value;     // column 2: the node's position, "0.0"
  NodeCellColour value_colour = NodeCellColour::White;
  std::string distance;  // column 3: the cell size, empty in the first row
};

// A padding grid: its rows below the header (row i is element i - 1), column 1 only;
// column 0 holds the row number.
struct PaddingGrid {
  std::vector<std::string> values;
  int32_t row_count() const { return static_cast<int32_t>(values.size()) + 1; }
};

// A padding side of the definitions page: its count box, grid and in-place edit box.
struct PaddingControls {
  std::string count_text;
  PaddingGrid grid;
  bool edit_visible = false;
  std::string edit_text;
};

enum class PaddingSide { Start, End };

class MeshEditor {
 public:
  static constexpr const char* kPaddingCaption = "Padding Definitions";
  static constexpr const char* kDisplayCaption = "Mesh Display";
  // Tab_mesh: 0 to 2 the axis tabs, 3 "Options".
  static constexpr int32_t kOptionsTab = 3;

  // The form's load: initialises the three axes and shows the X axis.
  MeshEditor();

  // The working copy of the shown axis, and its index (-1 until one is shown).
  MeshAxisDefinition edit_axis;
  int32_t current_axis = -1;
  int32_t current_tab = 0;

  // The core frame.
  std::string core_start_text, core_end_text, core_cell_size_text, core_count_text;
  // The node grid of the current axis.
  std::vector<NodeGridRow> node_rows;
  // The definitions page.
  PaddingControls start_padding, end_padding;
  int32_t padding_row = 0;
  std::string padding_caption = kPaddingCaption;
  // The three change buttons: "Apply Changes", "Cancel Changes", "Reset All Definitions".
  bool apply_enabled = false, cancel_enabled = false, reset_all_enabled = true;
  // Text_nx, Text_ny, Text_nz and Text_product.
  std::array<std::string, 3> axis_count_texts;
  std::string product_text;
  // What is shown: the axis pages (hidden on "Options"), the plan frame (hidden on the
  // definitions page) and the start padding frame (hidden for the Z axis).
  bool display_frame_visible = true, plan_frame_visible = true, start_padding_visible = true;
  // Set when Continue or Cancel closes the dialog.
  bool closed = false;

  MeshView view;

  // The public members of the dialog.
  void initialise_mesh_display();
  void reset_core_xmesh();
  void reset_core_ymesh();
  void reset_core_zmesh();
  void load_mesh_defintions(int32_t nsplit, const std::string& mesh_padding,
                            PaddingControls& controls);
  void unload_mesh_defintions(int32_t& nsplit, std::string& mesh_padding,
                              const PaddingControls& controls, int32_t& ierr);
  void unload_core_mesh_defintions(double& xs, double& xe, double& dx, int32_t& nx,
                                   int32_t& ierr) const;
  // Builds and shows axis indmesh (other than 0 and 1: Z).
  void load_node_display(int32_t indmesh);
  void display_mesh();

  // Handlers: the core boxes.
  void core_start_changed(const std::string& text);
  void core_end_changed(const std::string& text);
  void core_cell_size_changed(const std::string& text);
  // A click on a cell of the node grid.
  void node_grid_clicked(int32_t row, int32_t column);
  void apply_changes();
  void cancel_changes();
  void reset_all_changes();
  // Continue: true when the dialog closes.
  bool done();
  void cancel();

  // Handlers of the definitions page.
  void padding_clicked();
  void padding_grid_clicked(PaddingSide side, int32_t row, int32_t column);
  void padding_grid_scrolled(PaddingSide side);
  void padding_edit_changed(PaddingSide side, const std::string& text);
  void padding_edit_lost_focus();
  void start_count_changed(const std::string& text);
  void end_count_changed(const std::string& text);

  // Handlers of the tabs and the display.
  void tab_clicked(int32_t tab);
  void reset_view();
  void reset_mesh();
  void pan_x(int32_t v) { view.pan_x(v, axes()); }
  void pan_y(int32_t v) { view.pan_y(v, axes()); }
  void pan_z(int32_t v) { view.pan_z(v, axes()); }
  void zoom(int32_t v) { view.zoom(v, axes()); }

  PaddingControls& padding(PaddingSide side) {
    return side == PaddingSide::Start ? start_padding : end_padding;
  }

 private:
  static std::array<MeshAxisDefinition, 3>& axes();
  void display_core_mesh(const MeshAxisDefinition& axis);
  void load_mesh_grid(const MeshAxisDefinition& axis);
  void unload_axis_definitions(MeshAxisDefinition& axis, int32_t& ierr);
  void show_counts();
  void set_change_buttons(bool enabled);
  void hide_edit_boxes();
  void core_box_changed(const std::string& text, bool positive);
};

// The flag of a node grid row of an axis (0-based into core_node_keep): row i of a
// horizontal axis is the boundary i cells above the core start, flag i; row i of the
// vertical axis the boundary n - i cells below its top, flag n + 1 - i.
std::size_t node_flag_index(int32_t axis_index, const MeshAxisDefinition& axis, int32_t row);

}  // namespace orvex::output
