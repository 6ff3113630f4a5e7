// The EM averaging of the import area, installed for the display load, the reading
// editor, the node recomputation, the database open and the Recalculate menu, which sit
// beside or below it.
#pragma once

namespace orvex {

void install_em_average_hooks();

}  // namespace orvex
