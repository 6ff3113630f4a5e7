#include "eminv/config_window/em_config_window.h"

#include "db/survey_database.h"
#include "display/display_state.h"
#include "display/node/node_display.h"
#include "display/node/node_display_state.h"
#include "eminv/config_window/em_flag_options.h"
#include "eminv/em_inversion_state.h"
#include "eminv/result_display/em_result_display_state.h"
#include "eminv/run_commands/em_run_commands.h"
#include "util/math/small_math.h"
#include "util/numbers/locale_numbers.h"
#include "util/numbers/number_format.h"
#include "view/view_state.h"

#include "base/numbers.h"
#include "prompt/prompt.h"

#include <cmath>
#include <limits>
#include <optional>

namespace orvex::eminv {

using kestrine::dao::Value;

namespace {

constexpr double kGraphNull = -1e32;

// The number in a box the user typed, when it is one.
std::optional<double> box_number(const std::string& text) {
  if (!util::is_numeric(text)) return std::nullopt;
  return util::locale_number(text);
}

// An ID typed into a box: a positive whole number that fits 32 bits, else none.
std::optional<int32_t> box_id(const std::string& text) {
  const std::optional<double> value = box_number(text);
  if (!value || !(*value > 0)) return std::nullopt;
  const double rounded = kestrine::base::round_half_even(*value);
  if (rounded < 1 || rounded > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(rounded);
}

// A value the database keeps as a Single; outside that range it cannot be stored.
bool fits_single(double value) {
  return std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max();
}

std::string fixed(double value, const char* pattern) {
  return util::format_pattern(value, pattern);
}

// The global use flag of channel i (from 1) of the first receiver; 0 when the loaded
// receivers hold no such channel.
float global_flag(const EMReceiverSet& r, int32_t i) {
  if (i < 1 || i > r.MaxChannels) return 0;
  const std::size_t at = static_cast<std::size_t>(i - 1) * channel_values + 2;
  return at < r.Channels.size() ? r.Channels[at] : 0.0f;
}

kestrine::dao::Database& database() { return db::survey_database().database; }

// Makes the plot point current and redraws the decay graph under the display's busy flag,
// so that the redraw setting the scroll bar again does not start a second one.
void show_station(int32_t value, const display::DisplayRedraw& redraw) {
  display::DisplayState& d = display::display_state();
  struct Busy {
    bool& flag;
    ~Busy() { flag = false; }
  } busy{d.node_display_busy};
  d.node_display_busy = true;
  view::view_state().current_plot_point = value;
  redraw.display_repeat_graph();
}

}  // namespace

std::string use_flag_text(int32_t flag) {
  return flag == kFlagUse ? "Yes" : flag == kFlagForceOn ? "Force On" : "No";
}

void EmConfigWindow::load() {
  loaded_ = true;
  current_flags_.clear();
  current_flags_initialised_ = false;
  view::view_state().em_inversion_config_open = true;
}

void EmConfigWindow::query_unload() {
  loaded_ = false;
  view::view_state().em_inversion_config_open = false;
}

void EmConfigWindow::show() {
  if (!loaded_) load();
  if (listener_.show) listener_.show();
}

void EmConfigWindow::notify() const {
  if (listener_.changed) listener_.changed();
}

void EmConfigWindow::set_text(ConfigBox box, int32_t index, const std::string& text) {
  texts_[{box, index}] = text;
  if (box == ConfigBox::Text_controlID) control_id_changed();
  if (box == ConfigBox::Text_modelID) model_id_changed();
  if (box == ConfigBox::Text_RX_error) rx_error_ = text;
  notify();
}

std::string EmConfigWindow::text(ConfigBox box, int32_t index) const {
  if (box == ConfigBox::Text_RX_error) return rx_error_;
  const auto it = texts_.find({box, index});
  return it == texts_.end() ? std::string() : it->second;
}

void EmConfigWindow::set_edit_text(EditBox box, const std::string& text) {
  switch (box) {
    case EditBox::control_smoothness:
      smoothness_ = text;
      break;
    case EditBox::rx_error:
      rx_error_ = text;
      break;
    case EditBox::time_offset:
      time_offset_ = text;
      break;
    case EditBox::amplitude_scale:
      amplitude_scale_ = text;
      break;
  }
}

std::string EmConfigWindow::edit_text(EditBox box) const {
  switch (box) {
    case EditBox::control_smoothness:
      return smoothness_;
    case EditBox::rx_error:
      return rx_error_;
    case EditBox::time_offset:
      return time_offset_;
    case EditBox::amplitude_scale:
      return amplitude_scale_;
  }
  return {};
}

void EmConfigWindow::set_model_names(const std::vector<display::ListEntry>& entries,
                                     int32_t index) {
  model_names_ = entries;
  select_model(index);
}

void EmConfigWindow::select_model(int32_t index) {
  model_index_ = index >= 0 && index < static_cast<int32_t>(model_names_.size()) ? index : -1;
  notify();
}

int32_t EmConfigWindow::chosen_model_id() const {
  if (model_index_ <= 0) return -1;
  return static_cast<int32_t>(
      kestrine::base::round_half_even(model_names_[static_cast<std::size_t>(model_index_)].data));
}

void EmConfigWindow::set_station_scroll_max(int32_t maximum) {
  scroll_max_ = maximum < 1 ? 1 : maximum;
  if (scroll_value_ > scroll_max_) scroll_value_ = scroll_max_;
  notify();
}

void EmConfigWindow::set_station_scroll_value(int32_t value) {
  scroll_value_ = value;
  notify();
  scroll_change(value);
}

void EmConfigWindow::scroll_change(int32_t value) {
  display::DisplayState& d = display::display_state();
  if (d.node_display_busy) return;
  scroll_value_ = value;
  scroll_enabled_ = false;
  view::ViewState& v = view::view_state();
  if (value != v.current_plot_point) {
    // Enabled again however the redraw ends.
    struct Enable {
      bool& enabled;
      ~Enable() { enabled = true; }
    } enable{scroll_enabled_};
    show_station(value, redraw_);
  }
  scroll_enabled_ = true;
  notify();
}

void EmConfigWindow::scroll_scroll(int32_t value) {
  display::DisplayState& d = display::display_state();
  view::ViewState& v = view::view_state();
  if (d.node_display_busy || value == v.current_plot_point) return;
  scroll_value_ = value;
  show_station(value, redraw_);
}

void EmConfigWindow::control_id_changed() {
  control_name_.clear();
  control_iterations_.clear();
  smoothness_.clear();
  selected_control_id_ = -1;
  const std::optional<int32_t> id = box_id(text(ConfigBox::Text_controlID));
  if (!id) return;
  auto rs = database().OpenRecordset(
      "SELECT Name, Iterations, Smoothness FROM [Inversion Control] WHERE ID = ?", {Value(*id)});
  if (rs.IsEOF()) return;
  selected_control_id_ = *id;
  control_name_ = rs.Fields("Name").value().as_text();
  control_iterations_ = fixed(rs.Fields("Iterations").value().as_long(), "0");
  smoothness_ = fixed(rs.Fields("Smoothness").value().as_single(), "0.0000");
}

void EmConfigWindow::model_id_changed() {
  model_name_.clear();
  model_layers_.clear();
  const std::optional<int32_t> id = box_id(text(ConfigBox::Text_modelID));
  if (!id) return;
  auto rs = database().OpenRecordset(
      "SELECT Name, NumLayers FROM [Initial Inversion Models] WHERE ID = ?", {Value(*id)});
  if (rs.IsEOF()) return;
  model_name_ = rs.Fields("Name").value().as_text();
  model_layers_ = fixed(rs.Fields("NumLayers").value().as_long(), "0");
}

void EmConfigWindow::display_inversion_model() {
  model_cells_.clear();
  const ModelSlot& model = em_result_display_state().model_strip[current_model_slot];
  const int32_t layers =
      std::min<int32_t>(model.layer_count, static_cast<int32_t>(model.layers.size()));
  if (layers <= 0) {
    notify();
    return;
  }
  actual_model_layers_ = fixed(model.layer_count, "0");
  model_cells_.push_back(
      {"", "Depth", "Thickness", "Vary", "Resistivity", "Vary", "Res Min", "Res Max"});
  for (int32_t i = 1; i <= layers; ++i) {
    const auto& l = model.layers[static_cast<std::size_t>(i - 1)];
    std::vector<std::string> row{" " + std::to_string(i), fixed(l[0], "0.00")};
    if (i < layers) {
      row.push_back(fixed(l[1], "0.00"));
      row.push_back(l[7] != 0 ? "Yes" : "No");
    } else {
      row.push_back("*");
      row.push_back("*");
    }
    row.push_back(fixed(l[2], "0.000"));
    row.push_back(l[6] != 0 ? "Yes" : "No");
    row.push_back(fixed(l[4], "0.000"));
    row.push_back(fixed(l[5], "0.000"));
    model_cells_.push_back(std::move(row));
  }
  notify();
}

void EmConfigWindow::display_EM_decay() {
  decay_cells_.clear();
  EmInversionState& em = em_inversion_state();
  const EMReceiverSet& rx = em.receivers;
  EMStationData& data = em.station_data;
  const int32_t n = rx.NumChannels[0];
  if (n <= 0) {
    notify();
    return;
  }
  if (data.pairs < 1 || n > data.channels ||
      data.values.size() < static_cast<std::size_t>(data.channels) * station_data_values)
    throw std::out_of_range("The station data hold fewer channels than the station's " +
                            std::to_string(n));

  // The "Current" column starts from the global flags once per opening and grows with a
  // station of more channels, so it keeps the user's edits however many channels a
  // station has.
  const auto channels = static_cast<std::size_t>(n);
  if (!current_flags_initialised_) current_flags_.clear();
  for (std::size_t i = current_flags_.size(); i < channels; ++i)
    current_flags_.push_back(
        kestrine::base::round_half_even_to_int32(global_flag(rx, static_cast<int32_t>(i) + 1)));
  current_flags_initialised_ = true;

  decay_cells_.push_back({"", "Time", "Obs", "Model", "Misfit", "Use", "Global", "Current"});
  station_use_flags_.assign(channels, 0);
  for (int32_t i = 1; i <= n; ++i) {
    const auto c = static_cast<std::size_t>(i - 1);
    const int32_t use = kestrine::base::round_half_even_to_int32(data.at(0, c, 2));
    station_use_flags_[c] = use;
    const bool fitted = data.at(0, c, 7) == 1.0f;
    decay_cells_.push_back({" " + std::to_string(i), fixed(data.at(0, c, 0), "0.000"),
                            fixed(data.at(0, c, 4), "0.0000"), fixed(data.at(0, c, 5), "0.0000"),
                            fitted ? fixed(data.at(0, c, 6), "0.00") : "*", use_flag_text(use),
                            global_flag(rx, i) == 1.0f ? "Yes" : "No",
                            use_flag_text(current_flags_[c])});
  }
  const EmResultDisplayState& st = em_result_display_state();
  misfit_text_ = fixed(st.current_result_misfit, "0.0000");
  iterations_text_ = fixed(st.current_result_iterations, "0");
  draw_misfit_graph(n);
  notify();
}

void EmConfigWindow::draw_misfit_graph(int32_t n) {
  const view::ViewState& v = view::view_state();
  const EMReceiverSet& rx = em_inversion_state().receivers;
  EMStationData& data = em_inversion_state().station_data;
  const double floor = rx.ErrorFloor[0] != 0 ? std::fabs(rx.ErrorFloor[0]) : 0.1;
  const int32_t J = v.current_plot_point;
  const auto& profile = v.em_plot_point_values;
  auto value = [&](int32_t station, int32_t channel) {
    const auto& row = profile.at(static_cast<std::size_t>(station));
    return row.at(static_cast<std::size_t>(channel));
  };
  misfit_table_.resize(4, n + 1);
  misfit_table_.at(0, 0) = 1;
  for (int32_t i = 1; i <= n; ++i) {
    misfit_table_.at(0, i) = i;
    // No current station (J outside 1..count) has no neighbours either.
    if (J <= 1 || J > v.plot_point_count) {
      misfit_table_.at(1, i) = kGraphNull;
    } else {
      const double here = value(J, i);
      misfit_table_.at(1, i) =
          (here - value(J - 1, i)) * 1000 / util::max_value(std::fabs(here), floor);
    }
    if (J < 1 || J >= v.plot_point_count) {
      misfit_table_.at(2, i) = kGraphNull;
    } else {
      const double here = value(J, i);
      misfit_table_.at(2, i) =
          (value(J + 1, i) - here) * 1000 / util::max_value(std::fabs(here), floor);
    }
    const auto c = static_cast<std::size_t>(i - 1);
    misfit_table_.at(3, i) = data.at(0, c, 7) == 1.0f ? data.at(0, c, 6) : kGraphNull;
  }
  if (!graph_) return;
  graph_->RegisterData(misfit_table_);
  graph_->set_axis(display::GraphAxis::XMin, 0);
  graph_->set_axis(display::GraphAxis::XMax, n + 1);
  graph_->set_plot_points(true);
  graph_->SetSeriesOptions(1, 1, 0xFF0000, "", 0, 1);
  graph_->SetSeriesOptions(1, 2, 0xFF00, "", 0, 1);
  graph_->SetSeriesOptions(1, 3, 0, "", 1, 1);
  graph_->DrawLine(0, 0, n + 1, 1, 0xFF0000, 1);
  graph_->RefreshGraph(0);
}

void EmConfigWindow::grid_click(int32_t row, int32_t col, int32_t col_sel) {
  if (row <= 0 || row >= static_cast<int32_t>(decay_cells_.size())) return;
  const auto r = static_cast<std::size_t>(row);
  if (graph_ && decay_cells_[r][kDecayMisfitColumn] != "*") {
    graph_->select_point(1, 1, row);
    graph_->RefreshGraph(0);
  }
  if (col_sel > col) return;
  auto cycle = [](int32_t flag) {
    return flag == kFlagUse ? kFlagForceOn : flag == kFlagForceOn ? kFlagOff : kFlagUse;
  };
  std::vector<int32_t>* flags = col == kDecayUseColumn       ? &station_use_flags_
                                : col == kDecayCurrentColumn ? &current_flags_
                                                             : nullptr;
  if (!flags || r > flags->size()) return;
  int32_t& flag = (*flags)[r - 1];
  flag = cycle(flag);
  decay_cells_[r][static_cast<std::size_t>(col)] = use_flag_text(flag);
  notify();
}

void EmConfigWindow::point_selected(int32_t data_point) {
  selected_row_ = data_point;
  notify();
}

void EmConfigWindow::save_control_par(int32_t index) {
  if (index != 2 || selected_control_id_ <= 0) return;
  const std::optional<double> value = box_number(smoothness_);
  if (!value || !fits_single(*value)) {
    kestrine::prompt::message_box("The smoothness value is invalid");
    return;
  }
  if (*value < 0) {
    kestrine::prompt::message_box("The smoothness value cannot be negative");
    return;
  }
  kestrine::dao::Database& db = database();
  if (db.OpenRecordset("SELECT ID FROM [Inversion Control] WHERE ID = ?",
                       {Value(selected_control_id_)})
          .IsEOF()) {
    kestrine::prompt::message_box("The specified control ID could not be located");
    return;
  }
  const auto smoothness = static_cast<float>(*value);
  db.Execute("UPDATE [Inversion Control] SET Smoothness = ? WHERE ID = ?",
             {Value(smoothness), Value(selected_control_id_)});
  em_inversion_state().control.Smoothness = smoothness;
}

void EmConfigWindow::save_rx_par(int32_t index) {
  if (index != 0 || selected_control_id_ < 1) return;
  const std::optional<double> value = box_number(rx_error_);
  if (!value || !fits_single(*value)) {
    kestrine::prompt::message_box("The error floor value is invalid");
    return;
  }
  kestrine::dao::Database& db = database();
  if (db.OpenRecordset("SELECT ID FROM [EM Receivers] WHERE ID = 1").IsEOF()) {
    kestrine::prompt::message_box("The specified receiver could not be located");
    return;
  }
  // A negative floor is kept as typed: the inversion library receives it unchanged.
  const auto floor = static_cast<float>(*value);
  db.Execute("UPDATE [EM Receivers] SET ErrorFloor = ? WHERE ID = 1", {Value(floor)});
  em_inversion_state().receivers.ErrorFloor[0] = floor;
}

void EmConfigWindow::run_inversion(const EmRunCommandServices& runs) {
  if (display::displayed_node_id() <= 0) return;
  // A run in progress owns the run driver; this press waits for it to end.
  if (em_run_in_progress()) return;
  int32_t first_id = 0, first_model = 0;
  if (!first_inversion_control(first_id, first_model)) {
    kestrine::prompt::message_box("There are no control parameters defined");
    return;
  }
  // The control and model on show; the first control only when the box names none.
  int32_t control_id = first_id, model_id = first_model;
  if (selected_control_id_ > 0) {
    auto rs = database().OpenRecordset("SELECT ModelID FROM [Inversion Control] WHERE ID = ?",
                                       {Value(selected_control_id_)});
    if (!rs.IsEOF()) {
      control_id = selected_control_id_;
      model_id = rs.Fields("ModelID").value().as_long();
    }
  }
  if (chosen_model_id() > 0) model_id = chosen_model_id();

  view::ViewState& v = view::view_state();
  EmRunParameters run;
  run.iOpt = 0;
  run.iFwd = kInvert;
  run.iPrev = use_previous_station_ ? 1 : 0;
  run.CurrentLine = v.selected_tx_lines[0];
  run.ControlID = control_id;
  run.InitialModelID = model_id;
  run.iStart = run.iEnd = v.current_plot_point;
  run.istep = 1;
  run.prevMisfitThreshold = 0;
  const std::optional<double> offset = box_number(time_offset_);
  const std::optional<double> scale = box_number(amplitude_scale_);
  run.timeOffset = offset && fits_single(*offset) ? static_cast<float>(*offset) : 0.0f;
  run.AmplitudeScale = scale && fits_single(*scale) ? static_cast<float>(*scale) : 1.0f;
  run.RejectMisfitIncrease = reject_misfit_increase_ ? 1 : 0;
  run.iskip = 1;
  runs.run_emlayer_inversion(run);
  v.current_plot_point = run.iStart;
  redraw_.display_repeat_graph();
}

void EmConfigWindow::save_flags(int32_t index) {
  save_em_flags(index, FlagSource{station_use_flags_, current_flags_, chosen_model_id(),
                                  [this] { display_EM_decay(); }});
}

}  // namespace orvex::eminv
