#include "import/readers/dump/dump_reader_state.h"

#include "import/import_options.h"
#include "import/import_state.h"

namespace orvex::import {

namespace {
DumpReaderState g_dump_reader_state;

float value_at(const std::vector<float>& values, int32_t index) {
  if (index < 1 || index > static_cast<int32_t>(values.size())) return GdpChannel::kMissing;
  return values[static_cast<size_t>(index - 1)];
}
}  // namespace

float GdpChannel::amplitude(int32_t index) const { return value_at(amplitudes, index); }
float GdpChannel::phase_at(int32_t index) const { return value_at(phases, index); }

DumpReaderState& dump_reader_state() { return g_dump_reader_state; }
void reset_dump_reader_state() { g_dump_reader_state = DumpReaderState{}; }

void leave_out_reading(ImportReason reason) {
  std::optional<ImportReason>& left_out = dump_reader_state().left_out;
  if (!left_out) left_out = reason;
}

void start_dump_file() {
  DumpReaderState& s = dump_reader_state();
  if (s.fixed_tx_from_file) {
    ImportOptions& o = import_options();
    o.import_fixed_tx_station = -99999;
    o.import_fixed_tx_line = -99999;
  }
  const ElrecFileState elrec = s.elrec;
  s = DumpReaderState{};
  s.elrec.elrec_file_version = elrec.elrec_file_version;
  s.elrec.elrec_record_size = elrec.elrec_record_size;
  s.elrec.elrec_first_record_bytes = elrec.elrec_first_record_bytes;
  s.elrec.elrec_record_version = elrec.elrec_record_version;
  import_state().survey_a_spacing = 0;
}

}  // namespace orvex::import
