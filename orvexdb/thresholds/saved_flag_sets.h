// Saved flag sets: the UseReading, UseRes, UseIP and DataMask values of every reading
// kept as one row of [Saved Data Flags] under a name, to be restored later. The
// threshold commands keep the set "Pre-threshold" before each threshold and restore it
// (then delete it) for their undo.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvex::thresholds {

// The set the threshold commands save and their undo restores.
inline constexpr std::string_view kPreThresholdSet = "Pre-threshold";

// The modes of store_database_flags.
namespace flag_set_mode {
inline constexpr int16_t SaveNamed = 0;            // asks for a name, confirms a replacement
inline constexpr int16_t SavePreThreshold = -1;    // any negative mode; silent
inline constexpr int16_t RestoreChosen = 1;        // the user picks the set
inline constexpr int16_t RestorePreThreshold = 2;  // then deletes it
}  // namespace flag_set_mode

// Saves or restores a flag set by mode. Does nothing while [Readings Data Table] is
// empty. Every error ends the command with one message naming the stage it reached.
void store_database_flags(int16_t mode);

// The Click handler of the "Data Flags" menu: (0) "Save Flags", (1) "Restore Saved Flags".
void menu_data_flags_save(int16_t index);

// Why a typed name cannot name a set ("&" anywhere or "*" at its start would upset the
// chooser's list), empty when it can.
std::string flag_set_name_problem(std::string_view name);

}  // namespace orvex::thresholds
