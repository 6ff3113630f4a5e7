// The image display's program-wide state: the record of the file last shown, the header
// reader's text lines, the palette settings callers choose and the palette built from
// them, kept until those settings change.
#pragma once

#include "display/image/colour_palette.h"
#include "imagefiles/colourtables/colour_table.h"
#include "display/image/image_record.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvex::display {

// What a palette is built from besides its style.
struct PaletteSettings {
  SunLight sun;  // azimuth, elevation (degrees) and shading factor
  std::vector<int32_t> user_colours;
  std::string table_file;
  int32_t count = 236;  // entry count for styles without a fixed one
  bool operator==(const PaletteSettings& o) const {
    return sun.azimuth == o.sun.azimuth && sun.inclination == o.sun.inclination &&
           sun.contrast == o.sun.contrast && user_colours == o.user_colours &&
           table_file == o.table_file && count == o.count;
  }
};

// The palette built last and what it was built from: a call with the same style,
// settings and an unchanged colour-table file reuses it.
struct PaletteCache {
  int32_t style = 0;  // 0: nothing built yet
  PaletteSettings settings;
  std::optional<std::filesystem::file_time_type> table_time;
  Palette palette;
  int32_t count = 0;
  imagefiles::ColourTable table;
  int32_t builds = 0;  // how often a palette was built in this run
};

struct ImageDisplayState {
  ImageRecord current_image;
  GridText grid_text = make_grid_text();
  PaletteSettings palette_settings;
  PaletteCache palette_cache;
};

ImageDisplayState& image_display_state();
void reset_image_display_state();

}  // namespace orvex::display
