// The decay of one reading of the TEM file just read, drawn on log-linear axes with the
// window times in microseconds, for the preview of the EM import dialog.
#pragma once

#include "display/graph_api.h"

#include <cstdint>

namespace orvex::mainwin {

// Draws reading `reading` (from 1) of tem_readings over `channels` windows. The y axis
// turns linear below `linear_cutoff`. A failure is shown in a message box and leaves the
// graph as far as it got.
void draw_tem_decay(int32_t reading, int32_t second_reading, int32_t channels, float linear_cutoff,
                    display::GraphApi& graph);

// The x cut-off of the decay graph for a first window time in µs: 1, or the largest
// power of ten not above a first window below 1 µs.
float tem_decay_x_cutoff(float first_window_us);

}  // namespace orvex::mainwin
