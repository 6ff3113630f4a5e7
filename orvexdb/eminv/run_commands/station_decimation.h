// "Decimate data": thins the displayed line to every s-th plot point, deleting the
// stored inversion results and the TEM readings of the line at the other plot points,
// all in one transaction with an audit row, and reporting on the run panel.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace orvex::eminv {

// What the decimation calls after the deletions; tests pass recording ones.
struct StationDecimationServices {
  // Recomputes the plot points and pseudodepths of every reading.
  std::function<void()> update_plot_points;
  // Shows the survey-tree node again, reloading its readings.
  std::function<void(int32_t node)> redisplay_node;
};
// The program's: every reading's plot points recomputed, the node shown again.
StationDecimationServices program_station_decimation_services();

// The menu item: asks for the step and decimates the displayed line.
void menu_emlayer_decimate(
    const StationDecimationServices& services = program_station_decimation_services());

// Keeps plot points 1, 1 + s, 1 + 2s, ... of the display and deletes the rest of the
// line's results and TEM readings; the outcome goes to the run panel's log.
void remove_emlayer_data(
    const std::string& line, int32_t step,
    const StationDecimationServices& services = program_station_decimation_services());

}  // namespace orvex::eminv
