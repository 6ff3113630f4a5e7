// Screen metrics the forms lay themselves out from, in twips (1/1440 inch), filled
// once at start-up from the installed screen service.
#pragma once

#include <cstdint>

namespace orvex::util {

struct ScreenMetrics {
  float twips_per_pixel_x = 15;
  float twips_per_pixel_y = 15;
  float pixels_per_cm_x = 0;
  float pixels_per_cm_y = 0;
  int32_t screen_width = 0;
  int32_t screen_height = 0;
  int32_t caption_height = 0;
  int32_t frame_height = 0;
  int32_t frame_width = 0;
  int32_t menu_height = 0;
  int32_t vscroll_width = 0;
  int32_t hscroll_height = 0;
};

// 1440 divided by the display's logical pixels per inch (15 at 96 dpi).
float twips_per_pixel_x();
float twips_per_pixel_y();

// Fills util_state().screen_metrics.
void init_screen_metrics();

}  // namespace orvex::util
