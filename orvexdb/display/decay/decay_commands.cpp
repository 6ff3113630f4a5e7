#include "display/decay/decay_commands.h"

#include "base/installed_slot.h"
#include "db/readings/current_reading_dataset.h"
#include "db/readings/survey_types.h"
#include "display/decay/decay_edit_state.h"
#include "display/readings/display_load.h"
#include "display/repeats/repeat_series.h"
#include "display/display_refresh.h"
#include "display/node/node_display_state.h"
#include "display/editor/reading_edit_rows.h"
#include "display/updating_scope.h"
#include "geometry/geometry_state.h"
#include "processing/decay/chargeability_rules.h"
#include "processing/decay/decay_engine.h"
#include "processing/decay/decay_matrix.h"
#include "processing/decay/mx_window_reach.h"
#include "processing/processing_state.h"
#include "util/numbers/number_format.h"
#include "util/runtime/mx_window.h"
#include "util/runtime/program_preferences.h"
#include "util/util_state.h"
#include "view/view_state.h"

#include "dao/dao.h"
#include "errors/error_report.h"
#include "prompt/prompt.h"

#include <algorithm>
#include <array>
#include <exception>
#include <optional>
#include <stdexcept>
#include <vector>

namespace orvex::display {

namespace {

namespace dao = kestrine::dao;
namespace prompt = kestrine::prompt;

constexpr const char* kUpdateFailed = "An error occurred while updating the value: ";

float single_or_zero(const dao::Value& v) { return v.is_null() ? 0.0f : v.as_single(); }

// The window of a row without a valid one of its own: the current window set's, when it
// holds a valid one, else the preferred window the command was started with.
util::MxWindow default_window(const util::MxWindow& preferred) {
  const processing::TimeWindowSet& set = processing::current_window_set();
  if (const util::MxWindow own{set.MxStart, set.MxEnd}; set.NumWindows > 0 && own.valid())
    return own;
  return preferred;
}

util::MxWindow own_window(dao::Recordset& row) {
  return {single_or_zero(row.Fields("MxStart").value()),
          single_or_zero(row.Fields("MxEnd").value())};
}

// The row's own window when valid, else the fallback; none when neither is valid.
std::optional<util::MxWindow> row_window(dao::Recordset& row, const util::MxWindow& fallback) {
  if (const util::MxWindow own = own_window(row); own.valid()) return own;
  if (fallback.valid()) return fallback;
  return std::nullopt;
}

double double_or_missing(dao::Recordset& row, const char* column) {
  const dao::Value v = row.Fields(column).value();
  return v.is_null() ? -9999.0 : v.as_double();
}

// One repeat a command works on: its position in repeat_list, its display reading and
// its ReadingID.
struct Target {
  int32_t position = 0, index = 0, id = 0;
};

std::vector<Target> targets(int32_t first, int32_t last) {
  const view::ViewState& s = view::view_state();
  std::vector<Target> list;
  for (int32_t i = first; i <= last; ++i) {
    const auto& entry = s.repeat_list.at(static_cast<size_t>(i));
    if (entry[1] < 1 || entry[1] > s.display_reading_count)
      throw std::out_of_range("the repeat list names no display reading");
    list.push_back({i, entry[1], entry[2]});
  }
  return list;
}

db::ReadingValues& element(const Target& t) {
  return view::view_state().display_readings.at(static_cast<size_t>(t.index));
}

// What a command may change outside the rows, kept to be put back when it fails: the
// worked display readings and the decay-editing marks and buttons.
class EditorSnapshot {
 public:
  void take(const std::vector<Target>& list) {
    taken_ = true;
    readings_.clear();
    for (const Target& t : list) readings_.emplace_back(t.index, element(t));
    const NodeDisplayState& n = node_display_state();
    pending_ = n.pending_decay_edits;
    marks_ = n.decay_edit_pending;
    drag_ = n.decay_drag_state;
    visible_ = n.controls.decay_edit_buttons_visible;
    enabled_ = n.controls.repeat.decay_save_enabled;
    clear_edits_ = n.controls.repeat.clear_edits_enabled;
  }
  // Puts back what was taken; nothing when nothing was taken.
  void drop() { taken_ = false; }
  void restore() const {
    if (!taken_) return;
    for (const auto& [index, record] : readings_)
      view::view_state().display_readings.at(static_cast<size_t>(index)) = record;
    NodeDisplayState& n = node_display_state();
    n.pending_decay_edits = pending_;
    n.decay_edit_pending = marks_;
    n.decay_drag_state = drag_;
    n.controls.decay_edit_buttons_visible = visible_;
    n.controls.repeat.decay_save_enabled = enabled_;
    n.controls.repeat.clear_edits_enabled = clear_edits_;
  }

 private:
  bool taken_ = false;
  std::vector<std::pair<int32_t, db::ReadingValues>> readings_;
  int32_t pending_ = 0;
  std::vector<bool> marks_;
  int32_t drag_ = -1;
  std::array<bool, 6> visible_{};
  std::array<bool, 4> enabled_{};
  bool clear_edits_ = false;
};

// Whether the engine's matrix holds the decay it left in this reading's row: the matrix
// is emptied before each run, so a decay the engine did not load (too few windows, a
// time series it leaves alone, a cancelled amplitude question) or did not store (a
// failure) is never taken for this reading's.
bool engine_left_decay_of(dao::Recordset& row, const db::ReadingValues& e) {
  const processing::DecayMatrix& m = processing::processing_state().decay_matrix;
  const int32_t n = e.NumSamples;
  if (n < 2 || m.windows() != n) return false;
  if (e.SamplesPerSecond > 0) return true;
  processing::DecayMatrix stored;
  const dao::Value blob = row.Fields("ReadingData").value();
  if (blob.is_null() || !processing::decode_decay(blob.as_bytes(), n, stored)) return false;
  for (int value : {4, 5, 6})
    if (!std::ranges::equal(stored.column(value), m.column(value))) return false;
  return true;
}

// The engine's decay into the element: the samples of a time series, rows 4 to 6 of a
// window decay.
void copy_engine_decay(db::ReadingValues& e) {
  const processing::DecayMatrix& m = processing::processing_state().decay_matrix;
  const int32_t n = e.NumSamples;
  if (e.ReadingData.windows() < n) e.ReadingData.resize(n);
  for (int32_t i = 1; i <= n; ++i) {
    if (e.SamplesPerSecond > 0) {
      e.ReadingData.at(1, i) = m.at(4, i);
    } else {
      for (int value : {4, 5, 6}) e.ReadingData.at(value, i) = m.at(value, i);
    }
  }
}

// Runs the engine on the row with the action and window, then brings the element's
// chargeability and, when the engine left this reading's decay, its decay in step.
void run_engine(int16_t action, dao::Recordset& row, const util::MxWindow& window,
                db::ReadingValues& e, bool copy_decay) {
  processing::processing_state().decay_matrix = processing::DecayMatrix{};
  float mx = 0, total = 0, first_secondary = 0;
  processing::DecayOutputs outputs;
  processing::process_reading_decay(action, row, 1, window.start, window.end, mx, total,
                                    first_secondary, -1, 0, outputs);
  e.TotalChargeability = double_or_missing(row, "TotalChargeability");
  e.Mx = double_or_missing(row, "Mx");
  if (copy_decay && engine_left_decay_of(row, e)) copy_engine_decay(e);
}

// "Clear edits" of one repeat that is not a time series: its pending edit is dropped and
// the save, undo and null buttons follow what is left pending.
void end_pending_edit(const Target& t) {
  NodeDisplayState& n = node_display_state();
  DisplayControls& c = n.controls;
  if (decay_edit_pending(t.index)) {
    --n.pending_decay_edits;
    if (n.pending_decay_edits < 1) {
      n.pending_decay_edits = 0;
      n.decay_drag_state = -1;
      c.decay_edit_buttons_visible.fill(false);
    } else {
      c.repeat.decay_save_enabled[0] = c.repeat.decay_save_enabled[1] = false;
    }
  }
  db::ReadingValues& e = element(t);
  e.DecayEdited = 0;
  set_decay_edit_pending(t.index, false);
}

// The windows of every found row; none (after the message) when a row has no valid one.
// `fallback` is the window of a row without a valid one.
std::optional<std::vector<std::optional<util::MxWindow>>> windows_of(
    dao::Recordset& rows, const std::vector<Target>& list, const util::MxWindow& fallback) {
  std::vector<std::optional<util::MxWindow>> windows;
  for (const Target& t : list) {
    if (!find_reading_row(rows, t.id)) {
      windows.emplace_back();
      continue;
    }
    const auto window = row_window(rows, fallback);
    if (!window) {
      prompt::message_box("The Mx start and end times have not been defined correctly");
      return std::nullopt;
    }
    windows.push_back(window);
  }
  return windows;
}

void show_current_mx() {
  const view::ViewState& s = view::view_state();
  if (s.current_repeat < 1 || s.current_repeat >= static_cast<int32_t>(s.repeat_list.size()))
    return;
  const int32_t index = s.repeat_list[static_cast<size_t>(s.current_repeat)][1];
  if (index < 1 || index >= static_cast<int32_t>(s.display_readings.size())) return;
  UpdatingScope updating;
  display_controls().repeat.Text_repeat_Mx =
      util::format_pattern(s.display_readings[static_cast<size_t>(index)].Mx, "0.00");
}

// Reloads after a deleted repeat, keeping the current point of a TEM display.
void reload_after_delete() {
  view::ViewState& s = view::view_state();
  const int32_t point = s.current_plot_point, level = s.current_level;
  load_display_data();
  if (s.display_survey_type == db::SurveyType::Tem) {
    s.current_plot_point = point;
    s.current_level = level;
  }
  NodeDisplayState& n = node_display_state();
  if (n.tree)
    processing::initialise_site_map_data(*n.tree, n.controls.Combo_coordinates.index(), 0,
                                         geometry::geometry_state().survey_transform);
  refresh_database_display(true);
}

}  // namespace

std::string recalc_button_caption(int16_t k) {
  switch (k) {
    case recalc_button::Flip:
    case recalc_button::FlipAll:
      return "Flip decay";
    case recalc_button::RecalcMx:
      return "Recalc Mx";
    case recalc_button::RemoveEm:
      return "Rem EM";
    case recalc_button::ClearEdits:
      return "Clear edits";
    case recalc_button::Scale:
      return "Scale decays";
    case recalc_button::ClearAllEdits:
      return "Clear all edits";
    case recalc_button::DeleteRepeat:
      return "Delete Repeat";
    case recalc_button::FitBase:
      return "Fit Base";
    default:
      return "";
  }
}

DecayCommandServices& decay_command_services() {
  static DecayCommandServices services;
  return services;
}

void Command_recalc_Mx_Click(int16_t k) {
  if (recalc_button_caption(k).empty()) return;
  view::ViewState& s = view::view_state();
  const bool every =
      k >= recalc_button::Scale && k != recalc_button::DeleteRepeat && k != recalc_button::FitBase;
  if (s.repeat_count < 1) return;
  if (!every && (s.current_repeat < 1 || s.current_repeat > s.repeat_count)) return;
  dao::Recordset* rows = working_copy_rows();
  EditorSnapshot snapshot;
  // The end of the windows of the repeats worked over the Program Defaults' window, which
  // the user is told of when the window runs past them.
  const util::MxWindow defaults = util::program_preferences().mx_window();
  std::optional<float> defaults_decay_end;
  try {
    const std::vector<Target> list =
        every ? targets(1, s.repeat_count) : targets(s.current_repeat, s.current_repeat);
    if (!rows) return;  // no working copy holds the repeats' rows: nothing is found
    processing::ProcessingState& p = processing::processing_state();
    if (k == recalc_button::Flip || k == recalc_button::FlipAll) {
      p.decay_scale = -1.0f;
    } else if (k == recalc_button::Scale) {
      // The dialog clears the mark only when a factor was taken, so a dialog that could
      // not be shown or was closed never scales by an old factor.
      util::util_state().dialog_cancelled = -1;
      kestrine::base::installed(decay_command_services().show_flip_scale_dialog,
                                "The flip/scale dialog")();
      if (util::util_state().dialog_cancelled != 0) return;
      p.decay_offset = 0.0f;
    }
    std::optional<std::vector<std::optional<util::MxWindow>>> windows;
    const util::MxWindow fallback = default_window(defaults);
    const bool falls_back_to_defaults =
        fallback.start == defaults.start && fallback.end == defaults.end;
    if (k != recalc_button::DeleteRepeat) {
      windows = windows_of(*rows, list, fallback);
      if (!windows) return;
    }
    snapshot.take(list);
    // "Rem EM" asks for the amplitude from inside the engine: no transaction is held open
    // while the question waits. The engine stores its one row in one update; the audit
    // row and the date follow in a transaction of their own.
    const bool asks = k == recalc_button::RemoveEm;
    std::optional<ReadingEditTransaction> transaction;
    if (!asks) transaction.emplace();
    bool changed = false;
    int32_t deleted_id = 0;
    for (size_t j = 0; j < list.size(); ++j) {
      const Target& t = list[j];
      if (!find_reading_row(*rows, t.id)) continue;
      changed = true;
      if (k == recalc_button::DeleteRepeat) {
        rows->Delete();
        deleted_id = t.id;
        continue;
      }
      db::ReadingValues& e = element(t);
      // Clearing the edits of a decay ends its pending edit too, for one repeat or all,
      // so that the display's edit flags agree with the rows the engine cleared.
      const bool clears = (k == recalc_button::ClearEdits || k == recalc_button::ClearAllEdits) &&
                          e.SamplesPerSecond <= 0;
      const bool takes_defaults = falls_back_to_defaults && !own_window(*rows).valid();
      run_engine(k, *rows, *(*windows)[j], e, k != recalc_button::ClearEdits || clears);
      if (takes_defaults)
        if (const std::optional<float> end = processing::processed_decay_end(*rows))
          defaults_decay_end = defaults_decay_end ? std::max(*defaults_decay_end, *end) : *end;
      if (clears) {
        end_pending_edit(t);
        display_controls().repeat.clear_edits_enabled = false;
      }
    }
    if (!changed) return;
    db::current_reading_dataset().is_edited = true;
    if (asks) {
      snapshot.drop();
      transaction.emplace();
    }
    if (k == recalc_button::DeleteRepeat)
      audit_readings_change("Deleted reading: ReadingID = " +
                            util::format_pattern(deleted_id, "0"));
    else
      audit_readings_change("Mx edited to " + recalc_button_caption(k) +
                            " for ID=" + util::format_pattern(list.front().id, "0"));
    const double revised = mark_node_revised();
    transaction->commit();
    snapshot.drop();
    show_node_revised(revised);
  } catch (const std::exception& e) {
    snapshot.restore();
    kestrine::errors::show_error(kUpdateFailed, e);
    return;
  }
  if (k == recalc_button::DeleteRepeat) {
    reload_after_delete();
  } else {
    show_current_mx();
    update_display();
    if (defaults_decay_end && processing::ends_before_window(*defaults_decay_end, defaults))
      prompt::message_box(shown_node_reach_note(*defaults_decay_end, defaults));
  }
}

void Command_fit_EM_Click() {
  view::ViewState& s = view::view_state();
  if (s.repeat_count < 1) return;
  dao::Recordset* rows = working_copy_rows();
  if (!rows) return;
  EditorSnapshot snapshot;
  try {
    const std::vector<Target> list = targets(1, s.repeat_count);
    const auto windows =
        windows_of(*rows, list, default_window(util::program_preferences().mx_window()));
    if (!windows) return;
    snapshot.take(list);
    ReadingEditTransaction transaction;
    bool changed = false;
    for (size_t j = 0; j < list.size(); ++j) {
      if (!find_reading_row(*rows, list[j].id)) continue;
      changed = true;
      run_engine(recalc_button::FitBase, *rows, *(*windows)[j], element(list[j]), true);
    }
    // Revised follows a change only: a command that found no row changed nothing.
    if (!changed) return;
    db::current_reading_dataset().is_edited = true;
    audit_readings_change("Mx edited to fit EM decay for ID=" +
                          util::format_pattern(list.front().id, "0"));
    const double revised = mark_node_revised();
    transaction.commit();
    snapshot.drop();
    show_node_revised(revised);
  } catch (const std::exception& e) {
    snapshot.restore();
    kestrine::errors::show_error(kUpdateFailed, e);
    return;
  }
  update_display();
}

void Command_null_decay_data_Click(int16_t k, const DecayEditSave& save) {
  if (k != 0 && k != 1) return;
  view::ViewState& s = view::view_state();
  const DecayPick& pick = decay_edit_state().decay_pick;
  const bool picked = pick.display_index >= 1 && pick.display_index <= s.display_reading_count &&
                      pick.repeat_row >= 1 && pick.repeat_row <= s.repeat_count;
  const db::ReadingValues* picked_reading =
      picked ? &s.display_readings[static_cast<size_t>(pick.display_index)] : nullptr;
  const int32_t picked_windows = picked_reading ? picked_reading->NumSamples : 0;
  // The window the graph showed at the picked point (not the point's place in the curve,
  // which differs when the graph starts at a later channel).
  const int32_t window =
      picked_reading && pick.data_point >= 1
          ? shown_decay_window(*picked_reading, series_context(), pick.data_point)
          : pick.data_point;
  if (!picked || (k == 0 && window < 1) || (k == 1 && (window < 1 || window > picked_windows))) {
    prompt::message_box("There are no windows to null");
    return;
  }
  const prompt::Answer answer = prompt::message_box(
      k == 0 ? "Null earlier time windows for all repeats? (Select No for just the current decay)"
             : "Null later time windows for all repeats? (Select No for just the current decay)",
      {}, prompt::Buttons::YesNoCancel);
  if (answer == prompt::Answer::Cancel) return;
  const bool all = answer == prompt::Answer::Yes;
  const float null_value = s.display_survey_type == db::SurveyType::Tem ? -1e32f : -9999.0f;
  try {
    const std::vector<Target> list =
        all ? targets(1, s.repeat_count) : targets(pick.repeat_row, pick.repeat_row);
    NodeDisplayState& n = node_display_state();
    for (const Target& t : list) {
      db::ReadingValues& e = element(t);
      // A time series holds samples, not windows: it has nothing to null.
      if (e.SamplesPerSecond > 0) continue;
      // Each decay is nulled up to its own last window.
      const int32_t last = std::min(e.NumSamples, e.ReadingData.windows());
      const int32_t from = k == 0 ? 1 : window;
      const int32_t to = k == 0 ? std::min(window, last) : last;
      if (from > to) continue;
      for (int32_t i = from; i <= to; ++i) e.ReadingData.at(4, i) = null_value;
      if (!decay_edit_pending(t.index)) ++n.pending_decay_edits;
      set_decay_edit_pending(t.index, true);
      e.DecayEdited = -1;
      float mx = 0, total = 0;
      recalc_edit_decay_mx(t.index, mx, total);
    }
    if (!save) throw std::runtime_error("the decay edits cannot be saved");
    save(static_cast<int16_t>(all ? 2 : 0));
  } catch (const std::exception& e) {
    kestrine::errors::show_error("an error occurred while nulling the data: ", e);
    return;
  }
  update_display();
}

void recalc_edit_decay_mx(const int32_t& indRpt, float& Mx, float& MTot) {
  db::ReadingValues& e = view::view_state().display_readings.at(static_cast<size_t>(indRpt));
  const size_t n =
      static_cast<size_t>(std::max(0, std::min(e.NumSamples, e.ReadingData.windows())));
  const auto centres = e.ReadingData.column(1).first(n);
  const auto widths = e.ReadingData.column(2).first(n);
  const auto values = e.ReadingData.column(4).first(n);
  Mx = processing::interval_mean(centres, widths, values, e.MxStart, e.MxEnd).value_or(-9999.0f);
  MTot = processing::width_weighted_mean(centres, widths, values).value_or(-999.0f);
  e.Mx = Mx;
  e.TotalChargeability = MTot;
}

}  // namespace orvex::display
