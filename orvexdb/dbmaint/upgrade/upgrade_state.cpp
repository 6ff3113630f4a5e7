#include "dbmaint/upgrade/upgrade_state.h"

namespace orvex::dbmaint {

UpgradeState& upgrade_state() {
  static UpgradeState state;
  return state;
}

void reset_upgrade_state() { upgrade_state() = UpgradeState{}; }

}  // namespace orvex::dbmaint
