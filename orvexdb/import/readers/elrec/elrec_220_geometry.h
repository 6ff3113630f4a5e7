// How the twelve coordinate values and the array code of an IRIS Prosys binary record
// become electrode stations, elevations, the array type and the line labels, with the
// user's coordinate choices and the import window's options.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace orvex::import {

struct Elrec220Geometry {
  std::array<float, 12> coordinates{};  // X of C1, C2, P1, P2, their Y, their Z
  int32_t array_code = 0;
  std::string component;  // "Ex" or "Ey" once the receiver direction is known
  int32_t action = 0;     // ImportAction: only a scan asks about a distant station
  // The run's "Swap Elrec coord order": the first four coordinates exchanged with the
  // next four before the electrodes are placed.
  bool swap_coordinate_order = false;
};

// Swap, stations, array type, elevations and gradient transmitter. False ends the
// reader with `message`.
bool place_elrec_220_electrodes(Elrec220Geometry& g, std::string& message);

// Receiver and transmitter lines. False ends the reader with `message`.
bool set_elrec_220_lines(Elrec220Geometry& g, std::string& message);

// A line number in its shortest decimal form.
std::string line_number_text(double value);

}  // namespace orvex::import
