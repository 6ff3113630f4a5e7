// "Database" > "Define Time Windows": edit the stored window sets, define a new set,
// load the default sets or read sets from a file. The window-set editor and the file
// readers are those of the processing area.
#pragma once

#include <cstdint>

namespace orvex::mainwin {

// The most windows a set may hold: the import side sizes its window sets to this.
inline constexpr int32_t kMaxWindowsInSet = 64;

// The Click handler of menu_time_windows: 0 "Edit Windows", 1 "Define Windows",
// 2 "Initialise Windows", 3 "Read Windows from File".
void menu_time_windows(int32_t index);

// "Define Windows": asks for a new set's name and window count, lays the set out as the
// current window set and opens the editor on it. False when the answers end the command.
bool define_time_windows();

}  // namespace orvex::mainwin
