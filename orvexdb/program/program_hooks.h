// The services that lower layers call upward through hooks, installed by the program at
// start-up: the layers below cannot name the areas that provide them.
#pragma once

namespace orvex {

// Installs every hook: the default window sets of a new database (processing) for the
// table creation of the database core, the node choice of the reading store, and the
// blob buffers that the display reset releases.
void install_program_hooks();

}  // namespace orvex
