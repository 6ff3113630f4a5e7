// The output window's UBC 2-D members around an inversion definition file: the load
// after a file was read into the window, and the unload before the export.
#pragma once

#include <cstdint>

namespace orvex::output {

class OutputWindow;

// Shows the stored UBC 2-D version in the window's version list; a stored version
// outside the list shows "Version 3.0". The index (the part of the file read) is not
// used: the file holds no other UBC 2-D value.
void load_ubc_davo2z(int16_t index, OutputWindow& window);

// Nothing to do: "Output Data" reads the UBC 2-D controls itself.
void unload_ubc_davo2z(int16_t index);

}  // namespace orvex::output
