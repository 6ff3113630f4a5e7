// Values of the block headers of instrument dumps: the line, as a number with a
// direction letter, and the survey date.
#pragma once

#include <string>

namespace orvex::import {

// Takes a line label from a file into a label and signed number. A label without a
// direction letter keeps all its digits and gets the letter of the line axis; the axis
// follows the letter unless the import window gives the direction. The label is then
// written again from its scaled number.
void take_file_line(std::string label, std::string& line, double& number);

// The date of a header item written year first, two digits each with one separator
// between them (97/03/12); stops with "Survey Date is invalid " and the day-month-year
// text when it is no date.
double year_first_date(const std::string& item);

}  // namespace orvex::import
