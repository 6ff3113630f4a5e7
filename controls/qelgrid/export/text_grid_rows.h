// The value lines of the text grid formats: a row's values in pattern text, up to five
// to a line, run together, a dummy written as the format's own null.
#pragma once

#include "qelgrid/export/grid_output_file.h"

#include <cmath>
#include <span>

namespace qelgrid::gridexport {

inline constexpr size_t kTextValuesPerLine = 5;

// A header null of more than 99999 in magnitude becomes -99999 (GXF, ArcInfo).
inline float text_grid_null(float znull) { return std::fabs(znull) > 99999.0f ? -99999.0f : znull; }

void write_pattern_value_lines(GridOutputFile& file, std::span<const float> values, float znull);

}  // namespace qelgrid::gridexport
