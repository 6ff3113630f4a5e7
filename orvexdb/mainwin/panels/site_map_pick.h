// Pointing on the site map: the coordinates under the pointer in the status bar, and a
// click that shows the node of the nearest used reading and makes its cell current.
#pragma once

#include "display/decay/decay_edit_saving.h"
#include "display/display_refresh.h"

#include <cstdint>
#include <string>

namespace orvex::mainwin {

// Site-map coordinates of a pointer position (picture units from the picture's top left
// corner); false while no site map has been drawn (no positive x scale) or the window
// has no site-map picture.
bool site_map_coordinates(float x, float y, double& X, double& Y);

// The search condition of a pick at (X, Y): a radius of 150 for RIP data (survey type 9)
// in map coordinates (coordinate list index 1), 50 in every other case.
std::string site_map_pick_criteria(double X, double Y, int32_t coordinates_index,
                                   int32_t survey_type);

// MouseMove of Picture_site_map: X and Y into panels 1 and 2 of Status_site_map.
void site_map_mouse_move(float x, float y);

// MouseDown of Picture_site_map (any button). Ignored while a node is being shown, while
// the site map holds no plot point or before it is drawn. An edited working copy is
// written back first, so that the stored rows searched are those shown; unsaved decay
// edits are settled through save.
void site_map_mouse_down(int16_t button, int16_t shift, float x, float y,
                         const display::DecayEditSave& save = display::save_decay_edits,
                         const display::DisplayRedraw& redraw = display::program_display_redraw());

}  // namespace orvex::mainwin
