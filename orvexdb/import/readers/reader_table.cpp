#include "import/driver/reader_table.h"

#include "import/readers/columns/column_files.h"
#include "import/readers/elrec/elrec_driver.h"
#include "import/readers/geosoft/geosoft_databases.h"
#include "import/readers/geoterrex/geoterrex_readers.h"
#include "import/readers/inversion/inversion_readers.h"
#include "import/readers/inversion/ubc_readers.h"
#include "import/readers/scintrex/scintrex_readers.h"
#include "import/readers/zonge/zonge_readers.h"

#include <stdexcept>
#include <string>

namespace orvex::import {

namespace {

// The detection asks the records in this order; where two claim a file at the same
// place of the detection order, the earlier record wins. A new reader is one line here.
std::vector<ReaderRecord> make_reader_table() {
  return {
      elrec_reader_record(),
      scintrex_reader_record(),
      geoterrex_reader_record(),
      // The column-file and Geosoft-database records read through the pending slots
      // of import_readers.h; when their readers land, each record names its reader and
      // the slots go.
      column_file_reader_record(),
      zonge_avg_reader_record(),
      zonge_raw_reader_record(),
      // Preset by the inversion-result commands; no content test.
      ubc_data_reader_record(),
      inversion_result_reader_record(),
      geosoft_database_reader_record(),
  };
}

}  // namespace

std::vector<ReaderRecord>& reader_table() {
  static std::vector<ReaderRecord> table = make_reader_table();
  return table;
}

ReaderRecord& find_reader(std::string_view code) {
  for (ReaderRecord& record : reader_table())
    if (record.code == code) return record;
  throw std::out_of_range("No reader record " + std::string(code));
}

}  // namespace orvex::import
