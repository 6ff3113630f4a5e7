// The line-statistics crossplot's program-wide state: the choices of the run and the
// points last plotted. Its three flags (window open, plot valid, point selected) are the
// display state's line_stats_open, crossplot_current and crossplot_point_current, which
// the main display reads and clears.
#pragma once

#include "display/graph_api.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace orvex::display {

// The quantities of the two axis lists, in list order.
enum CrossplotQuantity : int32_t {
  kQuantityRho = 0,
  kQuantityMx,
  kQuantityVp,
  kQuantityTxI,
  kQuantitySD,
  kQuantitySP,
  kQuantityRhoMod,
  kQuantityMxMod,
  kQuantityRes,
  kQuantityResMod,
  kQuantityCRx,
};
inline constexpr std::array<std::string_view, 11> kCrossplotQuantityTexts{
    "Rho", "Mx", "Vp", "TxI", "SD", "SP", "RhoMod", "MxMod", "Res", "ResMod", "CRx"};

enum CrossplotRangeMode : int32_t { kRangePlotpoint = 0, kRangeLine = 1, kRangeStation = 2 };
inline constexpr std::array<std::string_view, 3> kCrossplotRangeTexts{"Plotpoint", "Line",
                                                                      "Station"};

enum CrossplotStyle : int32_t { kStylePoints = 0, kStyleScatter = 1 };
inline constexpr std::array<std::string_view, 2> kCrossplotStyleTexts{"Points", "Scatter"};

struct CrossplotState {
  int32_t left_quantity = -1;
  int32_t right_quantity = -1;
  int32_t range_mode = kRangePlotpoint;
  int32_t display_style = kStylePoints;
  float spread = 0.25f;
  int32_t hide_masked = 0;
  int32_t dipole_index = 0;
  float dipole_size = 100;
  // The plotted readings (display_readings indexes), from 1; entry 0 unused.
  int32_t point_count = 0;
  std::vector<int32_t> reading_index{0};
  // Left and right value of each plotted reading, from 1.
  std::vector<std::array<double, 2>> point_values{{0, 0}};
  float left_min = 0, left_max = 0;
  float right_min = 0, right_max = 0;
  float axis_ratio = 1;
  // The series and marker colours last handed to the graph.
  GraphTable plot_data;
  GraphCodes marker_colours;
};

CrossplotState& crossplot_state();
void reset_crossplot_state();

}  // namespace orvex::display
