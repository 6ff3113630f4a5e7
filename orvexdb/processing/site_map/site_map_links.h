// The electrode links of the displayed node on the site map: a line for a pole-pole
// reading, a triangle for pole-dipole and a four-sided figure for any other array.
#pragma once

#include "dao/dao.h"
#include "db/readings/reading_record.h"
#include "geometry/transforms/point_transform.h"
#include "processing/nodes/node_tree.h"
#include "processing/site_map/plan_canvas.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::processing {

// The statement that selects the distinct electrode configurations of the node, with
// its bound values; line_mode is set for a downhole current reading, whose rows are
// chosen by its lines.
struct LinkStatement {
  std::string sql;
  std::vector<kestrine::dao::Value> params;
  bool line_mode = false;
  const db::ReadingValues* current = nullptr;  // the current reading, when one is used
};
LinkStatement link_statement(int32_t node_id, int16_t show_links);

// Draws the links of the displayed node (its tree index in the display state) in black.
// Nothing for the root, a node with children or a node without data. Database errors
// and Null coordinates are raised to the drawing.
void draw_site_map_links(const NodeTree& tree, PlanCanvas& picture, int16_t show_links,
                         int16_t apply_transform, const geometry::PointTransform& transform);

}  // namespace orvex::processing
