#include "import/readers/elrec/elrec_driver.h"

#include "db/readings/reading_records_state.h"
#include "db/readings/survey_types.h"
#include "db/survey_file_registration.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/import_values.h"
#include "import/driver/read_failure.h"
#include "import/store/reading_store.h"
#include "import/readers/dump/dump_reader_state.h"
#include "import/readers/elrec/elrec_binary_header.h"
#include "import/readers/elrec/elrec_binary_records.h"
#include "import/readers/elrec/elrec_block_listing.h"
#include "import/readers/elrec/elrec_format_detection.h"
#include "import/readers/elrec/elrec_record_215.h"
#include "import/readers/elrec/elrec_single_line.h"
#include "import/readers/elrec/elrec_text_data.h"
#include "import/readers/dump/reading_listing.h"
#include "import/driver/reader_display.h"
#include "prompt/prompt.h"
#include "text/text_basics.h"
#include "util/runtime/event_pump.h"
#include "util/parsing/text_lines.h"

#include <optional>
#include <stdexcept>

namespace orvex::import {

namespace {

constexpr int32_t kSingleLineRecords = 201;
constexpr int32_t kTextData = 204;
constexpr int32_t kFirstBinary = 205;
constexpr int32_t kIp6Listing = 210;
constexpr int32_t kExtendedBinary = 215;

bool is_binary(int32_t code) { return code >= kFirstBinary && code != kIp6Listing; }

bool at_end(std::istream& in) { return in.peek() == std::char_traits<char>::eof(); }

void set_file_defaults() {
  db::ReadingWithTexts& r = db::current_reading();
  start_reading_from_options(r);
  // ELREC files hold time-domain data whatever the import window says.
  r.DataTypeName = "Time Domain";
  r.DataType = db::code(db::DataType::TimeDomain);
}

void reset_electrode(ImportElectrode& e) {
  e.Station = e.X = e.Y = db::kNullValue;
  e.Z = db::kNullCoord;
}

void decode_single_line(ReaderCall& call) {
  std::string line;
  while (line.empty() && !at_end(*call.file)) {
    line = kestrine::text::trim(util::read_text_line(*call.file));
  }
  // Blank lines after the last record end the file normally.
  if (line.empty()) {
    call.status = 1;
    return;
  }
  decode_elrec_line(line, call.status);
  ++dump_reader_state().import_block_number;
}

// Why the decoded reading is not stored: the reason its decoder left it out for, else the
// operator's mark of a bad reading when "Ignore data skipped by operator" is on. None: it
// is stored.
std::optional<ImportReason> left_out_reason() {
  if (const std::optional<ImportReason> decoded = dump_reader_state().left_out) return decoded;
  return kept_back_reason();
}

}  // namespace

void decode_elrec_data(ReaderCall& call) {
  ImportState& s = import_state();
  reset_electrode(s.import_tx_dipole.ElectrodeA);
  reset_electrode(s.import_tx_dipole.ElectrodeB);
  reset_electrode(s.import_rx_dipole.ElectrodeA);
  reset_electrode(s.import_rx_dipole.ElectrodeB);
  const int32_t code = s.import_file_type;
  if (code == kSingleLineRecords) return decode_single_line(call);
  if (code == kTextData) return read_elrec_text_record(call);
  if (!is_binary(code)) return decode_elrec_block(call);
  std::string message;
  read_elrec_binary_records(call, message);
}

void read_elrec_file(ReaderCall& call) {
  start_dump_file();
  set_file_defaults();
  const int32_t code = import_state().import_file_type;
  try {
    // The values of single-line records do not reach the reading and no geometry is
    // made for them, so they are listed but never stored.
    if (code == kSingleLineRecords && call.action == kImport) {
      kestrine::prompt::message_box(
          "Single-line ELREC records can be scanned but not imported: their electrode "
          "positions are not defined");
      call.status = -1;
      return;
    }
    if (is_binary(code)) {
      std::string message;
      call.status = decode_elrec_binary_header(*call.file, message);
      if (call.status != 0) {
        // While importing the message goes to the text pane, so no box stops the run.
        if (call.action == kImport)
          write_status_line(message + "\r\n");
        else {
          flush_listing();
          report_read_failure(message);
        }
        return;
      }
    }
    if (call.action != kImport) add_to_listing(kListingHeading);
    if (code == kTextData) call.dates = util::FileDateOrder(elrec_text_date_look_ahead(*call.file));
    util::PacedYield yield;
    while (!at_end(*call.file) && call.status == 0) {
      dump_reader_state().left_out.reset();
      db::current_reading().UseReading = -1;
      decode_elrec_data(call);
      if (call.status != 0) {
        if (call.status == 1) call.status = 0;
        break;
      }
      ++call.reading_counter;
      show_reader_count(call.reading_counter);
      ++call.line_counter;
      yield();
      // A reading left out is counted under its reason, which the file's summary names.
      if (const std::optional<ImportReason> reason = left_out_reason())
        call.reasons.add(*reason);
      else if (call.action == kImport)
        store_data_record(call.owner, db::current_survey_file_id(), code, -1, -1, 0, 0, 0,
                          db::current_reading(), call.status);
    }
    // The records of the extended files that could not be read: noted and counted.
    if (code == kExtendedBinary) report_elrec_215_losses(call);
    if (!dump_reader_state().import_listing_text.empty()) flush_listing();
  } catch (const std::exception& e) {
    report_read_failure(std::string("An error occurred reading the Elrec data: ") + e.what());
    call.status = -1;
  }
  call.dates.end_look_ahead();
}

}  // namespace orvex::import
