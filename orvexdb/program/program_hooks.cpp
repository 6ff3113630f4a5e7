#include "program/program_hooks.h"

#include "import/reading_store_state.h"
#include "processing/default_window_sets.h"
#include "processing/node_creation.h"
#include "processing/processing_state.h"

namespace orvex {

void install_program_hooks() {
  processing::install_default_window_sets();
  // The reading store lets the user pick or create the node of a datum without one.
  import::reading_store_state().select_or_create_node = processing::select_or_create_node;
  // The display reset also releases the blob readers' buffers.
  processing::processing_state().display_array_resets.push_back([] {
    import::reading_store_state().decay_buffer = {};
    import::reading_store_state().comment_buffer = {};
  });
}

}  // namespace orvex
