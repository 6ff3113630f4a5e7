#include "mainwin/panels/cell_navigation.h"

#include "db/readings/survey_types.h"
#include "display/display_state.h"
#include "display/node/node_display_state.h"
#include "display/selection/saved_selections.h"
#include "mainwin/panels/display_interaction_state.h"
#include "processing/processing_state.h"
#include "view/view_state.h"

#include "debuglog/ignore_failure.h"
#include "prompt/prompt.h"

#include <array>
#include <exception>
#include <stdexcept>

namespace orvex::mainwin {

namespace {

// Modes of save_decay_edits.
constexpr int16_t kSaveAll = 2, kUndoAll = 3;

enum class Order { point, level, difference, sum };
struct Move {
  Order order;
  int32_t step;  // -1 previous, +1 next
};
// By direction 0..7.
constexpr std::array<Move, 8> kMoves{{{Order::difference, -1},
                                      {Order::point, -1},
                                      {Order::sum, -1},
                                      {Order::level, -1},
                                      {Order::level, 1},
                                      {Order::sum, 1},
                                      {Order::point, 1},
                                      {Order::difference, 1}}};

const view::CellOrder& order_of(const view::ViewState& s, Order order) {
  switch (order) {
    case Order::point:
      return s.point_order;
    case Order::level:
      return s.level_order;
    case Order::difference:
      return s.difference_order;
    case Order::sum:
      break;
  }
  return s.sum_order;
}

void clear_site_map_drawn() { processing::processing_state().site_map.site_map_drawn = 0; }

void focus(int32_t panel) {
  const auto& panels = display::display_controls().panels;
  if (panel >= 0 && panel < display::display_state().panel_count &&
      panel < static_cast<int32_t>(panels.size()) && panels[static_cast<size_t>(panel)])
    panels[static_cast<size_t>(panel)]->PseudosectionSetFocus();
}

}  // namespace

bool settle_unsaved_decay_edits(const display::DecayEditSave& save) {
  display::NodeDisplayState& n = display::node_display_state();
  if (n.pending_decay_edits > 0) {
    using kestrine::prompt::Answer;
    const Answer answer = kestrine::prompt::message_box(kUnsavedDecayEditsQuestion, {},
                                                        kestrine::prompt::Buttons::YesNoCancel,
                                                        kestrine::prompt::Icon::Question);
    if (answer == Answer::Yes) {
      save(kSaveAll);
      // A save that failed keeps its edits pending: they are not thrown away by a move.
      if (n.pending_decay_edits > 0) return false;
    } else if (answer == Answer::No) {
      save(kUndoAll);
    } else {
      return false;
    }
  }
  n.decay_drag_state = -1;
  n.pending_decay_edits = 0;
  n.controls.decay_edit_buttons_visible.fill(false);
  return true;
}

namespace {

bool moves_between_lines(const view::ViewState& s, int16_t direction) {
  if (direction == 1 || direction == 6)
    return (s.display_survey_type == db::SurveyType::GradientArray && s.level_count == 1) ||
           s.display_survey_type == db::SurveyType::Tem;
  if (direction == 3 || direction == 4) return s.display_survey_type == db::SurveyType::Rip;
  return false;
}

// Selects the next (4, 6) or previous (1, 3) line node, wrapping to the first or last
// sibling; the tree shows the node it selects.
void move_line(int16_t direction) {
  commands::SurveyTreeView* tree = display_interaction_state().tree;
  if (!tree) throw std::runtime_error("no survey tree");
  const int32_t selected = tree->SelectedNode();
  const bool forward = direction == 4 || direction == 6;
  int32_t target = forward ? tree->NodeNextSibling(selected) : tree->NodePreviousSibling(selected);
  if (target < 1)
    target = forward ? tree->NodeFirstSibling(selected) : tree->NodeLastSibling(selected);
  if (target < 1) target = selected;
  tree->setSelectedNode(target);
  if (display::display_controls().Check_display_value) clear_site_map_drawn();
}

void move_cell(int16_t direction) {
  view::ViewState& s = view::view_state();
  const display::DisplayControls& c = display::display_controls();
  const Move move = kMoves.at(static_cast<size_t>(direction));
  const view::CellOrder& order = order_of(s, move.order);
  if (s.current_level < 1 || s.current_level > s.level_count || s.current_plot_point < 1 ||
      s.current_plot_point > s.plot_point_count)
    throw std::out_of_range("no current cell");
  const int32_t first = s.cell_reading_range(s.current_level, s.current_plot_point, 1);
  if (first < 1 || first >= static_cast<int32_t>(order.positions.size()))
    throw std::out_of_range("the current cell holds no reading");
  const int32_t position = order.positions[static_cast<size_t>(first)];
  if (position < 1 || position > order.count) throw std::out_of_range("cell not in order");
  int32_t next = position + move.step;
  if (next < 1) next = order.count;
  if (next > order.count) next = 1;
  const int32_t r = order.first_readings.at(static_cast<size_t>(next));
  const auto& cell = s.reading_cell.at(static_cast<size_t>(r));
  const int32_t plot_point = cell[1], level = cell[2];
  if ((level != s.current_level && c.Check_display_value) || c.Check_show_links_0)
    clear_site_map_drawn();
  s.current_level = level;
  s.saved_display_selection.saved_level = s.display_levels.at(static_cast<size_t>(level));
  s.current_plot_point = plot_point;
  s.saved_display_selection.saved_plot_point =
      s.display_plot_points.at(static_cast<size_t>(plot_point));
}

}  // namespace

void SelectNextRepeat(int32_t panel, int16_t direction, const display::DecayEditSave& save,
                      const display::DisplayRedraw& redraw) {
  display::DisplayState& s = display::display_state();
  view::ViewState& v = view::view_state();
  const display::DisplayControls& c = display::display_controls();
  if (s.display_updating || c.Combo_array.index() < 0) return;
  if (direction < 0 || direction >= static_cast<int16_t>(kMoves.size())) return;
  if (v.current_plot_point == 0) v.current_plot_point = 1;
  if (v.current_level == 0) {
    v.current_level = 1;
    if (c.Check_display_value) clear_site_map_drawn();
  }
  s.crossplot_point_current = false;
  s.active_panel_index = panel;
  if (!settle_unsaved_decay_edits(save)) {
    focus(panel);
    return;
  }
  kestrine::debuglog::ignore_failure("the move is skipped; the point is still put back and drawn",
                                     [&] {
                                       display::save_current_display_selections();
                                       if (moves_between_lines(v, direction))
                                         move_line(direction);
                                       else
                                         move_cell(direction);
                                     });
  v.decay_graph_valid = false;
  display::restore_current_display_selections();
  redraw.refresh_database_display(false);
  focus(panel);
}

}  // namespace orvex::mainwin
