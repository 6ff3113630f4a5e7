#include "import/readers/columns/header/column_header_scan.h"

#include "db/readings/array_types.h"
#include "db/readings/reading_records_state.h"
#include "db/readings/survey_types.h"
#include "import/driver/import_file_types.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/import_values.h"
#include "import/readers/columns/column_row_split.h"
#include "import/readers/columns/header/header_decoders.h"
#include "import/readers/columns/mapping/column_window_range.h"
#include "import/readers/dump/reading_listing.h"
#include "processing/processing_state.h"
#include "util/numbers/locale_numbers.h"
#include "util/parsing/text_tokens.h"

#include "base/text.h"
#include "debuglog/debug_log.h"
#include "debuglog/debug_log_state.h"
#include "prompt/prompt.h"

#include <cmath>
#include <stdexcept>

namespace orvex::import {

namespace {

using kestrine::base::ascii_upper;

constexpr int32_t kVpField = 7;

bool marker_line(const std::string& line) {
  const std::string m = ascii_upper(line);
  return holds(m, "LINE:") || holds(m, "LINE=") || holds(m, "EVENT NO") || m.starts_with("LINE ") ||
         m.starts_with("UNITS") || m.starts_with("WINDOWS") || m.starts_with("\\\\ TDIP") ||
         m.starts_with("DATATYPE");
}

void find_marker(HeaderScan& scan) {
  if (scan.current_line.empty()) {
    scan.current_line = scan.read_trimmed_line();
    scan.store(scan.current_line, false);
  }
  while (!scan.at_end() && !marker_line(scan.current_line)) {
    scan.current_line = scan.read_trimmed_line();
    if (scan.line_counter <= kMarkerSearchStore) scan.store(scan.current_line, false);
  }
  if (scan.at_end()) stop_scan(kNoHeaderLineFound);
}

// The rest of a LINE marker after its key, or of another marker from its fifth
// character on.
std::string after_line_key(const std::string& m) {
  for (std::string_view key : {"LINE ", "LINE=", "LINE:"}) {
    const size_t at = m.find(key);
    if (at != std::string::npos) return trimmed(m.substr(at + key.size()));
  }
  return m.size() > 4 ? m.substr(4) : std::string();
}

void settle_kind(HeaderScan& scan) {
  ImportState& s = import_state();
  ColumnHeaderFlags& flags = s.column_header_flags;
  const std::string& m = scan.marker = ascii_upper(scan.current_line);
  flags = ColumnHeaderFlags{};
  s.column_header_values.import_offset_depth = 0;
  if (holds(m, "EVENT NO")) {
    flags.event_no_file = true;
    scan.current_line.clear();
  } else if (holds(m, "SMARTEM24")) {
    flags.smartem24_file = true;
    scan.current_line.clear();
    for (int i = 0; i < 3; ++i) scan.store(scan.read_trimmed_line(), true);
  } else if (m.starts_with("WINDOWS")) {
    flags.gdd_file = true;
    decode_gdd_lines(scan);
  } else if (m.starts_with("\\\\ TDIP")) {
    flags.tdip_file = true;
    decode_tdip_keywords(scan);
    scan.current_line.clear();
  } else if (m.starts_with("UNITS")) {
    flags.units_header_found = true;
    decode_units_lines(scan);
  } else {
    flags.vulcan_file = holds(m, "VULCAN");
    scan.current_line = after_line_key(m);
  }
}

void settle_array(HeaderScan& scan) {
  const ColumnHeaderFlags& flags = import_state().column_header_flags;
  ImportOptions& o = import_options();
  db::ReadingWithTexts& r = db::current_reading();
  if (o.import_survey_type == 0) {
    if (flags.units_header_found)
      decode_units_array(scan);
    else if (flags.gdd_file)
      decode_gdd_array(scan);
    else if (flags.smartem24_file)
      decode_smartem24_array(scan);
    else if (import_state().import_file_type == kFileTypeEsf)
      read_esf_keywords(scan);
    else if (!flags.event_no_file && !flags.tdip_file)
      set_reading_array(db::array_type_code_any_case(
          first_token(value_after(scan.current_line, "ARRAY").value_or(std::string()))));
    o.import_array_name = r.ArrayTypeName;
    o.import_survey_type = r.SurveyType;
  }
  if (r.SurveyType == 0) set_reading_array(o.import_survey_type);
}

void settle_windows_and_names(HeaderScan& scan) {
  const ColumnHeaderFlags& flags = import_state().column_header_flags;
  if (flags.units_header_found) {
    decode_units_windows(scan);
  } else if (flags.gdd_file) {
    decode_gdd_windows(scan);
  } else if (flags.smartem24_file) {
    decode_smartem24_windows(scan);
  } else if (flags.vulcan_file) {
    decode_vulcan_header(scan);
  } else if (flags.event_no_file) {
    scan.current_line = scan.marker;
    for (char& c : scan.current_line)
      if (c == '"') c = ' ';
  } else if (flags.tdip_file) {
    scan.current_line = scan.next_noncomment_line();
  } else if (scan.esf_keywords_read) {
    if (scan.current_line.starts_with("NUMTIMES")) decode_numtimes_header(scan);
  } else {
    decode_line_header(scan);
  }
}

void settle_data_type(HeaderScan& scan) {
  ImportOptions& o = import_options();
  db::ReadingWithTexts& r = db::current_reading();
  const bool csem = o.import_array_name == "CSEM";
  o.import_data_type_name = r.DataTypeName = csem ? "Frequency Domain" : "Time Domain";
  o.import_data_type = r.DataType =
      db::code(csem ? db::DataType::FrequencyDomain : db::DataType::TimeDomain);
  if (csem) fix_tx_column_header(scan.current_line);
}

void collect_names(HeaderScan& scan) {
  ColumnMapping& m = import_state().column_mapping;
  m.column_count = 0;
  import_state().column_header_flags.names_apart_at_blanks =
      scan.current_line.find(',') == std::string::npos;
  for (std::string& name : split_column_names(scan.current_line)) {
    if (m.column_count >= kHeaderColumns) break;
    m.column_names[static_cast<size_t>(++m.column_count)] = std::move(name);
  }
  scan.current_line.clear();
}

// The first data row, split as the reader splits every row: a rescan builds a reading
// from it. A VULCAN row without its date and time is kept as it stands: the reader
// reports that line itself.
void read_sample_row(HeaderScan& scan) {
  ColumnMapping& m = import_state().column_mapping;
  const std::string line = scan.read_line();
  if (trimmed(line).empty()) return;
  std::vector<std::string> values;
  try {
    values = split_column_row(line);
  } catch (const std::invalid_argument&) {
    values = split_column_row(line, false);
  }
  int32_t taken = 0;
  for (std::string& value : values) {
    if (taken >= m.column_count) break;
    m.column_samples[static_cast<size_t>(++taken)] = std::move(value);
  }
}

// Mapping, sample row and checks; a check that fails ends the scan.
void map_and_check(HeaderScan& scan, const ColumnMappingCalls& readers, ReaderCall& call,
                   bool& mapped) {
  const ImportOptions& o = import_options();
  if (!readers.map_column_names || !readers.check_required_columns)
    throw std::runtime_error("The column mapping is not available");
  mapped = true;
  std::string message =
      readers.map_column_names(o.import_line_direction, 0, o.import_use_name_lookup, call.status);
  if (!message.empty()) stop_scan(std::move(message));
  if (call.status < 0) return;
  ColumnMapping& m = import_state().column_mapping;
  if (import_state().column_header_flags.event_no_file && m.field_code_column[kVpField] > 0)
    m.column_scale[static_cast<size_t>(m.field_code_column[kVpField])] = 1000;
  read_sample_row(scan);
  if (o.import_use_name_lookup != 0) {
    if (!readers.check_data_names) throw std::runtime_error("The name list is not available");
    readers.check_data_names(call.status);
    if (call.status < 0) return;
  }
  message = readers.check_required_columns(call.status);
  if (!message.empty()) stop_scan(std::move(message));
  if (call.status < 0) return;
  message = windows_without_width_message();
  if (!message.empty()) {
    call.status = -1;
    stop_scan(std::move(message));
  }
}

void run_scan(HeaderScan& scan, const ColumnMappingCalls& mapping, ReaderCall& call, bool& mapped) {
  find_marker(scan);
  settle_kind(scan);
  if (import_state().import_file_type != kFileTypeEsf) set_header_line_label(scan.current_line);
  settle_array(scan);
  settle_windows_and_names(scan);
  settle_data_type(scan);
  collect_names(scan);
  map_and_check(scan, mapping, call, mapped);
}

// Whatever the readers gathered, then the reason the scan stopped, go to the pane.
void end_scan(const ReaderCall& call) {
  if (call.action != kImport) flush_listing(PaneFlush::Append);
  if (call.error_text.empty()) return;
  append_to_pane(call.error_text + "\r\n");
  if (import_state().column_header_flags.gdd_file &&
      kestrine::debuglog::debug_log_state().debug_level > 0)
    kestrine::debuglog::write_debug_log(1, "End scan GDD file header: " + call.error_text);
}

}  // namespace

void scan_data_file_header(ReaderCall& call, const ColumnMappingCalls& mapping) {
  if (call.file == nullptr) throw std::invalid_argument("The column file is not open");
  // A rescan inside the data is handed its header line; the import's own first scan
  // starts empty and the import reports a failure itself.
  const bool rescan = !call.current_line.empty();
  call.line_counter = 0;
  call.error_text.clear();
  processing::current_window_set().NumWindows = 0;
  HeaderScan scan(*call.file, call.line_counter, call.current_line);
  scan.action = call.action;
  bool mapped = false;
  try {
    run_scan(scan, mapping, call, mapped);
  } catch (const ReaderStop& stop) {
    call.error_text = stop.what();
  } catch (const HeaderDecodeFailure&) {
    // A value that cannot be decoded at all, a list too short for the position asked or a
    // label that is no line: the one message the user sees for a header it cannot read.
    call.error_text = kHeaderDecodeError;
  } catch (const std::invalid_argument&) {
    call.error_text = kHeaderDecodeError;
  } catch (const std::out_of_range&) {
    call.error_text = kHeaderDecodeError;
  } catch (const std::overflow_error&) {
    call.error_text = kHeaderDecodeError;
  }
  if (call.error_text == kHeaderDecodeError && rescan)
    kestrine::prompt::message_box(call.error_text);
  if (!call.error_text.empty() && mapped) call.status = -1;
  end_scan(call);
}

void scan_data_file_header(ReaderCall& call) {
  scan_data_file_header(call, column_mapping_calls());
}

void set_header_line_label(std::string& text) {
  ImportState& s = import_state();
  ImportDipole& tx = s.import_tx_dipole;
  ImportDipole& rx = s.import_rx_dipole;
  const ColumnHeaderFlags& flags = s.column_header_flags;
  if (tx.LineFixed == 0 && !flags.gdd_file && !flags.smartem24_file && !trimmed(text).empty()) {
    text = trimmed(text);
    std::string label = util::next_token(text);
    // Letters in front of the number go: L100N gives 100N, letters alone nothing.
    if (label.size() > 1) {
      while (!util::is_numeric(label.substr(0, label.size() - 1))) {
        if (label.size() <= 1) {
          label.clear();
          break;
        }
        label = trimmed(label.substr(1));
      }
    } else if (!util::is_numeric(label)) {
      label.clear();
    }
    tx.Line = label;
  }
  if (tx.Line.empty()) return;
  decode_current_tx_line();
  // A line of 1e300 is no line: as a single it would give the label "InfN".
  if (!std::isfinite(tx.LineNumber))
    throw std::invalid_argument("The line label gives no line number: " + tx.Line);
  if (rx.LineFixed == 0) {
    rx.Line = tx.Line;
    rx.LineNumber = tx.LineNumber;
  }
  if (flags.vulcan_file || flags.keyword_header_file)
    for (ImportDipole* d : {&tx, &rx}) {
      d->Line2 = tx.Line;
      d->Line2Number = tx.LineNumber;
    }
}

void fix_tx_column_header(std::string& text) {
  const size_t at = text.find("TX_");
  if (at == std::string::npos) return;
  text = "DATE      READING_TIME UNIXTime  " + text.substr(at);
}

std::string read_next_noncomment_line(std::istream& file, int32_t& line_counter) {
  std::string unused;
  HeaderScan scan(file, line_counter, unused);
  return scan.next_noncomment_line();
}

}  // namespace orvex::import
