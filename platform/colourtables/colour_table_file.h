// Colour tables read from colour-table files, shared by the program's image display and
// the grid viewer: the colours a colour scheme blends, or a viewer's user colour table.
#pragma once

#include "qelmath_calls/colour_palette.h"

#include <cstdint>
#include <string>

namespace kestrine::colourtables {

// Rows of red, green and blue, nominally 0..1, as the numerical library's colour
// routines take them (the shared record of the palette builder).
using kestrine::qelmath::colour_table_rows;
using kestrine::qelmath::ColourTable;

// Reads a colour table from a headed, simple or lookup column table, a palette file, a
// colour-scale file or an ENVI palette file (which is converted to headed tables beside
// it, and the user asked to choose one). status 0 when a table of at least two colours
// was read, else -1 with the reason shown; an empty path gives -1 and count 0 silently.
// HSV tables and smooth colour scales need the numerical library bound.
void read_colour_table_file(const std::string& path, ColourTable& table, int32_t& status);

}  // namespace kestrine::colourtables
