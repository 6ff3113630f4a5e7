#include "import/readers/zonge/zonge_file.h"

#include "db/null_values.h"
#include "db/readings/reading_records_state.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/import_values.h"
#include "import/readers/dump/dump_reader_state.h"
#include "import/readers/dump/dump_reader_checks.h"
#include "import/readers/dump/reading_listing.h"

#include "prompt/prompt.h"

#include <exception>

namespace orvex::import {

void start_zonge_file() {
  db::ReadingWithTexts& r = db::current_reading();
  start_reading_from_options(r);
  // What a set-up block of an earlier file gave does not carry into this one.
  r.Dipole = 0;
  r.RxModel.clear();
  r.Operator.clear();
  r.JobNumber.clear();
  ImportState& st = import_state();
  for (ImportDipole* d : {&st.import_tx_dipole, &st.import_rx_dipole})
    for (ImportElectrode* e : {&d->ElectrodeA, &d->ElectrodeB}) e->Z = db::kNullCoord;
  start_dump_file();
}

void run_zonge_file(ReaderCall& call, std::string_view heading,
                    const std::function<std::string(std::istream&)>& read_blocks) {
  DumpReaderState& s = dump_reader_state();
  call.status = -1;
  start_zonge_file();
  s.import_listing_text = std::string(heading);
  call.line_counter = 0;
  call.reading_counter = 0;
  s.import_zonge_block_count = 0;
  std::string message;
  try {
    if (call.file == nullptr) throw std::runtime_error("The file is not open");
    message = read_blocks(*call.file);
  } catch (const ReaderStop& stop) {
    message = stop.what();
    call.status = -1;
  } catch (const std::exception&) {
    message = file_error_message(call.line_counter);
    kestrine::prompt::message_box(message);
    // A read error after a good block is still a failure of the file.
    call.status = -1;
  }
  finish_reader_file(message);
}

}  // namespace orvex::import
