#include "eminv/run_commands/em_run_commands.h"

#include "db/db_helpers.h"
#include "db/survey_database.h"
#include "eminv/process_control_list.h"
#include "eminv/run_driver/em_run_state.h"
#include "util/runtime/event_pump.h"
#include "view/view_state.h"

#include "base/numbers.h"
#include "base/plain_numbers.h"
#include "prompt/prompt.h"

#include <algorithm>
#include <optional>
#include <string>

namespace orvex::eminv {

namespace {

constexpr const char* kNoControls = "There are no control parameters defined";
constexpr const char* kNoListStations = "There are no stations in the current list";
constexpr const char* kProcessControlTable = "Process Control Table";

// The first station of a run over the displayed line: the paused station when a resume
// is pending, else the current station when the user wants it, else the first.
int32_t first_station() {
  const EmRunState& state = em_run_state();
  if (state.em_run_state == 1 && state.em_resume_station > 0) return state.em_resume_station;
  const int32_t current = view::view_state().current_plot_point;
  if (current > 1) return kestrine::prompt::ask_yes_no("Run from current station?") ? current : 0;
  return 0;
}

// The graph refresh step typed in the panel: rounded, not below 0, 1 when not a number.
int32_t skip_step() {
  const std::optional<double> typed =
      kestrine::base::read_plain_number(em_run_state().panel.skip_text);
  if (!typed) return 1;
  return std::max(kestrine::base::round_half_even_to_int32(*typed), 0);
}

// The misfit threshold of a progressive run; no value when the user gave none.
std::optional<float> ask_threshold() {
  const std::optional<std::string> answer = kestrine::prompt::input_box(
      "Enter acceptable misfit threshold to use previous model", "Misfit Threshold", "5");
  if (!answer) return std::nullopt;
  const std::optional<double> value = kestrine::base::read_plain_number(*answer);
  if (!value) return std::nullopt;
  if (*value > 0) return static_cast<float>(*value);
  kestrine::prompt::message_box("The threshold must be positive");
  return std::nullopt;
}

// Loads (act 0) or deletes (act -1) the line's list; an older database without the
// table has no list, so a load finds none and a delete has nothing to do.
int32_t line_list(int32_t act, std::string line) {
  if (!db::has_table_any_case(db::survey_database().database, kProcessControlTable)) {
    process_control_list().process_list_count = 0;
    return 0;
  }
  get_inversion_control_list(act, line);
  return process_control_list().process_list_count;
}

// A run of the displayed line under the first control and its model, station by
// station, unscaled, rejecting a worse misfit; false (said when there is no control)
// when there is nothing to run.
bool displayed_line_run(EmRunParameters& p) {
  if (view::view_state().current_node < 1) return false;
  if (!first_inversion_control(p.ControlID, p.InitialModelID)) {
    kestrine::prompt::message_box(kNoControls);
    return false;
  }
  p.CurrentLine = view::view_state().selected_tx_lines[0];
  p.istep = 1;
  p.timeOffset = 0;
  p.AmplitudeScale = 1;
  p.RejectMisfitIncrease = 1;
  return true;
}

void resume_paused_run(const EmRunCommandServices& services) {
  EmRunState& state = em_run_state();
  state.panel.stop_caption[1] = "Pause";
  if (state.paused_run) {
    // The paused run goes on as it was: its mode, threshold, options and list.
    EmRunParameters parameters = *state.paused_run;
    state.paused_run.reset();
    services.run_emlayer_inversion(parameters);
    return;
  }
  state.em_run_state = 1;
  menu_run_emlayer_inversion(kRunPlain);
  start_run_emlayer_inversion(services);
}

}  // namespace

EmRunCommandServices program_em_run_command_services() { return {run_emlayer_inversion}; }

bool em_run_in_progress() { return em_run_state().run_active; }

bool first_inversion_control(int32_t& control_id, int32_t& model_id) {
  auto rs = db::survey_database().database.OpenRecordset(
      "SELECT ID, ModelID FROM [Inversion Control] ORDER BY ID");
  if (rs.IsEOF()) return false;
  control_id = rs.Fields(0).value().as_long();
  model_id = rs.Fields(1).is_null() ? 0 : rs.Fields(1).value().as_long();
  return true;
}

void menu_run_emlayer_inversion(int32_t index) {
  EmRunState& state = em_run_state();
  if (state.run_active) return;
  EmRunPanel& panel = state.panel;
  panel.progress_value = 0;
  panel.progress_visible = false;
  panel.frame_visible = true;
  panel.log.clear();
  panel.stop_visible = {true, true};
  panel.stop_caption = {"Start", "Pause"};
  panel.stop_1_enabled = false;
  panel.skip_visible = true;
  panel.done_visible = true;
  state.paused_run.reset();
  state.em_run_mode = index;
}

void start_run_emlayer_inversion(const EmRunCommandServices& services) {
  EmRunState& state = em_run_state();
  if (state.run_active || state.em_run_mode < 0) return;
  EmRunParameters p;
  if (!displayed_line_run(p)) return;
  const int32_t mode = state.em_run_mode;
  if (mode == kDeleteList) {
    line_list(-1, p.CurrentLine);
    return;
  }
  if (mode == kRunList || mode == kRunProgressiveList) {
    const int32_t count = line_list(0, p.CurrentLine);
    if (count == 0) {
      kestrine::prompt::message_box(kNoListStations);
      return;
    }
    p.iOpt = 2;
    p.iStart = 1;
    p.iEnd = count;
  } else {
    p.iOpt = 0;
    p.iStart = first_station();
    p.iEnd = 0;
  }
  if (mode == kRunProgressive || mode == kRunProgressiveList) {
    const std::optional<float> threshold = ask_threshold();
    if (!threshold) return;
    p.prevMisfitThreshold = *threshold;
    p.iPrev = 1;
  }
  p.iskip = skip_step();
  p.iFwd = kInvert;
  services.run_emlayer_inversion(p);
}

void menu_emlayer_run_forward_model(int32_t index, const EmRunCommandServices& services) {
  static constexpr int32_t kForwardModes[] = {kForwardInitial, kForwardFinal, kInitialToObserved,
                                              kFinalToObserved, kFinalToObservedThenInvert};
  if (em_run_in_progress() || index < 0 || index > 4) return;
  EmRunParameters p;
  if (!displayed_line_run(p)) return;
  p.iFwd = kForwardModes[index];
  p.iStart = first_station();
  p.iEnd = 0;
  p.iskip = 1;
  services.run_emlayer_inversion(p);
}

void command_stop_emlayer(int32_t index, const EmRunCommandServices& services) {
  EmRunState& state = em_run_state();
  std::string& caption = state.panel.stop_caption[index == 0 ? 0 : 1];
  if (index == 0) {
    if (caption == "Start") {
      start_run_emlayer_inversion(services);
    } else {
      state.em_run_state = -1;
      if (state.em_run_mode >= 0) caption = "Start";
    }
  } else if (caption == "Resume") {
    if (!state.run_active) resume_paused_run(services);
  } else {
    state.em_run_state = 1;
  }
  util::yield_to_events();
}

void command_done_emlayer_progress() {
  EmRunState& state = em_run_state();
  state.panel.frame_visible = false;
  state.em_resume_station = 0;
  state.paused_run.reset();
}

}  // namespace orvex::eminv
