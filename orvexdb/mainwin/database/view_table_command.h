// The main window's "View Table" menu: each item opens the table viewer on a table of
// the open database or on one of its two check queries.
#pragma once

#include <array>
#include <cstdint>

namespace orvex::mainwin {

// The menu items in order; items 6 and 11 are the viewer's check queries.
inline constexpr std::array<const char*, 12> kViewTableItems = {
    "Output Time Windows",      "Survey Structure", "Survey Data Files",
    "Readings Data Table",      "Stations Table",   "Location Lookup Table",
    "Missing Location Lookups", "Transform Table",  "Topography Grids",
    "CSEM Electrode Locations", "Audit Table",      "Orphaned Readings"};

// A click on item `item`: the viewer for a check query or an existing table, else
// "The table <name> does not exist". Items outside the menu do nothing.
void menu_view_table(int32_t item);

}  // namespace orvex::mainwin
