// The table of a Geosoft database in the import window's grid: one row per datum of
// every line, one column per channel element, until the table text passes its limit.
#pragma once

#include <cstddef>
#include <string>

namespace orvex::import {

// The table stops growing after the row that takes its text past this length.
inline constexpr std::size_t kShownTableCharacters = 62000;

// Opens the database and fills the window's grid; failures are shown.
void show_geosoft_table(const std::string& path);

// Releases every object the table display made and closes the database.
void release_geosoft_table();

}  // namespace orvex::import
