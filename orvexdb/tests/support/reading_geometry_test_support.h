// Placing a reading in the import dipoles and reading back what the geometry set-up
// made of it.
#pragma once

#include "db/readings/reading_records_state.h"
#include "import/import_state.h"
#include "import/readers/dump/reading_completion.h"
#include "import/completion/reading_geometry.h"

#include <array>
#include <string>

namespace orvex::import::testing {

inline ImportDipole& tx() { return import_state().import_tx_dipole; }
inline ImportDipole& rx() { return import_state().import_rx_dipole; }
inline ImportElectrode& c1() { return tx().ElectrodeA; }
inline ImportElectrode& c2() { return tx().ElectrodeB; }
inline ImportElectrode& p1() { return rx().ElectrodeA; }
inline ImportElectrode& p2() { return rx().ElectrodeB; }

inline void set_array(const std::string& name, int32_t code) {
  db::current_reading().ArrayTypeName = name;
  db::current_reading().SurveyType = code;
}

inline void set_lines(const std::string& tx_line, double tx_number, const std::string& rx_line,
                      double rx_number) {
  tx().Line = tx_line;
  tx().LineNumber = tx_number;
  rx().Line = rx_line;
  rx().LineNumber = rx_number;
}

inline std::array<double, 4> stations() {
  return {c1().Station, c2().Station, p1().Station, p2().Station};
}

// The whole set-up on the import dipoles; returns the status.
inline int32_t run_geometry() {
  int32_t status = -5;
  set_reading_geometry(import_dipole_places(), status);
  return status;
}

}  // namespace orvex::import::testing
