#include "import/readers/geosoft/geosoft_database_reader.h"

#include "db/null_values.h"
#include "db/readings/reading_records_state.h"
#include "db/survey_file_registration.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/import_values.h"
#include "import/readers/columns/mapping/column_field_codes.h"
#include "import/readers/columns/data/column_reading.h"
#include "import/readers/columns/data/column_reading_store.h"
#include "import/readers/columns/data/numeric_field.h"
#include "import/readers/dump/dump_reader_state.h"
#include "import/readers/dump/reading_listing.h"
#include "import/driver/reader_display.h"
#include "import/readers/geosoft/gdb_channel_metadata.h"
#include "import/readers/geosoft/gdb_channel_table.h"
#include "import/store/reading_store.h"
#include "processing/processing_state.h"
#include "util/runtime/event_pump.h"

#include "debuglog/ignore_failure.h"
#include "gx/gx_api.h"
#include "prompt/prompt.h"
#include "text/null_text.h"

#include <cctype>
#include <cmath>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

namespace orvex::import {

namespace {

namespace gx = kestrine::gx;

constexpr const char* kReadFailure = "An error occurred while reading the Geosoft database: ";

// The database's line list, released on every way out.
class GdbLineList {
 public:
  GdbLineList() {
    const gx::GxSessionState& s = gx::gx_state();
    handle_ = gx::current_gx().Std_Create_LST(s.gx_session, gx::kListWidth);
  }
  ~GdbLineList() {
    if (handle_ <= 0) return;
    kestrine::debuglog::ignore_failure("the session's end releases a list left", [&] {
      gx::current_gx().Std_Destroy_LST(gx::gx_state().gx_session, handle_);
    });
  }
  GdbLineList(const GdbLineList&) = delete;
  GdbLineList& operator=(const GdbLineList&) = delete;

  int32_t fill() {
    const gx::GxSessionState& s = gx::gx_state();
    gx::current_gx().Std_SymbLST_DB(s.gx_session, s.gx_database, handle_, gx::kLineSymbols);
    return gx::current_gx().Std_iSize_LST(s.gx_session, handle_);
  }
  std::string name(int32_t item) const {
    std::string buffer(256, ' ');
    gx::current_gx().Std_GtItem_LST(gx::gx_state().gx_session, handle_, 0, item, buffer, 255);
    return kestrine::text::text_before_null(buffer);
  }
  int32_t symbol(int32_t item) const {
    return gx::current_gx().Std_iGetInt_LST(gx::gx_state().gx_session, handle_, 1, item);
  }

 private:
  int32_t handle_ = 0;
};

// Adds to the pending listing; when that went to the text pane, the window repaints.
void list(std::string_view text) {
  add_to_listing(text);
  if (dump_reader_state().import_listing_text.empty()) util::yield_to_events();
}

// Whatever listing is pending goes to the text pane (nothing pending: the pane stays).
void flush_pending() {
  if (!dump_reader_state().import_listing_text.empty()) flush_listing();
}

// What stays the same for every reading of the read.
void prepare_reading() {
  const processing::TimeWindowSet& set = processing::current_window_set();
  db::ReadingWithTexts& r = db::current_reading();
  start_reading_from_options(r);
  r.NumSamples = set.NumWindows;
  if (set.NumWindows <= 0) return;
  r.ReadingData.resize(set.NumWindows);
  for (int32_t k = 1; k <= set.NumWindows; ++k) {
    const std::size_t i = static_cast<std::size_t>(k - 1);
    r.ReadingData.at(1, k) = i < set.Windows.size() ? set.Windows[i] : 0.0f;
    r.ReadingData.at(2, k) = i < set.Widths.size() ? set.Widths[i] : 0.0f;
  }
}

// The line's name as the label of both dipoles, unless the import window gave them.
void take_line_label(const std::string& label) {
  ImportOptions& o = import_options();
  for (ImportDipole* d : {&import_state().import_tx_dipole, &import_state().import_rx_dipole}) {
    if (d->LineFixed != 0) continue;
    d->Line = label;
    decode_line_label(0, o.import_line_direction_given, o.import_line_direction, d->Line,
                      d->LineNumber);
  }
}

// The number a column of the row gives for a field, if it is mapped and numeric.
bool column_number(ColumnFieldCode code) {
  const ColumnMapping& m = import_state().column_mapping;
  const int32_t column = m.field_code_column[static_cast<std::size_t>(code)];
  if (column <= 0) return false;
  bool missing = true;
  double value = 0;
  parse_numeric_field(m.column_samples[static_cast<std::size_t>(column)], missing, value);
  return !missing;
}

// On a line's first row: a Tx label without direction letter takes one from the C1
// position columns (N or S with a local Y, else E or W with a local X), then the Tx line
// is decoded and the Rx line follows it unless it was given.
void settle_line_direction() {
  ImportState& s = import_state();
  ImportDipole& tx = s.import_tx_dipole;
  if (import_options().import_line_direction_given == 0) {
    std::string& label = tx.Line;
    const char last =
        label.empty() ? '\0'
                      : static_cast<char>(std::toupper(static_cast<unsigned char>(label.back())));
    if (last != 'N' && last != 'S' && last != 'E' && last != 'W') {
      const auto add_letter = [&](char positive, char negative) {
        if (tx.LineNumber >= 0) {
          label += positive;
        } else {
          if (!label.empty()) label.erase(0, 1);
          label += negative;
        }
      };
      if (column_number(field_code::kC1Y))
        add_letter('N', 'S');
      else if (column_number(field_code::kC1X))
        add_letter('E', 'W');
    }
  }
  decode_current_tx_line();
  ImportDipole& rx = s.import_rx_dipole;
  if (rx.LineFixed == 0) {
    rx.Line = tx.Line;
    rx.LineNumber = tx.LineNumber;
  }
}

// The second line of a dipole, or its first when the second is not given.
void second_line(const ImportDipole& d, std::string& line, double& number) {
  const bool given = d.Line2Number != db::kNullValue;
  line = given ? d.Line2 : d.Line;
  number = given ? d.Line2Number : d.LineNumber;
}

// The electrodes and lines of the import dipoles into the reading to be stored.
void complete_for_store(db::ReadingWithTexts& r) {
  const ImportState& s = import_state();
  const ImportDipole& tx = s.import_tx_dipole;
  const ImportDipole& rx = s.import_rx_dipole;
  r.C1 = tx.ElectrodeA.Station;
  r.C2 = tx.ElectrodeB.Station;
  r.P1 = rx.ElectrodeA.Station;
  r.P2 = rx.ElectrodeB.Station;
  r.Dipole = static_cast<float>(std::abs(r.P2 - r.P1));
  r.TxLine = tx.Line;
  r.TxLineNumber = tx.LineNumber;
  second_line(tx, r.Tx2Line, r.Tx2LineNumber);
  r.RxLine = rx.Line;
  r.RxLineNumber = rx.LineNumber;
  second_line(rx, r.Rx2Line, r.Rx2LineNumber);
}

// One read of the database; the counters and the status are the caller's.
class GdbRead {
 public:
  explicit GdbRead(ReaderCall& call)
      : call_(call),
        action_(call.action),
        first_line_only_(call.first_line_only != 0),
        rows_(call.line_counter),
        readings_(call.reading_counter),
        owner_(call.owner),
        status_(call.status) {}

  // Reads until the end, a row that ends it or a failure; the error text of a row that
  // ended it, if any.
  std::string run() {
    GdbChannelTable channels(import_state().import_field_list);
    GdbLineList lines;
    const int32_t count = lines.fill();
    for (int32_t item = 0; item < count; ++item) {
      const std::string name(gdb_line_label(lines.name(item)));
      if (name.empty())
        throw std::runtime_error("The name of line " + std::to_string(item + 1) + " is empty");
      const int32_t line_symbol = lines.symbol(item);
      take_line_label(name);
      const int32_t row_count = channels.read_line(line_symbol);
      for (int32_t k = 1; k <= row_count; ++k)
        if (!read_row(channels, name, k)) return error_text_;
      if (first_line_only_) break;
    }
    status_ = 0;
    return {};
  }

 private:
  // False when the row ends the read.
  bool read_row(GdbChannelTable& channels, const std::string& name, int32_t k) {
    ++rows_;
    reset_reading_record(processing::current_window_set().NumWindows);
    lay_out_row(channels, name, k);
    if (k == 1) settle_line_direction();
    std::string message;
    int32_t geometry_status = 0, row_status = 0;
    build_reading_from_columns(call_, rows_, message, geometry_status, row_status);
    if (row_status == -2) {
      status_ = row_status;
      error_text_ = message;
      return false;
    }
    // A refused row is noted where the listing shows it; the next row is read, so that a
    // scan counts what an import would store.
    if (!message.empty()) list(message + "\r\n");
    if (row_status != 0 || geometry_status != 0) return true;
    return accept();
  }

  void lay_out_row(GdbChannelTable& channels, const std::string& name, int32_t k) {
    std::vector<std::string>& samples = import_state().column_mapping.column_samples;
    int32_t index = 1;
    samples[1] = name;
    channels.append_row(k, [&](std::string value) {
      if (++index > kColumnSlots)
        throw std::length_error("A row holds more than " + std::to_string(kColumnSlots) +
                                " values");
      samples[static_cast<std::size_t>(index)] = std::move(value);
    });
  }

  bool accept() {
    ++readings_;
    show_reader_count(readings_);
    db::ReadingWithTexts& r = db::current_reading();
    list(listing_line(r));
    if (action_ != kImport) return true;
    complete_for_store(r);
    if (const std::optional<ImportReason> kept_back = kept_back_reason()) {
      call_.reasons.add(*kept_back);
      return true;
    }
    int32_t store_status = 0;
    store_data_record(owner_, db::current_survey_file_id(), import_state().import_file_type, -1, -1,
                      0, 0, 0, r, store_status);
    if (store_status >= 0) return true;
    --rows_;
    status_ = store_status;
    return false;
  }

  ReaderCall& call_;
  int32_t action_;
  bool first_line_only_;
  int32_t& rows_;
  int32_t& readings_;
  int32_t owner_;
  int32_t& status_;
  std::string error_text_;
};

}  // namespace

std::string_view gdb_line_label(std::string_view name) {
  name = name.substr(0, name.find('.'));
  if (!name.empty() && !std::isdigit(static_cast<unsigned char>(name.front())))
    name.remove_prefix(1);
  return name;
}

void read_geosoft_database(ReaderCall& call) {
  util::yield_to_events();
  call.line_counter = 0;
  call.reading_counter = 0;
  dump_reader_state().import_listing_text.clear();
  // The database's date texts are read alike, in one order of day and month.
  struct FileDates {
    explicit FileDates(util::FileDateOrder& dates) {
      import_state().column_header_values.file_dates = &dates;
    }
    ~FileDates() { import_state().column_header_values.file_dates = nullptr; }
    FileDates(const FileDates&) = delete;
    FileDates& operator=(const FileDates&) = delete;
  } const file_dates(call.dates);
  std::string error_text;
  try {
    prepare_reading();
    list(kListingHeading);
    error_text = GdbRead(call).run();
  } catch (const std::bad_alloc&) {
    flush_pending();
    throw;
  } catch (const std::exception& e) {
    kestrine::prompt::message_box(std::string(kReadFailure) + e.what());
  }
  // The handles went with the read; what is left of the listing goes to the pane.
  flush_pending();
  if (!error_text.empty()) append_to_pane(error_text + "\r\n");
}

}  // namespace orvex::import
