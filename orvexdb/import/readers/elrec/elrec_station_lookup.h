// The electrodes of an ELREC binary reading resolved through [Stations Table]: by map
// position (the nearest station gives the line and station) or by the line and station
// that a DAS-coded position holds. Both work on the electrodes and lines of the two
// import dipoles, C1 and C2 of the transmitter, P1 and P2 of the receiver.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvex::import {

enum class StationLookup {
  kFound,    // every electrode has its station
  kSkipped,  // a station lay too far for an unattended run: the reading is not stored
  kFailed,   // refused or not found: the message says which electrode
};

// The line number a station's line label gives: its leading number, after a final
// direction letter (N, S, E or W) is dropped; a label without a letter is taken whole.
// An empty label has no number and throws.
double station_line_number(std::string_view label);

// C1, C2, P1 and P2 (in that order) snapped to the nearest station of their map position.
// A station more than 10 away is asked about while scanning (No fails) and, in every
// other action, skips the reading with a notice in the text pane, so that a bad position
// never takes a distant station unseen.
StationLookup lookup_stations_by_map_position(const std::array<double, 4>& map_x,
                                              const std::array<double, 4>& map_y, int32_t action,
                                              std::string& message);

// How DAS codes are split: the transmitter line keeps its place value (the quotient
// times the divisor), the receiver line is the bare quotient. A re-split moves one
// divisor from the line to the station, so that the coded value stays the same.
struct DasSplit {
  double tx_divisor = 100;
  int32_t tx_resplits = 10;
  double rx_divisor = 10;
  int32_t rx_resplits = 0;
};

// The DAS codes in the four stations split and confirmed in the table, each split
// searched for; the transmitter lines are labelled "E", the receiver lines "N". False,
// with the message naming the first split of the electrode, when one is not found.
bool lookup_das_stations(const DasSplit& split, std::string& message);
// With the import's divisors: ten re-splits for the transmitter, none for the receiver.
bool lookup_das_stations(std::string& message);

}  // namespace orvex::import
