// Running the Scintrex and Geoterrex readers over files written in the test, with a
// geometry set-up double that keeps a copy of every reading it completed.
#pragma once

#include "../support/util_test_support.h"
#include "crlf_lines_test_support.h"

#include "db/readings/reading_records_state.h"
#include "import/driver/import_file_types.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/window/import_window_state.h"
#include "import/readers/geoterrex/geoterrex_readers.h"
#include "import/readers/scintrex/scintrex_readers.h"
#include "processing/processing_state.h"
#include "util/parsing/text_fields.h"

#include <sstream>
#include <string>
#include <vector>

namespace orvex::import::testing {

class ScintrexReaderTest : public util::testing::UtilTest {
 protected:
  // A call whose geometry set-up keeps each reading it is handed, with the dipoles'
  // stations and lines as its own.
  ReaderCall reader_call() {
    ReaderCall call;
    call.reading_geometry = [this](int32_t& status) {
      ImportState& s = import_state();
      db::ReadingWithTexts& r = db::current_reading();
      r.C1 = s.import_tx_dipole.ElectrodeA.Station;
      r.C2 = s.import_tx_dipole.ElectrodeB.Station;
      r.P1 = s.import_rx_dipole.ElectrodeA.Station;
      r.P2 = s.import_rx_dipole.ElectrodeB.Station;
      r.TxLine = s.import_tx_dipole.ElectrodeA.Line;
      r.Tx2Line = s.import_tx_dipole.ElectrodeB.Line;
      r.RxLine = s.import_rx_dipole.ElectrodeA.Line;
      r.Rx2Line = s.import_rx_dipole.ElectrodeB.Line;
      r.RxLineNumber = s.import_rx_dipole.ElectrodeA.LineNumber;
      readings.push_back(r);
      status = 0;
    };
    return call;
  }

  ReaderCall read(int32_t file_type, const std::string& text, int32_t action = kScan) {
    import_state().import_file_type = file_type;
    std::istringstream in(text);
    ReaderCall call = reader_call();
    call.action = action;
    call.file = &in;
    readings.clear();
    import_window_state().text_pane.clear();
    if (file_type == kFileTypeScintrexIpr12 || file_type == kFileTypeScintrexIp2)
      read_scintrex_file(call);
    else
      read_geoterrex_file(call);
    return call;
  }

  static const std::string& pane() { return import_window_state().text_pane; }
  // Rows 4 of every window of a reading.
  static std::vector<float> window_values(const db::ReadingWithTexts& r) {
    std::vector<float> values;
    for (int32_t w = 1; w <= r.ReadingData.windows(); ++w) values.push_back(r.ReadingData.at(4, w));
    return values;
  }

  std::vector<db::ReadingWithTexts> readings;
};

// A text right-aligned in `width` characters.
inline std::string right(const std::string& text, int32_t width) {
  return util::pad_left(text, width);
}
// A station column of 8 characters whose last one is blank.
inline std::string station(const std::string& text) { return right(text, 7) + " "; }

}  // namespace orvex::import::testing
