// The time windows of a TEM file when it has no channel file: the three built-in SIROTEM
// window sets and the /TIMESSTART and /TIMESEND lines of the file's body.
#pragma once

#include <cstdint>
#include <string_view>

namespace orvex::import {

// The built-in SIROTEM set: 1 composite (53 windows), 2 early (53), 3 any other (50).
void set_sirotem_windows(int32_t set);

// A "/TIMESSTART=" line: its i-th time becomes the centre of window i.
void read_tem_window_starts(std::string_view line);
// A "/TIMESEND=" line: its i-th time ends window i, whose centre moves to the middle.
void read_tem_window_ends(std::string_view line);

}  // namespace orvex::import
