#include "import/import_layer_reset.h"

#include "import/em_averaging/em_average_state.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/locations/location_import_services.h"
#include "import/readers/dump/dump_reader_state.h"
#include "import/readers/elrec/elrec_coordinate_choices.h"
#include "import/store/location_lookup_list.h"
#include "import/store/reading_store_state.h"
#include "import/tem/tem_import_state.h"
#include "import/window/import_window_services.h"
#include "import/window/import_window_state.h"

namespace orvex {

// The import's state: options, the import window, the readers' own choices and the store.
void reset_import_layer() {
  import::reset_import_state();
  import::reset_dump_reader_state();
  import::reset_import_options();
  import::reset_import_window_state();
  import::reset_import_window_services();
  import::reset_elrec_coordinate_choices();
  import::reset_reading_store_state();
  import::reset_reading_index_fill();
  import::reset_tem_import_state();
  import::reset_location_import_services();
  import::reset_em_average_state();
}

}  // namespace orvex
