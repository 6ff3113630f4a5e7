// The user's own column definitions (edited in the data definitions dialog): preparing
// them from the mapping of the last names read, and checking them and putting them in
// force in place of the mapping the names gave.
#pragma once

#include <cstdint>

namespace orvex::import {

// How many named columns the last names read gave.
int32_t named_column_count();

// When no definitions are prepared yet, takes them from the current mapping: one per named
// column, the rest ignored with scale 1.
void seed_user_definitions();

// Refuses, with a message box and status -1, definitions that give one code to two
// columns or none at all; otherwise copies them into the column mapping and leaves the
// status as passed.
void check_data_names(int32_t& status);

}  // namespace orvex::import
