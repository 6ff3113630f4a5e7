// The readings of one pseudodepth level of every checked node (for RIP surveys, of one
// transmitter line) and their averaged points, for colouring the site map.
#pragma once

#include "db/readings/reading_record.h"
#include "processing/nodes/node_tree.h"

#include <array>
#include <cstdint>
#include <vector>

namespace orvex::processing {

inline constexpr int32_t level_slot_count = 37;

struct LevelDisplay {
  int32_t level_reading_count = 0;
  std::vector<db::ReadingWithTexts> level_readings{db::ReadingWithTexts{}};  // 1..count
  int32_t level_point_count = 0;
  // Rows 1..level_point_count by value slot 0..36 (the colour indexes).
  std::vector<std::array<float, level_slot_count>> level_point_values{{}};
  // Rows 1..level_point_count by column 1..10: TxLineNumber, RxLineNumber, C1, C2, P1, P2
  // of the group, then PlotPointX, PlotPointY, MapPlotPointX, MapPlotPointY.
  std::vector<std::array<double, 11>> level_point_positions{{}};
  double level_mean_dipole = 0;  // RIP only
};

// The statement load_display_level_data runs for the display selection and the checked
// node list (empty: no owner condition); its one bound value, when it has one, is the
// first selected Tx line. Empty when the display has no current level.
struct LevelStatement {
  std::string sql;
  bool binds_tx_line = false;
};
LevelStatement level_statement(const std::string& checked_nodes);

// Loads the level readings of the display selection from [Readings Data Table] and
// averages them (update_level_averages). A failure is shown; the points then stay 0.
void load_display_level_data(const NodeTree& tree);

// Turns the loaded readings into averaged points: one per group of consecutive readings
// with one electrode configuration (in RIP vector mode, one receiver line), and raises
// the display's count maxima.
void update_level_averages();

}  // namespace orvex::processing
