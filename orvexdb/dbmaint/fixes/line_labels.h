// Line labels as the node commands and the database fixes write them: a number followed
// by a hemisphere letter (100N, 250W), its signed line number, the text of a rebuilt
// label, the local coordinate the line number sits in, and the number and text literals
// their statements carry.
#pragma once

#include <string>
#include <string_view>

namespace orvex::dbmaint {

// Why a typed label was refused.
enum class LabelFault { none, no_suffix, not_numeric };

// Reads a typed label (blanks around it ignored, any case): the last character must be
// N, S, E or W and the rest a number; `drop_leading` first drops characters before the
// first digit (so "L100N" reads as 100N). The line number is negative for S and W.
LabelFault read_line_label(std::string_view text, bool drop_leading, double& number);

bool is_hemisphere_letter(char letter);
// N and S, E and W are each other's opposite; any other character stays as it is.
char opposite_letter(char letter);
// The letter of a label of that axis and sign: N or S for a north-south letter, E or W
// for an east-west one.
char letter_for_sign(char axis_letter, double number);

// The number part of a rebuilt label: |value| with two decimals, then ".00" removed or
// else one final "0" removed (100, 100.5, 100.25). Always with a point.
std::string line_number_text(double value);

// The local coordinate that holds the line number of a line with that label, as the
// local grid places stations: "y" for lines ending in N or S (their number is a
// northing), "x" for the others (an easting).
const char* line_number_axis(std::string_view label);

// A number as a statement writes it: one decimal when that text reads back to the same
// value ("250.0"), else the shortest text that does ("12.25"), with a point whatever
// the locale.
std::string statement_number(double value);

// Text as an SQL text literal: in single quotes, each single quote inside doubled.
std::string sql_text(std::string_view text);

}  // namespace orvex::dbmaint
