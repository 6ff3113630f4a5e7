// Names of the side outputs of grid detrending, formed from the output grid's name.
#pragma once

#include <string>
#include <string_view>

namespace qel {

// The name up to the first "." of its file-name part (never a "." in a folder), then
// `suffix`; a file name without "." keeps its whole name.
std::string detrend_side_name(std::string_view output, std::string_view suffix);

// The plane grid beside a detrended output: "_trend.grd" after the cut. A work name
// whose cut is preceded by "_QZtmp" (with something before it) loses that tag:
// "area_QZtmp.grd" gives "area_trend.grd".
std::string trend_grid_name(std::string_view output);

}  // namespace qel
