// The output window ("IP Data output") without widgets: what its lists, boxes and check
// boxes hold, the load that fills them from the survey database and the stored UBC 2-D
// settings, the list handlers that the load runs by choosing items, and the reading
// sense list. The Qt form shows these controls and wires its widgets to the handlers.
#pragma once

#include "db/survey_database.h"
#include "dbmaint/survey/survey_tree_control.h"
#include "export/error_definitions.h"
#include "export/output_writer.h"
#include "export/output_window_state.h"
#include "export/output_writer_table.h"
#include "export/ubc3d/ubc3d_panel.h"
#include "export/window/list_control.h"
#include "export/window/output_command_controls.h"
#include "export/window/output_handler_controls.h"
#include "geometry/transforms/point_transform.h"
#include "processing/nodes/node_tree.h"
#include "processing/site_map/plan_canvas.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::output {

// The line pair behind an entry of the line list, kept for the exports' line queries.
using OutputLineEntry = OutputLinePair;

// The window's own survey tree: the load's tree members and the node count.
class OutputSurveyTree : public dbmaint::SurveyTreeControl {
 public:
  virtual int32_t NodeCount() const = 0;
};

template <class Control>
class HostedOutputTree final : public OutputSurveyTree {
 public:
  explicit HostedOutputTree(Control& control) : hosted_(control), control_(control) {}
  void Clear() override { hosted_.Clear(); }
  int AddNode(int relative, int relation, const std::string& key,
              const std::string& text) override {
    return hosted_.AddNode(relative, relation, key, text);
  }
  int GetKeyNode(const std::string& key) const override { return hosted_.GetKeyNode(key); }
  int NodeChildren(int handle) const override { return hosted_.NodeChildren(handle); }
  void setNodeChecked(int handle, bool checked) override {
    hosted_.setNodeChecked(handle, checked);
  }
  void EnsureVisible(int handle) override { hosted_.EnsureVisible(handle); }
  int32_t NodeCount() const override { return control_.NodeCount(); }

 private:
  dbmaint::HostedTree<Control> hosted_;
  Control& control_;
};

// The controls as the window shows them; the starting content is that of a new window.
struct OutputWindowControls {
  // Data selection.
  bool data_type_frame_visible = false;
  ListControl line_number;
  std::vector<OutputLineEntry> line_entries;  // entry i behind line_number item i + 1
  ListControl data_type{{{"Time Domain", 0}, {"Frequency Domain", 0}}, -1};
  ListControl array_type;
  std::string data_sense_label = "Data Sense";
  ListControl data_sense;
  ListControl output_data{{{"Resistivity + IP", 0}, {"Resistivity Only", 0}}, 0};
  ListControl output_coordinates{{{"Local Grid", 0}, {"Map coordinates", 0}}, -1};
  ListControl output_time_windows;
  ListControl component;
  ListControl dipoles;              // List_Dipoles
  std::vector<bool> dipole_chosen;  // by item of List_Dipoles (a multi-choice list)
  bool dipole_list_visible = false;
  std::string dipole_selections = "All Dipoles";  // lblSelections

  // Output file location: the root (a drive has no meaning here: "/" or a mount point)
  // and the folder under it.
  ListControl output_drive;   // Drive_LAS
  std::string output_folder;  // Dir_LAS
  ListControl time_windows;
  std::string mx_start, mx_end;
  std::string num_output;

  // Inversion errors.
  ErrorControls errors{false, "5", "1", "5", "0.1", "5", "0.1"};
  OutputErrorControls output_errors{0, 0, 0, 0, "0", "1"};

  // UBC 2-D mesh, models and weighting.
  std::string depth_padding = "1,1,1,1,1,1,1,1,2,2,2,2,4,4,8,16";
  std::string lateral_padding = "1,1,1,5,10";
  std::array<std::string, 3> depth_mesh{"2", "16", "1"};
  int32_t ubc_weighting = 0;                                   // check box value
  std::array<std::string, 2> weighting{"4,4,2,1", "4,4,2,1"};  // Res, IP
  std::string res_ini = "100", res_ref = "100", chg_ini = "1.00", chg_ref = "NULL";
  // Text_ubc_res_ini_con(1) and Text_ubc_res_ref_con(1), the conductivities beside them.
  std::string res_ini_con = "0.01", res_ref_con = "0.01";
  ListControl ubc2d_version{{{"Version 2.0", 0}, {"Version 3.0", 0}, {"Version 5.0", 0}}, -1};

  // The tabs; the UBC 3-D panel's controls are OutputWindow::ubc3d_panel.
  int32_t output_tab = 0, ubc3d_tab = 0;

  // What only the "Output Data" press reads.
  OutputCommandControls command;

  OutputOptionVisibility visible;
  AreaSelectionControls area;
};

// The window's site map: its survey tree and picture, set by the form (or a test);
// without them the map is left to services' draw_site_map.
struct OutputSiteMapSurface {
  const processing::NodeTree* tree = nullptr;
  processing::PlanCanvas* picture = nullptr;
};

// What the load calls outside this area: the site map drawing of the form and the EM
// averages (the import area's upkeep over the readings recordset when none is given).
struct OutputWindowServices {
  std::function<void()> draw_site_map;
  std::function<void(int32_t mode, int32_t owner)> update_em_averages;
  // The roots the output location may lie on ("/" and the mounted media); "/" alone
  // when none is given.
  std::function<std::vector<std::string>()> folder_roots;
  // Shows the point-transform dialog modally ("Define Coordinate Transform").
  std::function<void()> show_transform_dialog;
  // Tells the form that the picture changed (map or clip rectangle drawn).
  std::function<void()> site_map_shown;
  // The formats the window lists and "Output Data" writes.
  OutputWriterTable writers = output_writers();
  // The helpers the press and its writers call.
  OutputHelpers helpers = {};
};

// The point-transform dialog on a transform: unchanged when the user cancels, else the
// dialog's result, initialised.
void edit_point_transform(geometry::PointTransform& transform,
                          const std::function<void()>& show_dialog);

// Where the window's folder list starts: the folder last chosen in it while this survey
// was open, when it still exists, else the survey's own folder (ending in "/").
std::string starting_output_folder(const std::string& survey_path);

// The root of the list that holds the folder: the longest that is the folder itself or
// one of its parents; -1 when none does.
int32_t root_of_folder(const std::vector<std::string>& roots, const std::string& folder);

class OutputWindow {
 public:
  // The window made last is the open output window (open_output_window) until it ends.
  explicit OutputWindow(OutputWindowServices services = {});
  ~OutputWindow();
  // The formats of the window's list, and the record of the chosen one (none while no
  // format is chosen).
  OutputWriterTable writers() const { return services_.writers; }
  const OutputHelpers& helpers() const { return services_.helpers; }
  const OutputWriter* chosen_writer() const;
  // The options the window is editing, which its handlers fill between presses and the
  // press copies into its request. The writers hold the window as const and read the
  // request's copy instead.
  OutputOptions& edited_options() { return output_window_state().edited_options_; }
  const OutputOptions& edited_options() const { return output_window_state().edited_options_; }
  // A copy is a plain value: only a window made by the constructor above is open.
  OutputWindow(const OutputWindow&) = default;
  OutputWindow& operator=(const OutputWindow&) = default;

  // The load step: fills the controls from the open survey database, the window's tree
  // from [Survey Structure] (a node unchecked in the main tree is unchecked here), the
  // error controls from the error definitions and restores the DAVO2Z settings. A
  // database without readings ends it after "There is no data in the database to
  // output"; any database error ends it with a message naming the step, keeping what
  // was filled.
  void load(OutputSurveyTree& tree, const processing::NodeTree* main_tree);

  // "Output Data"'s error check: `start` with the terms and switches of the window's error
  // controls; none when refused (the message was shown). It stores nothing: the press
  // keeps the terms as the defaults once its run has taken them.
  std::optional<OutputErrorTerms> check_errors(OutputErrorTerms start) const;

  // Refills the data-sense list: reading senses, or the components for RIP and CSEM.
  void add_reading_sense_options();

  // The list handlers that choosing an item runs.
  void array_type_click();
  void time_windows_click();
  void output_coordinates_click();
  // A new root chosen in the drive list: the folder list moves to it.
  void output_drive_click();
  // A folder chosen in the folder list: the output goes there, and the window opens
  // there again while this survey is open.
  void choose_output_folder(const std::string& folder);
  void select(ListControl& list, int32_t index);

  // Option handlers: the format's options, the line, data-type, flag-value, tab and
  // error-method rules.
  void output_format_click();
  void line_number_click();
  void data_type_click();
  void output_flag_values_click();  // Check_output_average, Check_output_inversion_results
  void output_tab_click(int32_t previous_tab);
  void error_method_click();
  void define_output_transform_click();
  // The "RES3DINV parameters" boxes: "Include Inversion Errors" shows the error frame;
  // "Output Point Electrode Coordinates" and "Build trapezoidal mesh" show the electrode
  // rounding.
  void res3d_include_errors_click();
  void res3d_point_electrodes_click();
  void res3d_trapezoidal_mesh_click();

  // The drop-down dipole list.
  void dropdown_click();
  void dipole_list_lost_focus();
  void dipole_list_click();

  // The "Area Selection" tab: clip check boxes, the clip rectangle over the map, the
  // shift buttons (index 0-3 and 10-13), the bars, "Reset", the read-out under the mouse
  // and the tree's mouse-up.
  void apply_limits_click();
  void clip_electrodes_click();
  void show_elevation_click();
  void tree_mouse_up();
  void display_output_limits();
  void limit_box_change();
  void shift_click(bool right, int32_t index);
  void x_centre_scroll(int32_t value);
  void y_centre_scroll(int32_t value);
  void scale_scroll();
  void reset_click();
  void site_map_mouse_move(double x, double y);
  void redraw_site_map();

  // A resistivity or conductivity box of the UBC 2-D models edited (element 1 of the
  // arrays the UBC 3-D panel shares, by name without the index): its partner shows the
  // reciprocal, or a copy of a word beginning with "N".
  void ubc2d_model_change(std::string_view box);

  // The stored UBC 2-D settings into the controls and ubc2d_version.
  void restore_ubc2d_settings();

  OutputWindowControls controls;
  UBC3DPanel ubc3d_panel;                       // the "UBC DCIP3D Options" tab
  geometry::PointTransform output_transform{};  // kept over reloads
  int16_t use_output_transform = 0;
  int16_t dipole_list_closed = 0;
  OutputSiteMapSurface site_map;
  processing::ScaleValue site_scale;  // VScroll_scale
  // The window's own dipole list (entry i of the vectors for list item i + 1), apart
  // from the main window's Rx-dipole choice.
  std::vector<float> dipole_values;
  std::vector<bool> dipole_selected;
  int32_t selected_dipole_count = 0;
  // The load step that was reached last (1 to 21), for the failure message.
  int32_t load_step = 0;

  // The window set (the time-window list's item data) and Mx interval the window showed
  // as the readings' own, filled by the load and again for the line chosen.
  struct ReadingsWindows {
    bool filled = false;
    int32_t set_id = -1;  // -1: the readings hold no stored set
    std::string mx_start, mx_end;
  };
  ReadingsWindows readings_windows;
  // The set and interval chosen are still those the window showed as the readings' own:
  // the export writes every reading with its own. Otherwise they are the user's choice,
  // which chosen_windows_note() describes for the files that name the interval.
  bool shows_readings_windows() const;
  std::string chosen_windows_note() const;

 private:
  bool run_load(OutputSurveyTree& tree, const processing::NodeTree* main_tree);
  void fill_line_list();
  void fill_window_sets();
  // The set and Mx interval of the chosen line's readings (all readings for "All Lines"),
  // shown and kept as the readings' own.
  void show_readings_windows();
  void keep_readings_windows();
  void fill_output_window_sets();
  void fill_dipoles();
  void move_centre(double& centre, double extent, int32_t value, int32_t& bar);

  OutputWindowServices services_;
};

// The error terms the window starts a press with: the program's preferences and the
// switches the window keeps.
OutputErrorTerms stored_error_terms();
// Keeps the terms as the program's defaults and the switches as the window's.
void keep_error_defaults(const OutputErrorTerms& terms);

// The output window the user has open, for the writers and the definition file that
// read its controls; none while no window is open.
OutputWindow* open_output_window();

}  // namespace orvex::output
