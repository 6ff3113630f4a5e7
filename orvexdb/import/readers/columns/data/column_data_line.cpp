#include "import/readers/columns/data/column_data_line.h"

#include "db/readings/reading_records_state.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/import_values.h"
#include "import/readers/columns/header/column_header_scan.h"
#include "import/readers/columns/data/column_reading_store.h"
#include "import/readers/columns/column_row_split.h"
#include "import/readers/columns/data/column_row_state.h"
#include "import/readers/columns/geometry/column_geometry_steps.h"
#include "import/readers/columns/header/header_scan.h"
#include "import/readers/dump/dump_reader_state.h"
#include "import/readers/dump/reading_listing.h"
#include "import/driver/reader_display.h"
#include "processing/processing_state.h"
#include "util/parsing/text_lines.h"

#include "base/text.h"
#include "debuglog/debug_log.h"
#include "debuglog/debug_log_state.h"
#include "debuglog/profiling_timers.h"
#include "prompt/prompt.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace orvex::import {

namespace {

using kestrine::base::ascii_upper;

enum Stage : int32_t {
  kStageReset = 0,
  kStageSplit = 1,
  kStageBuild = 2,
  kStageStore = 3,
  kStageHeader = 100
};

// Codes of the columns the decoder looks at itself.
constexpr int32_t kTxLineCode = 10;
constexpr int32_t kC1StationCode = 11;
constexpr int32_t kRxLineCode = 30;
constexpr int32_t kP1StationCode = 31;
constexpr int32_t kResistivityErrorCode = 62;
// Values at or below this are the files' missing values.
constexpr double kMissingAbove = -9990;

const ColumnHeaderFlags& flags() { return import_state().column_header_flags; }

void gdd_log(const std::string& text) {
  if (flags().gdd_file && kestrine::debuglog::debug_log_state().debug_level > 0)
    kestrine::debuglog::write_debug_log(1, text);
}

bool comment_or_empty(const std::string& line) {
  return line.empty() || line.front() == '\\' || line.front() == '/' || line.front() == '#';
}

// The upper-case `key` stands at `at` in `line`, whatever the letters' case there.
bool key_at(std::string_view line, std::size_t at, std::string_view key) {
  return line.size() - at >= key.size() &&
         kestrine::base::equal_ignoring_ascii_case(line.substr(at, key.size()), key);
}

// c is the upper-case ASCII letter `upper` in either case: the two cases of an ASCII letter
// differ in the bit 0x20 alone, and no other byte sets it to the lower-case letter.
constexpr bool is_letter(char c, char upper) {
  return static_cast<char>(c | 0x20) == static_cast<char>(upper | 0x20);
}

// "LINE:", "LINE ", "LINE=" or "EVENT NO" anywhere, or "UNITS" or "WINDOWS" first, in
// any letter case. Asked of every line: one pass over it, without an upper-case copy or
// a call per character.
bool header_like(const std::string& line) {
  const std::string_view l = line;
  if (key_at(l, 0, "UNITS") || key_at(l, 0, "WINDOWS")) return true;
  for (std::size_t i = 0; i < l.size(); ++i) {
    const char c = l[i];
    if (is_letter(c, 'L') && key_at(l, i, "LINE") && i + 4 < l.size() &&
        (l[i + 4] == ':' || l[i + 4] == ' ' || l[i + 4] == '='))
      return true;
    if (is_letter(c, 'E') && key_at(l, i, "EVENT NO")) return true;
  }
  return false;
}

class LineDecoder {
 public:
  explicit LineDecoder(ColumnFileRun& run) : run_(run), call_(run.call) {}

  void decode() {
    call_.status = 0;
    if (!next_line()) return;
    try {
      if (header_like(line_))
        header_line();
      else
        data_line();
    } catch (const std::exception& e) {
      report_error(e.what());
    }
    end_of_line();
  }

 private:
  // Step A: the next line that is neither empty nor a comment; false at the end.
  bool next_line() {
    std::istream& in = *call_.file;
    while (comment_or_empty(line_)) {
      if (column_file_at_end(in)) return false;
      line_ = read_trimmed();
    }
    as_read_ = line_;
    return true;
  }

  std::string read_trimmed() {
    ++call_.line_counter;
    return trimmed(util::read_text_line(*call_.file));
  }

  // Step C: a header line inside the data.
  void header_line() {
    if (flags().smartem24_file || column_file_at_end(*call_.file)) return;
    // The rescan may write to the pane.
    run_.listing.sync();
    const int32_t saved_counter = call_.line_counter;
    stage_ = kStageHeader;
    if (flags().keyword_header_file) {
      keyword_line_header();
      return;
    }
    call_.current_line = line_;
    call_.error_text.clear();
    std::istream& in = *call_.file;
    const std::streampos after_header_line = in.tellg();
    scan_data_file_header(call_);
    if (!call_.error_text.empty()) {
      // The scan has put its reason in the pane; the data go on under the old header.
      call_.line_counter = saved_counter;
      call_.status = 0;
      return;
    }
    // A name check that refused has told the user itself.
    if (call_.status < 0) return;
    // The new header may bring other windows or another array.
    set_column_reading_defaults();
    if (flags().gdd_file) {
      restart_after_gdd_names(in, after_header_line);
      return;
    }
    reset_reading_record(processing::current_window_set().NumWindows);
    int32_t geometry_status = 0;
    kestrine::debuglog::start_timer(2);
    build_reading_from_columns(call_, call_.line_counter, message_, geometry_status, call_.status,
                               run_.sinks.clock);
    kestrine::debuglog::stop_timer(2);
    after_build(geometry_status, false);
  }

  // The GDD scan has read the first data line after the field names for its line label
  // and array, and the sample row after it: both are data still to be decoded. The next
  // lines are read again from the field-name line on, which the scan counted as line 1.
  void restart_after_gdd_names(std::istream& in, std::streampos after_header_line) {
    in.clear();
    in.seekg(after_header_line);
    if (!in) throw std::runtime_error("The file cannot be read again after a GDD header");
    std::string next = trimmed(util::read_text_line(in));
    if (next.starts_with("Version")) util::read_text_line(in);
    call_.line_counter = 1;
    call_.status = 0;
  }

  // Step C4: a LINE keyword names the line of the readings that follow.
  void keyword_line_header() {
    if (!as_read_.starts_with("LINE")) return;
    const std::string u = ascii_upper(line_);
    size_t at = std::string::npos;
    for (std::string_view key : {"LINE ", "LINE=", "LINE:"})
      if ((at = u.find(key)) != std::string::npos) {
        at += key.size();
        break;
      }
    std::string label = at == std::string::npos ? std::string() : line_.substr(at);
    set_header_line_label(label);
    const ImportState& s = import_state();
    db::ReadingWithTexts& r = db::current_reading();
    r.TxLine = r.Tx2Line = s.import_tx_dipole.Line;
    r.TxLineNumber = r.Tx2LineNumber = s.import_tx_dipole.LineNumber;
    r.RxLine = r.Rx2Line = s.import_rx_dipole.Line;
    r.RxLineNumber = r.Rx2LineNumber = s.import_rx_dipole.LineNumber;
  }

  // Step D: a data line.
  void data_line() {
    stage_ = kStageReset;
    reset_reading_record(processing::current_window_set().NumWindows);
    ImportState& s = import_state();
    // The row gives the lines unless the import window fixed them.
    if (code_mapped(kTxLineCode) && code_mapped(kC1StationCode) &&
        s.import_tx_dipole.LineFixed == 0)
      s.import_tx_dipole.Line.clear();
    if (code_mapped(kRxLineCode) && code_mapped(kP1StationCode) &&
        s.import_rx_dipole.LineFixed == 0)
      s.import_rx_dipole.Line.clear();
    stage_ = kStageSplit;
    const int32_t values = split_line();
    if (!row_passes_checks(values)) return;
    stage_ = kStageBuild;
    int32_t geometry_status = 0;
    build_reading_from_columns(call_, call_.line_counter, message_, geometry_status, call_.status,
                               run_.sinks.clock);
    if (geometry_status == 1) {
      gdd_log("GDD line rejected: " + std::to_string(call_.line_counter));
      call_.status = 0;
      return;
    }
    if (!message_.empty())
      gdd_log("GDD line decose error on line " + std::to_string(call_.line_counter) + ": " +
              message_);
    after_build(geometry_status, true);
  }

  // Step D2: the values of the line into the column samples; their count.
  int32_t split_line() {
    if (flags().gdd_file && line_.starts_with("Version PPC")) {
      // An internal header: the data line is the second line after it.
      read_trimmed();
      line_ = read_trimmed();
      gdd_log("GDD internal header found " + std::to_string(call_.line_counter));
    }
    ColumnMapping& m = import_state().column_mapping;
    const auto missing_from = [&m](int32_t first) {
      for (int32_t i = first; i <= m.column_count; ++i)
        m.column_samples[static_cast<size_t>(i)] = "*";
    };
    int32_t values = 0;
    try {
      values = split_column_row_into(line_, m.column_samples, kMaxLineValues);
    } catch (...) {
      missing_from(1);
      throw;
    }
    // The columns the row gives no value are missing; the others it has just written.
    missing_from(std::max(values, 0) + 1);
    return values;
  }

  // Step D3: a row whose Tx line is no line label, or that lacks values, is refused with
  // its line number and why.
  bool row_passes_checks(int32_t values) {
    if (!code_mapped(kTxLineCode)) return true;
    const ColumnMapping& m = import_state().column_mapping;
    const int32_t column = m.field_code_column[kTxLineCode];
    const std::string value = trimmed(m.column_samples[static_cast<size_t>(column)]);
    if (!takes_line_label(value)) {
      gdd_log("GDD line electrode location invalid: " + value);
      refuse_row("column " + std::to_string(column) + " (" +
                 m.column_names[static_cast<size_t>(column)] + ") holds " + value +
                 ", which is not a line label");
      return false;
    }
    if (values < m.column_count) {
      gdd_log("GDD line missing data fields: " + std::to_string(values));
      refuse_row("the line holds " + std::to_string(values) + " values for " +
                 std::to_string(m.column_count) + " columns");
      return false;
    }
    return true;
  }

  // A Tx line value the line-label rules take: a number, a missing value, or a number
  // with its direction letter ("100N", "L100N"). The rows of a line give one label: the
  // answer for the last plain one, which depends on its text alone, is kept.
  static bool takes_line_label(const std::string& value) {
    static std::string last_plain;
    static bool last_taken = false;
    const bool plain = plain_line_label(value);
    if (plain && value == last_plain) return last_taken;
    const bool taken = line_label_rules_take(value);
    if (plain) {
      last_plain = value;
      last_taken = taken;
    }
    return taken;
  }

  static bool line_label_rules_take(const std::string& value) {
    const std::string u = ascii_upper(value);
    if (header_number(value) || u == "*" || u == "NA") return true;
    const char last = u.empty() ? '\0' : u.back();
    if (last != 'N' && last != 'S' && last != 'E' && last != 'W') return false;
    try {
      std::string label = value;
      double number = 0;
      int32_t direction = import_options().import_line_direction;
      decode_line_label(0, 0, direction, label, number);
      return std::isfinite(number);
    } catch (const std::invalid_argument&) {
      return false;
    }
  }

  // The row is not stored; the pane names it and the import counts it.
  void refuse_row(const std::string& reason) {
    message_ = "Line " + std::to_string(call_.line_counter) + " refused: " + reason;
    ++run_.refused_rows;
  }

  // After a build: a refused reading is passed over, a message ends the line, anything
  // else goes on to be adjusted, counted and stored or listed.
  void after_build(int32_t geometry_status, bool data_line) {
    if (geometry_status == 1) {
      call_.status = 0;
      return;
    }
    if (call_.status == -1) {
      // The builder could not place the reading: it is passed over, and the rest of the
      // file goes on. A value it refused is named in every action; a position it refused
      // is named outside an import and counted in one.
      if (!message_.empty())
        ++run_.refused_rows;
      else if (call_.action == kImport)
        ++run_.refused_readings;
      call_.status = 0;
      return;
    }
    if (!message_.empty()) {
      if (!data_line)
        gdd_log("GDD line read error on line " + std::to_string(call_.line_counter) + ": " +
                message_);
      return;
    }
    convert_resistivity_error();
    if (const std::optional<ImportReason> left_out = adjust_column_reading()) {
      call_.reasons.add(*left_out);
      return;
    }
    count_list_and_store();
  }

  // EVENT NO files give the error of the voltage; it becomes that of the resistivity.
  static void convert_resistivity_error() {
    if (!flags().event_no_file || !code_mapped(kResistivityErrorCode)) return;
    db::ReadingWithTexts& r = db::current_reading();
    if (!(r.ApparentResistivity > kMissingAbove && r.PrimaryVoltage > kMissingAbove &&
          r.PrimaryVoltage != 0 && r.ApparentResistivityError > kMissingAbove))
      return;
    r.ApparentResistivityError *= 1000 * std::fabs(r.ApparentResistivity / r.PrimaryVoltage);
  }

  // Step F.
  void count_list_and_store() {
    show_reader_count(++call_.reading_counter);
    if (call_.action != kImport) {
      run_.listing.add(db::current_reading());
      if (call_.action == kExportListing && call_.owner > 0) scan_reading_hook(call_.owner);
    }
    stage_ = kStageStore;
    if (call_.action == kImport) {
      store_column_reading(call_.owner, run_.sinks, run_.stations, call_.reasons, call_.status);
      if (call_.status < 0) return;
    } else if (call_.action == kScan) {
      // The import that follows foresees the elevations these stations will give.
      add_station_locations(run_.stations);
    }
    call_.status = 0;
  }

  void report_error(const std::string& description) {
    const std::string line = call_.line_counter >= 0 ? " " + std::to_string(call_.line_counter)
                                                     : std::to_string(call_.line_counter);
    kestrine::prompt::message_box(as_read_,
                                  "An error occurred decoding line " + line + " at stage " +
                                      std::to_string(stage_) + "\r\n" + description,
                                  kestrine::prompt::Buttons::OkCancel);
    message_ = description;
    call_.status = -1;
  }

  // Step H.
  void end_of_line() {
    if (message_.empty()) return;
    if (call_.first_refusal.empty()) call_.first_refusal = message_;
    run_.listing.sync();
    if (call_.action != kImport && !dump_reader_state().import_listing_text.empty())
      flush_listing(PaneFlush::Append);
    append_to_reader_pane(message_ + "\r\n");
  }

  ColumnFileRun& run_;
  ReaderCall& call_;
  std::string line_;
  std::string as_read_;
  std::string message_;
  int32_t stage_ = kStageReset;
};

}  // namespace

void decode_column_data_line(ColumnFileRun& run) { LineDecoder(run).decode(); }

bool column_file_at_end(std::istream& in) {
  return in.fail() || in.peek() == std::char_traits<char>::eof();
}

void set_column_reading_defaults() {
  const ImportOptions& o = import_options();
  const processing::TimeWindowSet& set = processing::current_window_set();
  db::ReadingWithTexts& r = db::current_reading();
  r.DataTypeName = o.import_data_type_name;
  r.DataType = o.import_data_type;
  r.ArrayTypeName = o.import_array_name;
  r.SurveyType = o.import_survey_type;
  r.Dipole = import_state().survey_a_spacing;
  r.UseReading = r.UseRes = r.UseIP = -1;
  r.RepeatCount = 1;
  r.NumSamples = set.NumWindows;
  import_state().column_header_values.row_window_slots = std::max(set.NumWindows, 0);
  r.MxStart = o.import_mx_start;
  r.MxEnd = o.import_mx_end;
  if (set.NumWindows <= 0) return;
  r.ReadingData = db::DecayMatrix{};
  r.ReadingData.resize(set.NumWindows);
  for (int32_t i = 1; i <= set.NumWindows; ++i) {
    const size_t at = static_cast<size_t>(i - 1);
    r.ReadingData.at(1, i) = at < set.Windows.size() ? set.Windows[at] : 0.0f;
    r.ReadingData.at(2, i) = at < set.Widths.size() ? set.Widths[at] : 0.0f;
  }
}

}  // namespace orvex::import
