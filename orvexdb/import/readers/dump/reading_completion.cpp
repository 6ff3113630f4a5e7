#include "import/readers/dump/reading_completion.h"

#include "db/readings/reading_records_state.h"
#include "db/survey_file_registration.h"
#include "import/completion/reading_geometry.h"
#include "import/import_state.h"
#include "import/import_values.h"
#include "import/store/reading_store.h"

#include <optional>

namespace orvex::import {

void set_electrode_stations(double c1, double c2, double p1, double p2) {
  ImportState& s = import_state();
  s.import_tx_dipole.ElectrodeA.Station = c1;
  s.import_tx_dipole.ElectrodeB.Station = c2;
  s.import_rx_dipole.ElectrodeA.Station = p1;
  s.import_rx_dipole.ElectrodeB.Station = p2;
}

int32_t complete_reading_geometry(const ReaderCall& call) {
  int32_t status = 0;
  if (call.reading_geometry)
    call.reading_geometry(status);
  else
    set_reading_geometry(import_dipole_places(), status);
  return status;
}

int32_t hand_over_reading(ReaderCall& call, bool interactive) {
  db::ReadingWithTexts& reading = db::current_reading();
  if (const std::optional<ImportReason> kept_back = kept_back_reason()) {
    call.reasons.add(*kept_back);
    return 0;
  }
  if (call.action == kExportListing && call.owner > 0) scan_reading_hook(call.owner);
  if (call.action != kImport) return 0;
  int32_t status = 0;
  store_data_record(call.owner, db::current_survey_file_id(), import_state().import_file_type, -1,
                    interactive ? -1 : 0, 0, 0, 0, reading, status);
  return status;
}

}  // namespace orvex::import
