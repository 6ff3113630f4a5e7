#include "export/selection/plot_point_clip.h"

#include "util/numbers/number_format.h"

namespace orvex::output {

PlotPointColumns plot_point_columns(int32_t coordinate_mode) {
  if (coordinate_mode == 1) return {"MapPlotPointX", "MapPlotPointY"};
  return {"PlotPointX", "PlotPointY"};
}

std::string plot_point_clip_condition(const PlotPointColumns& columns, double min_x, double max_x,
                                      double min_y, double max_y) {
  const auto one_decimal = [](double v) { return util::format_pattern(v, "0.0"); };
  return " AND Abs(" + columns.x + " - " + one_decimal((max_x + min_x) / 2) + ") < " +
         one_decimal((max_x - min_x) / 2) + " And Abs(" + columns.y + " - " +
         one_decimal((max_y + min_y) / 2) + ") < " + one_decimal((max_y - min_y) / 2);
}

}  // namespace orvex::output
