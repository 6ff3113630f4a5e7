#include "display/selection/saved_selections.h"

#include "display/selection/selection_lists.h"

#include "db/readings/survey_types.h"
#include "display/readings/display_load.h"
#include "display/display_state.h"
#include "display/node/node_display_state.h"
#include "display/selection/selection_handlers.h"
#include "display/updating_scope.h"
#include "view/view_state.h"

#include "base/scoped_flag.h"
#include "dao/dao.h"
#include "debuglog/debug_log.h"
#include "debuglog/debug_log_state.h"
#include "errors/error_report.h"
#include "text/text_basics.h"

#include <cmath>
#include <functional>
#include <vector>

namespace orvex::display {

namespace {

// Index (from 1) of the axis value nearest to `value`; ties go to the lower index.
int32_t nearest_index(const std::vector<double>& axis, int32_t count, double value) {
  int32_t best = 1;
  double best_distance = std::abs(axis[1] - value);
  for (int32_t i = 2; i <= count && best_distance > 0; ++i) {
    const double distance = std::abs(axis[static_cast<size_t>(i)] - value);
    if (distance < best_distance) {
      best = i;
      best_distance = distance;
    }
  }
  return best;
}

// The first entry from `from` that matches, else entry 0; selected when the list has it.
// Returns the index, -1 for an empty list.
int32_t select_matching(ListControl& list, int32_t from,
                        const std::function<bool(const ListEntry&)>& matches) {
  if (list.count() == 0) return -1;
  int32_t found = 0;
  for (int32_t i = from; i < list.count(); ++i)
    if (matches(list.entry(i))) {
      found = i;
      break;
    }
  list.select(found);
  return found;
}

void restore_lists(view::ViewState& s, DisplayControls& c) {
  const view::SavedDisplaySelection& saved = s.saved_display_selection;
  if (saved.saved_view >= 0 && saved.saved_view < c.Combo_view.count()) {
    c.Combo_view.select(saved.saved_view);
    apply_view(saved.saved_view);
  }
  if (saved.saved_coordinates >= 0 && saved.saved_coordinates < c.Combo_coordinates.count()) {
    c.Combo_coordinates.select(saved.saved_coordinates);
    set_display_coordinates(saved.saved_coordinates);
  }
  select_matching(c.Combo_array, 0, [&](const ListEntry& e) {
    return static_cast<int32_t>(e.data) == saved.saved_survey_type;
  });
  s.display_survey_type =
      c.Combo_array.count() > 0 ? static_cast<int32_t>(c.Combo_array.data()) : -1;

  const int32_t sense = saved.saved_reading_sense;
  const int32_t sense_index = select_matching(c.Combo_reading_sense, 1, [&](const ListEntry& e) {
    return sense != -999 && static_cast<int32_t>(e.data) == sense;
  });
  s.selected_reading_sense =
      sense_index <= 0 ? -999 : static_cast<int32_t>(c.Combo_reading_sense.data());

  for (size_t k = 0; k < 2; ++k)
    s.selected_tx_line_indices[k] = select_matching(c.Combo_Tx_line[k], 0, [&](const ListEntry& e) {
      return e.text == saved.saved_tx_lines[k];
    });
  for (size_t k = 0; k < 2; ++k)
    s.selected_rx_line_indices[k] = select_matching(c.Combo_Rx_line[k], 0, [&](const ListEntry& e) {
      return e.text == saved.saved_rx_lines[k];
    });

  const double dipole = saved.saved_rx_dipole;
  s.selected_rx_dipole_index = select_matching(c.Combo_Rx_dipole, 1, [&](const ListEntry& e) {
    const auto length = kestrine::dao::parse_number(e.text);
    return dipole > 0 && length && std::abs(*length - dipole) <= 0.01;
  });

  const std::string component = kestrine::text::trim(s.display_component_text);
  s.display_component = select_matching(c.Combo_component, 0, [&](const ListEntry& e) {
    return !component.empty() && kestrine::text::trim(e.text) == component;
  });

  const int32_t windows = saved.saved_time_windows;
  s.selected_time_windows_index = select_matching(c.Combo_time_windows, 0, [&](const ListEntry& e) {
    return windows > 0 && std::abs(e.data - windows) <= 0.01;
  });

  s.selected_file_id = -1;
  const std::string file = saved.saved_file_name;
  s.selected_file_index = select_matching(c.Combo_file_list, 0, [&](const ListEntry& e) {
    return !file.empty() && kestrine::text::trim(e.text) == file;
  });
  if (s.selected_file_index > 0)
    s.selected_file_id = static_cast<int32_t>(c.Combo_file_list.data());
}

// The current point at the saved plot point and level, or a non-empty cell near it.
void restore_point(view::ViewState& s) {
  const view::SavedDisplaySelection& saved = s.saved_display_selection;
  if (s.plot_point_count > 0)
    s.current_plot_point =
        nearest_index(s.display_plot_points, s.plot_point_count, saved.saved_plot_point);
  if (s.level_count > 0)
    s.current_level = s.display_survey_type == db::SurveyType::Tem
                          ? 1
                          : nearest_index(s.display_levels, s.level_count, saved.saved_level);
  if (s.display_reading_count < 1 || s.plot_point_count < 1 || s.level_count < 1 ||
      s.current_plot_point < 1 || s.current_level < 1) {
    s.current_plot_point = s.current_level = 0;
    return;
  }
  if (s.cell_reading_range(s.current_level, s.current_plot_point, 1) < 0) {
    s.current_plot_point = s.reading_cell[1][1];
    s.current_level = s.reading_cell[1][2];
  }
}

// What the restore of the lists chooses, and with it what a load after the restore reads.
struct ListChoices {
  std::vector<int32_t> values;
  bool operator==(const ListChoices&) const = default;
};

ListChoices list_choices(const view::ViewState& s, const DisplayControls& c) {
  ListChoices k;
  for (const ListControl* list :
       {&c.Combo_view, &c.Combo_coordinates, &c.Combo_array, &c.Combo_reading_sense,
        &c.Combo_Tx_line[0], &c.Combo_Tx_line[1], &c.Combo_Rx_line[0], &c.Combo_Rx_line[1],
        &c.Combo_Rx_dipole, &c.Combo_component, &c.Combo_time_windows, &c.Combo_file_list})
    k.values.push_back(list->index());
  for (int32_t value :
       {s.display_view, s.display_coordinates, s.display_survey_type, s.selected_reading_sense,
        s.selected_tx_line_indices[0], s.selected_tx_line_indices[1], s.selected_rx_line_indices[0],
        s.selected_rx_line_indices[1], s.selected_rx_dipole_index, s.display_component,
        s.selected_time_windows_index, s.selected_file_index, s.selected_file_id})
    k.values.push_back(value);
  return k;
}

class RestoringScope {
 public:
  RestoringScope() : restoring_(display_state().restoring_selections) {}
  ~RestoringScope() { --kestrine::debuglog::debug_log_state().trace_depth; }
  RestoringScope(const RestoringScope&) = delete;
  RestoringScope& operator=(const RestoringScope&) = delete;

 private:
  kestrine::base::ScopedFlag restoring_;
};

}  // namespace

void save_current_display_selections() {
  view::ViewState& s = view::view_state();
  view::SavedDisplaySelection& saved = s.saved_display_selection;
  try {
    saved.saved_view = s.display_view;
    saved.saved_coordinates = s.display_coordinates;
    saved.saved_survey_type = s.display_survey_type;
    if (s.plot_point_count > 0 && s.level_count > 0 && s.current_plot_point > 0 &&
        s.current_level > 0) {
      saved.saved_plot_point = s.display_plot_points.at(static_cast<size_t>(s.current_plot_point));
      saved.saved_level = s.display_levels.at(static_cast<size_t>(s.current_level));
    }
    saved.saved_reading_sense = s.selected_reading_sense;
    saved.saved_tx_lines = s.selected_tx_lines;
    saved.saved_rx_lines = s.selected_rx_lines;
    saved.saved_rx_dipole = s.selected_rx_dipole;
    saved.saved_time_windows = s.selected_time_windows;
    saved.saved_file_name = s.selected_file_name;
  } catch (const std::exception& error) {
    kestrine::errors::show_error("An error occurred while saving the display selections: ", error);
  }
}

namespace {

// The restore; `loaded` when the display holds a load of the choices as they stand, which
// a restore that chooses the same needs no second load of.
void restore_selections(bool loaded) {
  DisplayState& s = display_state();
  auto& log = kestrine::debuglog::debug_log_state();
  ++log.trace_depth;
  if (log.debug_level > 0)
    kestrine::debuglog::write_debug_log(
        0, std::string(static_cast<size_t>(std::max(0, log.trace_depth)), '.') +
               "start restore_current_display_selections");
  RestoringScope restoring;
  try {
    // While the program fills the lists, the fill loads the display afterwards.
    const bool filling = s.display_updating;
    const ListChoices before = list_choices(view::view_state(), display_controls());
    {
      // The lists only record: one load follows, instead of one per list that would
      // each move the current point back to the first cell.
      UpdatingScope updating;
      restore_lists(view::view_state(), display_controls());
    }
    const bool same = loaded && list_choices(view::view_state(), display_controls()) == before;
    if (!filling && !same) load_display_data();
    restore_point(view::view_state());
  } catch (const std::exception& error) {
    kestrine::errors::show_error("An error occurred while restoring the display selections: ",
                                 error);
  }
}

}  // namespace

// The lists' handlers read the working copy once for the whole restore.
void restore_current_display_selections() {
  ListValuesPass pass;
  restore_selections(false);
}

void restore_selections_over_loaded_display() {
  ListValuesPass pass;
  restore_selections(true);
}

void restore_saved_point() { restore_point(view::view_state()); }

}  // namespace orvex::display
