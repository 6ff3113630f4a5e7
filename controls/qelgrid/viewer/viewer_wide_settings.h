// The values one copy of which serves every grid viewer in the process: the EPSG code and
// the ER Mapper datum and projection written into ER Mapper headers, and the folder of the
// colour tables. The three settings live in the per-user program-settings area (the shared
// store), never in the program's own store. Reached through viewer_wide_settings();
// reset_viewer_wide_settings() starts afresh.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qelgrid::viewer {

struct ViewerWideSettings {
  int32_t current_epsg_code = 0;
  std::string ermapper_datum;
  std::string ermapper_projection;
  // Empty when the folder could not be made: colour-table picks then work without the copy.
  std::string colour_table_folder;
};

ViewerWideSettings& viewer_wide_settings();
void reset_viewer_wide_settings();

// The settings' address: application, section and the store they are always kept in.
inline constexpr std::string_view viewer_settings_section = "QelGridViewer";
inline constexpr int32_t viewer_settings_store = 1;  // the per-user program-settings area

// Reads the three settings. An "EPSG_Code" that is not a number, or not above 0, leaves
// the code at 0; the two texts are taken as stored (empty when nothing is stored).
void read_viewer_settings();

// Writes the three settings, the code as a whole number and both texts also when empty.
// A value the store refuses is noted in the debug log: termination goes on.
void save_viewer_settings();

// The colour tables' own folder: "tbl" under the per-user data folder, made when missing
// (the install folders are not the user's to write). Sets and returns colour_table_folder;
// empty, with the failure noted in the debug log, when the folder cannot be made.
std::string prepare_colour_table_folder();

// Where colour tables are looked for, in order: the colour tables' own folder (when it
// could be made), then "tbl" in each install folder.
std::vector<std::string> colour_table_search_folders();

}  // namespace qelgrid::viewer
