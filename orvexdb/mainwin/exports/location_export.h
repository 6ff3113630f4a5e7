// The main window's location export: the electrode location file (".loc"), the station
// location file (".stn") and the pseudosection XYZ files (".csv"), all written by
// export_electrode_data inside one frame (preconditions, save dialog, overwrite
// question, completion and error messages), and the two menus that start it.
#pragma once

#include <array>
#include <cstdint>

namespace orvex::mainwin {

enum class LocationExportMode : int16_t {
  electrodes = 0,           // electrode location file
  stations = 1,             // station location file
  local_points = 2,         // AppRes/Mx means at local plot points
  map_points = 3,           // AppRes/Mx means at map plot points
  pseudosection_local = 4,  // the shown pseudosection at local coordinates
  pseudosection_map = 5,    // the shown pseudosection at map coordinates
  downhole_midpoints = 6,   // electrode midpoints of switched-off downhole readings
};

// Writes the file of the mode. restriction 1 (the "Current Node" menu) limits modes 0 to 3
// to the display selection when a display has been loaded; 0 takes the whole database
// (modes 0: the ticked nodes). Results are the file and the message boxes; the folder
// that was current before is current again afterwards, whatever happened.
void export_electrode_data(int16_t mode, int32_t restriction);

// Captions of the "Output Data" entries, by index.
inline constexpr std::array<const char*, 6> kOutputElectrodeItems = {
    "C/P Electrode Locations",
    "Imported Line/Station coordinates",
    "AppRes/Mx using local xyz points",
    "AppRes/Mx using map xyz points",
    "Current Pseudosection using local xyz points",
    "Current Pseudosection using map xyz points"};
// Captions of the entries of "Current Node" > "Output the current node".
inline constexpr std::array<const char*, 5> kCurrentNodeOutputItems = {
    "Electrode Locations", "Line/Station coordinates", "AppRes/Mx using local xyz points",
    "AppRes/Mx using map xyz points", "Export Node to Database"};

// "Output Data": entries 0 to 5 write the mode of their index from the stored readings.
void menu_output_electrodes(int32_t index);
// "Current Node" > "Output the current node": writes the working copy back first, then
// entries 0 to 3 write the mode of their index for the display selection, entry 4 exports
// the node on display to a new database and index 5 (no entry) writes the TEM use flags
// back into their files.
void menu_export_current_node(int32_t index);

}  // namespace orvex::mainwin
