#include "export/twod/twod_export_state.h"

namespace orvex::output {

TwoDExportState& twod_export_state() {
  static TwoDExportState state;
  return state;
}

void reset_twod_export_state() { twod_export_state() = TwoDExportState{}; }

}  // namespace orvex::output
