// The EM inversion run over the stations of the displayed line, against the library
// double: the rows it creates, what the library receives, failures, resume and
// rejection, progressive runs, forward modes, the row look-up, and pause and stop.
#include "eminv_records_test_support.h"

#include "../support/emlayer_double.h"

#include "db/readings/current_reading_dataset.h"
#include "display/node/node_display_state.h"
#include "eminv/process_control_list.h"
#include "eminv/records/em_blobs.h"
#include "eminv/run_commands/em_run_commands.h"
#include "eminv/run_driver/em_run_driver.h"
#include "eminv/run_driver/em_run_state.h"
#include "util/runtime/event_pump.h"
#include "util/util_state.h"
#include "view/view_state.h"

#include "base/number_format.h"
#include "prompt/prompt.h"
#include "prompt/scripted_prompt.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <functional>
#include <memory>

namespace orvex::eminv::testing {
namespace {

namespace em = kestrine::emlayer;
using orvex::testing::EmLayerDouble;

constexpr int kRunWindows = 6;

std::vector<float> run_blob_singles(const Value& v) {
  std::vector<float> out(singles_held(v));
  EXPECT_TRUE(decode_singles(v, out));
  return out;
}

std::vector<int32_t> run_blob_longs(const Value& v) {
  const auto& b = v.as_bytes();
  std::vector<int32_t> out(b.size() / 4);
  if (!out.empty()) std::memcpy(out.data(), b.data(), out.size() * 4);
  return out;
}

// The decay of station i: times 0.1 .. 0.6, widths 0.05, working values 2^-c.
std::vector<float> run_reading_decay(double station) {
  std::vector<float> v(kRunWindows * 6, 0.0F);
  for (int c = 0; c < kRunWindows; ++c) {
    v[c] = 0.1234F * static_cast<float>(c + 1);
    v[kRunWindows + c] = 0.05F;
    v[3 * kRunWindows + c] = static_cast<float>(station) / static_cast<float>(1 << c);
    v[5 * kRunWindows + c] = -5.0F;
  }
  return v;
}

class EmRunDriverTest : public EmRecordsTest {
 protected:
  void SetUp() override {
    EmRecordsTest::SetUp();
    db::open_audit_recordset(survey());
    reset_em_run_state();
    reset_process_control_list();
    view::reset_view_state();
    add_control(1, "C1", 1, 1, 1, "1 1", 10);
    add_transmitter(1, 2);
    add_receiver(1, kRunWindows);
    add_model(5, "M5", 3, 1.0F);
    node_ = add_node("L1");
    db::current_reading_dataset().node_id = node_;
    view::ViewState& view = view::view_state();
    view.plot_point_count = 5;
    view.display_plot_points = {0, 100, 200, 300, 400, 500};
    for (int i = 1; i <= 5; ++i) add_tem_reading(100.0 * i);
    library_ = std::make_shared<EmLayerDouble>();
    previous_library_ = em::install_emlayer(library_);
    prompt_ = std::make_shared<kestrine::prompt::ScriptedPrompt>(
        kestrine::prompt::ScriptedPrompt::Mode::Strict);
    previous_prompt_ = kestrine::prompt::install_prompt(prompt_);
    previous_pump_ = util::install_event_pump([this] {
      ++yields_;
      if (on_yield_) on_yield_();
    });
    // The panel's buttons are pressed from inside a yield: every paced pass yields.
    util::set_paced_yield_interval(std::chrono::milliseconds(0));
  }
  void TearDown() override {
    util::set_paced_yield_interval(util::kDefaultYieldInterval);
    util::install_event_pump(previous_pump_);
    kestrine::prompt::install_prompt(previous_prompt_);
    em::install_emlayer(previous_library_);
    reset_em_run_state();
    reset_process_control_list();
    view::reset_view_state();
    db::reset_current_reading_dataset();
    EmRecordsTest::TearDown();
  }
  void add_tem_reading(double station, int32_t tx_id = 1, int32_t rx_id = 1) {
    db().Execute(
        "INSERT INTO [Readings Data Table] (Owner, SurveyType, Gain, TxLine, PlotPoint, MapC1X, "
        "MapC1Y, C1Z, TxLoopElevation, TxStationOffsetX, TxStationOffsetY, TxStationOffsetZ, "
        "TxLoopPitch, TxLoopRoll, RxOffsetX, RxOffsetY, RxOffsetZ, NumSamples, ReadingData, "
        "TxID, RxID, UseReading, DataMask) VALUES (?, 4, 1, 'L1', ?, ?, ?, ?, 30, 1, 2, 3, 4, "
        "5, 6, 7, 8, ?, ?, ?, ?, -1, 0)",
        {Value(node_), Value(station), Value(station + 1000), Value(station + 2000),
         Value(station / 10), Value(kRunWindows), Value(em_blob(run_reading_decay(station))),
         Value(tx_id), Value(rx_id)});
  }
  EmRunParameters plain(int32_t start = 0, int32_t end = 0) {
    EmRunParameters p;
    p.CurrentLine = "L1";
    p.ControlID = 1;
    p.InitialModelID = 5;
    p.iStart = start;
    p.iEnd = end;
    p.AmplitudeScale = 1;
    p.RejectMisfitIncrease = 1;
    return p;
  }
  // Stores line L1's list entries at the stations, under the control with model 5, and
  // loads the list.
  void load_list(const std::vector<double>& stations, int32_t control_id) {
    for (double station : stations)
      db().Execute(
          "INSERT INTO [Process Control Table] (Line, Station, TimeOffset, AmplitudeScale, "
          "RejectMisfitIncrease, ControlID, InitialModelID) VALUES ('L1', ?, 0, 1, 1, ?, 5)",
          {Value(station), Value(control_id)});
    int32_t act = 0;
    std::string line = "L1";
    get_inversion_control_list(act, line);
  }
  void run(EmRunParameters p) { run_emlayer_inversion(p); }
  const std::string& log() { return em_run_state().panel.log; }
  bool logged(const std::string& text) { return log().find(text) != std::string::npos; }
  long station_rows() {
    return db()
        .OpenRecordset("SELECT COUNT(*) FROM [Station Inversions]")
        .Fields(0)
        .value()
        .as_long();
  }
  kestrine::dao::Recordset row_of(double station) {
    return db().OpenRecordset(
        "SELECT * FROM [Station Inversions] WHERE ABS(Station - ?) < 0.1 AND ControlID = 1",
        {Value(station)});
  }
  // A stored row holding a result (3 iterations, the given misfit and time).
  void store_result(double station, float misfit, float time) {
    run(plain(static_cast<int32_t>(station / 100), static_cast<int32_t>(station / 100)));
    db().Execute(
        "UPDATE [Station Inversions] SET NumIterations = 3, Misfit = ?, TotalTime = ? WHERE "
        "ABS(Station - ?) < 0.1",
        {Value(misfit), Value(time), Value(station)});
    library_->calls.clear();
  }

  int32_t node_ = 0;
  int yields_ = 0;
  std::function<void()> on_yield_;
  std::shared_ptr<EmLayerDouble> library_;
  std::shared_ptr<em::EmLayerApi> previous_library_;
  std::shared_ptr<kestrine::prompt::ScriptedPrompt> prompt_;
  std::shared_ptr<kestrine::prompt::Prompt> previous_prompt_;
  std::function<void()> previous_pump_;
};

TEST_F(EmRunDriverTest, APlainRunCreatesAndFillsOneRowPerStation) {
  std::vector<float>& shown_misfit = display::node_display_state().inversion_misfit;
  shown_misfit.assign(6, 0.0F);
  run(plain());
  ASSERT_EQ(station_rows(), 5);
  ASSERT_EQ(library_->calls.size(), 5U);
  auto row = row_of(200);
  auto f = [&](const char* c) { return row.Fields(c).value(); };
  EXPECT_EQ(f("Line").as_text(), "L1");
  EXPECT_DOUBLE_EQ(f("East").as_double(), 1200);
  EXPECT_DOUBLE_EQ(f("North").as_double(), 2200);
  EXPECT_DOUBLE_EQ(f("DTM").as_double(), 20);
  EXPECT_FLOAT_EQ(f("HeliZ").as_single(), 30);
  EXPECT_EQ(run_blob_singles(f("TxStationConfig")), (std::vector<float>{1, 2, 3, 4, 5, 0, 0, 0}));
  EXPECT_EQ(run_blob_singles(f("RxStationConfig")), (std::vector<float>{6, 7, 8}));
  EXPECT_EQ(run_blob_longs(f("NumChannels")), (std::vector<int32_t>{kRunWindows}));
  const auto& arrived = library_->calls[1].arrived;
  EXPECT_EQ(arrived.iterations, 10);
  const std::vector<float> decay = run_reading_decay(200);
  for (int c = 0; c < kRunWindows; ++c) {
    const float* e = &arrived.station_data[8 * c];
    EXPECT_EQ(std::vector<float>(e, e + 8),
              (std::vector<float>{decay[c], 0.05F, 1, 1, decay[3 * kRunWindows + c], -1e32F, -1e32F,
                                  -1e32F}));
  }
  EXPECT_EQ(f("NumIterations").as_long(), 3);
  // The double halves the misfit of the model that came in three times.
  em::EmLayerBuffers again = arrived;
  em::EmLayerArgs args = em::args_of(again);
  const float start_misfit = EmLayerDouble::model_channels(args);
  EXPECT_GT(start_misfit, 0);
  EXPECT_FLOAT_EQ(f("Misfit").as_single(), start_misfit / 8);
  // The result display shows the station's misfit at its plot point.
  EXPECT_FLOAT_EQ(shown_misfit[2], f("Misfit").as_single());
  EXPECT_TRUE(logged("Misfit: " + kestrine::base::fixed_text(start_misfit / 8, 3) + " Time: 0.25"));
  EXPECT_FLOAT_EQ(f("TotalTime").as_single(), 0.25F);
  EXPECT_EQ(run_blob_singles(f("IterationDefs")).size(), 15U);
  EXPECT_EQ(f("NumLayers").as_long(), 3);
  // The returned model: the varying resistivities doubled.
  const std::vector<float> layers = run_blob_singles(f("LayerDefs"));
  ASSERT_EQ(layers.size(), 24U);
  EXPECT_FLOAT_EQ(layers[2], 2 * 3.0F);
  EXPECT_TRUE(logged("\r\nProcessing station 200\r\nIterations: 3 Misfit: "));
  EXPECT_TRUE(logged(" Time: 0.25\r\n"));
  EXPECT_EQ(log().substr(log().size() - 23), "\r\nAll stations inverted");
  EXPECT_EQ(em_run_state().panel.progress_value, 100);
  EXPECT_FALSE(em_run_state().panel.progress_visible);
  EXPECT_FALSE(em_run_state().run_active);
  EXPECT_GT(yields_, 5 * 5);
}

TEST_F(EmRunDriverTest, CallInputsAreAScratchCopyOfTheStoredChannels) {
  struct Case {
    float offset, scale;
    float expect_factor;  // what the observed values and the floor arrive multiplied by
  };
  for (const Case& c : {Case{0.5F, 2.0F, 2.0F}, Case{0.0F, 0.0F, 1.0F}, Case{0.0F, -1.0F, 1.0F}}) {
    SCOPED_TRACE(c.scale);
    db().Execute("DELETE FROM [Station Inversions]");
    library_->calls.clear();
    EmRunParameters p = plain(1, 1);
    p.timeOffset = c.offset;
    p.AmplitudeScale = c.scale;
    run(p);
    ASSERT_EQ(library_->calls.size(), 1U);
    const auto& arrived = library_->calls[0].arrived;
    EXPECT_FLOAT_EQ(arrived.error_floor[0], 0.5F * c.expect_factor);
    EXPECT_FLOAT_EQ(state().receivers.ErrorFloor[0], 0.5F);
    const std::vector<float> decay = run_reading_decay(100);
    const std::vector<float> stored = run_blob_singles(row_of(100).Fields("Channels").value());
    for (int ch = 0; ch < kRunWindows; ++ch) {
      EXPECT_EQ(arrived.station_data[8 * ch], decay[ch] + c.offset);
      EXPECT_FLOAT_EQ(arrived.station_data[8 * ch + 4],
                      decay[3 * kRunWindows + ch] * c.expect_factor);
      // Times and observed values come back bit for bit; the modelled value is unscaled.
      EXPECT_EQ(std::bit_cast<uint32_t>(stored[8 * ch]), std::bit_cast<uint32_t>(decay[ch]));
      EXPECT_EQ(std::bit_cast<uint32_t>(stored[8 * ch + 4]),
                std::bit_cast<uint32_t>(decay[3 * kRunWindows + ch]));
      const double modelled =
          std::pow(100.0 / 3.0, 1.5) * std::pow(double(decay[ch] + c.offset), -2.5);
      // The double models from the returned model, whose resistivity it doubled.
      EXPECT_NEAR(stored[8 * ch + 5], modelled * std::pow(0.5, 1.5) / c.expect_factor,
                  std::abs(modelled) * 1e-4);
    }
  }
}

TEST_F(EmRunDriverTest, AChannelOffInTheReceiverArrivesAndStaysUnused) {
  std::vector<float> channels = em_series(kRunWindows * 3, 1000.0F);
  channels[3 * 2 + 2] = 0;  // channel 3's use flag
  db().Execute("UPDATE [EM Receivers] SET Channels = ? WHERE ID = 1", {Value(em_blob(channels))});
  run(plain(1, 1));
  ASSERT_EQ(library_->calls.size(), 1U);
  EXPECT_EQ(library_->calls[0].arrived.station_data[8 * 2 + 2], 0.0F);
  EXPECT_EQ(library_->calls[0].arrived.station_data[8 * 1 + 2], 1.0F);
  EXPECT_EQ(run_blob_singles(row_of(100).Fields("Channels").value())[8 * 2 + 2], 0.0F);
}

TEST_F(EmRunDriverTest, AFailedStationKeepsItsRowAndTheRunGoesOn) {
  library_->script.push_back({.status = 7});
  run(plain(1, 2));
  EXPECT_TRUE(logged("\r\nThe inversion failed: 7"));
  EXPECT_EQ(row_of(100).Fields("NumIterations").value().as_long(), 0);
  EXPECT_EQ(row_of(200).Fields("NumIterations").value().as_long(), 3);
  EXPECT_TRUE(logged("All stations inverted"));
}

TEST_F(EmRunDriverTest, AnErrorEndsTheRunKeepingEarlierRowsAndTheSharedFloors) {
  EmRunParameters p = plain();
  p.AmplitudeScale = 3;
  // Station 1 runs by the default model; station 2's call throws.
  on_yield_ = [this] {
    if (library_->calls.size() == 1U && library_->script.empty())
      library_->script.push_back({.throw_message = "x"});
  };
  run(p);
  EXPECT_TRUE(logged("\r\nAn error occurred while running the inversions: x"));
  EXPECT_FALSE(logged("All stations inverted"));
  EXPECT_EQ(row_of(100).Fields("NumIterations").value().as_long(), 3);
  EXPECT_EQ(station_rows(), 2);
  EXPECT_FALSE(em_run_state().panel.progress_visible);
  EXPECT_FLOAT_EQ(state().receivers.ErrorFloor[0], 0.5F);
  // After the error a new run starts normally.
  on_yield_ = nullptr;
  library_->script.clear();
  run(plain(3, 3));
  EXPECT_TRUE(logged("All stations inverted"));
}

TEST_F(EmRunDriverTest, MissingRecordsAndStationsAreReported) {
  struct Case {
    const char* name;
    std::function<void(EmRunParameters&)> change;
    const char* message;
    bool run_ends;
  };
  const std::vector<Case> cases{
      {"control", [](EmRunParameters& p) { p.ControlID = 99; },
       "The control parameters are not defined", true},
      {"model",
       [this](EmRunParameters&) { db().Execute("DELETE FROM [Initial Inversion Models]"); },
       "The initial model parameters are not defined", false},
      {"stations", [](EmRunParameters&) { view::view_state().plot_point_count = 0; },
       "There are no stations to invert for this line", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_em_run_state();
    EmRunParameters p = plain(1, 1);
    c.change(p);
    run(p);
    EXPECT_TRUE(logged(c.message)) << log();
    EXPECT_EQ(logged("All stations inverted"), !c.run_ends);
  }
  // Without stations the panel is not touched.
  EXPECT_FALSE(em_run_state().panel.frame_visible);
}

TEST_F(EmRunDriverTest, ResumeSkipsStationsWithAResultAndRejectionKeepsTheRow) {
  store_result(100, 0.125F, 2.75F);
  store_result(200, 0.125F, 0.0F);
  EmRunParameters p = plain(1, 2);
  p.iOpt = 1;
  run(p);
  EXPECT_TRUE(logged("\r\nInitial Iterations: 3 Misfit: 0.125 Time: 2.75\r\n"));
  // Station 200 has no time, so it is run again; 100 is not.
  ASSERT_EQ(library_->calls.size(), 1U);
  EXPECT_FLOAT_EQ(row_of(200).Fields("TotalTime").value().as_single(), 0.25F);

  struct Case {
    float stored, returned;
    bool rejected;
  };
  for (const Case& c : {Case{0.2F, 0.3F, true}, Case{0.0F, 0.3F, false}, Case{0.4F, 0.3F, false}}) {
    SCOPED_TRACE(c.stored);
    reset_em_run_state();
    db().Execute("DELETE FROM [Station Inversions] WHERE ABS(Station - 300) < 0.1");
    store_result(300, c.stored, 1.0F);
    const float returned = c.returned;
    library_->script.push_back(
        {.hook = [returned](em::EmLayerArgs& a) { a.iteration_values[5] = returned; },
         .status = 0,
         .iterations_done = 2,
         .elapsed_time = 9.0F});
    run(plain(3, 3));
    EXPECT_EQ(logged("Inversion rejected as misfit did not decrease\r\n"), c.rejected);
    auto row = row_of(300);
    EXPECT_FLOAT_EQ(row.Fields("Misfit").value().as_single(), c.rejected ? c.stored : returned);
  }
}

TEST_F(EmRunDriverTest, AProgressiveRunStartsFromThePreviousModelOnlyWhenItFits) {
  struct Case {
    float forward_misfit;
    bool accepted;
    std::optional<int32_t> test_status;
  };
  for (const Case& c : {Case{0.4F, true, {}}, Case{0.6F, false, {}}, Case{0.4F, false, 3}}) {
    SCOPED_TRACE(c.forward_misfit);
    db().Execute("DELETE FROM [Station Inversions]");
    library_->calls.clear();
    // Station 1 ends with misfit 0.1 and its resistivities doubled.
    library_->script.push_back({.hook =
                                    [](em::EmLayerArgs& a) {
                                      a.layers[2] = 77;
                                      a.iteration_values[0] = 0.1F;
                                    },
                                .status = 0,
                                .iterations_done = 1,
                                .elapsed_time = 1.0F});
    const float m = c.forward_misfit;
    library_->script.push_back({.hook = [m](em::EmLayerArgs& a) { a.iteration_values[0] = m; },
                                .status = c.test_status.value_or(0),
                                .iterations_done = 0});
    EmRunParameters p = plain(1, 2);
    p.iPrev = 1;
    p.prevMisfitThreshold = 5;
    run(p);
    ASSERT_EQ(library_->calls.size(), 3U);
    EXPECT_EQ(library_->calls[0].arrived.iterations, 10);
    EXPECT_EQ(library_->calls[1].arrived.iterations, 0);
    EXPECT_FLOAT_EQ(library_->calls[1].arrived.layers[2], 77);
    // The main call starts from station 1's model or from the initial model.
    EXPECT_FLOAT_EQ(library_->calls[2].arrived.layers[2], c.accepted ? 77.0F : 3.0F);
  }
  // Threshold 0 takes the previous station's stored model without a test; a station
  // after one without a result starts from the initial model.
  db().Execute("DELETE FROM [Station Inversions]");
  library_->calls.clear();
  library_->script.push_back({.hook =
                                  [](em::EmLayerArgs& a) {
                                    a.layers[2] = 77;
                                    a.iteration_values[0] = 0.1F;
                                  },
                              .iterations_done = 1});
  library_->script.push_back({.status = 5});
  EmRunParameters p = plain(1, 3);
  p.iPrev = 1;
  run(p);
  ASSERT_EQ(library_->calls.size(), 3U);
  EXPECT_EQ(library_->calls[1].arrived.iterations, 10);
  EXPECT_FLOAT_EQ(library_->calls[1].arrived.layers[2], 77);
  EXPECT_FLOAT_EQ(library_->calls[2].arrived.layers[2], 3);
}

TEST_F(EmRunDriverTest, ForwardModesStoreOneIterationAndTheModelUsed) {
  struct Case {
    int32_t mode;
    float expect_rho;  // the first layer's resistivity the call receives
  };
  store_result(100, 0.125F, 2.75F);
  for (const Case& c : {Case{1, 3.0F}, Case{2, 42.0F}}) {
    SCOPED_TRACE(c.mode);
    db().Execute("UPDATE [Station Inversions] SET LayerDefs = ?, NumLayers = 1",
                 {Value(em_blob({0, 10, 42, 1, 0, 0, 1, 1}))});
    library_->calls.clear();
    EmRunParameters p = plain(1, 1);
    p.iFwd = c.mode;
    run(p);
    ASSERT_EQ(library_->calls.size(), 1U);
    EXPECT_EQ(library_->calls[0].arrived.iterations, 0);
    EXPECT_FLOAT_EQ(library_->calls[0].arrived.layers[2], c.expect_rho);
    auto row = row_of(100);
    EXPECT_EQ(row.Fields("NumIterations").value().as_long(), 1);
    const std::vector<float> iterations = run_blob_singles(row.Fields("IterationDefs").value());
    ASSERT_EQ(iterations.size(), 5U);
    EXPECT_FLOAT_EQ(row.Fields("Misfit").value().as_single(), iterations[0]);
    EXPECT_FLOAT_EQ(run_blob_singles(row.Fields("LayerDefs").value())[2], c.expect_rho);
  }
  // Without a stored final model the station is skipped.
  db().Execute("UPDATE [Station Inversions] SET NumLayers = 0");
  library_->calls.clear();
  EmRunParameters p = plain(1, 1);
  p.iFwd = 2;
  run(p);
  EXPECT_TRUE(library_->calls.empty());
}

TEST_F(EmRunDriverTest, ObservedDataModesRewriteTheReadingsAfterOneQuestion) {
  using kestrine::prompt::Answer;
  struct Case {
    int32_t mode;
    std::vector<int32_t> iterations_passed;
  };
  for (const Case& c : {Case{-1, {0, 0}}, Case{-2, {0, 0}}, Case{-3, {0, 10, 0, 10}}}) {
    SCOPED_TRACE(c.mode);
    library_->calls.clear();
    db().Execute("DELETE FROM [Station Inversions]");
    db().Execute(
        "UPDATE [Readings Data Table] SET ReadingData = ?, NumSamples = 6 WHERE "
        "ABS(PlotPoint - 100) < 0.1",
        {Value(em_blob(run_reading_decay(100)))});
    // The displayed copy of station 1 and its profile values.
    view::ViewState& view = view::view_state();
    view.current_level = 1;
    view.cell_reading_range.resize(1, 5, 2, -1);
    view.cell_reading_range(1, 1, 1) = 1;
    view.display_readings.assign(2, db::ReadingValues{});
    view.em_plot_point_values.assign(6, std::vector<double>(kRunWindows + 1, 0.0));
    const std::size_t audits = audit_rows().size();
    prompt_->queue_answer(Answer::Yes);
    EmRunParameters p = plain(1, 2);
    p.iFwd = c.mode;
    run(p);
    EXPECT_EQ(prompt_->unused_answers(), 0U);
    std::vector<int32_t> passed;
    for (const auto& call : library_->calls) passed.push_back(call.arrived.iterations);
    EXPECT_EQ(passed, c.iterations_passed);
    auto reading = db().OpenRecordset(
        "SELECT NumSamples, ReadingData FROM [Readings Data Table] WHERE ABS(PlotPoint - 100) "
        "< 0.1");
    EXPECT_EQ(reading.Fields(0).value().as_long(), kRunWindows);
    const std::vector<float> decay = run_blob_singles(reading.Fields(1).value());
    const std::vector<float> channels = run_blob_singles(row_of(100).Fields("Channels").value());
    for (int ch = 0; ch < kRunWindows; ++ch) {
      // The forward values: after -3's inversion they stand as its observed values.
      const float modelled = channels[8 * ch + (c.mode == -3 ? 4 : 5)];
      EXPECT_EQ(decay[ch], channels[8 * ch]);
      for (int v = 2; v <= 4; ++v) EXPECT_EQ(decay[v * kRunWindows + ch], modelled);
      // The unedited values stay.
      EXPECT_EQ(decay[5 * kRunWindows + ch], -5.0F);
      EXPECT_EQ(channels[8 * ch + 4] == channels[8 * ch + 5], c.mode == -2);
      EXPECT_FLOAT_EQ(view.display_readings[1].ReadingData.at(4, ch + 1), modelled);
      EXPECT_FLOAT_EQ(static_cast<float>(view.em_plot_point_values[1][ch + 1]), modelled);
    }
    EXPECT_EQ(audit_rows().size(), audits + 2);
    // Only the channels are stored in the row.
    EXPECT_EQ(row_of(100).Fields("NumIterations").value().as_long(), 0);
  }
  // Answered No, nothing is written and the run ends.
  const std::vector<float> before = run_reading_decay(300);
  prompt_->queue_answer(Answer::No);
  EmRunParameters p = plain(3, 4);
  p.iFwd = -1;
  run(p);
  EXPECT_TRUE(logged("The observed data were left unchanged"));
  auto reading = db().OpenRecordset(
      "SELECT ReadingData FROM [Readings Data Table] WHERE ABS(PlotPoint - 300) < 0.1");
  EXPECT_EQ(run_blob_singles(reading.Fields(0).value()), before);
}

TEST_F(EmRunDriverTest, AListRunTakesEachEntrysOptionsAndRemovesTheEntriesDone) {
  add_model(6, "M6", 2, 50.0F);
  struct Entry {
    double station;
    double scale;
    int32_t model;
  };
  for (const Entry& e : {Entry{200, 1, 5}, Entry{300.04, 4, 6}, Entry{999, 1, 5}})
    db().Execute(
        "INSERT INTO [Process Control Table] (Line, Station, TimeOffset, AmplitudeScale, "
        "RejectMisfitIncrease, ControlID, InitialModelID) VALUES ('L1', ?, 0, ?, 1, 1, ?)",
        {Value(e.station), Value(e.scale), Value(e.model)});
  int32_t act = 1;
  std::string line = "L1";
  get_inversion_control_list(act, line);
  ASSERT_EQ(process_control_list().process_list_count, 3);
  std::vector<int32_t> progress;
  on_yield_ = [&] {
    if (progress.empty() || progress.back() != em_run_state().panel.progress_value)
      progress.push_back(em_run_state().panel.progress_value);
  };
  EmRunParameters p = plain(1, 3);
  p.iOpt = 2;
  p.ControlID = 0;
  run(p);
  ASSERT_EQ(library_->calls.size(), 2U);
  EXPECT_FLOAT_EQ(library_->calls[1].arrived.error_floor[0], 0.5F * 4);
  EXPECT_EQ(library_->calls[1].arrived.layer_count, 2);
  EXPECT_EQ(row_of(300).Fields("InitialModelID").value().as_long(), 6);
  // The entry without a reading stays; the two run are gone.
  auto left = db().OpenRecordset("SELECT Station FROM [Process Control Table]");
  ASSERT_FALSE(left.IsEOF());
  EXPECT_DOUBLE_EQ(left.Fields(0).value().as_double(), 999);
  left.MoveNext();
  EXPECT_TRUE(left.IsEOF());
  // Progress counts list entries, not plot points.
  EXPECT_EQ(progress, (std::vector<int32_t>{0, 33, 67, 100}));
}

TEST_F(EmRunDriverTest, TheDecayGraphIsClearedEveryNthStationUnlessInBatch) {
  std::vector<bool> kept;
  EmRunServices services;
  services.redraw_decay_graph = [&](bool keep_curves) { kept.push_back(keep_curves); };
  const auto run = [&](EmRunParameters p) { run_emlayer_inversion_with(p, services); };
  EmRunParameters p = plain();
  p.iskip = 2;
  run(p);
  // The first draw, before any station, overlays the graph shown.
  EXPECT_EQ(kept, (std::vector<bool>{true, true, false, true, false, true}));
  kept.clear();
  // The run switches the window to the decay graph view and keeps it as the view shown.
  display::ListControl& views = display::display_controls().Combo_view;
  views.clear();
  for (const char* name : {"Plan", "Decay", "Data"}) views.add(name);
  views.select(0);
  view::view_state().display_view = 0;
  run(p);
  EXPECT_EQ(views.index(), 1);
  EXPECT_EQ(view::view_state().display_view, 1);
  views.clear();
  kept.clear();
  util::util_state().startup_command_line_running = true;
  run(p);
  util::util_state().startup_command_line_running = false;
  EXPECT_EQ(kept, std::vector<bool>{true});
}

// A run's values are its own: the same run made twice in one process, after runs of
// other kinds, stores the same rows and logs the same lines.
TEST_F(EmRunDriverTest, TwoRunsInOneProcessStoreTheSameRows) {
  struct Case {
    const char* name;
    int32_t fwd;
    int32_t prev;
    float threshold;
  };
  const auto rows = [&] {
    std::vector<std::vector<Value>> out;
    auto r = db().OpenRecordset(
        "SELECT Line, Station, ControlID, InitialModelID, NumIterations, Misfit, TotalTime, "
        "IterationDefs, NumLayers, LayerDefs, NumComponents, Channels FROM [Station Inversions] "
        "ORDER BY Station, ControlID");
    for (; !r.IsEOF(); r.MoveNext()) {
      std::vector<Value>& row = out.emplace_back();
      for (int i = 0; i < r.FieldCount(); ++i) row.push_back(r.Fields(i).value());
    }
    return out;
  };
  for (const Case& c : {Case{"plain", kInvert, 0, 0}, Case{"progressive, tested", kInvert, 1, 5},
                        Case{"progressive, untested", kInvert, 1, 0},
                        Case{"forward from the initial model", kForwardInitial, 0, 0}}) {
    SCOPED_TRACE(c.name);
    std::vector<std::vector<Value>> stored[2];
    std::string logs[2];
    std::size_t calls[2];
    for (int i = 0; i < 2; ++i) {
      db().Execute("DELETE FROM [Station Inversions]");
      library_->calls.clear();
      EmRunParameters p = plain();
      p.iFwd = c.fwd;
      p.iPrev = c.prev;
      p.prevMisfitThreshold = c.threshold;
      run(p);
      stored[i] = rows();
      logs[i] = log();
      calls[i] = library_->calls.size();
    }
    ASSERT_EQ(stored[0].size(), 5U);
    EXPECT_EQ(stored[1], stored[0]);
    EXPECT_EQ(logs[1], logs[0]);
    EXPECT_EQ(calls[1], calls[0]);
    EXPECT_TRUE(logs[0].ends_with("\r\nAll stations inverted")) << logs[0];
  }
}

TEST_F(EmRunDriverTest, EachPairIsBuiltFromItsOwnReading) {
  add_control(2, "C2", 1, 2, 2, "1 1 1 2", 10);
  add_receiver(2, kRunWindows, 0.25F);
  // Station 100's second pair: the reading of Tx 1 and Rx 2, with other values.
  db().Execute("UPDATE [Readings Data Table] SET RxID = 1");
  add_tem_reading(100, 1, 2);
  db().Execute("UPDATE [Readings Data Table] SET ReadingData = ? WHERE RxID = 2",
               {Value(em_blob(run_reading_decay(7)))});
  EmRunParameters p = plain(1, 1);
  p.ControlID = 2;
  run(p);
  ASSERT_EQ(library_->calls.size(), 1U);
  const auto& data = library_->calls[0].arrived.station_data;
  ASSERT_EQ(data.size(), 2U * kRunWindows * 8);
  EXPECT_FLOAT_EQ(data[4], 100.0F);
  EXPECT_FLOAT_EQ(data[8 * kRunWindows + 4], 7.0F);
  auto row = row_of(100);
  EXPECT_TRUE(row.IsEOF());
  auto row2 = db().OpenRecordset(
      "SELECT NumChannels, NumComponents FROM [Station Inversions] "
      "WHERE ControlID = 2");
  EXPECT_EQ(run_blob_longs(row2.Fields(0).value()),
            (std::vector<int32_t>{kRunWindows, kRunWindows}));
  EXPECT_EQ(row2.Fields(1).value().as_long(), 2);
}

TEST_F(EmRunDriverTest, RecordsBeyondTheFixedLimitsEndTheRun) {
  add_model(7, "M7", 300, 1.0F);
  struct Case {
    const char* name;
    std::function<void(EmRunParameters&)> change;
    const char* message;
  };
  const std::vector<Case> cases{
      {"short decay",
       [this](EmRunParameters&) {
         db().Execute("UPDATE [Readings Data Table] SET NumSamples = 4 WHERE PlotPoint = 100");
       },
       "holds 4 windows; its receiver has 6 channels"},
      // The control as loaded names a fifth receiver.
      {"pair member",
       [this](EmRunParameters&) {
         ASSERT_EQ(load_control(1), 0);
         state().control.TxRxPairs[0][1] = 5;
       },
       "names receiver 5"},
      {"layers", [](EmRunParameters& p) { p.InitialModelID = 7; }, "300 layers; 256 are possible"},
      {"iterations",
       [this](EmRunParameters&) { library_->script.push_back({.iterations_done = 257}); },
       "returned 257 iterations"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db().Execute("DELETE FROM [Station Inversions]");
    EmRunParameters p = plain(1, 1);
    c.change(p);
    run(p);
    EXPECT_TRUE(logged(std::string("An error occurred while running the inversions: ")));
    EXPECT_TRUE(logged(c.message));
    EXPECT_FALSE(logged("All stations inverted"));
    library_->script.clear();
    state().control.TxRxPairs[0][1] = 1;
    db().Execute("UPDATE [Readings Data Table] SET NumSamples = 6");
  }
}

TEST_F(EmRunDriverTest, StoredBlobsShorterThanTheControlAreReadOnlyAsFarAsTheyGo) {
  run(plain(1, 1));
  db().Execute(
      "UPDATE [Station Inversions] SET TxStationConfig = ?, RxStationConfig = ?, "
      "Channels = ?",
      {Value(em_blob({9, 8})), Value(em_blob({})), Value(em_blob({0.2F, 0.05F, 1, 1}))});
  library_->calls.clear();
  run(plain(1, 1));
  ASSERT_EQ(library_->calls.size(), 1U);
  const auto& arrived = library_->calls[0].arrived;
  EXPECT_FLOAT_EQ(arrived.tx_offset_x[0], 9);
  EXPECT_FLOAT_EQ(arrived.tx_offset_z[0], 0);
  EXPECT_FLOAT_EQ(arrived.rx_offset_x[0], 0);
  EXPECT_FLOAT_EQ(arrived.station_data[0], 0.2F);
  EXPECT_FLOAT_EQ(arrived.station_data[8], 0);
}

TEST_F(EmRunDriverTest, ReadingsComeFromTheNodeOnShowAndTheLineIsBound) {
  const std::string quoted = "L'1";
  db().Execute("UPDATE [Readings Data Table] SET TxLine = ?", {Value(quoted)});
  EmRunParameters p = plain(1, 1);
  p.CurrentLine = quoted;
  run(p);
  EXPECT_EQ(row_of(100).Fields("Line").value().as_text(), quoted);
  // Another node's readings are not this line's stations.
  db::current_reading_dataset().node_id = add_node("Other");
  p = plain(2, 2);
  p.CurrentLine = quoted;
  run(p);
  EXPECT_TRUE(logged("There is no reading for station 200; skipped"));
  EXPECT_EQ(station_rows(), 1);
}

TEST_F(EmRunDriverTest, StationRowsAreFoundByKeyAndTheRangeIsBounded) {
  run(plain(3, 0));
  EXPECT_EQ(station_rows(), 3);
  run(plain(1, 99));
  EXPECT_EQ(station_rows(), 5);
  EXPECT_EQ(library_->calls.size(), 8U);
  // A station without its reading gets no row.
  db().Execute("DELETE FROM [Station Inversions]");
  db().Execute("DELETE FROM [Readings Data Table] WHERE ABS(PlotPoint - 200) < 0.1");
  run(plain(0, 3));
  EXPECT_EQ(station_rows(), 2);
  EXPECT_TRUE(logged("There is no reading for station 200; skipped"));
}

TEST_F(EmRunDriverTest, PauseAndStopTakeEffectAfterTheStation) {
  struct Case {
    int32_t request;
    std::optional<kestrine::prompt::Answer> answer;
    const char* ending;
    std::size_t calls;
  };
  using kestrine::prompt::Answer;
  for (const Case& c :
       {Case{1, {}, "Inversion paused", 3U}, Case{-1, Answer::No, "All stations inverted", 5U},
        Case{-1, Answer::Yes, "Inversion terminated", 3U}}) {
    SCOPED_TRACE(c.ending);
    db().Execute("DELETE FROM [Station Inversions]");
    library_->calls.clear();
    reset_em_run_state();
    if (c.answer) prompt_->queue_answer(*c.answer);
    const int32_t request = c.request;
    on_yield_ = [this, request] {
      if (library_->calls.size() == 3U && em_run_state().panel.progress_value < 60)
        em_run_state().em_run_state = request;
    };
    run(plain());
    EXPECT_TRUE(logged(c.ending)) << log();
    EXPECT_EQ(library_->calls.size(), c.calls);
    EXPECT_EQ(prompt_->unused_answers(), 0U);
  }
  const EmRunState& state = em_run_state();
  EXPECT_FALSE(state.panel.stop_visible[0]);
  EXPECT_FALSE(state.panel.skip_visible);
  reset_em_run_state();
  db().Execute("DELETE FROM [Station Inversions]");
  on_yield_ = [] {
    if (view::view_state().current_plot_point == 3 && em_run_state().em_run_state == 0 &&
        em_run_state().em_resume_station == 0)
      em_run_state().em_run_state = 1;
  };
  run(plain());
  EXPECT_EQ(em_run_state().em_resume_station, 4);
  EXPECT_EQ(em_run_state().panel.stop_caption[1], "Resume");
}

TEST_F(EmRunDriverTest, ARunAskedForDuringARunIsRefused) {
  int nested = 0;
  on_yield_ = [&] {
    if (nested++ == 3) {
      const std::size_t calls = library_->calls.size();
      const std::string before = log();
      run(plain());
      EXPECT_EQ(library_->calls.size(), calls);
      EXPECT_EQ(log(), before);
    }
  };
  run(plain());
  EXPECT_EQ(station_rows(), 5);
  EXPECT_FALSE(em_run_state().run_active);
}

TEST_F(EmRunDriverTest, APausedListRunResumesAtItsNextEntryWithItsOwnOptions) {
  add_control(2, "C2", 1, 1, 1, "1 1", 10);
  load_list({100, 300, 500}, 2);
  bool asked = false;
  on_yield_ = [&] {
    if (!asked && library_->calls.size() == 1U) {
      asked = true;
      em_run_state().em_run_state = 1;
    }
  };
  EmRunParameters p = plain(1, 3);
  p.iOpt = 2;
  run(p);
  EXPECT_TRUE(logged("Inversion paused"));
  ASSERT_EQ(library_->calls.size(), 1U);
  EmRunState& state = em_run_state();
  ASSERT_TRUE(state.paused_run);
  EXPECT_EQ(state.panel.stop_caption[1], "Resume");

  // Resume inverts the list's remaining entries under the list's control, and no
  // station that is not listed.
  command_stop_emlayer(1);
  EXPECT_EQ(library_->calls.size(), 3U);
  EXPECT_TRUE(logged("All stations inverted"));
  auto rows =
      db().OpenRecordset("SELECT Station, ControlID FROM [Station Inversions] ORDER BY Station");
  std::vector<double> stations;
  for (; !rows.IsEOF(); rows.MoveNext()) {
    stations.push_back(rows.Fields(0).value().as_double());
    EXPECT_EQ(rows.Fields(1).value().as_long(), 2);
  }
  EXPECT_EQ(stations, (std::vector<double>{100, 300, 500}));
  EXPECT_EQ(db().OpenRecordset("SELECT COUNT(*) FROM [Process Control Table]")
                .Fields(0)
                .value()
                .as_long(),
            0);
}

TEST_F(EmRunDriverTest, APauseAfterTheLastStationLeavesNothingToResume) {
  struct Case {
    const char* name;
    bool list;
  };
  for (const Case& c : {Case{"line", false}, Case{"list", true}}) {
    SCOPED_TRACE(c.name);
    reset_em_run_state();
    library_->calls.clear();
    db().Execute("DELETE FROM [Station Inversions]");
    EmRunParameters p = plain(4, 5);
    if (c.list) {
      load_list({400, 500}, 1);
      p = plain(1, 2);
      p.iOpt = 2;
    }
    on_yield_ = [this] {
      if (library_->calls.size() == 2U && em_run_state().em_resume_station == 0)
        em_run_state().em_run_state = 1;
    };
    run(p);
    ASSERT_TRUE(logged("Inversion paused"));
    on_yield_ = nullptr;
    command_stop_emlayer(1);
    EXPECT_EQ(library_->calls.size(), 2U);
    EXPECT_TRUE(logged("All stations inverted")) << log();
  }
}

TEST_F(EmRunDriverTest, StopAnsweredNoLeavesTheRunStoppableAndNoSecondRunStarts) {
  add_control(2, "C2", 1, 1, 1, "1 1", 10);
  view::view_state().current_node = 1;
  view::view_state().selected_tx_lines[0] = "L1";
  menu_run_emlayer_inversion(kRunPlain);
  EmRunState& state = em_run_state();
  state.panel.stop_caption[0] = "Stop";
  std::string caption_after_no;
  int stage = 0;
  on_yield_ = [&] {
    if (stage == 0 && library_->calls.size() == 2U) {
      stage = 1;
      command_stop_emlayer(0);
      EXPECT_EQ(state.panel.stop_caption[0], "Start");
      // The caption left by Stop starts nothing inside the run.
      command_stop_emlayer(0);
      menu_emlayer_run_forward_model(0);
    } else if (stage == 1 && state.em_run_state == 0) {
      stage = 2;
      caption_after_no = state.panel.stop_caption[0];
    }
  };
  prompt_->queue_answer(kestrine::prompt::Answer::No);
  EmRunParameters p = plain();
  run(p);
  EXPECT_EQ(caption_after_no, "Stop");
  EXPECT_EQ(library_->calls.size(), 5U);
  EXPECT_EQ(station_rows(), 5);
  EXPECT_EQ(prompt_->unused_answers(), 0U);
  EXPECT_TRUE(logged("All stations inverted"));
}

}  // namespace
}  // namespace orvex::eminv::testing
