// The rules that turn the times of a column-file header into the windows of the current
// window set: widths after a delay (W1), start and end times (W2), a delay list (W3) and
// the harmonics of a base frequency (W4).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::import {

// Widths read from the text (at most 64, while it starts with a digit; a token that is
// not a number ends them) after the set's first delay. Returns how many were read; with
// none the set is left as it was.
int32_t widths_after_delay(std::string text);

// N start and N end times, gaps and overlaps between neighbours closed at their
// midpoint. With ratios, the overlap ratio of each window with the next is kept from the
// times as read. A zero span fails the decoding.
void windows_from_times(std::vector<float> start, std::vector<float> end, bool ratios);

// Centres at the values, widths the steps between them (the last as the one before).
void windows_from_delays(const std::vector<float>& delays);

// Window 1 at 0 Hz, then the odd harmonics of the base frequency, each 2f wide.
void harmonic_windows(int32_t n, float base_frequency);

}  // namespace orvex::import
