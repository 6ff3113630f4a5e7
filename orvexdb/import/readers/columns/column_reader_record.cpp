#include "import/readers/columns/column_files.h"

#include "db/survey_database.h"
#include "import/driver/read_failure.h"
#include "import/driver/reader_table.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/readers/columns/column_row_split.h"
#include "import/readers/columns/data/column_data_reader.h"
#include "import/readers/columns/header/column_header_scan.h"
#include "import/driver/reader_display.h"

#include "base/plain_numbers.h"
#include "base/text.h"
#include "dao/bulk_write.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <optional>

namespace orvex::import {

namespace {

constexpr int32_t kDefaultWindows = 10;

bool contains(std::string_view text, std::string_view word) {
  return text.find(word) != std::string_view::npos;
}

// Counts the capital "M" window markers of a "*" or "#" header that follow the first
// line; -1 when the marker lines run to the end of the file.
int32_t count_window_markers(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  TrimmedLines lines(in);
  lines.next_nonblank();
  std::optional<std::string> line;
  do {
    line = lines.next();
    if (!line) return -1;
  } while (line->empty() || line->front() != 'M');
  if (lines.at_end()) return -1;  // the marker line is the file's last
  int32_t count = 0;
  for (;;) {
    for (char c : *line) count += c == 'M' ? 1 : 0;
    line = lines.next();
    if (!line || lines.at_end()) return -1;
    if (line->empty() || !contains(*line, "M")) return count;
  }
}

ProbeMatch first_line_match(std::string_view test, int32_t code) {
  return {code, {ProbeStage::FirstLine, 0, probe_place(test)}, DataTypeFix::TimeDomain};
}

// A file that ends before the eighth line after its first, no line of which named a
// format: a column file of a few readings when its lines after the names all split into
// one count of values, with a value for each name (two names at least; a date and time
// of day split at their blank give a row more values than names). A crew's file of three
// readings is read, not passed over; text whose lines do not line up so still is.
// A first line that names the line ("LINE 0N"), as the import asks of a column file, has
// the names on the line after it.
bool short_column_file(const std::string& first_line, const std::vector<std::string>& following) {
  const std::string upper = kestrine::base::ascii_upper(first_line);
  const bool line_first = upper.starts_with("LINE:") || upper.starts_with("LINE ");
  if (line_first && following.empty()) return false;
  const std::string& names_line = line_first ? following.front() : first_line;
  const std::vector<std::string> rows(following.begin() + (line_first ? 1 : 0), following.end());
  if (rows.empty()) return false;
  const std::vector<std::string> named = split_column_names(names_line);
  const std::size_t names = named.size();
  // A line of numbers alone names no column: rows without their header line are the
  // refusal's to describe.
  if (names < 2 || std::ranges::all_of(named, [](const std::string& n) {
        return kestrine::base::read_plain_number(n).has_value();
      }))
    return false;
  try {
    const std::size_t values = split_column_row(rows.front(), false).size();
    if (values < names) return false;
    for (const std::string& row : rows)
      if (split_column_row(row, false).size() != values) return false;
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

std::optional<ProbeMatch> identify(const FileSample& sample) {
  if (!sample.readable()) return std::nullopt;
  if (sample.ends_after_first()) return ProbeMatch{kFileTypeEmpty, {ProbeStage::EmptyFile}};
  const std::string& l1 = *sample.first_line();
  if (l1.front() == '*' || l1.front() == '#') {
    // The range is set to ten windows before the markers are counted, and stays so
    // when the count fails.
    ProbeMatch match = first_line_match("columns-headered", kFileTypeUnknown);
    match.window_range_last = kDefaultWindows;
    const int32_t n = count_window_markers(sample.path());
    if (n < 0) return match;
    match.code = kFileTypeHeaderedColumns;
    match.window_range_last = match.window_count = n;
    return match;
  }
  if (contains(l1, "Event No"))
    return first_line_match("columns-event-no", kFileTypeKeywordColumns);
  if (contains(kestrine::base::ascii_upper(l1), "TDIP DATA FROM TDAVG"))
    return first_line_match("columns-tdavg", kFileTypeKeywordColumns);
  const std::vector<std::string>& following = sample.following();
  for (size_t i = 0; i < following.size(); ++i) {
    const std::string u = kestrine::base::ascii_upper(following[i]);
    const int32_t line = static_cast<int32_t>(i) + 1;
    if (u.starts_with("LINE:") || u.starts_with("LINE "))
      return ProbeMatch{kFileTypeKeywordColumns,
                        {ProbeStage::FollowingLine, line, probe_place("columns-line")}};
    if (contains(u, "SMARTEM24") || contains(u, "SJG"))
      return ProbeMatch{kFileTypeKeywordColumns,
                        {ProbeStage::FollowingLine, line, probe_place("columns-smartem")}};
  }
  if (following.size() < FileSample::kFollowingLines && !short_column_file(l1, following))
    return std::nullopt;
  return ProbeMatch{kFileTypePlainColumns,
                    {ProbeStage::PlainLines},
                    DataTypeFix::Unchanged,
                    kDefaultWindows,
                    kDefaultWindows};
}

void rewind(std::istream* file) {
  if (file == nullptr) return;
  file->clear();
  file->seekg(0);
}

// The header scan, then (unless only the names are wanted) the data.
void read_column_file(const ColumnFileSteps& steps, ReaderCall& call) {
  rewind(call.file);
  call.current_line.clear();
  call.error_text.clear();
  call_reader(steps.scan_header, "scan_data_file_header", call);
  if (!call.error_text.empty()) {
    report_read_failure(call.error_text);
    call.status = -1;
    return;
  }
  // A name check that refused has told the user itself.
  if (call.status < 0) return;
  if (import_state().column_header_flags.units_header_found) {
    tick_skip_value_is_one();
    import_options().import_skip_is_one = 1;
  }
  if (call.action == kReadNamesOnly) return;
  rewind(call.file);
  call_reader(steps.read_data, "read_column_data_file", call);
}

}  // namespace

ColumnFileSteps column_file_steps() {
  return {.scan_header = [](ReaderCall& call) { scan_data_file_header(call); },
          .read_data = [](ReaderCall& call) { read_column_data_file(call); }};
}

// An import writes the survey transform of a VULCAN header and the file's readings in
// one bulk-write scope, which the data reader's own scope joins.
ReaderFunction column_file_reader(ColumnFileSteps steps) {
  return [steps = std::move(steps)](ReaderCall& call) {
    std::optional<kestrine::dao::BulkWrite> scope;
    db::SurveyDatabase& survey = db::survey_database();
    if (call.action == kImport && survey.open)
      scope.emplace(survey.database, std::numeric_limits<int>::max());
    read_column_file(steps, call);
  };
}

ReaderRecord column_file_reader_record() {
  return {
      .code = "columns",
      .name = "Column data file",
      .file_filter =
          "Geosoft Files (*.dat)|*.dat|GDD Files (*.gdd)|*.gdd|"
          "SMARTem Files (*.ip)|*.ip",
      // Every code below 100 that no other reader takes; the window offers the data
      // names of plain, keyword and ESF files.
      .file_types = {{.first = kFileTypePlainColumns,
                      .last = kFileTypePlainColumns,
                      .opening = InputOpening::Text,
                      .instrument = "Geosoft File",
                      .window = {.data_names = true}},
                     {.first = kFileTypeKeywordColumns,
                      .last = kFileTypeKeywordColumns,
                      .opening = InputOpening::Text,
                      .instrument = "Geosoft File",
                      .window = {.data_names = true}},
                     {.first = kFileTypeEsf,
                      .last = kFileTypeEsf,
                      .opening = InputOpening::Text,
                      .instrument = "Geosoft File",
                      .window = {.data_names = true}},
                     {.first = kColumnFileCodes.first,
                      .last = kColumnFileCodes.last,
                      .opening = InputOpening::Text,
                      .instrument = "Geosoft File",
                      .fills_gaps = true}},
      .extensions = {{"GDD", kFileTypeKeywordColumns, DataTypeFix::TimeDomain, {}},
                     {"ESF", kFileTypeEsf, DataTypeFix::TimeDomain, {}}},
      .probe_places = {{"columns-line", 20},
                       {"columns-smartem", 50},
                       {"columns-headered", 60},
                       {"columns-event-no", 70},
                       {"columns-tdavg", 90}},
      .identify = identify,
      .read = column_file_reader(column_file_steps()),
  };
}

}  // namespace orvex::import
