#include "import/readers/columns/data/column_data_reader.h"

#include "db/survey_database.h"
#include "db/survey_file_registration.h"
#include "dbmaint/locations/station_table.h"
#include "import/driver/import_file_types.h"
#include "import/import_state.h"
#include "import/readers/columns/column_row_split.h"
#include "import/readers/columns/data/column_data_line.h"
#include "import/readers/columns/data/column_dates.h"
#include "import/readers/columns/header/column_header_scan.h"
#include "import/readers/columns/mapping/column_field_codes.h"
#include "import/readers/columns/header/header_scan.h"
#include "import/readers/dump/dump_reader_state.h"
#include "import/readers/dump/reading_listing.h"
#include "import/store/predicted_elevations.h"
#include "import/store/reading_store.h"
#include "import/driver/reader_display.h"
#include "util/parsing/text_lines.h"
#include "util/runtime/event_pump.h"

#include "base/number_format.h"
#include "base/text.h"
#include "dao/bulk_write.h"
#include "debuglog/profiling_timers.h"
#include "progress/progress.h"
#include "prompt/prompt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace orvex::import {

namespace {

using kestrine::base::ascii_upper;
namespace timers = kestrine::debuglog;

constexpr std::string_view kReadError = "An error occured while reading the file: ";

// The file ended inside the header the scan decoded; the message names no cause.
struct HeaderCutShort {};

// ESF keyword files begin with their DATATYPE line, where the header scan found them.
bool esf_file() { return import_state().import_file_type == kFileTypeEsf; }

bool data_marker_line(const std::string& line) {
  const std::string u = ascii_upper(line);
  return holds(u, "LINE:") || holds(u, "LINE=") || holds(u, "EVENT NO") || u.starts_with("LINE ") ||
         u.starts_with("UNITS") || u.starts_with("WINDOWS") || u.starts_with("\\\\ TDIP") ||
         (esf_file() && u.starts_with("DATATYPE"));
}

class ColumnFileReader {
 public:
  ColumnFileReader(ReaderCall& call, std::istream& in) : call_(call), in_(in) {}

  // Steps 3 to 5: the marker found again and the header lines after it passed over.
  void pass_header() {
    in_.clear();
    in_.seekg(0);
    call_.line_counter = 0;
    std::string line;
    while (!column_file_at_end(in_) && !data_marker_line(line)) line = read_trimmed();
    const ColumnHeaderFlags& f = import_state().column_header_flags;
    if (f.units_header_found) {
      pass_units_header(f.dip3d_file);
    } else if (f.gdd_file) {
      if (read_trimmed().starts_with("Version")) read_trimmed();
    } else if (f.smartem24_file) {
      // The column names and the start and end times, as the scan read them.
      for (int i = 0; i < 3; ++i) read_trimmed();
    } else if (f.tdip_file) {
      std::string next;
      do {
        next = read_trimmed();
        if (column_file_at_end(in_)) throw HeaderCutShort{};
      } while (next.starts_with('$'));
    } else if (esf_file()) {
      // The keyword lines, then the column names, which end them.
      for (std::string next = ":"; holds(next, ":") || next.starts_with('@');) {
        if (column_file_at_end(in_)) throw HeaderCutShort{};
        next = read_trimmed();
      }
    } else if (!f.event_no_file) {
      while (!ascii_upper(line).starts_with("LINE")) {
        line = read_trimmed();
        std::replace(line.begin(), line.end(), '\t', ' ');
        line = trimmed(line);
        if (column_file_at_end(in_)) throw HeaderCutShort{};
      }
    }
  }

  // The lines the header scan read after a UNITS marker, up to and with the column names,
  // found as the scan found them: the ":" lines, then the line that ended them and the
  // next line that is no comment; or a line of names that begins with C1_LINE or
  // readingID. A 3DIP header has no ":" lines there.
  void pass_units_header(bool dip3d) {
    if (!dip3d) {
      for (;;) {
        if (column_file_at_end(in_)) throw HeaderCutShort{};
        const std::string next = read_trimmed();
        if (units_column_names(next)) return;
        if (!holds(next, ":")) break;
      }
    }
    if (column_file_at_end(in_)) throw HeaderCutShort{};
    read_next_noncomment_line(in_, call_.line_counter);
  }

  // Step 8: the comment lines, then the column-name line, of the headers that end with
  // their names.
  void pass_column_names() {
    const ColumnHeaderFlags& f = import_state().column_header_flags;
    if (f.event_no_file || f.units_header_found || f.gdd_file || f.smartem24_file || esf_file())
      return;
    // A NUMTIMES line is followed by its start-time and end-time lines, which the scan
    // decoded; they are header, not the column names.
    int32_t time_lines = 0;
    while (!column_file_at_end(in_)) {
      const std::string line = util::read_text_line(in_);
      ++call_.line_counter;
      const bool comment = trimmed(line).empty() || line.starts_with('\\') ||
                           line.starts_with('/') || line.starts_with('#');
      if (comment) continue;
      if (f.keyword_header_file && line.starts_with("NUMTIMES")) {
        time_lines = 2;
        continue;
      }
      if (f.keyword_header_file && line.starts_with('@')) continue;
      if (time_lines > 0) {
        --time_lines;
        continue;
      }
      return;
    }
  }

 private:
  std::string read_trimmed() {
    ++call_.line_counter;
    return trimmed(util::read_text_line(in_));
  }

  ReaderCall& call_;
  std::istream& in_;
};

// The progress bar follows the file position in whole percents and never goes back.
class FileProgress {
 public:
  explicit FileProgress(std::streamoff length) : length_(length) {
    kestrine::progress::current_progress().set_fraction(0);
  }
  void update(std::istream& in) {
    const std::streamoff at =
        column_file_at_end(in) ? length_ : static_cast<std::streamoff>(in.tellg());
    const int32_t percent = static_cast<int32_t>(
        std::lround(static_cast<double>(at + 1) / static_cast<double>(length_) * 100.0));
    if (percent <= last_) return;
    last_ = percent;
    kestrine::progress::current_progress().set_fraction(std::min(percent, 100) / 100.0);
    util::yield_to_events();
  }

 private:
  std::streamoff length_;
  int32_t last_ = -1;
};

std::string seconds_text(int32_t timer) {
  return kestrine::base::fixed_text(timers::timer_total(timer), 1) + "s";
}

// Step 11: the time taken, and for an import the time of each storing step.
void write_timing_report(int32_t action, int32_t refused_readings) {
  timers::stop_timer(1);
  timers::convert_timers(-1);
  std::string report = "\r\nTime taken: " + seconds_text(1);
  if (action == kImport) {
    static constexpr std::array<std::pair<const char*, int32_t>, 8> kSteps = {{
        {"Read Data: ", 2},
        {"Store Data: ", 3},
        {"Locate Data pos: ", 4},
        {"Locate Rev Data pos: ", 5},
        {"Save record: ", 6},
        {"Add Location: ", 7},
        {"Check repeats: ", 8},
        {"Reselect record: ", 9},
    }};
    for (const auto& [title, timer] : kSteps)
      report += "\r\n" + std::string(title) + seconds_text(timer);
    if (refused_readings > 0)
      report += "\r\nReadings passed over (position or line not valid): " +
                std::to_string(refused_readings);
  }
  append_to_reader_pane(report);
  dump_reader_state().import_listing_text.clear();
}

// The file read whole into memory for the pass, and handed to the steps in place of the
// open file: a position asked of the open file on every line is a call to the system.
// The open file is handed back at the end of the pass.
class FileInMemory {
 public:
  explicit FileInMemory(ReaderCall& call) : call_(call), given_(call.file) {
    std::istream& in = *given_;
    in.clear();
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    in.seekg(0);
    if (length < 0) throw std::runtime_error("The length of the file cannot be found");
    std::string bytes(static_cast<std::size_t>(length), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(length));
    if (in.gcount() != static_cast<std::streamsize>(length))
      throw std::runtime_error("The file cannot be read");
    memory_.str(std::move(bytes));
    call.file = &memory_;
    length_ = length;
  }
  FileInMemory(const FileInMemory&) = delete;
  FileInMemory& operator=(const FileInMemory&) = delete;
  ~FileInMemory() { call_.file = given_; }
  std::streamoff length() const { return length_; }

 private:
  ReaderCall& call_;
  std::istream* given_;
  std::istringstream memory_{std::ios::in | std::ios::binary};
  std::streamoff length_ = 0;
};

// The file's dates, read alike: the first date that shows the order of its day and month
// settles it. A date that reads both ways before any has shown it looks ahead, once, from
// the row being read to the first later row whose date shows the order; where none does,
// the dates are read month first, as the instruments' software writes them, and the file
// says so. A VULCAN line's date is rewritten day first.
util::FileDateOrder file_date_order(std::istream& in) {
  const ImportState& s = import_state();
  const ColumnHeaderFlags& f = s.column_header_flags;
  const int32_t column = s.column_mapping.field_code_column[field_code::kDate];
  if (column < 1 || f.smartem24_file) return {};
  if (f.vulcan_file) return util::FileDateOrder([] { return util::DayMonthOrder::day_first; });
  return util::FileDateOrder([&in, column] {
    const std::streampos start = in.tellg();
    std::vector<std::string> values(std::size_t(kColumnSlots) + 1);
    util::DayMonthOrder order = util::DayMonthOrder::unknown;
    while (order == util::DayMonthOrder::unknown && !column_file_at_end(in)) {
      const std::string line = trimmed(util::read_text_line(in));
      if (line.empty() || line.starts_with('\\') || line.starts_with('/') || line.starts_with('#'))
        continue;
      int32_t count = 0;
      try {
        count = split_column_row_into(line, values, kColumnSlots);
      } catch (const std::exception&) {
        continue;  // the row's own decode says what is wrong with it
      }
      if (count >= column)
        order = util::shown_date_order(kestrine::base::trim_white(values[std::size_t(column)]));
    }
    in.clear();
    in.seekg(start);
    return order;
  });
}

void read_file(ReaderCall& call, const ColumnReadingSinks& sinks) {
  if (call.file == nullptr) throw std::runtime_error("The column file is not open");
  const FileInMemory file(call);
  std::istream& in = *call.file;
  const std::streamoff length = file.length();
  if (length == 0) {
    call.status = -1;
    return;
  }
  ColumnFileReader reader(call, in);
  reader.pass_header();
  set_column_reading_defaults();
  if (call.action != kImport) add_to_listing(kListingHeading);
  reader.pass_column_names();
  call.dates = file_date_order(in);
  import_state().column_header_values.file_dates = &call.dates;
  FileProgress progress(length);
  ColumnFileRun run{.call = call, .sinks = sinks};
  // A scan gathers the file's stations for its import; the import takes them, and
  // nothing of one file's scan is left for another.
  const std::vector<geometry::StationValues> scanned = call.action == kImport
                                                           ? take_scanned_stations(call.path)
                                                           : std::vector<geometry::StationValues>{};
  forget_scanned_stations();
  const std::optional<PredictedElevations> predicted =
      call.action == kImport ? std::optional<PredictedElevations>(std::in_place, scanned)
                             : std::nullopt;
  // The window's messages run on a clock, not after every line.
  util::PacedYield yield;
  try {
    while (!column_file_at_end(in) && call.status == 0) {
      decode_column_data_line(run);
      if (call.status < 0) break;
      yield();
      progress.update(in);
    }
  } catch (...) {
    run.listing.sync();
    import_state().column_header_values.row_window_slots = 0;
    import_state().column_header_values.file_dates = nullptr;
    call.dates.end_look_ahead();
    // The stations of the readings stored before the failure are written all the same
    // (a scan's are no station's yet).
    if (call.action != kScan) run.stations.write(sinks);
    throw;
  }
  // Rows of another reader (a Geosoft database) keep the windows they are given, and
  // read their dates with that reader's own.
  import_state().column_header_values.row_window_slots = 0;
  import_state().column_header_values.file_dates = nullptr;
  call.dates.end_look_ahead();
  if (call.action == kScan) keep_scanned_stations(call.path, run.stations);
  const int32_t several_places = call.action == kScan ? 0 : run.stations.write(sinks);
  run.listing.sync();
  if (call.action != kImport && !dump_reader_state().import_listing_text.empty())
    flush_listing(PaneFlush::Append);
  if (call.dates.assumed_count() > 0)
    append_to_reader_pane("\r\n" + util::assumed_date_order_text(call.dates.assumed_count()));
  if (several_places > 0)
    append_to_reader_pane(
        "\r\n" + std::to_string(several_places) +
        (several_places == 1 ? " station of the file holds" : " stations of the file hold") +
        " electrodes at more than one position (as down a hole): each reading keeps the "
        "positions the file gives it, and no station position was stored for them");
  write_timing_report(call.action, run.refused_readings);
  call.refused_rows = run.refused_rows + run.refused_readings;
}

}  // namespace

ColumnReadingSinks survey_database_sinks() {
  ColumnReadingSinks sinks;
  sinks.store_reading = [](int32_t& owner, int16_t add_new, int16_t window_messages,
                           db::ReadingWithTexts& reading, int32_t& status) {
    store_data_record(owner, db::current_survey_file_id(), import_state().import_file_type, add_new,
                      window_messages, 0, 0, 0, reading, status);
  };
  sinks.store_location = [](std::string_view line, double station, double map_x, double map_y,
                            double x, double y, double z, int32_t& running_count) {
    dbmaint::store_station_location(0, line, station, map_x, map_y, x, y, z, running_count);
  };
  return sinks;
}

void read_column_data_file(ReaderCall& call, const ColumnReadingSinks& sinks) {
  util::yield_to_events();
  call.line_counter = 0;
  call.reading_counter = 0;
  dump_reader_state().import_listing_text.clear();
  kestrine::progress::current_progress().set_fraction(0);
  timers::reset_timers();
  timers::start_timer(1);
  // Every reading of the file, and the survey transform a rescanned VULCAN header
  // stores, are written in one scope.
  std::unique_ptr<kestrine::dao::BulkWrite> scope;
  try {
    if (call.action == kImport && sinks.bulk_write)
      scope = std::make_unique<kestrine::dao::BulkWrite>(db::survey_database().database,
                                                         std::numeric_limits<int>::max());
    read_file(call, sinks);
  } catch (const HeaderCutShort&) {
    kestrine::prompt::message_box(kReadError);
    call.status = -1;
  } catch (const std::exception& e) {
    kestrine::prompt::message_box(std::string(kReadError) + e.what());
    call.status = -1;
  }
  // What was stored stays stored; no scope is left open on any way out.
  if (scope) {
    try {
      scope->Commit();
    } catch (const std::exception& e) {
      kestrine::prompt::message_box(std::string("The imported data could not be saved: ") +
                                    e.what());
      call.status = -1;
    }
    scope.reset();
  }
  kestrine::progress::current_progress().set_fraction(0);
}

void read_column_data_file(ReaderCall& call) {
  read_column_data_file(call, survey_database_sinks());
}

}  // namespace orvex::import
