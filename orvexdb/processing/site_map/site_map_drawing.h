// Drawing the site (plan) map: the plot points and electrodes of the checked nodes, over
// a layer of coloured level values or of elevation-coloured electrodes, with the electrode
// links of the displayed node and the electrodes of the readings on display.
#pragma once

#include "geometry/transforms/point_transform.h"
#include "processing/nodes/node_tree.h"
#include "processing/site_map/plan_canvas.h"

#include <cstdint>

namespace orvex::processing {

struct SiteMapOptions {
  int16_t hide_plot_points = 0;
  int16_t show_links = 0;      // 1: the links of the current reading only
  int16_t show_all_links = 0;  // 1: the links of every reading of the displayed node
  int16_t show_elevation = 0;  // 1: electrodes coloured by elevation
  int16_t display_value = 0;   // 1: level points coloured by value
};

// Draws the map into the picture, fitting the view to the scale bar and the centres;
// returns at once while the map is drawn and unchanged. The main window passes no
// transform; the output window its own picture, scale bar, tree and transform.
void display_site_map(int32_t coordinate_mode, const NodeTree& tree, PlanCanvas& picture,
                      ScaleBar& scale_bar, const SiteMapOptions& options, int16_t apply_transform,
                      const geometry::PointTransform& transform);

}  // namespace orvex::processing
