// The line of a block header as the import takes it: a number with a direction letter.
#pragma once

#include <string>

namespace orvex::import {

// Takes a line label from a file into a label and signed number. A label without a
// direction letter keeps all its digits and gets the letter of the line axis; the axis
// follows the letter unless the import window gives the direction. The label is then
// written again from its scaled number.
void take_file_line(std::string label, std::string& line, double& number);

}  // namespace orvex::import
