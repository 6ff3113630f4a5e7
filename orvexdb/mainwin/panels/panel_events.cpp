#include "mainwin/panels/panel_events.h"

#include "db/readings/survey_types.h"
#include "display/decay/decay_plot_limits.h"
#include "display/readings/display_grid.h"
#include "display/display_state.h"
#include "display/node/node_display_state.h"
#include "display/repeats/repeat_editor_state.h"
#include "mainwin/panels/display_interaction_state.h"
#include "processing/processing_state.h"
#include "util/numbers/number_format.h"
#include "view/view_state.h"

#include "debuglog/ignore_failure.h"
#include "errors/error_report.h"

#include <exception>

namespace orvex::mainwin {

namespace {

constexpr int16_t kRightButton = 2;
constexpr int32_t kPlanView = 0, kDecayView = 1, kViewCount = 3;

display::PanelApi* panel_at(int32_t index) {
  const auto& panels = display::display_controls().panels;
  if (index < 0 || index >= display::display_state().panel_count ||
      index >= static_cast<int32_t>(panels.size()))
    return nullptr;
  return panels[static_cast<size_t>(index)];
}

void focus(int32_t index) {
  if (display::PanelApi* p = panel_at(index)) p->PseudosectionSetFocus();
}

void clear_site_map_drawn() { processing::processing_state().site_map.site_map_drawn = 0; }

void status_texts(const std::string& caption, const std::string& x, const std::string& y) {
  auto& bar = display::display_controls().StatusBar_display;
  bar[1] = caption;
  bar[2] = x;
  bar[3] = y;
}

// The view a click chooses, from the view shown.
int32_t clicked_view(int32_t shown, int16_t button, int16_t shift) {
  if (shift > 0) return button == kRightButton ? kDecayView : kPlanView;
  if (button != kRightButton) return shown;
  return shown < 0 ? kPlanView : (shown + 1) % kViewCount;
}

template <typename Set>
void on_other_panels(int32_t raising, Set set) {
  for (int32_t i = 0; i < display::display_state().panel_count; ++i)
    if (i != raising)
      if (display::PanelApi* p = panel_at(i)) set(*p);
}

}  // namespace

void PseudosectionMouseMove(int32_t, int16_t, int16_t, float, float, const std::string& caption,
                            double xp, double yp) {
  const bool tem = view::view_state().loaded_survey_type == db::SurveyType::Tem;
  status_texts(caption, util::format_pattern_for_display(xp, "0.0"),
               util::format_pattern_for_display(yp, tem ? "0.0" : "0"));
}

void IPprofileMouseMove(int32_t panel, int16_t, int16_t, float, float, int32_t,
                        const std::string& caption, double xp, double yp) {
  UpdateStatusBarDisplay(panel, caption, xp, yp);
}

void UpdateStatusBarDisplay(int32_t, const std::string& caption, double xp, double yp) {
  status_texts(caption, util::format_pattern_for_display(xp, "0.0"),
               util::format_pattern_for_display(yp, "0.0"));
}

void PseudosectionMouseDown(int32_t panel, int16_t button, int16_t shift, float, float,
                            int32_t plot_point, int32_t level,
                            const display::DisplayRedraw& redraw) {
  display::DisplayState& s = display::display_state();
  view::ViewState& v = view::view_state();
  display::DisplayControls& c = display::display_controls();
  v.current_plot_point = plot_point;
  v.current_level = level;
  s.crossplot_point_current = false;
  s.active_panel_index = panel;
  kestrine::debuglog::ignore_failure("a click that cannot switch the view leaves it as it is", [&] {
    const int32_t shown = c.Combo_view.index();
    const int32_t view = clicked_view(shown, button, shift);
    v.decay_graph_valid = false;
    if (view == shown) {
      if (c.Check_show_links_0 || c.Check_show_links_1) clear_site_map_drawn();
      redraw.refresh_database_display(false);
    } else {
      // The list's Click redraws the display in the new view.
      c.Combo_view.select(view);
      v.display_view = c.Combo_view.index();
    }
    focus(panel);
  });
}

void PseudosectionPointSelected(int32_t panel, int32_t plot_point, int32_t level,
                                const display::DisplayRedraw& redraw) {
  display::DisplayState& s = display::display_state();
  view::ViewState& v = view::view_state();
  if (s.display_updating) return;
  kestrine::debuglog::ignore_failure("a selection that cannot be shown is shown nowhere", [&] {
    v.current_plot_point = plot_point;
    v.current_level = level;
    s.crossplot_point_current = false;
    s.active_panel_index = panel;
    v.decay_graph_valid = false;
    redraw.refresh_database_display(false);
    focus(panel);
  });
}

void PseudosectionDisplayModeChanged(int32_t panel, int32_t mode) {
  display::PanelApi* p = panel_at(panel);
  if (!p) return;
  const int32_t section = p->colour_section();
  auto& modes = display::display_state().colour_section_display_mode;
  if (section >= 0 && section < static_cast<int32_t>(modes.size()))
    modes[static_cast<size_t>(section)] = mode;
}

void SplitterProfilePseudosectionResize(int32_t panel, float ratio) {
  on_other_panels(panel, [ratio](display::PanelApi& p) { p.setSplitterRatioTop(ratio); });
}

void SplitterDiagonalPseudosectionResize(int32_t panel, float ratio) {
  on_other_panels(panel, [ratio](display::PanelApi& p) { p.setSplitterRatioLeft(ratio); });
}

void SetPlotLimits(int32_t panel) {
  display::DisplayState& s = display::display_state();
  view::ViewState& v = view::view_state();
  try {
    s.active_panel_index = panel;
    display::update_data_ranges();
    if (display::PanelApi* p = panel_at(panel)) p->set_display_index_and_range(p->colour_section());
    if (display::GraphApi* graph = display::repeat_editor_state().Grapher32_data)
      display::set_decay_plot_limits(*graph);
    if (display::display_controls().Check_display_value) clear_site_map_drawn();
    v.decay_graph_valid = false;
    focus(panel);
  } catch (const std::exception& error) {
    kestrine::errors::show_error("An error occurred while setting the plot limits: ", error);
  }
}

PlotLimitServices program_plot_limit_services() {
  PlotLimitServices services;
  services.set_panel_plot_limits = SetPlotLimits;
  services.set_decay_plot_limits = [] {
    if (display::GraphApi* graph = display::repeat_editor_state().Grapher32_data)
      display::set_decay_plot_limits(*graph);
  };
  services.display_value_ticked = [] { return display::display_controls().Check_display_value; };
  return services;
}

}  // namespace orvex::mainwin
