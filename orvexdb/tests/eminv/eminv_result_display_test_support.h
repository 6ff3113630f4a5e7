// The inversion result display under test: a survey database with the EM tables, stored
// station results of a line, the display's plot points, recording graphs, a form that
// keeps which controls are shown and a configuration window that records what it is set
// to. The numerical library colours the model strip.
#pragma once

#include "eminv_records_test_support.h"

#include "../support/repeat_editor_test_support.h"

#include "display/node/node_display_state.h"
#include "eminv/result_display/em_result_display.h"
#include "eminv/result_display/em_result_display_state.h"
#include "processing/display_reset.h"
#include "processing/processing_state.h"
#include "util/runtime/support_libraries.h"
#include "util/util_state.h"
#include "view/view_state.h"

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace orvex::eminv::testing {

// Keeps which controls are shown and what was asked of it.
class EmResultForm final : public processing::DatabaseForm {
 public:
  std::map<processing::FormControl, bool> shown;
  int32_t unloads = 0;
  void erase(processing::FormControl) override {}
  void clear_all(processing::FormControl) override {}
  void set_visible(processing::FormControl c, bool visible) override { shown[c] = visible; }
  bool is_visible(processing::FormControl c) const override {
    const auto it = shown.find(c);
    return it != shown.end() && it->second;
  }
  void clear_cells(processing::FormControl) override {}
  void set_program_label(int, const std::string&) override {}
  void unload_em_inversion_config() override {
    ++unloads;
    view::view_state().em_inversion_config_open = false;
  }
};

// Records every call as a line of text, in order.
class EmResultConfigWindow final : public EmConfigView {
 public:
  std::vector<std::string> calls;
  std::map<std::pair<ConfigBox, int32_t>, std::string> texts;
  std::vector<display::ListEntry> models;
  void show() override {
    calls.push_back("show");
    view::view_state().em_inversion_config_open = true;
  }
  void set_text(ConfigBox box, int32_t index, const std::string& text) override {
    texts[{box, index}] = text;
  }
  void set_model_names(const std::vector<display::ListEntry>& entries, int32_t index) override {
    models = entries;
    calls.push_back("models " + std::to_string(index));
  }
  void set_station_scroll_max(int32_t maximum) override {
    calls.push_back("max " + std::to_string(maximum));
  }
  void set_station_scroll_value(int32_t value) override {
    calls.push_back("value " + std::to_string(value));
  }
  void display_inversion_model() override { calls.push_back("display_inversion_model"); }
  void display_EM_decay() override { calls.push_back("display_EM_decay"); }
  std::string text(ConfigBox box, int32_t index = 0) const {
    const auto it = texts.find({box, index});
    return it == texts.end() ? "(unset)" : it->second;
  }
};

// One stored station of the line.
struct EmResultRow {
  double station = 0;
  float misfit = 1;
  double dtm = 100, heliz = 30;
  // TxStationConfig singles (the third is the transmitter's Z offset).
  std::vector<float> tx_config{1.5f, -2.25f, 25.0f};
  // Layers of (depth to top, resistivity).
  std::vector<std::pair<float, float>> layers{{0, 100}};
  int32_t iterations = 5;
  std::string line = "L1";
  int32_t stored_layers = -1;  // NumLayers written, when not the layer count
};

class EmResultDisplayTest : public EmRecordsTest {
 protected:
  void SetUp() override {
    EmRecordsTest::SetUp();
    util::system_folders().program_folder =
        std::filesystem::path(QELMATH_SO_PATH).parent_path().string() + "/";
    processing::processing_state().database_form = &form_;
    EmResultControls& c = em_result_display_state().controls;
    c.qzGraph_inversion_RMS = &rms_;
    c.qzGraph_EM_profile = &profile_;
    c.config_window = nullptr;
    c.model_picture_size = QSize(500, 200);
    // One control of one pair with two channels of a receiver.
    add_control(1, "control", 1, 1, 1, "1,1");
    add_transmitter(1, 2);
    add_receiver(1, 2, 0.5f);
    v().selected_tx_lines = {"L1", ""};
  }
  void TearDown() override {
    processing::processing_state().database_form = nullptr;
    EmResultControls& c = em_result_display_state().controls;
    c.qzGraph_inversion_RMS = c.qzGraph_EM_profile = nullptr;
    c.config_window = nullptr;
    util::free_qelmath();
    EmRecordsTest::TearDown();
  }

  static view::ViewState& v() { return view::view_state(); }
  static display::NodeDisplayState& n() { return display::node_display_state(); }
  static EmResultDisplayState& st() { return em_result_display_state(); }

  // Plot points of the line; the current one; the display's x range around them.
  void plot_points(const std::vector<double>& points, int32_t current) {
    v().display_plot_points = {0.0};
    v().display_plot_points.insert(v().display_plot_points.end(), points.begin(), points.end());
    v().plot_point_count = static_cast<int32_t>(points.size());
    v().current_plot_point = current;
    v().pseudosection_x_min = points.front() - 200;
    v().pseudosection_x_max = points.back() + 200;
    n().inversion_misfit.assign(points.size() + 1, 0.0f);
    n().inversion_station_values.assign(points.size() + 1, {});
  }
  // Stores the row and returns its ID. Channels: one pair of two channels, values
  // 10 * station + k.
  int32_t store(const EmResultRow& r) {
    std::vector<float> defs;
    for (const auto& [top, res] : r.layers)
      for (float value : {top, 10.0f, res, 1.0f, 1.0f, 1000.0f, 1.0f, 1.0f}) defs.push_back(value);
    std::vector<float> channels(16);
    for (std::size_t k = 0; k < channels.size(); ++k)
      channels[k] = static_cast<float>(10 * r.station) + static_cast<float>(k);
    const int32_t layers =
        r.stored_layers >= 0 ? r.stored_layers : static_cast<int32_t>(r.layers.size());
    const kestrine::dao::Bytes num_channels = em_counts_blob({2});
    db().Execute(
        "INSERT INTO [Station Inversions] (Line, Station, East, North, DTM, HeliZ, ControlID, "
        "InitialModelID, NumComponents, TxStationConfig, RxStationConfig, NumIterations, Misfit, "
        "NumLayers, LayerDefs, MaxChannels, NumChannels, Channels) VALUES (?, ?, 1234.56, "
        "7654.32, ?, ?, 1, 2, 1, ?, ?, ?, ?, ?, ?, 2, ?, ?)",
        {Value(r.line), Value(r.station), Value(r.dtm), Value(r.heliz), Value(em_blob(r.tx_config)),
         Value(em_blob({0.5f, 0.25f, 12.5f})), Value(r.iterations), Value(r.misfit), Value(layers),
         Value(em_blob(defs)), Value(num_channels), Value(em_blob(channels))});
    auto rs = db().OpenRecordset("SELECT MAX(ID) FROM [Station Inversions]");
    return rs.Fields(0).value().as_long();
  }
  void show() {
    n_series_ = 0;
    ndat_ = -1;
    do_inv_ = false;
    display_EMlayer_inversion_RMS(n_series_, ndat_, do_inv_, error_floor_, zstep_, zmin_, zmax_);
  }
  bool shown(processing::FormControl c) const { return form_.is_visible(c); }
  // The model strip's pixel (0x00BBGGRR).
  static int32_t pixel(int x, int y) {
    const QRgb c = st().model_picture.pixel(x, y);
    return qRed(c) + 256 * qGreen(c) + 65536 * qBlue(c);
  }
  std::vector<std::string> shown_messages() const { return prompt_->texts(); }

  EmResultForm form_;
  display::testing::RecordingGraph rms_, profile_;
  int32_t n_series_ = 0, ndat_ = 0;
  bool do_inv_ = false;
  float error_floor_ = -1, zstep_ = 0, zmin_ = 0, zmax_ = 0;
};

}  // namespace orvex::eminv::testing
