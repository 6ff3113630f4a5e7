// The EM import dialog without its window: the folder and its TEM files, the preview of
// one file (its text, the decay of one reading, the plan of the reading locations), the
// skip marks, the transmitter-loop boxes, the line direction, the component choice and
// the buttons that run the import. The Qt form wires its widgets to this class.
#pragma once

#include "display/graph_api.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orvex::mainwin {

// The extent of the reading locations and how it fits the plan picture.
struct EmLocationRange {
  double min_easting = 0, max_easting = 0, min_northing = 0, max_northing = 0;
  double mean_easting = 0, mean_northing = 0, mean_topography = 0;
  double scale = 0, x_offset = 0, y_offset = 0;
};

// A point of the plan of reading locations, in picture units.
struct EmPlanPoint {
  enum class Colour { green, blue, red, black };
  double x = 0, y = 0;
  int32_t width = 2;
  Colour colour = Colour::black;
};

// The boxes of the "Tx Definitions" frame, as typed.
struct EmLoopBoxes {
  std::string side_x, side_y, centre_x = "0", centre_y = "0", turns = "1", frequency, delay = "0";
};

class EmImportDialog {
 public:
  static constexpr int32_t kImportFile = 0;
  static constexpr int32_t kImportAllFiles = 1;
  static constexpr int32_t kLoadChannels = 2;

  // The thirteen column roles, in the order of the profile-coordinate boxes.
  static const std::array<const char*, 13>& role_captions();

  // ---- controls ----
  std::string folder;                   // Dir_binary
  std::string extension_text = "PRC*";  // Text_file_extension
  std::string file_pattern = "*.PRC*";  // File_binary's pattern
  std::vector<std::string> files;       // File_binary's entries, sorted
  int32_t file_index = -1;              // the chosen entry, -1 none
  std::string file_text;                // Text_file
  bool import_buttons_enabled = false;
  int32_t slider_value = 1, slider_max = 1;
  bool slider_visible = false;
  bool skip_this_reading = false;      // Check_skip_repeat
  bool skip_flagged_readings = false;  // Check_skip_flagged_readings
  std::string linear_text = "1";       // Text_linear
  EmLoopBoxes loop;
  int32_t line_direction = -1;               // Combo_line_direction, -1 no selection
  bool geographic = false;                   // Check_convert_geographic_coords
  bool import_all_components = true;         // Check_import_all_components
  std::vector<std::string> component_items;  // Combo_components
  int32_t component_choice = -1;
  bool projection_page_visible = false;
  bool profile_page_visible = false;
  // The profile-coordinate boxes: the column names and each role's selection (-1 none).
  std::vector<std::string> profile_columns;
  std::array<int32_t, 13> profile_choice{};
  // The plan picture's inner size in its scale units.
  double picture_width = 4305, picture_height = 3345;
  std::vector<EmPlanPoint> plan;
  std::array<std::string, 3> status_panels;  // StatusBar_coords panels 1 to 3

  // ---- state of this opening ----
  int32_t imported_total = 0;
  int32_t known_component_count = 0;
  std::vector<int32_t> component_node_ids;
  EmLocationRange range;
  bool closed = false;

  // The decay graph the preview draws into (the form's graph; tests record it).
  display::GraphApi* decay_graph = nullptr;

  // ---- events ----
  void load();
  void set_folder(const std::string& path);     // Drive and Dir Change
  void set_extension(const std::string& text);  // Text_file_extension Change
  void choose_file(int32_t index);              // File_binary Click
  void slider_changed(int32_t value);
  void skip_reading_clicked(bool checked);
  void skip_flagged_clicked(bool checked);
  void geographic_clicked(bool checked);
  void mouse_moved(double x, double y);
  void define_projection() { projection_page_visible = true; }
  void apply_projection();
  void define_coordinates();
  void coordinates_done();
  void coordinates_cancelled() { profile_page_visible = false; }
  void clear_coordinates();
  // Command_import_files with its index (the import run).
  void import_files(int32_t index);
  void done();

  // Public members of the dialog.
  void calculate_location_range();
  void display_locations();

  // The path of the file being previewed.
  std::string chosen_path() const;

 private:
  void clear_preview();
  void refresh_file_list();
  float checked_linear_cutoff();
  void draw_decay(int32_t reading);
  // The files of an import run from the first; ends the run with its message.
  void run_files(int32_t index, int32_t file_count);
  bool slider_setting_up_ = false;
};

// The line label of a line coordinate on axis 1 (N/S) or 2 (E/W): |v| with two decimals,
// whole numbers without them, and the direction letter of its sign.
std::string em_line_label(double value, int32_t axis);

// The window layer's part: showing the dialog modally (nothing is shown without it).
// The EM import form's calls, which the window installs; a caller that finds one empty
// fails as not installed.
struct EmImportServices {
  std::function<void(EmImportDialog&)> show_dialog;
  // The "File Viewer" window with its report face, showing the progress text as it
  // stands (the use-flag update calls it after every append).
  std::function<void(const std::string& progress)> show_flag_progress;
};
EmImportServices& em_import_services();
void reset_em_import_services();

// Import Data > Field Data > "EM data": ends the working copy, sets up the import state,
// shows the dialog modally and refreshes the display when it imported something.
void menu_import_gilvane();

}  // namespace orvex::mainwin
