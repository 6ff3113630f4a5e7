// What the structure upgrade tells its callers beyond its status: whether the file is of
// the older format, and whether the plot points must be recomputed once the survey tree
// is loaded. Both are yes/no values, -1 for yes.
#pragma once

#include <cstdint>

namespace orvex::dbmaint {

struct UpgradeState {
  int16_t plot_points_need_update = 0;
  int16_t is_corvel_database = 0;
};

UpgradeState& upgrade_state();
void reset_upgrade_state();

}  // namespace orvex::dbmaint
