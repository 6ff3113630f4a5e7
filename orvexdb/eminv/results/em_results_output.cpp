#include "eminv/results/em_results_output.h"

#include "db/survey_database.h"
#include "eminv/em_inversion_state.h"
#include "eminv/records/em_blobs.h"
#include "eminv/records/em_record_loaders.h"
#include "eminv/result_display/em_station_results.h"
#include "eminv/results/em_line_results.h"
#include "eminv/results/em_result_lines.h"
#include "eminv/results/em_section_grids.h"
#include "util/numbers/number_format.h"
#include "util/runtime/event_pump.h"
#include "util/util_state.h"
#include "view/view_state.h"

#include "base/code_page.h"
#include "base/numbers.h"
#include "base/paths.h"
#include "base/replacing_file.h"
#include "debuglog/debug_log.h"
#include "prompt/prompt.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>

namespace orvex::eminv {

using kestrine::dao::Recordset;
using kestrine::dao::Value;

namespace {

constexpr float kNoValue = -1e32f;

// A stored row whose tables do not match its counts.
class DamagedRow : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

bool batch_mode() { return util::util_state().startup_command_line_running; }

// Shown, and logged when debugging is on.
void report(const std::string& text) {
  kestrine::debuglog::write_debug_log(1, text);
  kestrine::prompt::message_box(text);
}

// One of a line's result files, written beside the older one under a name of its own: a
// run that fails or is killed leaves the older file as it was.
class TextFile {
 public:
  TextFile(const std::string& path, const char* header) : file_(path) {
    if (!file_.is_open()) fail("create");
    line(header);
  }
  // Single-byte text, as the mapping programs that read the files expect.
  void line(const std::string& text) {
    if (!file_.write(kestrine::base::cp1252_from_utf8(text)) || !file_.write("\r\n")) fail("write");
  }
  // Everything written handed to the file, so that the commit cannot fail on a full disk.
  void flush() {
    if (!file_.flush()) fail("write");
  }
  // In the older file's place.
  void commit() {
    if (!file_.commit()) fail("write");
  }

 private:
  [[noreturn]] void fail(const char* doing) const {
    throw std::runtime_error("cannot " + std::string(doing) + " " + file_.target().string() + " (" +
                             file_.error().message() + ")");
  }
  kestrine::base::ReplacingFile file_;
};

// The singles of a binary column, exactly `count` of them; a damaged row otherwise.
std::vector<float> stored_singles(const Value& value, std::size_t count, const char* column) {
  std::vector<float> out(count);
  if (!decode_singles(value, out))
    throw DamagedRow(std::string(column) + " holds fewer values than its count");
  return out;
}

std::size_t stored_count(int32_t count, std::size_t capacity, const char* column) {
  if (count < 0 || static_cast<std::size_t>(count) > capacity)
    throw DamagedRow(std::string(column) + " count is out of range");
  return static_cast<std::size_t>(count);
}

// Loads the row's control, then its configuration, iterations, layers and channel
// table into the program-wide records. Everything is decoded and checked before any
// record changes.
void load_station_row(Recordset& rs, int32_t iterations) {
  EmInversionState& st = em_inversion_state();
  int32_t status = 0;
  st.control.ControlID = rs.Fields("ControlID").value().as_long();
  read_inversion_control(st.control.ControlID, st.control.ControlName, status);
  if (status < 0) throw DamagedRow("its control is not defined");
  const EMInversionControl& control = st.control;
  const std::size_t tx = stored_count(control.NumberTx, max_em_entries, "NumberTx");
  const std::size_t rx = stored_count(control.NumberRx, max_em_entries, "NumberRx");
  const auto tx_config =
      stored_singles(rs.Fields("TxStationConfig").value(), tx * 8, "TxStationConfig");
  const auto rx_config =
      stored_singles(rs.Fields("RxStationConfig").value(), rx * 3, "RxStationConfig");
  const std::size_t n_iter = stored_count(iterations, max_result_entries, "NumIterations");
  const Value& iteration_value = rs.Fields("IterationDefs").value();
  std::vector<float> iteration_defs;
  if (!iteration_value.is_null())
    iteration_defs = stored_singles(iteration_value, n_iter * iteration_values, "IterationDefs");
  const std::size_t n_layers =
      stored_count(rs.Fields("NumLayers").value().as_long(), max_result_entries, "NumLayers");
  const auto layer_defs =
      stored_singles(rs.Fields("LayerDefs").value(), n_layers * layer_values, "LayerDefs");
  EMStationData& data = st.station_data;
  const std::size_t pairs = stored_count(control.NumberTxRxPairs,
                                         static_cast<std::size_t>(data.pairs), "NumberTxRxPairs");
  const std::size_t channels = stored_count(rs.Fields("MaxChannels").value().as_long(),
                                            static_cast<std::size_t>(data.channels), "MaxChannels");
  const auto channel_values = stored_singles(rs.Fields("Channels").value(),
                                             pairs * channels * station_data_values, "Channels");

  for (std::size_t t = 0; t < tx; ++t) {
    st.transmitters.TxStationOffsetX[t] = tx_config[t * 8];
    st.transmitters.TxStationOffsetY[t] = tx_config[t * 8 + 1];
    st.transmitters.TxStationOffsetZ[t] = tx_config[t * 8 + 2];
    st.transmitters.TxLoopAttitude[t] = {tx_config[t * 8 + 3], tx_config[t * 8 + 4],
                                         tx_config[t * 8 + 5]};
  }
  for (std::size_t r = 0; r < rx; ++r) {
    st.receivers.RxOffsetX[r] = rx_config[r * 3];
    st.receivers.RxOffsetY[r] = rx_config[r * 3 + 1];
    st.receivers.RxOffsetZ[r] = rx_config[r * 3 + 2];
  }
  EMStationResult& result = st.station_result;
  result.iteration_count = iterations;
  if (result.iterations.size() < n_iter) result.iterations.resize(n_iter);
  result.iterations[n_iter - 1][0] = rs.Fields("Misfit").value().as_single();
  result.run_time =
      rs.Fields("TotalTime").value().is_null() ? 0.0f : rs.Fields("TotalTime").value().as_single();
  for (std::size_t i = 0; i < iteration_defs.size() / iteration_values; ++i)
    std::copy_n(iteration_defs.begin() + static_cast<std::ptrdiff_t>(i * iteration_values),
                iteration_values, result.iterations[i].begin());
  result.layer_count = static_cast<int32_t>(n_layers);
  result.layers.assign(n_layers, {});
  for (std::size_t k = 0; k < n_layers; ++k)
    std::copy_n(layer_defs.begin() + static_cast<std::ptrdiff_t>(k * layer_values), layer_values,
                result.layers[k].begin());
  for (std::size_t p = 0; p < pairs; ++p)
    for (std::size_t c = 0; c < channels; ++c)
      for (std::size_t v = 0; v < station_data_values; ++v)
        data.at(p, c, v) = channel_values[(p * channels + c) * station_data_values + v];
}

// The sample range of the uniform sampling and of the section grids.
struct SampleRange {
  float ztop = 0, zbot = 0;
};

SampleRange sample_range(float dz, float depth, float dtm_min, float dtm_max) {
  SampleRange r;
  r.ztop = dz * static_cast<float>(kestrine::base::round_half_even(dtm_max / dz));
  if (r.ztop < dtm_max) r.ztop += dz;
  r.zbot = dz * static_cast<float>(kestrine::base::round_half_even((dtm_min - depth) / dz));
  return r;
}

class ResultsWriter {
 public:
  ResultsWriter(const std::vector<double>& stations, EmOutputProgress* progress)
      : list_(stations), progress_(batch_mode() ? nullptr : progress) {}

  bool run();

 private:
  bool prepare();
  void range_pass(Recordset& rs);
  void output_pass(Recordset& rs);
  void write_station(std::size_t i, Recordset& rs);
  void write_model_lines(const EmStationSummary& s, const EMStationResult& result);
  void append(const std::string& text) {
    if (progress_) progress_->append_line(text);
  }

  const std::vector<double>& list_;
  EmOutputProgress* progress_;
  EmLineResults results_;
  bool grids_ = false;
  int32_t lines_written_ = 0;
  SampleRange samples_;
  std::optional<TextFile> model_, error_, profile_;
};

bool ResultsWriter::prepare() {
  if (list_.empty()) {
    report("There are no stations to output for this line");
    return false;
  }
  EmInversionState& st = em_inversion_state();
  db::SurveyDatabase& survey = db::survey_database();
  auto control_rs = survey.database.OpenRecordset("SELECT ID FROM [Inversion Control] ORDER BY ID");
  int32_t status = -1;
  if (!control_rs.IsEOF()) {
    st.control.ControlID = control_rs.Fields("ID").value().as_long();
    read_inversion_control(st.control.ControlID, st.control.ControlName, status);
  }
  control_rs.Close();
  if (status < 0) {
    report("The control parameters are not defined");
    return false;
  }
  auto model_rs = survey.database.OpenRecordset(
      "SELECT NumLayers, LayerDefs FROM [Initial Inversion Models] WHERE ID = ?",
      {Value(st.control.ModelID)});
  if (model_rs.IsEOF()) {
    report("The initial model parameters are not defined");
    return false;
  }
  const int32_t layers = model_rs.Fields("NumLayers").value().as_long();
  std::vector<float> defs;
  if (layers >= 0 && static_cast<std::size_t>(layers) <= max_result_entries) {
    defs.resize(static_cast<std::size_t>(layers) * layer_values);
    if (!decode_singles(model_rs.Fields("LayerDefs").value(), defs)) defs.clear();
  }
  model_rs.Close();
  if (layers < 0 || defs.size() != static_cast<std::size_t>(std::max(layers, 0)) * layer_values) {
    report("The initial model parameters are not defined");
    return false;
  }
  st.layer_model.NumLayers = layers;
  st.layer_model.LayerDefs = std::move(defs);
  return true;
}

void ResultsWriter::range_pass(Recordset& rs) {
  results_.stations.assign(list_.size(), {});
  for (std::size_t i = 0; i < list_.size(); ++i) {
    if (!find_station_row(rs, results_.line, list_[i])) continue;
    EmStationSummary& s = results_.stations[i];
    s.stored = true;
    s.layer_count = rs.Fields("NumLayers").value().as_long();
    s.station = list_[i];
    s.east = rs.Fields("East").value().as_double();
    s.north = rs.Fields("North").value().as_double();
    s.dtm = rs.Fields("DTM").value().as_double();
    s.heliz = rs.Fields("HeliZ").value().as_double();
    s.misfit = rs.Fields("Misfit").value().as_single();
    results_.max_layers = std::max(results_.max_layers, s.layer_count);
    const auto widen = [](float v, float& lo, float& hi) {
      if (!(v >= lo)) lo = v;
      if (v > hi) hi = v;
    };
    widen(static_cast<float>(s.dtm), results_.dtm_min, results_.dtm_max);
    widen(static_cast<float>(s.station), results_.station_min, results_.station_max);
    widen(static_cast<float>(s.east), results_.east_min, results_.east_max);
    widen(static_cast<float>(s.north), results_.north_min, results_.north_max);
  }
}

void ResultsWriter::write_model_lines(const EmStationSummary& s, const EMStationResult& result) {
  const EMOutputDefinitions& defs = em_inversion_state().output_definitions;
  const EmStationPlace at{s.station, s.east, s.north};
  const auto top = [&](std::size_t k) { return static_cast<double>(result.layers[k][0]); };
  if (defs.UniformSamples != 1) {
    for (std::size_t k = 0; k < result.layers.size(); ++k) {
      model_->line(em_model_line(results_.line, at, s.dtm - top(k), top(k), result.layers[k][2]));
      ++lines_written_;
    }
    return;
  }
  const float dz = defs.ZCellSize;
  std::size_t layer = 0;
  double boundary = s.dtm;
  float z = samples_.ztop - dz / 2;
  while (z >= samples_.zbot) {
    while (z < boundary) {
      ++layer;
      boundary = layer < result.layers.size() ? s.dtm - top(layer) : kNoValue;
    }
    if (layer > 0 && layer <= result.layers.size()) {
      model_->line(em_model_line(results_.line, at, z, s.dtm - z, result.layers[layer - 1][2]));
      ++lines_written_;
    }
    z -= dz;
    if (defs.DrapedFromDTM && s.dtm - z > defs.MaxDepth) break;
  }
}

void ResultsWriter::write_station(std::size_t i, Recordset& rs) {
  EmStationSummary& s = results_.stations[i];
  const auto skip = [&] {
    if (grids_) s.misfit = -1;
  };
  if (!s.stored || !find_station_row(rs, results_.line, list_[i])) return skip();
  append("Processing station " +
         util::format_pattern(rs.Fields("Station").value().as_double(), "0"));
  const int32_t iterations = rs.Fields("NumIterations").value().as_long();
  if (iterations < 1) return skip();
  try {
    load_station_row(rs, iterations);
  } catch (const DamagedRow& e) {
    report("The inversion results of station " + util::format_pattern(s.station, "0.0") +
           " cannot be read (" + e.what() + "); the station is left out");
    return skip();
  }
  const EmInversionState& st = em_inversion_state();
  const EMStationResult& result = st.station_result;
  const EmStationPlace at{s.station, s.east, s.north};
  const double last_top = result.layers.empty() ? 0.0 : result.layers.back()[0];
  profile_->line(em_profile_line(results_.line, at, s.dtm, s.heliz, s.misfit, s.dtm - last_top));
  const std::size_t channels =
      std::min<std::size_t>(static_cast<std::size_t>(std::max(st.receivers.NumChannels[0], 0)),
                            static_cast<std::size_t>(std::max(st.station_data.channels, 0)));
  EMStationData& data = em_inversion_state().station_data;
  for (std::size_t c = 0; c < channels && data.pairs > 0; ++c)
    error_->line(em_error_line(at, data.at(0, c, 0), data.at(0, c, 4), data.at(0, c, 5),
                               data.at(0, c, 6), data.at(0, c, 7)));
  write_model_lines(s, result);
  if (grids_) {
    s.layers.clear();
    for (const auto& layer : result.layers) s.layers.push_back({layer[0], layer[1], layer[2]});
  }
}

void ResultsWriter::output_pass(Recordset& rs) {
  int32_t shown = -1;
  util::PacedYield yield;
  for (std::size_t i = 0; i < list_.size(); ++i) {
    write_station(i, rs);
    if (progress_) {
      const int32_t percent = kestrine::base::round_half_even_to_int32(
          static_cast<double>(i + 1) / static_cast<double>(list_.size()) * 100.0);
      if (percent > shown) {
        shown = std::min(percent, 100);
        progress_->show_progress(shown, lines_written_);
      }
    }
    yield();
  }
}

bool ResultsWriter::run() {
  if (!prepare()) return false;
  const EMOutputDefinitions& defs = em_inversion_state().output_definitions;
  results_.line = defs.LineName;
  results_.prefix = em_output_prefix(defs.OutputFile);
  results_.profile_file = results_.prefix + "_profile.dat";
  grids_ = defs.MakeGrids;
  if (progress_) progress_->begin();
  bool done = false;
  try {
    model_.emplace(defs.OutputFile, em_model_file_header);
    error_.emplace(results_.prefix + "_error.dat", em_error_file_header);
    profile_.emplace(results_.profile_file, em_profile_file_header);
    db::SurveyDatabase& survey = db::survey_database();
    if (!survey.station_inversions.open)
      throw std::runtime_error("the station inversions are not open");
    Recordset& rs = survey.station_inversions.rs;
    range_pass(rs);
    if (defs.UniformSamples == 1)
      samples_ = sample_range(defs.ZCellSize, defs.MaxDepth, results_.dtm_min, results_.dtm_max);
    output_pass(rs);
    // The three files replace the older ones together, once all are written whole.
    for (auto* file : {&model_, &error_, &profile_}) (*file)->flush();
    for (auto* file : {&model_, &error_, &profile_}) (*file)->commit();
    done = true;
    if (grids_) {
      append("Generating model grids");
      kestrine::debuglog::write_debug_log(1, "Generating model grids");
      done = make_em_section_grids(results_, progress_);
    }
    if (done) append("All stations output");
  } catch (const std::exception& e) {
    report(std::string("An error occurred while writing the data: ") + e.what());
    done = false;
  }
  if (progress_) progress_->end();
  return done;
}

}  // namespace

std::string em_output_prefix(const std::string& output_path) {
  const std::string_view ext = kestrine::base::extension_with_dot(output_path);
  return output_path.substr(0, output_path.size() - ext.size());
}

bool write_emlayer_results(const std::vector<double>& stations, EmOutputProgress* progress) {
  return ResultsWriter(stations, progress).run();
}

bool output_emlayer_inversion(EmOutputProgress* progress) {
  const view::ViewState& v = view::view_state();
  std::vector<double> stations;
  for (int32_t i = 1;
       i <= v.plot_point_count && static_cast<std::size_t>(i) < v.display_plot_points.size(); ++i)
    stations.push_back(v.display_plot_points[static_cast<std::size_t>(i)]);
  return write_emlayer_results(stations, progress);
}

void output_emlayer_inversion_for_batch(const std::string& line, const std::string& file,
                                        bool gridding) {
  EMOutputDefinitions& defs = em_inversion_state().output_definitions;
  defs.LineName = line;
  defs.OutputFile = file;
  defs.MakeGrids = gridding;
  output_emlayer_inversion(nullptr);
}

}  // namespace orvex::eminv
