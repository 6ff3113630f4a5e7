#include "eminv/result_display/em_result_display.h"

#include "db/db_helpers.h"
#include "db/survey_database.h"
#include "display/display_controls.h"
#include "display/node/node_display_state.h"
#include "eminv/em_inversion_state.h"
#include "eminv/records/em_blobs.h"
#include "eminv/records/em_record_loaders.h"
#include "eminv/result_display/em_model_strip.h"
#include "eminv/result_display/em_result_display_state.h"
#include "eminv/result_display/em_result_graphs.h"
#include "eminv/result_display/em_station_results.h"
#include "processing/display_reset.h"
#include "processing/processing_state.h"
#include "util/numbers/number_format.h"
#include "view/view_state.h"

#include "base/byte_order.h"
#include "base/number_format.h"
#include "prompt/prompt.h"

#include <array>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvex::eminv {

using kestrine::dao::Recordset;
using kestrine::dao::Value;
using processing::FormControl;

namespace {

// The current station's row as the configuration window shows it.
struct CurrentRow {
  std::string line;
  StoredStation values;
  int32_t control_id = 0, model_id = 0;
  // The first three singles of each configuration; empty when it holds fewer.
  std::vector<float> tx_offsets, rx_offsets;
};

// What loading the current station's result sets, decoded whole before anything is set.
struct LoadedResult {
  int32_t id = 0;
  float misfit = 0;
  int32_t iterations = 0;
  std::vector<int32_t> channel_counts;
  std::vector<float> channels;
  std::array<ModelSlot, model_strip_slots> strip;
};

[[noreturn]] void short_column(const char* column, int32_t id, const char* what) {
  throw std::runtime_error("The " + std::string(column) + " data of the row with ID " +
                           std::to_string(id) + " in [Station Inversions] is shorter than " + what);
}

std::vector<float> first_offsets(const Value& config) {
  std::vector<float> offsets(3);
  if (!decode_singles(config, offsets)) offsets.clear();
  return offsets;
}

void show_result_display(processing::DatabaseForm* form, bool shown) {
  display::DisplayControls& c = display::display_controls();
  c.em_inversion_controls_visible = shown;
  c.resistivity_graphs_visible = !shown;
  if (!form) return;
  for (FormControl control : {FormControl::qzGraph_inversion_RMS, FormControl::qzGraph_EM_profile,
                              FormControl::Picture_EM_model, FormControl::VScroll_EM_scale,
                              FormControl::Check_EM_inversion_config})
    form->set_visible(control, shown);
  if (!shown) return;
  for (FormControl control : {FormControl::Grid_station_values, FormControl::Grapher_res,
                              FormControl::Grapher_mx, FormControl::Grapher_electrodes})
    form->set_visible(control, false);
}

void clear_model_picture(EmResultDisplayState& st) {
  if (st.model_picture.size() != st.controls.model_picture_size)
    st.model_picture = QImage(st.controls.model_picture_size, QImage::Format_RGB32);
  st.model_picture.fill(Qt::white);
}

void model_picture_changed(const EmResultDisplayState& st) {
  if (st.controls.model_picture_changed) st.controls.model_picture_changed();
}

// Reads the line's results into the per-plot-point copies; false when it has none (the
// display is hidden again).
bool load_line(processing::DatabaseForm* form, const view::ViewState& v) {
  EmResultDisplayState& st = em_result_display_state();
  display::NodeDisplayState& n = display::node_display_state();
  show_result_display(form, true);
  clear_model_picture(st);
  model_picture_changed(st);
  const std::vector<StoredStation> stations =
      read_line_stations(db::survey_database().database, v.selected_tx_lines[0]);
  if (stations.empty()) {
    show_result_display(form, false);
    if (form && v.em_inversion_config_open) form->unload_em_inversion_config();
    st.model_strip[current_model_slot] = ModelSlot{};
    return false;
  }
  const auto count = static_cast<std::size_t>(v.plot_point_count);
  merge_station_results(std::span(v.display_plot_points).subspan(1, count), stations,
                        n.inversion_misfit, n.inversion_station_values);
  return true;
}

std::vector<int32_t> channel_counts(const Value& stored, int32_t pairs, int32_t max_channels,
                                    int32_t id) {
  std::vector<int32_t> counts(static_cast<std::size_t>(pairs));
  if (singles_held(stored) < counts.size()) short_column("NumChannels", id, "one count per pair");
  const kestrine::dao::Bytes& bytes = stored.as_bytes();
  for (std::size_t p = 0; p < counts.size(); ++p) {
    counts[p] = kestrine::base::load_little_endian<int32_t>(bytes.data() + p * sizeof(int32_t));
    if (counts[p] < 0 || counts[p] > max_channels)
      throw std::runtime_error("The channel count " + std::to_string(counts[p]) + " of pair " +
                               std::to_string(p + 1) + " of the row with ID " + std::to_string(id) +
                               " in [Station Inversions] is not from 0 to " +
                               std::to_string(max_channels));
  }
  return counts;
}

// Steps through the current row and its neighbours; the recordset ends on the current row.
LoadedResult read_current_result(Recordset& rs, const view::ViewState& v, int32_t current) {
  EmInversionState& em = em_inversion_state();
  LoadedResult r;
  r.id = rs.Fields("ID").value().as_long();
  const int32_t pairs = em.control.NumberTxRxPairs;
  const int32_t max_channels = em.receivers.MaxChannels;
  r.channel_counts = channel_counts(rs.Fields("NumChannels").value(), pairs, max_channels, r.id);
  r.channels.assign(static_cast<std::size_t>(pairs) * static_cast<std::size_t>(max_channels) *
                        station_data_values,
                    0.0f);
  if (!decode_singles(rs.Fields("Channels").value(), r.channels))
    short_column("Channels", r.id, "its pairs and channels require");
  r.misfit = rs.Fields("Misfit").value().as_single();
  r.iterations = rs.Fields("NumIterations").value().as_long();
  ModelSlot current_model;
  load_model_slot(current_model, rs.Fields("NumLayers").value().as_long(),
                  rs.Fields("LayerDefs").value(), r.id);
  r.strip.fill(current_model);
  // Neighbours are taken whatever their iterations; one without a row keeps the copy.
  const std::string& line = v.selected_tx_lines[0];
  const int32_t n = v.plot_point_count;
  const std::array<std::pair<int32_t, bool>, 4> neighbours{{{current - 2, current > 2},
                                                            {current - 1, current >= 2},
                                                            {current + 1, current < n},
                                                            {current + 2, current < n - 1}}};
  const std::array<std::size_t, 4> neighbour_slots{0, 1, 3, 4};
  for (std::size_t k = 0; k < neighbours.size(); ++k) {
    const auto [index, present] = neighbours[k];
    if (!present ||
        !find_station_row(rs, line, v.display_plot_points.at(static_cast<std::size_t>(index))))
      continue;
    load_model_slot(r.strip[neighbour_slots[k]], rs.Fields("NumLayers").value().as_long(),
                    rs.Fields("LayerDefs").value(), rs.Fields("ID").value().as_long());
  }
  return r;
}

void set_current_result(LoadedResult&& r) {
  EmInversionState& em = em_inversion_state();
  EmResultDisplayState& st = em_result_display_state();
  const int32_t pairs = em.control.NumberTxRxPairs;
  const int32_t max_channels = em.receivers.MaxChannels;
  for (std::size_t p = 0; p < r.channel_counts.size(); ++p)
    em.receivers.NumChannels[p] = r.channel_counts[p];
  EMStationData& data = em.station_data;
  if (data.pairs != pairs || data.channels != max_channels ||
      data.values.size() != r.channels.size()) {
    data.pairs = pairs;
    data.channels = max_channels;
    data.values.assign(r.channels.size(), 0.0f);
  }
  std::copy(r.channels.begin(), r.channels.end(), data.values.begin());
  st.current_result_id = r.id;
  st.current_result_misfit = r.misfit;
  st.current_result_iterations = r.iterations;
  st.model_strip = std::move(r.strip);
}

void fill_config_window(EmConfigView& w, const CurrentRow& row, int32_t count, int32_t current,
                        float& errorFloor) {
  using B = ConfigBox;
  auto one_decimal = [](double value) { return util::format_pattern(value, "0.0"); };
  auto single_text = [](float value) { return kestrine::base::general_text(value, 7); };
  w.show();
  w.set_text(B::Text_line, 0, row.line);
  const StoredStation& s = row.values;
  w.set_text(B::Text_station, 0, kestrine::base::general_text(s.station, 15));
  w.set_text(B::Text_east, 0, one_decimal(s.east));
  w.set_text(B::Text_north, 0, one_decimal(s.north));
  w.set_text(B::Text_DTM, 0, one_decimal(s.dtm));
  w.set_text(B::Text_HeliZ, 0, one_decimal(s.heliz));
  w.set_text(B::Text_controlID, 0, std::to_string(row.control_id));
  w.set_text(B::Text_modelID, 0, std::to_string(row.model_id));
  // A configuration of fewer than three singles leaves its boxes as they are.
  for (std::size_t k = 0; k < row.tx_offsets.size(); ++k)
    w.set_text(B::Text_TXoffset, static_cast<int32_t>(k), single_text(row.tx_offsets[k]));
  for (std::size_t k = 0; k < row.rx_offsets.size(); ++k)
    w.set_text(B::Text_RXoffset, static_cast<int32_t>(k), single_text(row.rx_offsets[k]));

  kestrine::dao::Database& db = db::survey_database().database;
  auto receiver = db::open_kept(db, "SELECT ErrorFloor FROM [EM Receivers] WHERE ID = 1");
  if (receiver.IsEOF()) {
    errorFloor = 0;
  } else {
    errorFloor = receiver.Fields("ErrorFloor").value().as_single();
    w.set_text(B::Text_RX_error, 0, util::format_pattern(errorFloor, "0.0000"));
  }
  receiver.Close();

  std::vector<display::ListEntry> models{{"Do not change the initial model", -1}};
  auto rs = db::open_kept(db, "SELECT ID, Name FROM [Initial Inversion Models]");
  for (; !rs.IsEOF(); rs.MoveNext())
    models.push_back({rs.Fields("Name").value().as_text(),
                      static_cast<double>(rs.Fields("ID").value().as_long())});
  rs.Close();
  w.set_model_names(models, 0);

  w.set_station_scroll_max(count);
  w.display_inversion_model();
  w.display_EM_decay();
  w.set_station_scroll_value(current);
}

void run_display(int32_t& nSeries, int32_t& ndat, bool& DoInv, float& errorFloor, float& zstep,
                 float& zmin, float& zmax) {
  const view::ViewState& v = view::view_state();
  display::NodeDisplayState& n = display::node_display_state();
  EmResultDisplayState& st = em_result_display_state();
  processing::DatabaseForm* form = processing::processing_state().database_form;
  const int32_t count = std::max(0, v.plot_point_count);
  const auto rows = static_cast<std::size_t>(count) + 1;
  if (v.display_plot_points.size() < rows)
    throw std::runtime_error("The plot points of the line are not loaded");

  // The kept copies serve while the display stays shown and fit the plot points.
  bool shown = form && form->is_visible(FormControl::qzGraph_inversion_RMS) &&
               n.inversion_misfit.size() == rows && n.inversion_station_values.size() == rows;
  if (!shown) shown = load_line(form, v);

  const ProfileLine line{v.display_plot_points, count, v.current_plot_point, v.pseudosection_x_min,
                         v.pseudosection_x_max};
  if (shown) {
    if (display::GraphApi* g = st.controls.qzGraph_inversion_RMS)
      ndat = draw_misfit_profile(*g, st.misfit_graph_data, line, n.inversion_misfit).ndat;
    if (display::GraphApi* g = st.controls.qzGraph_EM_profile) {
      const ElevationAxis axis =
          draw_elevation_profile(*g, st.profile_graph_data, line, n.inversion_station_values);
      zstep = axis.zstep;
      zmin = axis.zmin;
      zmax = axis.zmax;
    }
  }

  // The current station's row.
  st.current_result_id = -1;
  const int32_t current = v.current_plot_point;
  db::SurveyDatabase& survey = db::survey_database();
  if (current < 1 || current > count || !survey.station_inversions.open) return;
  Recordset& rs = survey.station_inversions.rs;
  const std::string& tx_line = v.selected_tx_lines[0];
  const double position = v.display_plot_points.at(static_cast<std::size_t>(current));
  if (!find_station_row(rs, tx_line, position)) return;
  if (rs.Fields("NumIterations").value().as_long() < 0) return;

  CurrentRow row;
  row.line = rs.Fields("Line").value().as_text();
  row.values = stored_station(rs);
  row.control_id = rs.Fields("ControlID").value().as_long();
  row.model_id = rs.Fields("InitialModelID").value().as_long();
  row.tx_offsets = first_offsets(rs.Fields("TxStationConfig").value());
  row.rx_offsets = first_offsets(rs.Fields("RxStationConfig").value());

  // The station's control, transmitters and receivers (reported by the loader itself).
  st.current_control_id = row.control_id;
  int32_t status = 0;
  read_inversion_control(st.current_control_id, em_inversion_state().control.ControlName, status);
  if (!find_station_row(rs, tx_line, position)) return;
  set_current_result(read_current_result(rs, v, current));
  DoInv = true;
  nSeries = 1;

  clear_model_picture(st);
  const ModelColours colours = model_colours();
  paint_model_strip(st.model_picture, st.model_strip, st.VScroll_EM_scale, colours,
                    st.vertical_scale, st.zoom_factor);
  model_picture_changed(st);

  if (st.Check_EM_inversion_config && st.controls.config_window)
    fill_config_window(*st.controls.config_window, row, count, current, errorFloor);
}

void redraw_decay_graph(const display::DisplayRedraw& redraw) {
  view::view_state().decay_graph_valid = false;
  redraw.display_repeat_graph();
}

}  // namespace

void display_EMlayer_inversion_RMS(int32_t& nSeries, int32_t& ndat, bool& DoInv, float& errorFloor,
                                   float& zstep, float& zmin, float& zmax) {
  nSeries = 0;
  try {
    run_display(nSeries, ndat, DoInv, errorFloor, zstep, zmin, zmax);
  } catch (const std::exception& e) {
    kestrine::prompt::message_box(
        std::string("An error occurred while displaying the EM error profile: ") + e.what());
  }
}

void em_result_point_selected(int32_t data_point, const display::DisplayRedraw& redraw) {
  view::ViewState& v = view::view_state();
  v.current_plot_point = data_point;
  redraw_decay_graph(redraw);
  show_decay_graph_view();
}

void show_decay_graph_view() {
  display::ListControl& view_list = display::display_controls().Combo_view;
  if (view_list.count() > 1) view_list.select(1);
  view::view_state().display_view = view_list.index();
}

void VScroll_EM_scale_Change(int32_t value, const display::DisplayRedraw& redraw) {
  em_result_display_state().VScroll_EM_scale = value;
  redraw_decay_graph(redraw);
}

void Check_EM_inversion_config_Click(bool checked, const display::DisplayRedraw& redraw) {
  em_result_display_state().Check_EM_inversion_config = checked;
  redraw_decay_graph(redraw);
}

void install_em_result_display() {
  display::node_display_state().services.display_EMlayer_inversion_RMS = [] {
    int32_t nSeries = 0, ndat = 0;
    bool DoInv = false;
    float errorFloor = 0, zstep = 0, zmin = 0, zmax = 0;
    display_EMlayer_inversion_RMS(nSeries, ndat, DoInv, errorFloor, zstep, zmin, zmax);
  };
}

}  // namespace orvex::eminv
