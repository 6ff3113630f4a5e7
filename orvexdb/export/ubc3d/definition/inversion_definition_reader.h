// File > "Read" of the output window: an inversion definition file back into the UBC
// 3-D definitions, the window's controls, its output transform and the mesh padding,
// whole or one part, then the UBC panels shown from the definitions.
#pragma once

#include <cstdint>
#include <istream>
#include <string>

namespace orvex::output {

class OutputWindow;

// The entries of the "Read" menu: "All Defintions", "Resistivity only", "IP sensitivity
// only", "IP inversion only", "General Defintions", "Coordinate Transform".
enum InversionDefinitionPart : int16_t {
  kReadAllDefinitions = 0,
  kReadResistivity = 1,
  kReadSensitivity = 2,
  kReadIpInversion = 3,
  kReadGeneral = 4,
  kReadTransform = 5,
};

// Applies the sections of the part from the stream, which stands after the first line.
// The window's change handlers are held (view's control_event_guard) while it reads. A
// missing header ends the reading there, keeping what was read; a file that ends inside
// a section applies the lines it has. Nothing is refreshed here.
void read_inversion_definition_sections(std::istream& in, OutputWindow& window, int16_t part);

// The file at the path: "That file does not exist" when there is none, "That file does
// not have the correct format" (and nothing changed) when its first line does not begin
// with "UBC3DIP"; otherwise its part is read, then the UBC 2-D version list and the UBC
// 3-D panel are shown from the definitions and, for the whole file and the transform,
// the site map is drawn again in the chosen coordinates.
void read_inversion_definition_file(const std::string& path, OutputWindow& window, int16_t part);

// The menu entry: asks for the file, then reads it as above.
void menu_read_file_click(OutputWindow& window, int16_t part);

}  // namespace orvex::output
