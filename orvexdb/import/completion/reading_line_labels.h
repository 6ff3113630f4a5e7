// The line labels, line numbers and coordinates of a reading being completed: the
// gradient line offset, the Tx and Rx labels derived from coordinates, the receiver
// dipole classification of lines found from P1 and P2, stations turned into
// coordinates, coordinates completed from lines, the local-to-map transform and the
// copy of lines, stations and map positions into current_reading.
#pragma once

#include "import/completion/reading_geometry.h"

#include <string>

namespace orvex::import {

// A number as a label: "0.00" with a trailing ".00" (or ".0") removed; absolute value.
std::string two_decimal_label(double number);

// A number as a whole label ("0" form); absolute value.
std::string whole_label(double number);

// A fixed line's label: one decimal when |L| is not a whole number to 0.1, else whole.
std::string fixed_line_label(double number);

// True for N, S, E or W in either case.
bool is_line_letter(char c);

void shift_gradient_lines();
void set_tx_line_label(const ReadingPlaces& p);
// False when the receiver dipole selection rejects the reading.
bool set_rx_line_label(const ReadingPlaces& p);
void stations_to_coordinates(const ReadingPlaces& p);
void complete_coordinates(const ReadingPlaces& p);
void local_to_map(const ReadingPlaces& p);
void lines_into_reading(const ReadingPlaces& p);
void map_positions_into_reading(const ReadingPlaces& p);

}  // namespace orvex::import
