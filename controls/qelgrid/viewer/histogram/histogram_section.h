// What the histogram and the colour map keep of one viewer: the value counts of the
// loaded grid and the cumulative table the renderers equalise with, the file last saved
// or read, and the colour sources with the user colour table and its file.
#pragma once

#include "qelgrid/viewer/histogram/colour_tables.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qelgrid::viewer {

inline constexpr int histogram_size = 4096;

struct HistogramSection {
  std::vector<int32_t> counts = std::vector<int32_t>(histogram_size, 0);
  std::vector<int32_t> cumulative = std::vector<int32_t>(histogram_size, 0);
  float bin_width = 0;
  // The histogram panel changed the histogram: its Done draws the grid again.
  bool changed = false;
  // The histogram file last saved or read.
  std::string last_file;
  ColourSources colours;
  kestrine::qelmath::ColourTable user_colour_table;
  // The colour-table file behind the user colour table (ColourMapFile).
  std::string colour_map_file;
};

}  // namespace qelgrid::viewer
