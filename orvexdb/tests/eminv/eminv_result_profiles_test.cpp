// The inversion result display's line: hidden without results, the merge of stored
// stations with the plot points, the kept copies, the misfit and elevation profiles and
// the graphs' point selection.
#include "eminv_result_display_test_support.h"

#include "eminv/result_display/em_result_graphs.h"
#include "eminv/result_display/em_station_results.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace orvex::eminv::testing {
namespace {

using processing::FormControl;

constexpr FormControl kEmControls[] = {FormControl::qzGraph_inversion_RMS,
                                       FormControl::qzGraph_EM_profile,
                                       FormControl::Picture_EM_model, FormControl::VScroll_EM_scale,
                                       FormControl::Check_EM_inversion_config};

class EmResultProfiles : public EmResultDisplayTest {
 protected:
  // Rows at 100, 200 and 400 of plot points 100 to 500 (current 2).
  void three_rows() {
    plot_points({100, 200, 300, 400, 500}, 2);
    store({.station = 100, .misfit = 1.5f, .dtm = 100, .heliz = 30});
    store({.station = 200.04, .misfit = 2.5f, .dtm = 110, .heliz = 35});
    store({.station = 400, .misfit = 4.5f, .dtm = 90, .heliz = 40});
    // Another line's station at 300 is not this line's.
    store({.station = 300, .misfit = 9, .line = "L2"});
  }
  std::string table_digest() {
    auto rs = db().OpenRecordset(
        "SELECT COUNT(*), SUM(Station), SUM(Misfit), SUM(NumLayers) FROM [Station Inversions]");
    std::string d;
    for (int i = 0; i < 4; ++i) d += rs.Fields(i).value().as_text() + ";";
    return d;
  }
};

TEST_F(EmResultProfiles, ALineWithoutResultsHidesTheDisplayAndChangesNothing) {
  plot_points({100, 200}, 1);
  store({.station = 100, .line = "L2"});
  const std::string before = table_digest();
  st().model_strip[current_model_slot].layer_count = 3;
  v().em_inversion_config_open = true;
  show();
  for (FormControl c : kEmControls) EXPECT_FALSE(shown(c));
  EXPECT_EQ(form_.unloads, 1);
  EXPECT_EQ(st().model_strip[current_model_slot].layer_count, 0);
  EXPECT_FALSE(rms_.called("RegisterData"));
  EXPECT_FALSE(profile_.called("RegisterData"));
  EXPECT_EQ(st().current_result_id, -1);
  EXPECT_EQ(n_series_, 0);
  EXPECT_EQ(table_digest(), before);
  EXPECT_TRUE(shown_messages().empty());
}

TEST_F(EmResultProfiles, StoredStationsMergeWithThePlotPoints) {
  three_rows();
  show();
  for (FormControl c : kEmControls) EXPECT_TRUE(shown(c));
  for (FormControl c : {FormControl::Grid_station_values, FormControl::Grapher_res,
                        FormControl::Grapher_mx, FormControl::Grapher_electrodes})
    EXPECT_FALSE(shown(c));
  EXPECT_EQ(n().inversion_misfit, (std::vector<float>{0, 1.5f, 2.5f, -999, 4.5f, -999}));
  const auto& g = n().inversion_station_values;
  // East, North, DTM, DTM + HeliZ, DTM + the transmitter's Z offset.
  EXPECT_EQ(g[2], (std::array<float, 6>{0, 1234.56f, 7654.32f, 110, 145, 135}));
  EXPECT_EQ(g[3], (std::array<float, 6>{0, -99999, -99999, -99999, -99999, -99999}));
  EXPECT_EQ(g[4][4], 130);
  // The graphs do not draw plot points without a result.
  const display::GraphTable& m = rms_.data;
  ASSERT_EQ(m.rows(), 6);
  EXPECT_EQ(m.at(0, 0), 1.0);
  EXPECT_EQ(m.at(0, 3), 300);
  EXPECT_EQ(m.at(1, 3), graph_missing_value);
  EXPECT_EQ(m.at(1, 5), graph_missing_value);
  EXPECT_EQ(m.at(1, 4), 4.5);
  for (int32_t c = 1; c <= 3; ++c) EXPECT_EQ(profile_.data.at(c, 3), graph_missing_value);
  EXPECT_EQ(profile_.data.at(3, 1), 125);
  EXPECT_EQ(ndat_, 3);
  EXPECT_EQ(rms_.axes[display::GraphAxis::XMin], -100);
  EXPECT_EQ(rms_.axes[display::GraphAxis::XMax], 700);
}

TEST_F(EmResultProfiles, ATransmitterConfigurationOfFewerThanThreeValuesLeavesItsElevationOut) {
  plot_points({100, 200}, 0);
  store({.station = 100, .dtm = 50, .tx_config = {1.0f, 2.0f}});
  store({.station = 200, .dtm = 60, .heliz = 20});
  show();
  const auto& g = n().inversion_station_values;
  EXPECT_EQ(g[1][4], 80);
  EXPECT_EQ(g[1][5], -99999);
  EXPECT_EQ(profile_.data.at(3, 1), graph_missing_value);
  EXPECT_EQ(profile_.data.at(3, 2), 85);
  EXPECT_TRUE(shown_messages().empty());
}

TEST_F(EmResultProfiles, KeptCopiesServeWhileTheGraphStaysShown) {
  three_rows();
  show();
  store({.station = 300, .misfit = 3.5f});
  show();
  EXPECT_EQ(n().inversion_misfit[3], -999) << "read again while shown";
  EXPECT_TRUE(rms_.called("RegisterData"));
  form_.set_visible(FormControl::qzGraph_inversion_RMS, false);
  show();
  EXPECT_EQ(n().inversion_misfit[3], 3.5f);
  EXPECT_TRUE(shown(FormControl::qzGraph_inversion_RMS));
}

TEST_F(EmResultProfiles, MisfitAxis) {
  struct Case {
    const char* what;
    std::vector<float> misfits;
    double y_max;
    int32_t ndat;
  } cases[] = {
      {"all zeros", {0, 0, 0}, 5, 0},
      {"none above 0", {-999, 0}, 5, 0},
      {"eleven 1s and one 100", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 100}, 37, 12},
      {"ten values: the largest", {1, 1, 1, 1, 1, 1, 1, 1, 1, 100}, 100, 10},
      {"small values", {2, 3}, 5, 2},
      {"missing points do not count", {-999, 8, -999}, 8, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MisfitAxis axis = misfit_axis(c.misfits);
    EXPECT_DOUBLE_EQ(axis.y_max, c.y_max);
    EXPECT_EQ(axis.ndat, c.ndat);
  }
}

TEST_F(EmResultProfiles, TheCurrentPlotPointIsMarkedOnBothGraphs) {
  three_rows();
  show();
  ASSERT_EQ(rms_.lines.size(), 1u);
  const auto& l = rms_.lines[0];
  EXPECT_EQ(std::vector<double>({l.x1, l.y1, l.x2, l.y2}), std::vector<double>({200, 0, 200, 5}));
  EXPECT_EQ(l.colour, 0xFF0000);
  EXPECT_EQ(l.width, 2);
  ASSERT_EQ(rms_.options.size(), 1u);
  const auto& o = rms_.options[0];
  EXPECT_EQ(std::vector<int32_t>({o.group, o.series, o.colour, o.marker, o.selectable}),
            std::vector<int32_t>({1, 1, 0, 0, 1}));
  EXPECT_EQ(o.legend, "");
  EXPECT_EQ(rms_.chart_type, 1);
  ASSERT_EQ(profile_.options.size(), 3u);
  EXPECT_EQ(profile_.options[0].colour, 0);
  EXPECT_EQ(profile_.options[1].colour, 0x00FF00);
  EXPECT_EQ(profile_.options[2].colour, 0x0000FF);
  ASSERT_EQ(profile_.lines.size(), 1u);
  EXPECT_EQ(profile_.lines[0].x1, 200);
  EXPECT_FLOAT_EQ(static_cast<float>(profile_.lines[0].y1), zmin_);
}

TEST_F(EmResultProfiles, ElevationAxisOverRealValuesOnly) {
  using G = std::array<float, 6>;
  constexpr float kNone = -99999;
  struct Case {
    const char* what;
    std::vector<G> geometry;
    float zstep, zmin, zmax;
  } cases[] = {
      {"terrain, sensor and transmitter",
       {{0, 0, 0, 100, 130, 125}, {0, 0, 0, 90, 120, 115}},
       40,
       82,
       138},
      {"a flat line spans at least 10", {{0, 0, 0, 50, 50, 50}}, 10, 48, 52},
      {"a point without a result takes no part",
       {{0, 0, 0, 100, 130, 125}, {0, kNone, kNone, kNone, kNone, kNone}},
       30,
       94,
       136},
      {"a missing transmitter elevation alone", {{0, 0, 0, 100, 120, kNone}}, 20, 96, 124},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ElevationAxis axis = elevation_axis(c.geometry);
    EXPECT_FLOAT_EQ(axis.zstep, c.zstep);
    EXPECT_FLOAT_EQ(axis.zmin, c.zmin);
    EXPECT_FLOAT_EQ(axis.zmax, c.zmax);
  }
}

TEST_F(EmResultProfiles, ElevationOutputsComeFromTheDrawnProfile) {
  three_rows();
  show();
  // DTM 90..110, sensor up to 145, transmitter 125: 90 to 145.
  EXPECT_FLOAT_EQ(zstep_, 55);
  EXPECT_FLOAT_EQ(zmin_, 79);
  EXPECT_FLOAT_EQ(zmax_, 156);
  EXPECT_EQ(profile_.axes[display::GraphAxis::YMin], zmin_);
  EXPECT_EQ(profile_.axes[display::GraphAxis::YMax], zmax_);
}

TEST_F(EmResultProfiles, APickedPointBecomesCurrentAndShowsTheDecayGraph) {
  display::ListControl& view = display::display_controls().Combo_view;
  for (const char* entry : {"Plan", "Decay", "Data"}) view.add(entry);
  int32_t clicks = 0;
  view.on_click = [&] { ++clicks; };
  bool graph_valid_at_redraw = true;
  int32_t redraws = 0;
  display::DisplayRedraw redraw;
  redraw.display_repeat_graph = [&] {
    ++redraws;
    graph_valid_at_redraw = v().decay_graph_valid;
  };
  v().decay_graph_valid = true;
  v().display_view = 0;
  em_result_point_selected(4, redraw);
  EXPECT_EQ(v().current_plot_point, 4);
  EXPECT_EQ(redraws, 1);
  EXPECT_FALSE(graph_valid_at_redraw);
  EXPECT_EQ(view.index(), 1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(v().display_view, 1);
}

TEST_F(EmResultProfiles, PlotPointsMatchStationsWrittenWithOneDecimal) {
  struct Case {
    double plot_point, station;
    bool match;
  } cases[] = {{100, 100.05, true},
               {100, 100.15, false},
               // The plot point is taken as written with one decimal, 100.0.
               {100.04, 100.12, false},
               {99.96, 100.09, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.plot_point) + " and " + std::to_string(c.station));
    std::vector<float> misfit;
    std::vector<std::array<float, 6>> geometry;
    const double points[] = {c.plot_point};
    const StoredStation stations[] = {{.station = c.station, .misfit = 7}};
    merge_station_results(points, stations, misfit, geometry);
    EXPECT_EQ(misfit[1], c.match ? 7.0f : missing_misfit);
  }
}

}  // namespace
}  // namespace orvex::eminv::testing
