// The Tx and Rx line numbers typed in the import window, checked and turned into the
// label (the absolute number and one direction letter), the letter and the signed
// number that the import dipoles hold.
#pragma once

#include <cstdint>
#include <string>

namespace orvex::import {

// status: 0 good, -1 refused (one message shown). A typed Tx line must end in N, S, E
// or W; a negative number turns the letter to its opposite.
void check_Tx_line_number(const std::string& text, std::string& label, std::string& letter,
                          double& number, int32_t& status);

// As the Tx check, except that a plain number takes its letter from the Tx line of the
// import (N/S lines: N or S by the sign; E/W lines: E or W).
void check_Rx_line_number(const std::string& text, std::string& label, std::string& letter,
                          double& number, int32_t& status);

}  // namespace orvex::import
