// The mouse on the repeat profile graphs under the repeat graph: the cursor in the
// status bar, and a click on a point of the resistivity or chargeability graph switching
// that repeat's UseRes or UseIP.
#pragma once

#include <cstdint>

namespace orvex::display {

void Grapher_electrodes_MouseMove(int16_t button, int16_t shift, float x, float y, int32_t in_view,
                                  double xp, double yp, double x_dist, double y_dist);
void Grapher_res_MouseMove(int16_t button, int16_t shift, float x, float y, int32_t in_view,
                           double xp, double yp, double x_dist, double y_dist);
void Grapher_mx_MouseMove(int16_t button, int16_t shift, float x, float y, int32_t in_view,
                          double xp, double yp, double x_dist, double y_dist);

// Point k of either graph is repeat row k: its UseRes (resistivity graph) or UseIP
// (chargeability graph) is inverted in the display and in the working copy.
void Grapher_res_PointSelected(int32_t button, int32_t group, int32_t series, int32_t data_point);
void Grapher_mx_PointSelected(int32_t button, int32_t group, int32_t series, int32_t data_point);

}  // namespace orvex::display
