// The window sets of Zonge readings and the decay they start from.
#pragma once

namespace orvex::import {

// The frequency-domain set "Zonge_CR_<f>": the direct-current window at 0, then the
// odd harmonics 1 to 9 of the base frequency f, each 2f wide.
void set_zonge_cr_windows(float base_frequency);

// Sizes the current reading's decay to the current set: centres and widths from the
// set, phases 0 and no values.
void start_decay_from_window_set();

}  // namespace orvex::import
