// The averaged TEM readings of one line node, receiver line and transmitter line: the
// used repeats of each gain and window set stacked, stacks on other window sets brought
// onto the merge set through a spline, and the gains blended with a cubic taper into one
// row per plot point (Gain 0, Merged 1) beside the raw readings.
#pragma once

#include "dao/dao.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orvex::import {

// What the averaging does with the rows already averaged.
enum EmAverageMode : int32_t {
  kEmFillGaps = 0,  // average only plot points without a merged row on the merge set
  kEmRebuild = 1,   // delete the averaged rows of the range, then average it all
};

// Averages plot points first..last (from 1) of plot_points (plot point p at index p - 1),
// writing new rows into `readings` (an updatable recordset on [Readings Data Table]).
// Needs select_em_merge_windows to have chosen the merge set. Fills
// view_state().em_plot_point_values(p, 0) with the standard error at the SEM delay window
// and (p, 1..n) with the values on the merge windows, growing the table where it is too
// small. The call is one transaction: an error rolls it back and is shown as "An error
// occurred while calculating the averaged data: ...".
void average_em_data(int32_t mode, int32_t owner, const std::string& rx_line,
                     const std::string& tx_line, std::span<const double> plot_points, int32_t first,
                     int32_t last, kestrine::dao::Recordset& readings);

// The table sized for plot points 1..count and columns 0..max_tem_samples, all zero.
void dimension_em_plot_point_values(int32_t count);

}  // namespace orvex::import
