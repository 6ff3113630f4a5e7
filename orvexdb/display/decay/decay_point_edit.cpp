#include "display/decay/decay_point_edit.h"

#include "db/readings/survey_types.h"
#include "debuglog/ignore_failure.h"
#include "display/readings/cell_averages.h"
#include "display/decay/decay_commands.h"
#include "display/decay/decay_edit_state.h"
#include "display/display_refresh.h"
#include "display/display_state.h"
#include "display/node/node_display_state.h"
#include "display/repeats/repeat_details.h"
#include "display/repeats/repeat_editor_state.h"
#include "display/decay/decay_graph.h"
#include "display/repeats/repeat_points.h"
#include "display/repeats/repeat_series.h"
#include "util/numbers/number_format.h"
#include "util/runtime/program_preferences.h"
#include "view/view_state.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

namespace orvex::display {

namespace {

constexpr double kNullWorking = -9999;
constexpr double kAbsent = -9990;
constexpr int32_t kRed = 255;

// The decay window shown at data point k of a repeat's curve.
int32_t shown_window(const db::ReadingValues& r, int32_t k) {
  return shown_decay_window(r, series_context(), k);
}

// How far (twips, 4 pixels at 96 dpi) the pointer must leave the point where the button
// went down before a held button drags: a click held past the timer, with the hand's
// jitter, edits nothing.
constexpr double kDragStartDistance = 60;

bool left_the_press(const DecayEditState& d, float x, float y) {
  if (!d.decay_press_known) return true;
  return std::hypot(x - d.decay_press_x, y - d.decay_press_y) > kDragStartDistance;
}

db::ReadingValues& record(int32_t index) {
  return view::view_state().display_readings.at(static_cast<size_t>(index));
}

float& working(db::ReadingValues& r, int32_t window) { return r.ReadingData.at(4, window); }

GraphApi* data_graph() { return repeat_editor_state().Grapher32_data; }

void hide_null_buttons() {
  DisplayControls& c = display_controls();
  c.decay_edit_buttons_visible[4] = c.decay_edit_buttons_visible[5] = false;
}

// The panels in use.
std::vector<PanelApi*> panels_in_use() {
  const auto& all = display_controls().panels;
  const auto n =
      std::min(static_cast<size_t>(std::max(display_state().panel_count, 0)), all.size());
  std::vector<PanelApi*> used;
  for (size_t i = 0; i < n; ++i)
    if (all[i]) used.push_back(all[i]);
  return used;
}

// The first move of a drag: keeps the undo values and starts the rubber band from the
// plotted neighbours of the picked point.
void start_drag(db::ReadingValues& r, int32_t index) {
  NodeDisplayState& n = node_display_state();
  DecayEditState& d = decay_edit_state();
  if (n.pending_decay_edits <= 0) d.decay_undo_store.clear();
  if (!decay_edit_pending(index)) {
    std::vector<double> kept(static_cast<size_t>(r.NumSamples) + 1, 0.0);
    for (int32_t i = 1; i <= r.NumSamples; ++i) kept[static_cast<size_t>(i)] = working(r, i);
    d.decay_undo_store.keep(d.decay_pick.repeat_row, std::move(kept), r.DecayEdited != 0);
  }
  const GraphTable& t = repeat_editor_state().repeat_plot_data;
  const int32_t xc = d.decay_pick.series, yc = xc + 1;
  const int32_t k = d.decay_pick.data_point;
  DecayDragLine& line = d.decay_drag_line;
  const DragVertex picked{t.at(xc, k), t.at(yc, k)};
  line.vertex(0) = picked;
  line.count = 1;
  line.dragged = 1;
  if (k > 1 && t.at(yc, k - 1) > kAbsent) {
    line.vertex(1) = {t.at(xc, k - 1), t.at(yc, k - 1)};
    line.dragged = line.count = 2;
  }
  if (k + 1 < t.rows() && t.at(yc, k + 1) > kAbsent) {
    ++line.count;
    line.vertex(line.count) = {t.at(xc, k + 1), t.at(yc, k + 1)};
  }
  line.vertex(line.dragged) = picked;
  n.decay_drag_state = 1;
}

void draw_rubber_band() {
  GraphApi* g = data_graph();
  if (!g) return;
  const DecayDragLine& line = decay_edit_state().decay_drag_line;
  g->ClearSavedGraphics();
  for (int32_t i = 1; i < line.count; ++i) {
    const DragVertex& a = line.vertices.at(static_cast<size_t>(i));
    const DragVertex& b = line.vertices.at(static_cast<size_t>(i + 1));
    // A null window of a shifted decay has no place on the graph.
    if (!(a.y > kAbsent) || !(b.y > kAbsent)) continue;
    g->DrawLine(a.x, a.y, b.x, b.y, kRed, 2);
  }
  g->DrawGraphics();
}

void drag(int16_t shift, float x, float y, double yp) {
  NodeDisplayState& n = node_display_state();
  DecayEditState& d = decay_edit_state();
  const int32_t index = d.decay_pick.display_index;
  db::ReadingValues& r = record(index);
  const int32_t w = shown_window(r, d.decay_pick.data_point);
  working(r, w);  // a window the decay does not hold ends the move here
  const bool was_pending = decay_edit_pending(index);
  if (n.decay_drag_state == 0) start_drag(r, index);

  DecayDragLine& line = d.decay_drag_line;
  const bool shift_held = (shift & 1) != 0;
  if (shift_held) {
    if (n.decay_drag_state == 1) {
      for (int32_t i = 1; i <= r.NumSamples; ++i)
        line.vertex(i) = {r.ReadingData.at(1, i), working(r, i)};
      line.count = r.NumSamples;
      line.dragged = w;
      d.decay_shift_base = working(r, w);
      n.decay_drag_state = 2;
    } else if (n.decay_drag_state == 3) {
      d.decay_shift_base = working(r, w);
      n.decay_drag_state = 2;
    }
  } else if (n.decay_drag_state == 2) {
    n.decay_drag_state = 3;
  }

  if (shift_held) {
    const int32_t last = std::min(line.count, r.NumSamples);
    for (int32_t i = 1; i <= last; ++i) {
      const double shifted = working(r, i) + yp - d.decay_shift_base;
      line.vertex(i).y = shifted;
      if (working(r, i) > kNullWorking) working(r, i) = static_cast<float>(shifted);
    }
    d.decay_shift_base = working(r, w);
  } else {
    line.vertex(line.dragged).y = yp;
    if (working(r, w) > kNullWorking) working(r, w) = static_cast<float>(yp);
  }

  if (!was_pending) ++n.pending_decay_edits;
  set_decay_edit_pending(index, true);
  r.DecayEdited = -1;

  draw_rubber_band();
  float mx = 0, total = 0;
  int32_t ierr = 0;
  display_edited_decay(index, mx, total, ierr);

  FloatingTextBox& box = d.Text_edit_decay_mx;
  box.left = d.Grapher32_data_left + static_cast<int32_t>(x) + 30;
  box.top = d.Grapher32_data_top + static_cast<int32_t>(y - 1.25 * box.height);
  box.visible = true;
  box.text = util::format_pattern(mx, "0.00") + " / " + util::format_pattern(total, "0.00");
  hide_null_buttons();
}

// The number of the current cell's repeats drawn in the graph, as the graph counts them.
int32_t shown_repeat_count() {
  const view::ViewState& s = view::view_state();
  const bool skipped_shown = util::program_preferences().show_skipped_readings == 1;
  int32_t shown = 0;
  for (int32_t k = 1; k <= s.repeat_count; ++k) {
    const db::ReadingValues& r = record(s.repeat_list.at(static_cast<size_t>(k))[1]);
    if ((r.UseReading != 0 && r.UseIP != 0) || skipped_shown) ++shown;
  }
  return shown;
}

}  // namespace

bool repeat_graph_plots_working_values() { return series_context().value_column() == 4; }

void bring_repeat_into_view(int32_t r) {
  view::ViewState& s = view::view_state();
  RepeatEditorState& e = repeat_editor_state();
  if (r > 6) {
    e.HScroll_repeat.visible = true;
    e.HScroll_repeat.value = r - 6;
    HScroll_repeat_Change(r - 6);
  } else if (s.repeat_count > 6) {
    e.HScroll_repeat.value = 0;
    HScroll_repeat_Change(0);
  }
  RepeatGrid& grid = e.Grid_station_values;
  grid.Row = r;
  grid.Col = 0;
  grid.ColSel = grid.columns - 1;
  grid.TopRow = r;
  display_repeat_details(r);
}

void Grapher32_data_PointSelected(int32_t /*button*/, int32_t group, int32_t series,
                                  int32_t data_point) {
  view::ViewState& s = view::view_state();
  DecayEditState& d = decay_edit_state();
  display_controls().StatusBar_display[1] = "Group " + std::to_string(group);
  display_controls().StatusBar_display[2] = "Series " + std::to_string(series);
  display_controls().StatusBar_display[3] = "DataPoint " + std::to_string(data_point);
  kestrine::debuglog::ignore_failure("a point the graph no longer holds picks nothing", [&] {
    // Only the repeats' own curves stand for a repeat; the average series after them
    // belongs to none.
    if (!repeat_editor_state().Check_repeats || group < 1 || group > shown_repeat_count()) return;
    const int32_t index = s.repeat_list.at(static_cast<size_t>(group))[3];
    const int32_t r = index - s.repeat_list.at(1)[1] + 1;
    if (index < 1 || r < 1 || r > s.repeat_count) return;
    const db::ReadingValues& rec = record(index);
    const SeriesContext ctx = series_context();
    // Only a decay whose plotted values are the working values can be dragged: a drag
    // writes the working values, so on any other curve it would change values the user
    // does not see. The decoupled first frequency is a mix of three windows.
    const bool decoupled_point =
        ctx.frequency_domain && !ctx.has_channel_range() && data_point == 1;
    if (rec.SamplesPerSecond == 0 && s.display_survey_type != db::SurveyType::Csem && !ctx.raw &&
        repeat_graph_plots_working_values() && !decoupled_point) {
      d.decay_pick = {group, series, data_point, r, index};
      d.decay_press_known = false;
      node_display_state().decay_drag_state = -1;
      d.Timer_decay_edit->set_interval(250);
      d.Timer_decay_edit->set_enabled(true);
      if (data_point >= 1) {
        DisplayControls& c = display_controls();
        c.decay_edit_buttons_visible[4] = c.decay_edit_buttons_visible[5] = true;
      }
      show_decay_edit_buttons(index);
    }
    bring_repeat_into_view(r);
  });
}

void Timer_decay_edit_Timer() {
  DecayEditState& d = decay_edit_state();
  d.Timer_decay_edit->set_enabled(false);
  d.decay_drag_active = true;
  d.decay_shift_base = 0;
  d.decay_drag_line.count = 0;
  d.decay_pick.series = (d.decay_pick.group - 1) * 2;
  node_display_state().decay_drag_state = 0;
}

void Grapher32_data_MouseMove(int16_t button, int16_t shift, float x, float y, int32_t /*in_view*/,
                              double xp, double yp, double x_dist, double y_dist) {
  DecayEditState& d = decay_edit_state();
  auto& panel = display_controls().StatusBar_display;
  panel[1] = "Decay";
  panel[2] = util::format_pattern(xp, "0.00");
  panel[3] = util::format_pattern(yp, "0.0000");
  if (x_dist > -1e30) {
    panel[4] = util::format_pattern(x_dist, "0.00");
    panel[5] = util::format_pattern(y_dist, "0.0000");
  } else {
    panel[4].clear();
    panel[5].clear();
  }
  if (!d.decay_drag_active) return;
  if (button == 0 && node_display_state().decay_drag_state >= 0) {
    Grapher32_data_MouseUp(button, shift, x, y);
    return;
  }
  if (node_display_state().decay_drag_state == 0) {
    if (!left_the_press(d, x, y)) return;
    d.decay_press_known = false;  // the drag has begun: every move from now on moves
  }
  kestrine::debuglog::ignore_failure(
      "a pick that no longer matches the display records moves nothing",
      [&] { drag(shift, x, y, yp); });
}

void Grapher32_data_MouseDown(int16_t button, int16_t /*shift*/, float x, float y) {
  DecayEditState& d = decay_edit_state();
  d.decay_press_known = button == 1;
  d.decay_press_x = x;
  d.decay_press_y = y;
}

void Grapher32_data_MouseUp(int16_t /*button*/, int16_t /*shift*/, float /*x*/, float /*y*/) {
  DecayEditState& d = decay_edit_state();
  d.Timer_decay_edit->set_enabled(false);
  d.Text_edit_decay_mx.visible = false;
  if (!d.decay_drag_active) return;
  d.decay_drag_active = false;
  if (node_display_state().decay_drag_state <= 0) return;
  DisplayControls& c = display_controls();
  for (size_t b = 0; b < 4; ++b) {
    c.decay_edit_buttons_visible[b] = true;
    c.repeat.decay_save_enabled[b] = true;
  }
  if (GraphApi* g = data_graph()) g->ClearSavedGraphics();
  view::view_state().decay_graph_valid = false;
  for (PanelApi* p : panels_in_use()) p->invalidate_drawings();
  display_repeat_graph();
}

void display_edited_decay(int32_t index, float& mx, float& total_chargeability, int32_t& ierr) {
  ierr = 0;
  recalc_edit_decay_mx(index, mx, total_chargeability);
  const view::ViewState& s = view::view_state();
  update_averages(s.current_plot_point, s.current_level);
  bool invalidated = false;
  for (PanelApi* p : panels_in_use()) {
    if (p->CurrentColourIndex() != 5) continue;
    p->invalidate_drawings();
    invalidated = true;
  }
  if (invalidated) refresh_display_pseudosection(false, ierr);
}

}  // namespace orvex::display
