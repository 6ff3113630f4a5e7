// The distinct plot points of one survey node, to hundredths, for the node display and
// the EM averaging.
#pragma once

#include <cstdint>
#include <vector>

namespace orvex::dbmaint {

// The node's distinct plot points in ascending order, each rounded to whole hundredths
// (halves to even); values that round to the hundredths of the one before are dropped.
// For the node whose readings the working copy holds, they come from [CurReading], so
// edits show. Unset plot points (-1e30 and below) and values too large for whole
// hundredths in 32 bits are passed over. plot_points holds `count` values (from index
// 0); status 0 when at least one was found, else -1 (a node without readings is no
// error and shows nothing). A database error or a Null plot point shows "An error
// occurred while generating the plotpoints for the current node" and leaves status -1.
void get_node_plot_points(int32_t node, int32_t& count, std::vector<double>& plot_points,
                          int32_t& status);

}  // namespace orvex::dbmaint
