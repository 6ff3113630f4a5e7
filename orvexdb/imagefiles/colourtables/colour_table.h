// Colour tables read from colour-table files: the colours a colour scheme blends when the
// image display builds its palette. The reader is the platform's, which the grid viewer
// shares; the program's name loads the numerical library first, as its colour routines do.
#pragma once

#include "colourtables/colour_table_file.h"

#include <cstdint>
#include <string>

namespace orvex::imagefiles {

using kestrine::colourtables::colour_table_rows;
using kestrine::colourtables::ColourTable;

// kestrine::colourtables::read_colour_table_file with the numerical library loaded, for
// the tables whose colours it computes (HSV tables, smooth colour scales).
void read_colour_table_file(const std::string& path, ColourTable& table, int32_t& status);

}  // namespace orvex::imagefiles
