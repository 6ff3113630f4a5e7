// The inversion result display's current station: its result loaded into the EM
// records, the model strip of it and its neighbours, and the configuration window.
#include "eminv_result_display_test_support.h"

#include "eminv/result_display/em_model_strip.h"
#include "../support/rainbow_colour.h"
#include "util/runtime/program_preferences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace orvex::eminv::testing {
namespace {

constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kBlack = 0;

class EmResultModel : public EmResultDisplayTest {
 protected:
  // The library's rainbow colour of t, each component x 255 to the nearest, halves even.
  static int32_t rainbow(float t) { return orvex::testing::library_rainbow_colour(t); }
  static util::ProgramPreferences& prefs() { return util::program_preferences(); }
  // Five plot points 100..500, each with a one-layer model of resistivity 10 * index.
  void five_stations(int32_t current) {
    plot_points({100, 200, 300, 400, 500}, current);
    for (int32_t i = 1; i <= 5; ++i)
      ids_.push_back(store({.station = 100.0 * i, .layers = {{0, 10.0f * i}}}));
  }
  // The colour of column s (0..4) at depth row y.
  static int32_t column(int32_t s, int y = 150) { return pixel(50 + 100 * s, y); }
  // Colour of a resistivity on the default range 1..100.
  static int32_t linear(float res) { return rainbow((res - 1) / 99); }

  std::vector<int32_t> ids_;
};

TEST_F(EmResultModel, TheCurrentStationsResultIsLoaded) {
  five_stations(3);
  show();
  EXPECT_EQ(n_series_, 1);
  EXPECT_TRUE(do_inv_);
  EXPECT_EQ(st().current_result_id, ids_[2]);
  EXPECT_EQ(st().current_control_id, 1);
  EXPECT_EQ(st().current_result_iterations, 5);
  const EMStationData& d = em_inversion_state().station_data;
  ASSERT_EQ(d.values.size(), 16u);
  EXPECT_EQ(d.values[0], 3000);
  EXPECT_EQ(d.values[15], 3015);
  EXPECT_EQ(em_inversion_state().receivers.NumChannels[0], 2);
  // The table is dimensioned again only when its counts change.
  const float* table = d.values.data();
  v().current_plot_point = 4;
  show();
  EXPECT_EQ(em_inversion_state().station_data.values.data(), table);
  EXPECT_EQ(em_inversion_state().station_data.values[0], 4000);
  EXPECT_TRUE(shown_messages().empty());
}

TEST_F(EmResultModel, WithoutAUsableResultTheStripKeepsItsImage) {
  plot_points({100, 200, 300}, 1);
  const int32_t first = store({.station = 100});
  store({.station = 200, .iterations = -1});
  show();
  ASSERT_EQ(st().current_result_id, first);
  const QImage before = st().model_picture;
  for (int32_t current : {2, 3}) {
    SCOPED_TRACE(current);
    v().current_plot_point = current;
    show();
    EXPECT_EQ(st().current_result_id, -1);
    EXPECT_EQ(n_series_, 0);
    EXPECT_FALSE(do_inv_);
    EXPECT_EQ(st().model_picture, before);
  }
}

TEST_F(EmResultModel, DepthZoomFollowsTheScrollBar) {
  struct Case {
    int32_t scroll;
    float scale;
    int boundary_row;  // where the layer top at 50 m is drawn
  } cases[] = {{0, 1, 50}, {1, 2, 100}, {-1, 0.5f, 25}};
  plot_points({100}, 1);
  store({.station = 100, .layers = {{0, 10}, {50, 80}}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scroll);
    st().VScroll_EM_scale = c.scroll;
    show();
    EXPECT_FLOAT_EQ(st().vertical_scale, c.scale);
    EXPECT_EQ(column(2, c.boundary_row), kBlack);
    EXPECT_EQ(column(2, c.boundary_row - 2), linear(10));
    EXPECT_EQ(column(2, c.boundary_row + 2), linear(80));
  }
}

TEST_F(EmResultModel, NeighboursFillTheOuterColumnsAtBothEndsOfTheLine) {
  struct Case {
    int32_t current;
    std::array<float, 5> resistivities;  // per column
  } cases[] = {{1, {10, 10, 10, 20, 30}}, {3, {10, 20, 30, 40, 50}}, {5, {30, 40, 50, 50, 50}}};
  five_stations(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    v().current_plot_point = c.current;
    show();
    for (int32_t s = 0; s < 5; ++s) EXPECT_EQ(column(s), linear(c.resistivities[s])) << s;
  }
}

TEST_F(EmResultModel, ANeighbourWithoutLayersLeavesItsColumnEmpty) {
  plot_points({100, 200}, 1);
  store({.station = 100, .layers = {{0, 50}}});
  store({.station = 200, .layers = {}});
  show();
  EXPECT_EQ(column(2), linear(50));
  EXPECT_EQ(column(3), kWhite);
  EXPECT_EQ(st().model_strip[3].layer_count, 0);
}

TEST_F(EmResultModel, LayerColoursFollowTheRangeAndDisplayOptions) {
  struct Case {
    const char* what;
    std::pair<double, double> range;
    int32_t conductivity, logarithmic;
    float resistivity, t;
  } cases[] = {
      {"stored range", {10, 1010}, 0, 0, 260, 0.25f},
      {"minimum not below maximum: 1 to 100", {5, 5}, 0, 0, 50.5f, 0.5f},
      {"below the range", {1, 100}, 0, 0, 0.5f, 0},
      {"above the range", {1, 100}, 0, 0, 500, 1},
      {"conductivity over 0.01 to 1", {1, 100}, 1, 0, 2, (0.5f - 0.01f) / 0.99f},
      {"logarithm", {1, 100}, 0, 1, 10, 0.5f},
      {"logarithm of conductivity", {0, 0}, 1, 1, 10, 0.5f},
  };
  plot_points({100}, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db().Execute("DELETE FROM [Station Inversions]");
    store({.station = 100, .layers = {{0, c.resistivity}}});
    prefs().colour_ranges[1] = c.range;
    prefs().DisplayResAsConductivitiy = c.conductivity;
    prefs().DisplayLogRes = c.logarithmic;
    show();
    EXPECT_EQ(column(2), rainbow(c.t));
  }
}

TEST_F(EmResultModel, ALayerWithoutAConductivityOrLogarithmIsLeftUnpainted) {
  struct Case {
    const char* what;
    int32_t conductivity, logarithmic;
    float resistivity;
  } cases[] = {{"0 as conductivity", 1, 0, 0}, {"-5 as logarithm", 0, 1, -5}};
  plot_points({100}, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db().Execute("DELETE FROM [Station Inversions]");
    const int32_t id = store({.station = 100, .layers = {{0, 10}, {50, c.resistivity}, {100, 10}}});
    prefs().DisplayResAsConductivitiy = c.conductivity;
    prefs().DisplayLogRes = c.logarithmic;
    show();
    EXPECT_EQ(st().current_result_id, id) << "the result is loaded";
    EXPECT_EQ(column(2, 75), kWhite);
    EXPECT_EQ(column(2, 50), kBlack) << "its top line is drawn";
    EXPECT_NE(column(2, 25), kWhite);
    EXPECT_NE(column(2, 150), kWhite);
    EXPECT_TRUE(shown_messages().empty());
  }
}

TEST_F(EmResultModel, AStripSlotHoldsAtMost256Layers) {
  plot_points({100}, 1);
  std::vector<std::pair<float, float>> layers;
  for (int32_t j = 0; j < 300; ++j) layers.push_back({static_cast<float>(j), 10});
  store({.station = 100, .layers = layers});
  show();
  EXPECT_EQ(st().model_strip[current_model_slot].layer_count, 256);
  EXPECT_EQ(st().model_strip[current_model_slot].layers.back()[0], 255);
}

TEST_F(EmResultModel, ShortStoredColumnsAreReportedAndLoadNothing) {
  struct Case {
    const char* what;
    const char* sql;
    const char* column;
  } cases[] = {
      {"layers", "UPDATE [Station Inversions] SET NumLayers = 3", "LayerDefs"},
      {"channels", "UPDATE [Station Inversions] SET Channels = NULL", "Channels"},
      {"channel counts", "UPDATE [Station Inversions] SET NumChannels = NULL", "NumChannels"},
  };
  plot_points({100}, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db().Execute("DELETE FROM [Station Inversions]");
    const int32_t id = store({.station = 100, .layers = {{0, 10}}});
    db().Execute(c.sql);
    prompt_->clear();
    st().model_strip[current_model_slot] = ModelSlot{};
    show();
    ASSERT_EQ(shown_messages().size(), 1u);
    const std::string expected = "An error occurred while displaying the EM error profile: The " +
                                 std::string(c.column) + " data of the row with ID " +
                                 std::to_string(id) + " in [Station Inversions] is shorter";
    EXPECT_EQ(shown_messages()[0].rfind(expected, 0), 0u) << shown_messages()[0];
    EXPECT_EQ(st().current_result_id, -1);
    EXPECT_EQ(st().model_strip[current_model_slot].layer_count, 0);
  }
}

class EmResultConfig : public EmResultModel {
 protected:
  void SetUp() override {
    EmResultModel::SetUp();
    st().controls.config_window = &window_;
    st().Check_EM_inversion_config = true;
  }
  EmResultConfigWindow window_;
};

TEST_F(EmResultConfig, TheWindowShowsTheCurrentStation) {
  add_model(7, "second", 1, 0);
  add_model(4, "first", 1, 0);
  five_stations(2);
  show();
  using B = ConfigBox;
  EXPECT_EQ(window_.text(B::Text_line), "L1");
  EXPECT_EQ(window_.text(B::Text_station), "200");
  EXPECT_EQ(window_.text(B::Text_east), "1234.6");
  EXPECT_EQ(window_.text(B::Text_north), "7654.3");
  EXPECT_EQ(window_.text(B::Text_DTM), "100.0");
  EXPECT_EQ(window_.text(B::Text_HeliZ), "30.0");
  EXPECT_EQ(window_.text(B::Text_controlID), "1");
  EXPECT_EQ(window_.text(B::Text_modelID), "2");
  EXPECT_EQ(window_.text(B::Text_TXoffset, 0), "1.5");
  EXPECT_EQ(window_.text(B::Text_TXoffset, 1), "-2.25");
  EXPECT_EQ(window_.text(B::Text_TXoffset, 2), "25");
  EXPECT_EQ(window_.text(B::Text_RXoffset, 2), "12.5");
  EXPECT_EQ(window_.text(B::Text_RX_error), "0.5000");
  EXPECT_FLOAT_EQ(error_floor_, 0.5f);
  ASSERT_EQ(window_.models.size(), 3u);
  EXPECT_EQ(window_.models[0].text, "Do not change the initial model");
  EXPECT_EQ(window_.models[0].data, -1);
  EXPECT_EQ(window_.models[1].text, "second");
  EXPECT_EQ(window_.models[1].data, 7);
  EXPECT_EQ(window_.models[2].text, "first");
  EXPECT_EQ(window_.calls,
            (std::vector<std::string>{"show", "models 0", "max 5", "display_inversion_model",
                                      "display_EM_decay", "value 2"}));
}

TEST_F(EmResultConfig, WithoutTheFirstReceiverTheErrorBoxIsLeftAlone) {
  db().Execute("DELETE FROM [EM Receivers] WHERE ID = 1");
  plot_points({100}, 1);
  store({.station = 100});
  error_floor_ = 3;
  show();
  EXPECT_EQ(error_floor_, 0);
  EXPECT_EQ(window_.text(ConfigBox::Text_RX_error), "(unset)");
}

TEST_F(EmResultConfig, UntickedOrWithoutAStationTheWindowIsLeftAlone) {
  plot_points({100, 200}, 2);
  store({.station = 100});
  show();
  EXPECT_TRUE(window_.calls.empty()) << "no row at the current plot point";
  st().Check_EM_inversion_config = false;
  v().current_plot_point = 1;
  show();
  EXPECT_TRUE(window_.calls.empty());
}

TEST_F(EmResultConfig, TheInvConfBoxRedrawsTheDecayGraph) {
  int redraws = 0;
  display::DisplayRedraw redraw;
  redraw.display_repeat_graph = [&] { ++redraws; };
  for (bool checked : {false, true}) {
    SCOPED_TRACE(checked);
    v().decay_graph_valid = true;
    Check_EM_inversion_config_Click(checked, redraw);
    EXPECT_EQ(st().Check_EM_inversion_config, checked);
    EXPECT_FALSE(v().decay_graph_valid);
  }
  EXPECT_EQ(redraws, 2);
}

}  // namespace
}  // namespace orvex::eminv::testing
