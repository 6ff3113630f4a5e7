#include "eminv/run_driver/em_run_driver.h"

#include "db/readings/current_reading_dataset.h"
#include "db/readings/decay_matrix.h"
#include "db/survey_database.h"
#include "display/node/node_display_state.h"
#include "display/decay/decay_graph.h"
#include "eminv/em_inversion_state.h"
#include "eminv/process_control_list.h"
#include "eminv/records/em_blobs.h"
#include "eminv/records/em_record_loaders.h"
#include "eminv/result_display/em_result_display.h"
#include "eminv/run_driver/em_observed_data.h"
#include "eminv/run_driver/em_run_state.h"
#include "eminv/run_driver/em_station_key.h"
#include "eminv/run_driver/em_station_call.h"
#include "eminv/run_folder/station_inversion_row.h"
#include "processing/window_sets/time_window_set.h"
#include "util/runtime/event_pump.h"
#include "util/util_state.h"
#include "view/view_state.h"

#include "base/number_format.h"
#include "dao/recordset/row_edit.h"
#include "debuglog/debug_log.h"
#include "progress/progress.h"
#include "prompt/prompt.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace orvex::eminv {

using kestrine::base::fixed_text;
using kestrine::dao::Recordset;
using kestrine::dao::Value;

namespace {

// Asked once a run before the first reading is rewritten with modelled values.
constexpr const char* kReplaceObservedQuestion =
    "Replace the observed data of the station readings with the modelled values?";

kestrine::dao::Database& database() { return db::survey_database().database; }

// The first `count` singles of a stored column, the ones it does not hold 0: a row made
// under another control never makes the copy read past its bytes.
std::vector<float> stored_singles(const Value& value, std::size_t count) {
  std::vector<float> out(count, 0.0F);
  const std::size_t held = std::min(count, singles_held(value));
  if (held > 0 && !decode_singles(value, std::span<float>(out).first(held)))
    throw std::runtime_error("A stored EM table cannot be read");
  return out;
}

LayerModel stored_model(Recordset& row) {
  LayerModel model;
  const int32_t layers = row.Fields("NumLayers").value().as_long();
  if (layers < 0 || layers > static_cast<int32_t>(max_result_entries))
    throw std::runtime_error("The stored model holds " + std::to_string(layers) +
                             " layers; 256 are possible");
  const auto values = static_cast<std::size_t>(layers) * layer_values;
  if (singles_held(row.Fields("LayerDefs").value()) < values)
    throw std::runtime_error("The stored model is shorter than its layer count");
  model.NumLayers = layers;
  model.LayerDefs = stored_singles(row.Fields("LayerDefs").value(), values);
  return model;
}

// The station's row of the line and control, found by key so that a station never gets
// a second row; empty when there is none.
std::optional<Recordset> station_row(const std::string& line, int32_t control_id, double x) {
  Recordset rs = database().OpenRecordset(
      "SELECT * FROM [Station Inversions] WHERE Line = ? AND ControlID = ? AND "
      "ABS(Station - ?) < 0.1 ORDER BY Station",
      {Value(line), Value(control_id), Value(em_station_key(x))});
  if (rs.IsEOF()) return std::nullopt;
  return rs;
}

// The TEM reading of pair p at the station, on the displayed node; with several pairs
// each pair has its own reading.
std::optional<Recordset> station_reading(const std::string& line, double x, int32_t pair) {
  const EMInversionControl& control = em_inversion_state().control;
  std::string sql =
      "SELECT * FROM [Readings Data Table] WHERE Owner = ? AND SurveyType = 4 AND TxLine = ? "
      "AND ABS(PlotPoint - ?) < 0.1 AND Gain > 0";
  std::vector<Value> params{Value(db::current_reading_dataset().node_id), Value(line),
                            Value(em_station_key(x))};
  if (control.NumberTxRxPairs > 1) {
    sql += " AND TxID = ? AND RxID = ?";
    params.emplace_back(control.TxRxPairs[static_cast<std::size_t>(pair)][0]);
    params.emplace_back(control.TxRxPairs[static_cast<std::size_t>(pair)][1]);
  }
  Recordset rs = database().OpenRecordset(sql + " ORDER BY ReadingID", params);
  if (rs.IsEOF()) return std::nullopt;
  return rs;
}

db::DecayMatrix reading_decay(Recordset& reading) {
  const int32_t n = reading.Fields("NumSamples").value().as_long();
  if (n < 0) throw std::runtime_error("The reading's window count is negative");
  const auto values = static_cast<std::size_t>(n) * db::DecayMatrix::kValues;
  if (singles_held(reading.Fields("ReadingData").value()) < values)
    throw std::runtime_error("The reading's decay is shorter than its window count");
  db::DecayMatrix decay;
  decay.assign_stored(n, stored_singles(reading.Fields("ReadingData").value(), values));
  return decay;
}

// Creates the station's row from its readings; false (nothing written) when a pair's
// reading is missing.
bool create_station_row(const std::string& line, double x, int32_t control_id, int32_t model_id) {
  EmInversionState& em = em_inversion_state();
  const EMInversionControl& control = em.control;
  const int32_t pairs = control.NumberTxRxPairs;
  const int32_t room = em.receivers.MaxChannels;
  std::vector<float> channels(
      static_cast<std::size_t>(pairs) * static_cast<std::size_t>(room) * station_data_values, 0.0F);
  StationInversionRow row;
  for (int32_t p = 0; p < pairs; ++p) {
    std::optional<Recordset> reading = station_reading(line, x, p);
    if (!reading) {
      append_run_log("There is no reading for station " + fixed_text(x, 0) + "; skipped");
      return false;
    }
    const int32_t count = pair_channel_count(p);
    db::DecayMatrix decay = reading_decay(*reading);
    if (decay.windows() < count)
      throw std::runtime_error("The reading of station " + fixed_text(x, 1) + " holds " +
                               std::to_string(decay.windows()) + " windows; its receiver has " +
                               std::to_string(count) + " channels");
    for (int32_t c = 0; c < count; ++c) {
      float* e = &channels[(static_cast<std::size_t>(p) * static_cast<std::size_t>(room) +
                            static_cast<std::size_t>(c)) *
                           station_data_values];
      const std::array<float, station_data_values> built{decay.at(1, c + 1),
                                                         decay.at(2, c + 1),
                                                         1.0F,
                                                         1.0F,
                                                         decay.at(4, c + 1),
                                                         -1e32F,
                                                         -1e32F,
                                                         -1e32F};
      std::copy(built.begin(), built.end(), e);
    }
    row.NumChannels.push_back(count);
    if (p > 0) continue;
    auto f = [&](const char* column) { return reading->Fields(column).value(); };
    row.Line = f("TxLine").as_text();
    row.East = f("MapC1X").as_double();
    row.North = f("MapC1Y").as_double();
    row.DTM = f("C1z").as_double();
    row.HeliZ = f("TxLoopElevation").as_double();
    const TransmitterPlacement placement{
        {f("TxStationOffsetX").as_single(), f("TxStationOffsetY").as_single(),
         f("TxStationOffsetZ").as_single()},
        f("TxLoopPitch").as_single(),
        f("TxLoopRoll").as_single()};
    row.TxStationConfig = tx_station_config(
        std::vector<TransmitterPlacement>(static_cast<std::size_t>(control.NumberTx), placement));
    row.RxStationConfig = rx_station_config(std::vector<std::array<float, 3>>(
        static_cast<std::size_t>(control.NumberRx),
        {f("RxOffsetX").as_single(), f("RxOffsetY").as_single(), f("RxOffsetZ").as_single()}));
  }
  row.Station = x;
  row.ControlID = control_id;
  row.InitialModelID = model_id;
  row.NumComponents = pairs;
  row.NumLayers = em.layer_model.NumLayers;
  row.LayerDefs = em.layer_model.LayerDefs;
  row.MaxChannels = room;
  row.Channels = std::move(channels);
  Recordset table = database().OpenRecordset("SELECT * FROM [Station Inversions] WHERE ID = 0");
  add_station_inversion_row(table, row);
  return true;
}

// The transmitters' and receivers' offsets of the station, from its row.
void set_up_station(Recordset& row) {
  EmInversionState& em = em_inversion_state();
  const auto tx = static_cast<std::size_t>(em.control.NumberTx);
  const auto rx = static_cast<std::size_t>(em.control.NumberRx);
  const std::vector<float> t = stored_singles(row.Fields("TxStationConfig").value(), 8 * tx);
  for (std::size_t i = 0; i < tx; ++i) {
    em.transmitters.TxStationOffsetX[i] = t[8 * i];
    em.transmitters.TxStationOffsetY[i] = t[8 * i + 1];
    em.transmitters.TxStationOffsetZ[i] = t[8 * i + 2];
    em.transmitters.TxLoopAttitude[i] = {t[8 * i + 3], t[8 * i + 4], t[8 * i + 5]};
  }
  const std::vector<float> r = stored_singles(row.Fields("RxStationConfig").value(), 3 * rx);
  for (std::size_t i = 0; i < rx; ++i) {
    em.receivers.RxOffsetX[i] = r[3 * i];
    em.receivers.RxOffsetY[i] = r[3 * i + 1];
    em.receivers.RxOffsetZ[i] = r[3 * i + 2];
  }
  EMStationData& data = em.station_data;
  data.pairs = em.control.NumberTxRxPairs;
  data.channels = em.receivers.MaxChannels;
  data.values = stored_singles(row.Fields("Channels").value(),
                               static_cast<std::size_t>(data.pairs) *
                                   static_cast<std::size_t>(data.channels) * station_data_values);
}

std::string misfit_line(const char* head, int32_t n, float misfit, float time) {
  return std::string(head) + fixed_text(n, 0) + " Misfit: " + fixed_text(misfit, 3) +
         " Time: " + fixed_text(time, 2);
}

struct StationOptions {
  int32_t control_id = 0;
  int32_t model_id = 0;
  float time_offset = 0;
  float scale = 0;
  int32_t reject = 0;
};

bool load_control(int32_t id) {
  int32_t status = 0;
  read_inversion_control(id, em_inversion_state().control.ControlName, status);
  if (status == 0) return true;
  append_run_log("The control parameters are not defined");
  return false;
}

// One run: its parameters, what it calls outside itself and the values it carries from
// station to station. Every run has its own; nothing of them outlives it.
class EmRun {
 public:
  EmRun(EmRunParameters& run, const EmRunServices& services) : run_(run), services_(services) {}
  void run_stations();

 private:
  void carry_previous_model(int32_t control_id, int32_t s);
  void store_result(const StationOptions& o, int32_t s, Recordset& row, const StationCallResult& r,
                    const LayerModel& used);
  // Runs one station whose row exists; false when the run must end.
  bool process_station(const StationOptions& o, int32_t s, double x, Recordset& row);
  void draw_decay_graph(bool keep_curves);
  void redraw_decay_graph(int32_t k);
  // The run's answer to the panel's requests after station (or list entry) k; false
  // ends the run.
  bool continue_after_station(int32_t k);

  EmRunParameters& run_;
  const EmRunServices& services_;
  // A progressive run's carried model and the misfit it was found with.
  LayerModel previous_layer_model_;
  float previous_station_misfit_ = 0;
  // Asked once a run, before the first reading is rewritten with modelled values.
  bool observed_confirmed_ = false;
  // Between the steps of its stations the run lets window messages run on a clock: a
  // station that takes long passes at each step, quick ones at most once an interval.
  util::PacedYield yield_;
};

// The previous plot point's stored final model, for a progressive run.
void EmRun::carry_previous_model(int32_t control_id, int32_t s) {
  const view::ViewState& view = view::view_state();
  if (run_.iPrev < 1 || run_.prevMisfitThreshold < 0) return;
  // Without the test only the model found here may be taken, never an older station's.
  if (run_.prevMisfitThreshold == 0) previous_layer_model_ = LayerModel{};
  if (s < 2) return;
  std::optional<Recordset> prev = station_row(
      run_.CurrentLine, control_id, view.display_plot_points[static_cast<std::size_t>(s - 1)]);
  if (!prev) return;
  if (prev->Fields("NumIterations").value().as_long() > 0 &&
      prev->Fields("Misfit").value().as_single() > 0 &&
      prev->Fields("NumLayers").value().as_long() > 0)
    previous_layer_model_ = stored_model(*prev);
}

void EmRun::store_result(const StationOptions& o, int32_t s, Recordset& row,
                         const StationCallResult& r, const LayerModel& used) {
  EmInversionState& em = em_inversion_state();
  const int32_t n = r.iterations_done;
  kestrine::dao::RowEdit edit = kestrine::dao::RowEdit::edit(row);
  if (run_.iFwd >= 0) {
    row.Fields("ControlID") = Value(o.control_id);
    row.Fields("InitialModelID") = Value(run_.InitialModelID);
    float misfit = 0;
    if (n < 1 && run_.iFwd == 0) {
      row.Fields("NumIterations") = Value(int32_t{0});
      row.Fields("Misfit") = Value(0.0F);
      row.Fields("TotalTime") = Value(0.0F);
    } else {
      // A forward result is one iteration: count, misfit and table agree.
      const int32_t kept = n < 1 ? 1 : n;
      misfit = r.misfit(kept);
      row.Fields("NumIterations") = Value(kept);
      row.Fields("Misfit") = Value(misfit);
      row.Fields("TotalTime") = Value(r.elapsed_time);
      row.Fields("IterationDefs") = singles_blob(
          std::vector<float>(r.iteration_values.begin(), r.iteration_values.begin() + kept * 5));
      // The result display's misfit of the plot point, sized by the display's load.
      std::vector<float>& shown = display::node_display_state().inversion_misfit;
      if (s > 0 && static_cast<std::size_t>(s) < shown.size())
        shown[static_cast<std::size_t>(s)] = misfit;
    }
    const LayerModel& model = used.NumLayers < 1 ? em.layer_model : used;
    row.Fields("NumLayers") = Value(model.NumLayers);
    row.Fields("LayerDefs") = singles_blob(model.LayerDefs);
    if (run_.iPrev >= 1 && run_.prevMisfitThreshold > 0 && used.NumLayers >= 1) {
      previous_layer_model_ = used;
      if (n >= 1) previous_station_misfit_ = r.misfit(n);
    }
  }
  row.Fields("NumComponents") = Value(em.control.NumberTxRxPairs);
  row.Fields("Channels") = singles_blob(em.station_data.values);
  edit.update();
}

void remove_list_entry(const EmRunParameters& run, const StationOptions& o, double x) {
  database().Execute(
      "DELETE FROM [Process Control Table] WHERE ID IN (SELECT ID FROM [Process Control "
      "Table] WHERE Line = ? AND ABS(Station - ?) < 0.1 AND ControlID = ? AND "
      "InitialModelID = ? ORDER BY ID LIMIT 1)",
      {Value(run.CurrentLine), Value(em_station_key(x)), Value(o.control_id),
       Value(run.InitialModelID)});
}

bool EmRun::process_station(const StationOptions& o, int32_t s, double x, Recordset& row) {
  EmInversionState& em = em_inversion_state();
  yield_();
  append_run_log("Processing station " + fixed_text(x, 0));
  const int32_t stored_n = row.Fields("NumIterations").value().as_long();
  const float stored_misfit = row.Fields("Misfit").value().as_single();
  const float stored_time = row.Fields("TotalTime").value().as_single();
  if (stored_n > 0) {
    append_run_log(misfit_line("Initial Iterations: ", stored_n, stored_misfit, stored_time) +
                   "\r\n");
    if (run_.iOpt == 1 && stored_misfit > 0 && stored_time > 0) return true;
  }
  yield_();
  run_.InitialModelID =
      run_.iOpt == 2 ? o.model_id : row.Fields("InitialModelID").value().as_long();
  std::string model_name;
  int32_t status = 0;
  read_initial_model(run_.InitialModelID, model_name, status);
  if (status != 0) append_run_log("The initial model parameters are not defined");
  yield_();
  set_up_station(row);
  yield_();
  const LayerModel stored = stored_model(row);

  // The starting model: the previous station's when it is accepted, the stored final
  // model in the final-model modes, otherwise the initial model.
  LayerModel working;
  bool accepted = false;
  if (run_.iFwd == kInvert && previous_layer_model_.NumLayers >= 1) {
    if (run_.prevMisfitThreshold > 0) {
      const StationCallResult test = call_station(0, previous_layer_model_, o.time_offset, o.scale);
      const float m = test.misfit(1);
      accepted =
          test.status == 0 && m > 0 && previous_station_misfit_ * run_.prevMisfitThreshold > m;
    } else if (run_.prevMisfitThreshold == 0) {
      accepted = true;
    }
  }
  yield_();
  if (accepted) {
    working = previous_layer_model_;
  } else if (std::abs(run_.iFwd) > 1) {
    if (stored.NumLayers < 1) {
      append_run_log("There is no final model for station " + fixed_text(x, 0) + "; skipped");
      return true;
    }
    working = stored;
  } else {
    working = em.layer_model;
  }

  const int32_t iterations = run_.iFwd != kInvert ? 0 : em.control.Iterations;
  yield_();
  StationCallResult r = call_station(iterations, working, o.time_offset, o.scale);
  yield_();
  if (run_.iFwd < 0 && r.status == 0) {
    if (!observed_confirmed_) {
      if (!kestrine::prompt::ask_yes_no(kReplaceObservedQuestion)) {
        append_run_log("The observed data were left unchanged");
        return false;
      }
      observed_confirmed_ = true;
    }
    write_modelled_readings(
        [&](int32_t pair) { return station_reading(run_.CurrentLine, x, pair); },
        run_.iFwd < kInitialToObserved, s);
    if (run_.iFwd == kFinalToObservedThenInvert) {
      // The inversion of the synthetic data starts from the initial model.
      working = em.layer_model;
      r = call_station(em.control.Iterations, working, o.time_offset, o.scale);
      yield_();
    }
  }
  const int32_t n = r.iterations_done;
  const LayerModel& used = run_.iFwd > 0 ? working : r.model;
  if (r.status == 0) {
    if (o.reject == 1 && stored_misfit > 0 && n >= 1 && r.misfit(n) > stored_misfit) {
      append_run_log("Inversion rejected as misfit did not decrease\r\n");
      return true;
    }
    store_result(o, s, row, r, used);
    if (run_.iOpt == 2) remove_list_entry(run_, o, x);
  }
  yield_();
  if (run_.iFwd != kInvert && run_.iFwd != kFinalToObservedThenInvert)
    append_run_log(misfit_line("Iterations: ", n, r.misfit(1), r.elapsed_time) + "\r\n");
  else if (r.status != 0 || n == 0)
    append_run_log("The inversion failed: " + fixed_text(r.status, 0));
  else
    append_run_log(misfit_line("Iterations: ", n, r.misfit(n), r.elapsed_time) + "\r\n");
  return true;
}

void set_progress(int32_t p) {
  EmRunPanel& panel = em_run_state().panel;
  p = std::min(p, 100);
  if (p <= panel.progress_value) return;
  panel.progress_value = p;
  kestrine::progress::current_progress().set_fraction(p / 100.0);
}

void EmRun::draw_decay_graph(bool keep_curves) {
  if (services_.redraw_decay_graph)
    services_.redraw_decay_graph(keep_curves);
  else
    display::display_repeat_graph();
}

void EmRun::redraw_decay_graph(int32_t k) {
  if (run_.iskip <= 0 || util::util_state().startup_command_line_running) return;
  draw_decay_graph(run_.iskip > 1 && k % run_.iskip != 0);
}

void hide_run_buttons() {
  EmRunPanel& panel = em_run_state().panel;
  panel.stop_visible = {false, false};
  panel.skip_visible = false;
}

bool EmRun::continue_after_station(int32_t k) {
  EmRunState& state = em_run_state();
  yield_();
  if (state.em_run_state == -1) {
    if (!kestrine::prompt::ask_yes_no("Stop the current inversion run?")) {
      state.em_run_state = 0;
      // The run goes on, so the button stops it again rather than offering a second run.
      state.panel.stop_caption[0] = "Stop";
      return true;
    }
    append_run_log("Inversion terminated");
    hide_run_buttons();
    return false;
  }
  if (state.em_run_state == 1) {
    state.em_run_state = 0;
    state.em_resume_station = view::view_state().current_plot_point + 1;
    append_run_log("Inversion paused");
    state.panel.stop_caption[1] = "Resume";
    state.paused_run = run_;
    state.paused_run->iStart = k + std::max(run_.istep, 1);
    return false;
  }
  return true;
}

void EmRun::run_stations() {
  view::ViewState& view = view::view_state();
  const ProcessControlList& list = process_control_list();
  const bool list_mode = run_.iOpt == 2;
  auto element = [](const auto& values, int32_t k) {
    if (k < 0 || static_cast<std::size_t>(k) >= values.size())
      throw std::runtime_error("The process control list has no entry " + std::to_string(k));
    return values[static_cast<std::size_t>(k)];
  };
  // The first station's decay, over what the graph shows.
  view.current_plot_point = run_.iStart;
  draw_decay_graph(true);
  show_decay_graph_view();
  if (list_mode) run_.ControlID = element(list.process_list_control_ids, 1);
  if (!load_control(run_.ControlID)) return;
  if (list_mode) run_.InitialModelID = element(list.process_list_model_ids, 1);
  std::string model_name;
  int32_t model_status = 0;
  read_initial_model(run_.InitialModelID, model_name, model_status);
  view.current_plot_point = -1;
  const int32_t step = std::max(run_.istep, 1);
  for (int32_t k = run_.iStart; k <= run_.iEnd; k += step) {
    StationOptions o{run_.ControlID, run_.InitialModelID, run_.timeOffset, run_.AmplitudeScale,
                     run_.RejectMisfitIncrease};
    if (list_mode) {
      o.control_id = element(list.process_list_control_ids, k);
      o.model_id = element(list.process_list_model_ids, k);
      o.time_offset = static_cast<float>(element(list.process_list_time_offsets, k));
      o.scale = static_cast<float>(element(list.process_list_amplitude_scales, k));
      o.reject = static_cast<int32_t>(std::lround(element(list.process_list_reject_flags, k)));
      run_.ControlID = o.control_id;
    }
    if (!load_control(o.control_id)) return;
    yield_();
    int32_t s = k;
    double x = 0;
    if (list_mode) {
      x = element(list.process_list_stations, k);
      s = 0;
      for (int32_t i = 1; i <= view.plot_point_count; ++i)
        if (std::abs(x - view.display_plot_points[static_cast<std::size_t>(i)]) < 0.1) {
          s = i;
          break;
        }
    } else {
      x = view.display_plot_points[static_cast<std::size_t>(k)];
    }
    carry_previous_model(o.control_id, s);
    std::optional<Recordset> row = station_row(run_.CurrentLine, o.control_id, x);
    if (!row && create_station_row(run_.CurrentLine, x, o.control_id, run_.InitialModelID))
      row = station_row(run_.CurrentLine, o.control_id, x);
    if (row) {
      if (!process_station(o, s, x, *row)) return;
      view.current_plot_point = s;
      redraw_decay_graph(k);
      yield_();
    }
    const double done = list_mode
                            ? double(k - run_.iStart + 1) / double(run_.iEnd - run_.iStart + 1)
                            : double(k) / double(view.plot_point_count);
    set_progress(static_cast<int32_t>(std::lround(done * 100.0)));
    if (!continue_after_station(k)) return;
  }
  append_run_log("All stations inverted");
  hide_run_buttons();
}

// Clears the run-active flag and hides the progress bar at every ending.
class RunScope {
 public:
  RunScope() { em_run_state().run_active = true; }
  ~RunScope() {
    EmRunState& state = em_run_state();
    state.run_active = false;
    state.panel.progress_visible = false;
  }
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;
};

}  // namespace

void run_emlayer_inversion_with(EmRunParameters& run, const EmRunServices& services) {
  EmRunState& state = em_run_state();
  if (state.run_active) return;
  const view::ViewState& view = view::view_state();
  kestrine::debuglog::write_debug_log(1, "number_points: " + fixed_text(view.plot_point_count, 0));
  if (view.plot_point_count < 1) {
    append_run_log("There are no stations to invert for this line");
    return;
  }
  RunScope scope;
  state.paused_run.reset();
  state.em_run_state = 0;
  state.em_resume_station = 0;
  EmRunPanel& panel = state.panel;
  panel.progress_value = 0;
  panel.progress_visible = true;
  panel.frame_visible = true;
  panel.log.clear();
  panel.stop_visible = {true, true};
  panel.stop_caption = {"Stop", "Pause"};
  panel.stop_1_enabled = true;
  panel.skip_visible = true;
  panel.done_visible = true;
  kestrine::progress::BusyScope busy;
  if (run.iStart < 1) run.iStart = 1;
  if (run.iOpt == 2) {
    // A list run ends at the list's last entry; a resumed one past it has none left.
    const int32_t entries = process_control_list().process_list_count;
    if (run.iEnd == 0 || run.iEnd > entries) run.iEnd = entries;
  } else if (run.iEnd == 0 || run.iEnd < run.iStart || run.iEnd > view.plot_point_count) {
    run.iEnd = view.plot_point_count;
  }
  try {
    EmRun(run, services).run_stations();
  } catch (const std::exception& e) {
    append_run_log(std::string("An error occurred while running the inversions: ") + e.what());
  }
}

void run_emlayer_inversion(EmRunParameters& run) { run_emlayer_inversion_with(run, {}); }

}  // namespace orvex::eminv
