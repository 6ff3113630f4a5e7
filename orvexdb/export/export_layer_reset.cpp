#include "export/export_layer_reset.h"

#include "export/error_definitions.h"

namespace orvex {

// The export's error definitions.
void reset_export_layer() {
  output::reset_error_definitions();
}

}  // namespace orvex
