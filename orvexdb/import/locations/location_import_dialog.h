// Form_import_xyz, "Import Data Locations": the station-location file the user chooses,
// its preview, the columns that hold line, station, map X, map Y and elevation, and the
// offsets, scales and limits of the coordinates. The state of every box lives here so
// that the import run (location_import_run.h) and tests read the same values the form
// shows; the Qt form only copies texts and clicks in and out.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orvex::import {

// The unset value of a coordinate, station or elevation; -1e30 or less counts as unset.
inline constexpr double kUnsetLocation = -1.0e32;
inline bool location_is_set(double v) { return v > -1.0e30; }

// The two import styles of Combo_import_style.
inline constexpr int32_t kStyleLineStation = 0;
inline constexpr int32_t kStylePositionsOnly = 1;

// Targets of the name picker: which column box it serves.
enum PickerTarget : int32_t {
  kPickLine = 1,
  kPickStation = 2,
  kPickMapX = 5,
  kPickMapY = 6,
  kPickElevation = 7
};

// Where the frames and the preview sit, in twips of the 9600 x 8890 design. fix_display
// stacks the frames, each overlapping the one above by kFrameOverlap.
struct LocationImportLayout {
  static constexpr int32_t kFrameOverlap = 15;
  static constexpr int32_t kFormatTop = 600;
  static constexpr int32_t kFormatHeight = 735;
  static constexpr int32_t kLineDefinitionHeight = 1575;
  static constexpr int32_t kMapCoordsHeight = 2295;
  static constexpr int32_t kPreviewBottom = 7800;

  bool format_visible = true;
  int32_t format_top = kFormatTop;
  bool line_definition_visible = true;
  int32_t line_definition_top = 0;
  int32_t map_coords_top = 0;
  bool topography_check_visible = false;
  int32_t preview_top = 0;
  int32_t preview_height = 0;
};

class LocationImportDialog {
 public:
  static constexpr std::size_t kPreviewLines = 64;
  static constexpr std::size_t kPreviewCharacters = 32000;
  static constexpr const char* kFileFilter =
      "Data Files (*.dat;*.xyz;*.stn;*.gdb;*.csv)|*.dat;*.xyz;*.stn;*.gdb;*.csv|All files "
      "(*.*)|*.*";

  // ---- the boxes as the user sees them ---------------------------------------------------
  std::string data_locations_box;  // Text_data_locations
  std::string nhead_box = "1";     // Text_locations_nhead
  std::string name_line_box = "0";
  std::string line_box = "1";
  std::string station_box = "2";
  bool geosoft_line = false;  // Check_geosoft_line
  std::string line_number_box;
  int32_t line_direction_option = 0;  // the Option_linedirection element that is on
  // Element 0 the column, 1 offset, 2 scale, 3 min, 4 max.
  std::array<std::string, 5> map_x_boxes{"3", "0", "1", "", ""};
  std::array<std::string, 5> map_y_boxes{"4", "0", "1", "", ""};
  // Element 0 the column, 1 offset, 2 scale.
  std::array<std::string, 3> zpos_boxes{"5", "0", "1"};
  std::string min_elevation_box;
  bool display_topography = false;  // Check_display_topography, "X/Y are defined in map ..."
  int32_t import_style = kStyleLineStation;

  // ---- form variables shared with the run -------------------------------------------------
  std::string location_file_name;
  int32_t source_is_gdb = 0;
  int32_t first_data_line = 1;
  int32_t name_line = 0;
  int32_t line_direction_code = 0;  // 0 N, 1 E, 2 W, 3 S
  int32_t line_column = 1;
  int32_t station_column = 2;
  int32_t map_x_column = 3;
  int32_t map_y_column = 4;
  int32_t elevation_column = 5;
  // X offset, X scale, min X, max X, Y offset, Y scale, min Y, max Y, elevation offset and
  // scale.
  std::array<double, 10> coordinate_adjustments{
      0, 1, kUnsetLocation, kUnsetLocation, 0, 1, kUnsetLocation, kUnsetLocation, 0, 1};
  float minimum_elevation = static_cast<float>(kUnsetLocation);
  std::vector<std::string> preview_lines;  // lines 1 to 64 of the last text previewed
  int32_t picker_target = 0;

  // ---- the point being imported (set by the run) ---------------------------------------------
  std::string line_label = "-99999";
  double line_value = kUnsetLocation;
  double station_value = kUnsetLocation;
  double point_local_x = kUnsetLocation;
  double point_local_y = kUnsetLocation;
  double point_map_x = kUnsetLocation;
  double point_map_y = kUnsetLocation;
  double point_elevation = kUnsetLocation;

  // ---- what the form shows ---------------------------------------------------------------------
  std::vector<std::string> names;  // Combo_names: "N/A" at 0, then the column names
  bool picker_visible = false;
  int32_t picker_position = 0;    // the entry the picker shows as chosen
  bool name_picker_busy = false;  // set while a column box opens the picker
  std::string listing_text;       // Text_data_file
  bool grid_visible = false;      // Grid_database instead of Text_data_file
  // Grid_database: tab-separated cells, rows ended by CR; the header row first.
  std::string grid_table;
  int32_t grid_columns = 0;
  int32_t grid_rows = 0;
  bool help_visible = false;
  bool progress_visible = false;
  int32_t progress_percent = 0;
  bool hourglass = false;
  // Set while a run lets window events through: a second click of a run button, or
  // "Done", waits for its end instead of starting over the station list it is filling.
  bool run_active = false;
  LocationImportLayout layout;
  // Rises on every change a run or an event makes that the form must show.
  int64_t changes = 0;

  // ---- events
  // ------------------------------------------------------------------------------------- Load:
  // defaults, layout, counts 0, then the saved XYZimport and XYZdefs.
  void load();
  // "..." or a double-click on the file box: the open-file dialog, then the preview.
  void choose_file();
  // Combo_import_style click.
  void select_style(int32_t style);
  // A click on a column box opens the picker over it (while names are known).
  void click_column_box(int32_t target);
  // A choice in the picker (ignored while name_picker_busy is set).
  void choose_name(int32_t position);
  // A change of a column box's text, typed by the user.
  void type_column(int32_t target, const std::string& text);
  // A change of Text_locations_name_line.
  void change_name_line(const std::string& text);
  void show_help() {
    help_visible = true;
    ++changes;
  }
  void hide_help() {
    help_visible = false;
    ++changes;
  }

  // ---- members the run and the events call ---------------------------------------------------
  // "View Data File": previews location_file_name and gathers the column names.
  void load_text_file();
  void decode_names();
  void load_names();
  void fix_display();
  // One fixed-width line for the point being imported.
  std::string display_location_line() const;

  // The box of a column target, and its column variable.
  std::string& column_box(int32_t target);
  int32_t& column_of(int32_t target);

 private:
  void preview_text_file();
  void preview_gdb();
};

}  // namespace orvex::import
