// The steps of a column reading's geometry that derive line labels and positions from
// whatever the columns gave, shared by the stages that call them.
#pragma once

#include "import/import_state.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace orvex::import {

// The line direction each electrode was found to run in: 0 none, 1 an east-west line
// (the number is Y), 2 a north-south line (the number is X). C1, C2, P1, P2.
using ElectrodeDirections = std::array<int32_t, 4>;

// True when the SurveyType code is one of the codes.
inline bool code_in(int32_t code, std::initializer_list<int32_t> codes) {
  for (int32_t c : codes)
    if (c == code) return true;
  return false;
}

// A line label made from a coordinate: the coordinate as a whole number with N or S (a
// Y coordinate, `y_axis`) or E or W; the label is then rewritten by format_line_label
// and the coordinate takes the number it returns. A coordinate too large for a whole
// number, or one the scaling makes infinite, refuses the row (RowRefused) naming the
// column of `code`, the coordinate's field code.
void label_from_coordinate(bool y_axis, double& coordinate, int32_t code, std::string& line,
                           double& number);

// A label of a sign, digits with at most one point between digits, and at most one
// direction letter, short enough that each reading of its number takes the C form: no text
// of it reaches the locale of the machine, so what the line-label rules make of it depends
// on the text and the import options alone, and may be remembered for the rows after.
bool plain_line_label(std::string_view label);

// Stage 3: the transmitter's line labels (C1, C2).
void derive_transmitter_lines(ElectrodeDirections& dir);
// Stage 4: the receiver's line labels (P1, P2), then a transmitter crossing the
// receiver relabelled in the receiver's direction.
void derive_receiver_lines(ElectrodeDirections& dir);

// One electrode's station, local and map position from its line, for what no column
// gives; base: the electrode's first field code (10, 20, 30, 40).
void set_electrode_xy_from_line(int32_t base, const std::string& label, double& line_number,
                                double& station, double& x, double& y, double& map_x,
                                double& map_y);

}  // namespace orvex::import
