#include "import/readers/scintrex/scintrex_file_start.h"

#include "db/null_values.h"
#include "db/readings/reading_records_state.h"
#include "db/readings/survey_types.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/readers/zonge/zonge_file.h"

namespace orvex::import {

void start_time_domain_dump_file() {
  // The per-file start the Zonge readers make, which forgets every value an earlier file
  // gave (set-up values, dipole spacing, the dump-reader state with its on-time).
  start_zonge_file();
  ImportOptions& o = import_options();
  o.import_data_type_name = "Time Domain";
  o.import_data_type = db::code(db::DataType::TimeDomain);
  db::ReadingWithTexts& r = db::current_reading();
  r.DataTypeName = "Time Domain";
  r.DataType = db::code(db::DataType::TimeDomain);
  r.ArrayTypeName = "Dipole-Dipole";
  r.SurveyType = db::code(db::SurveyType::DipoleDipole);
  r.Units.clear();
  r.RxSerialNumber.clear();
  // A line read from an earlier file is no line of this one; typed lines stay.
  ImportState& st = import_state();
  for (ImportDipole* d : {&st.import_tx_dipole, &st.import_rx_dipole}) {
    if (d->LineFixed != 0) continue;
    d->Line.clear();
    d->Line2.clear();
    d->LineNumber = d->Line2Number = db::kNullValue;
  }
}

}  // namespace orvex::import
