#include "import/readers/elrec/elrec_binary_records.h"

#include "db/readings/reading_records_state.h"
#include "db/readings/survey_types.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/import_values.h"
#include "import/readers/dump/dump_reader_state.h"
#include "import/readers/elrec/elrec_binary_variants.h"
#include "import/readers/elrec/elrec_record_215.h"
#include "import/readers/elrec/elrec_record_common.h"
#include "import/readers/dump/reading_listing.h"
#include "prompt/prompt.h"
#include "util/numbers/locale_numbers.h"

#include <stdexcept>

namespace orvex::import {

namespace {

bool runs_north_south(const std::string& label) {
  return !label.empty() && (label.back() == 'E' || label.back() == 'W');
}

// The station along the typed line, the line number across it.
void place_on_typed_line(ImportElectrode& e, const std::string& label, double number) {
  if (runs_north_south(label)) {
    e.Y = e.Station;
    e.X = number;
  } else {
    e.X = e.Station;
    e.Y = number;
  }
}

void place_typed_dipole(ImportDipole& d) {
  if (d.LineFixed == 0 || import_options().import_map_to_local != 0) return;
  place_on_typed_line(d.ElectrodeA, d.Line, d.LineNumber);
  place_on_typed_line(d.ElectrodeB, d.Line2, d.Line2Number);
}

void default_second_line(ImportDipole& d) {
  if (!d.Line2.empty()) return;
  d.Line2 = d.Line;
  d.Line2Number = d.LineNumber;
}

void ask_pole_spacing() {
  ImportOptions& o = import_options();
  if (o.import_pole_spacing > 0 || db::current_reading().SurveyType != db::SurveyType::PolePole)
    return;
  o.import_pole_spacing = 100;
  const std::optional<std::string> answer = kestrine::prompt::input_box(
      "Enter the spacing", "The data is pole-pole, but no dipole spacing has been defined", "100");
  if (!answer || !util::is_numeric(*answer)) return;
  const double spacing = util::leading_number(*answer);
  if (spacing > 0) o.import_pole_spacing = static_cast<float>(spacing);
}

bool decode_variant(ElrecBinaryStream& in, ReaderCall& call, std::string& message) {
  const int32_t code = import_state().import_file_type;
  if (code == 205) return decode_elrec_205_record(in, call, message);
  if (code == 220) return decode_elrec_220_record(in, call, message);
  if (code == 208 || code == 209 || (code >= 211 && code <= 214))
    return decode_elrec_208_214_record(in, call, message);
  if (code == 206) return decode_elrec_206_record(in, call, message);
  if (code == 215) {
    // Any end of the type-215 records, or a failed lookup, ends the file normally; the
    // lookup has shown its message.
    const int32_t status = read_elrec_type215_record(in);
    if (status == 0) return true;
    call.status = 1;
    return false;
  }
  message = "Unrecognised format";
  return true;
}

}  // namespace

void complete_elrec_binary_reading(ReaderCall& call, const std::string& message) {
  DumpReaderState& s = dump_reader_state();
  if (rejected_by_on_time(db::current_reading().OnTime))
    leave_out_reading(ImportReason::OtherOnTime);
  if (!s.left_out) {
    ImportState& st = import_state();
    default_second_line(st.import_tx_dipole);
    default_second_line(st.import_rx_dipole);
    place_typed_dipole(st.import_tx_dipole);
    place_typed_dipole(st.import_rx_dipole);
    ask_pole_spacing();
    complete_elrec_reading(call, call.action != kImport);
  }
  call.status = message.empty() ? 0 : -2;
}

void read_elrec_binary_records(ReaderCall& call, std::string& message) {
  try {
    ElrecBinaryStream in(*call.file);
    if (in.at_end()) {
      call.status = 1;
      return;
    }
    call.status = 0;
    reset_reading_record(0);
    import_state().import_tx_dipole.Line2.clear();
    import_state().import_rx_dipole.Line2.clear();
    ++dump_reader_state().import_block_number;
    if (decode_variant(in, call, message)) complete_elrec_binary_reading(call, message);
  } catch (const BinaryCutShort&) {
    // A partial last record is not a reading. The header took the first block number,
    // so the record is named by the readings before it.
    record_incomplete(call, call.reading_counter + 1);
  } catch (const std::exception& e) {
    message = "An error occurred decoding line " + message_number(call.line_counter + 1) + ": " +
              e.what();
    kestrine::prompt::message_box(message);
    call.status = -2;
  }
}

}  // namespace orvex::import
