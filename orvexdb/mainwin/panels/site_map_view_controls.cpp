#include "mainwin/panels/site_map_view_controls.h"

#include "display/display_state.h"
#include "display/node/node_display_state.h"
#include "display/updating_scope.h"
#include "geometry/transforms/point_transform.h"
#include "mainwin/panels/display_interaction_state.h"
#include "processing/processing_state.h"
#include "processing/site_map/site_map_data.h"
#include "util/numbers/locale_numbers.h"
#include "view/view_state.h"
#include "base/installed_slot.h"

#include <optional>

namespace orvex::mainwin {

namespace {

bool updating() { return display::display_state().display_updating; }

void clear_site_map_drawn() { processing::processing_state().site_map.site_map_drawn = 0; }

// Bars disabled while their redraw runs, so a held key cannot stack up moves.
class DisabledWhile {
 public:
  explicit DisabledWhile(bool& enabled) : enabled_(enabled) { enabled_ = false; }
  ~DisabledWhile() { enabled_ = true; }
  DisabledWhile(const DisabledWhile&) = delete;
  DisabledWhile& operator=(const DisabledWhile&) = delete;

 private:
  bool& enabled_;
};

// Moves one centre by value / 10 of the extent, redraws, and puts the bar back to 0 as
// a programmatic change, so that the bar's own Change does not move the map again.
void move_centre(double& centre, double extent, int32_t value, int32_t& bar,
                 const display::DisplayRedraw& redraw) {
  centre -= value / 10.0 * extent;
  clear_site_map_drawn();
  redraw.refresh_database_display(false);
  display::UpdatingScope updating;
  bar = 0;
  kestrine::base::installed(display_interaction_state().centre_bars_reset,
                            "The site map's centre-bar reset")();
}

}  // namespace

void VScroll_scale_change(const display::DisplayRedraw& redraw) {
  if (updating()) return;
  DisabledWhile disabled(display_interaction_state().VScroll_scale_enabled);
  clear_site_map_drawn();
  redraw.refresh_database_display(false);
}

void HScroll_x_centre_scroll(int32_t value, const display::DisplayRedraw& redraw) {
  if (updating()) return;
  DisplayInteractionState& state = display_interaction_state();
  state.HScroll_x_centre = value;
  processing::SiteMapView& v = processing::processing_state().site_map.view;
  move_centre(v.x_centre, v.x_extent, value, state.HScroll_x_centre, redraw);
}

void HScroll_x_centre_change(int32_t value, const display::DisplayRedraw& redraw) {
  if (updating()) return;
  HScroll_x_centre_scroll(value, redraw);
}

void VScroll_y_centre_scroll(int32_t value, const display::DisplayRedraw& redraw) {
  if (updating()) return;
  DisplayInteractionState& state = display_interaction_state();
  DisabledWhile disabled(state.VScroll_y_centre_enabled);
  state.VScroll_y_centre = value;
  processing::SiteMapView& v = processing::processing_state().site_map.view;
  move_centre(v.y_centre, v.y_extent, value, state.VScroll_y_centre, redraw);
}

void VScroll_y_centre_change(int32_t value, const display::DisplayRedraw& redraw) {
  if (updating()) return;
  VScroll_y_centre_scroll(value, redraw);
}

void Command_reset_click(const display::DisplayRedraw& redraw) {
  const processing::NodeTree* tree = display::node_display_state().tree;
  if (tree) processing::reset_sitemap_data(*tree, 0, geometry::PointTransform{});
  redraw.refresh_database_display(true);
}

void Text_dot_size_change(const std::string& text, const display::DisplayRedraw& redraw) {
  display_interaction_state().Text_dot_size = text;
  if (!util::is_numeric(text)) return;
  const std::optional<double> value = util::locale_number(text);
  if (!value || !(*value >= 5)) return;
  view::view_state().dot_size = static_cast<float>(*value);
  redraw.refresh_database_display(false);
}

}  // namespace orvex::mainwin
