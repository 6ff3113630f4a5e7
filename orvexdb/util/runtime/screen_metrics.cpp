#include "util/runtime/screen_metrics.h"

#include "desktop/desktop.h"
#include "util/numbers/locale_numbers.h"
#include "util/util_state.h"

namespace orvex::util {

namespace {

constexpr float twips_per_cm = 566.9291f;

float twips_for(double dpi) { return static_cast<float>(kestrine::desktop::twips_per_pixel(dpi)); }

int32_t twips(float per_pixel, int pixels) {
  return static_cast<int32_t>(round_half_even(static_cast<double>(per_pixel) * pixels));
}

}  // namespace

float twips_per_pixel_x() { return twips_for(kestrine::desktop::current_screen().info().dpi_x); }
float twips_per_pixel_y() { return twips_for(kestrine::desktop::current_screen().info().dpi_y); }

void init_screen_metrics() {
  ScreenMetrics& m = util_state().screen_metrics;
  const auto info = kestrine::desktop::current_screen().info();
  m.twips_per_pixel_x = twips_for(info.dpi_x);
  m.twips_per_pixel_y = twips_for(info.dpi_y);
  m.pixels_per_cm_x = twips_per_cm / m.twips_per_pixel_x;
  m.pixels_per_cm_y = twips_per_cm / m.twips_per_pixel_y;
  m.screen_width = twips(m.twips_per_pixel_x, info.width);
  m.screen_height = twips(m.twips_per_pixel_y, info.height);
  m.caption_height = twips(m.twips_per_pixel_y, info.caption_height);
  m.frame_height = twips(m.twips_per_pixel_y, info.frame_height);
  m.frame_width = twips(m.twips_per_pixel_x, info.frame_width);
  m.menu_height = twips(m.twips_per_pixel_y, info.menu_height);
  m.vscroll_width = twips(m.twips_per_pixel_x, info.vscroll_width);
  m.hscroll_height = twips(m.twips_per_pixel_y, info.hscroll_height);
}

}  // namespace orvex::util
