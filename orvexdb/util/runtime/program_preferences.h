// The program preferences that processing, display and export read: the frequency-
// domain rules of the chargeability, the display switches and the elevation choices.
// Kept here, below every area that reads them; the preferences dialog and the start-up
// fill them from the settings and the open database.
#pragma once

#include "util/runtime/mx_window.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>

namespace orvex::util {

struct ProgramPreferences {
  // 0 "Standard 3-pt decoupling", 1 and 2 Coggon with exponent 1.5 and 2.5,
  // 3 "Three fundamental frequencies".
  int32_t DecouplingMethod = 0;
  // 0 "Real/Imaginary", 1 "Amplitude/Phase".
  int32_t AveragingMethod = 0;
  int32_t DisplayResAsConductivitiy = 0;
  int32_t DisplayLogRes = 0;
  int32_t DisplayAbsoluteVP = 0;
  float TEMSEMThreshold = 0.0025f;
  // The (minimum, maximum) colour range of each colour variable 0 to 20; entry 1 is
  // the resistivity range.
  std::array<std::pair<double, double>, 21> colour_ranges{};
  int32_t UseDefaultElevation = 1;
  float DefaultElevation = 0.0f;
  // 0 interpolation/triangulation, 1 only missing stations, 2 no interpolation.
  int32_t ElevationInterpolation = 0;
  // Where plot points are placed: 0 "Geosoft", 1 "Zonge", 2 "Wenner", 3 "Schlumberger",
  // 4 "Bipole", 5 without a list entry.
  int32_t plotpoint_convention = 0;

  // The display and graph choices of the main window and the defaults dialog, as the
  // preference reader fills them (see commands/program_preferences_io.h for their stored names).
  int32_t show_skipped_readings = 0;
  int32_t auto_scale_repeat_graph = 0;
  int32_t display_raw_decay = 0;
  int32_t display_decay_markers = 0;
  int32_t em_graph_log_x = 1;
  float em_graph_log_x_cutoff = 0.1f;
  int32_t em_graph_log_y = 1;
  float em_graph_log_y_cutoff = 0.1f;
  int32_t ip_graph_log_x = 0;
  float ip_graph_log_x_cutoff = 0.1f;
  int32_t ip_graph_log_y = 0;
  float ip_graph_log_y_cutoff = 0.1f;
  float ip_graph_min_time = 0, ip_graph_max_time = 2000;
  float ip_graph_min_value = 0, ip_graph_max_value = 200;
  float em_graph_min_time = 0, em_graph_max_time = 2000;
  float em_graph_min_value = 0, em_graph_max_value = 200;
  // The default chargeability window (ms, "MxTimes"), also given to readings whose own
  // window is empty or reversed.
  float mx_start_time = 590, mx_end_time = 1450;
  MxWindow mx_window() const { return {mx_start_time, mx_end_time}; }
  // 1: the resistivity error defines the error; 0: the voltage error.
  int32_t res_error_method = 0;
  float res_error_percent = 0, res_error_floor = 0;
  float vp_error_percent = 0, vp_error_floor = 0;
  float mx_error_percent = 0, mx_error_floor = 0;
  // Decay-window indexes from 1 (TEMChannels).
  int32_t sem_delay_window = 26;
  int32_t tem_merge_centre_window = 15;
  int32_t tem_merge_taper_width = 5;
  int32_t decay_plot_first_channel = 0, decay_plot_last_channel = 0;
  float cr_graph_min_phase = -100, cr_graph_max_phase = 100;
  float cr_graph_min_real = -100, cr_graph_max_real = 100;
  float cr_graph_min_imag = -100, cr_graph_max_imag = 100;
  int32_t display_average = 1;
  int32_t hide_plotpoints = 0;
  std::string geosoft_current_prefix = "C";
  std::string geosoft_potential_prefix = "P";
};

ProgramPreferences& program_preferences();
void reset_program_preferences();

}  // namespace orvex::util
