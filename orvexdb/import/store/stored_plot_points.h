// Plot points of every stored reading along the line, in local and in map coordinates,
// by the plot-point convention and the array type; then the n-levels and pseudodepths.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvex::import {

// Whether the receiver line runs the way of the transmitter line: the same last
// character of the two labels (exact; two empty labels agree).
bool same_direction_lines(std::string_view tx_line, std::string_view rx_line);

// Recomputes the plot points of all readings of the open database, sets survey_a_spacing
// to the smallest positive Dipole (100 without one) and fills Null dipoles with it, and
// ends with the n-levels and pseudodepths of all readings. A Null electrode coordinate
// is missing: a plot point formed from it is stored as Null. A reading whose other values
// cannot be read (a Null where a number or text is needed) is left as stored and logged;
// the first such reading is reported once, and the pass goes on. True when every reading
// was placed and the pass finished. With `compared_read_as_stored` (the caller found that
// the columns of compared_plot_point_columns() read as stored, db::reads_as_stored), a
// reading that already holds what the pass computes is recognised by its own reads.
bool update_database_plotpoints(bool compared_read_as_stored = false);

// The written columns whose stored values the pass can compare with its own reads.
const std::vector<std::string>& compared_plot_point_columns();

}  // namespace orvex::import
