// The plot-point test of the clip window that the older 3-D writers add to their reading
// queries, and the plot-point columns of the chosen output coordinates.
#pragma once

#include <cstdint>
#include <string>

namespace orvex::output {

struct PlotPointColumns {
  std::string x, y;
};

// "MapPlotPointX" and "MapPlotPointY" for map coordinates (mode 1), else the local ones.
PlotPointColumns plot_point_columns(int32_t coordinate_mode);

// " AND Abs(PlotPointX - 150.0) < 50.0 And Abs(PlotPointY - 0.0) < 20.0": the plot point
// strictly inside the window, its centre and half-sizes written with one decimal in the
// C locale.
std::string plot_point_clip_condition(const PlotPointColumns& columns, double min_x, double max_x,
                                      double min_y, double max_y);

}  // namespace orvex::output
