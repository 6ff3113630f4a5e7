// The drillholes an export or import works with: loading them from the collars, finding
// one by name, and preparing the list for an export.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvex::dbmaint {

// Fills the program-wide drillhole list: mode 1 takes the holes of [Drillhole Collars],
// any other mode the holes among the readings' line names (a name matches a collar's
// HoleID as the database compares text). Names that differ only in letter case give one
// hole. Call it only while the collars recordset is open. Errors pass to the caller.
void load_drillhole_list(int32_t mode);

// Leaves in last_index the hole (1 to Count) whose HoleID equals the name exactly, or -1.
// The caller's (last_name, last_index) pair is a cache: the same name with a found index
// skips the search. Starts as ("", -1) for each export.
void find_drillhole_index(std::string_view name, std::string& last_name, int32_t& last_index);

// Marks hole k (1 to Count) as used by the export being written: the first time, it is
// appended to UsedHoles and UsedHoleCount grows by one.
void mark_drillhole_used(int32_t k);

// Empties the list and, when the collars recordset is open, loads it. result is -1 when
// a cross-hole set-up is asked for and a hole was loaded, else 0; a cross-hole set-up
// without holes shows "There are not enough drillholes defines to generate the required
// output" and leaves result as the load left it (HolesInUse, when that is passed).
void setup_drillholes_for_output(int32_t mode, int16_t& result);

}  // namespace orvex::dbmaint
