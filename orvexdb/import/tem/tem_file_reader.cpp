#include "import/tem/tem_file_reader.h"

#include "base/text.h"
#include "errors/error_report.h"
#include "import/tem/tem_columns.h"
#include "import/tem/tem_data_line.h"
#include "import/tem/tem_header_items.h"
#include "import/tem/tem_import_state.h"
#include "import/tem/tem_text.h"
#include "import/tem/tem_windows.h"
#include "paths/path_names.h"
#include "util/numbers/locale_numbers.h"
#include "util/parsing/text_lines.h"
#include "util/parsing/text_tokens.h"

#include <fstream>

namespace orvex::import {

namespace paths = kestrine::paths;
using kestrine::base::ascii_upper;
using kestrine::base::trim_blanks;

namespace {

bool more_lines(std::istream& file) {
  return file.good() && file.peek() != std::char_traits<char>::eof();
}

bool is_comment(std::string_view line) {
  return !line.empty() && (line.front() == '/' || line.front() == '\\');
}

// The path to open for a name file_exists finds (exactly, or in another letter case);
// empty when it finds none.
std::string found_path(const std::string& path) {
  if (trim_blanks(path).empty()) return {};
  const std::string name = paths::file_exists(path);
  return name.empty() ? std::string() : paths::folder_of_path(path) + name;
}

void keep_line(int32_t number, const std::string& text) {
  TemImportState& s = tem_import_state();
  if (!s.tem_keep_lines || number < 1) return;
  if (static_cast<int32_t>(s.tem_file_lines.size()) < number)
    s.tem_file_lines.resize(static_cast<size_t>(number));
  s.tem_file_lines[static_cast<size_t>(number - 1)] = text;
}

// The channel file of the TEM file: none named and one of its base name in the current
// folder; else the named one where it is, or where the TEM file's folder or base name
// finds it. Empty when none is in use (a named one that is missing is reported).
struct ChannelFileChoice {
  std::string path;         // to open; empty: no channel file
  bool none_named = false;  // no name after the look for the base name
};

ChannelFileChoice find_tem_channel_file(const std::string& tem_path) {
  TemImportState& s = tem_import_state();
  const std::string base = paths::file_base_name(tem_path);
  const std::string folder = paths::folder_of_path(tem_path);
  if (s.tem_channel_file.empty()) {
    const std::string own = found_path(base + ".CHN");
    if (!own.empty()) s.tem_channel_file = own;
  }
  ChannelFileChoice choice;
  if (s.tem_channel_file.empty()) {
    choice.none_named = true;
    return choice;
  }
  std::string in_use = found_path(s.tem_channel_file);
  if (in_use.empty()) {
    const std::string name = paths::file_name_of_path(s.tem_channel_file);
    for (const std::string& candidate :
         {name, folder + name, base + ".CHN", folder + base + ".CHN"}) {
      in_use = found_path(candidate);
      if (!in_use.empty()) break;
    }
  }
  if (in_use.empty()) {
    show_tem_message("The specified channel file " + std::string(trim_blanks(s.tem_channel_file)) +
                     " does not exist, proceeding without delay times");
    s.tem_channel_file.clear();
    return choice;
  }
  s.tem_channel_file = in_use;
  choice.path = in_use;
  return choice;
}

// Lines of the channel file are neither counted nor kept as lines of the TEM file.
class ChannelFileLines {
 public:
  ChannelFileLines()
      : state_(tem_import_state()),
        line_count_(state_.tem_line_count),
        keep_(state_.tem_keep_lines) {
    state_.tem_keep_lines = false;
  }
  ~ChannelFileLines() {
    state_.tem_line_count = line_count_;
    state_.tem_keep_lines = keep_;
  }
  ChannelFileLines(const ChannelFileLines&) = delete;
  ChannelFileLines& operator=(const ChannelFileLines&) = delete;

 private:
  TemImportState& state_;
  int32_t line_count_;
  bool keep_;
};

// The windows of the channel file; false (with tem_file_status -1) when it is too short
// or its column line lacks DELAY.
bool read_tem_channel_file(const std::string& path) {
  TemImportState& s = tem_import_state();
  std::ifstream file(path, std::ios::binary);
  if (!file) throw TemReadFailure("the channel file " + path + " cannot be opened");
  const ChannelFileLines not_counted;
  std::string columns;
  for (int32_t n = 1; n <= 3; ++n) {
    const std::string line = read_tem_line(file);
    if (!more_lines(file)) {
      s.tem_file_status = -1;
      return false;
    }
    if (n == 2) parse_tem_header_line(line);
    if (n == 3) columns = line;
  }
  const std::string upper = ascii_upper(columns);
  if (upper.find("DELAY") == std::string::npos) {
    show_tem_message("The specified channel file does not have the correct column format : " +
                     columns);
    s.tem_file_status = -1;
    return false;
  }
  const bool with_width = upper.find("WIDTH") != std::string::npos;
  int32_t window = 0;
  for (std::string line = read_tem_line(file); !line.empty(); line = read_tem_line(file)) {
    if (window == kMaxTemWindows) throw TemReadFailure("more than 512 windows in the channel file");
    std::string rest = line;
    const std::string centre = util::next_token(rest);
    s.tem_window_centres[static_cast<size_t>(window)] =
        static_cast<float>(util::leading_number(centre));
    s.tem_window_widths[static_cast<size_t>(window)] =
        with_width ? static_cast<float>(util::leading_number(util::next_token(rest))) : -1.0f;
    ++window;
  }
  return true;
}

void store_tem_reading(int32_t index) {
  TemImportState& s = tem_import_state();
  if (static_cast<int32_t>(s.tem_readings.size()) < index)
    s.tem_readings.resize(static_cast<size_t>(index));
  TemReading& r = s.tem_readings[static_cast<size_t>(index - 1)];
  static_cast<TemReadingValues&>(r) = s.tem_line_values;
  r.line_number = s.tem_line_count;
  r.use_flag = 1;
  for (int32_t c = 1; c <= s.tem_channel_count; ++c)
    s.em_plot_point_values.set(index, c, s.tem_line_decay[static_cast<size_t>(c)]);
}

// The title, the header lines and the column-names line; empty with tem_file_status -1
// when the file ends at or before one of them.
std::string read_tem_header(std::istream& file) {
  TemImportState& s = tem_import_state();
  std::string line;
  const auto next_non_comment = [&] {
    do {
      line = read_tem_line(file);
      if (!more_lines(file)) return false;
    } while (is_comment(line));
    return true;
  };
  // The title, then the first header line whatever it holds.
  if (!next_non_comment() || !next_non_comment()) {
    s.tem_file_status = -1;
    return {};
  }
  parse_tem_header_line(line);
  for (;;) {
    if (!next_non_comment()) {
      s.tem_file_status = -1;
      return {};
    }
    if (line.find(':') == std::string::npos) return line;
    parse_tem_header_line(line);
  }
}

int32_t read_tem_body(int32_t mode, std::istream& file, bool channel_file_in_use,
                      const util::CoordinateSystemRecord& projection) {
  TemImportState& s = tem_import_state();
  for (std::string line = read_tem_line(file); !line.empty(); line = read_tem_line(file)) {
    if (tem_starts_with(line, "LINE:")) continue;
    if (!is_comment(line)) {
      int32_t channels = 0, skip = 0;
      read_tem_data_line(line, channels, skip, projection);
      if (channels < 0) return -1;
      if (skip || channels < 1) continue;
      ++s.tem_reading_count;
      if (mode == kTemFullRead) store_tem_reading(s.tem_reading_count);
    } else if (channel_file_in_use) {
      continue;
    } else if (line.starts_with("/TIMESSTART")) {
      read_tem_window_starts(line);
    } else if (line.starts_with("/TIMESEND")) {
      read_tem_window_ends(line);
    }
  }
  return 0;
}

}  // namespace

std::string read_tem_line(std::istream& file) {
  TemImportState& s = tem_import_state();
  std::string text;
  while (text.empty() && more_lines(file)) {
    text = std::string(trim_blanks(util::read_text_line(file)));
    ++s.tem_line_count;
    keep_line(s.tem_line_count, text);
  }
  while (!text.empty() && text.back() == '&' && more_lines(file)) {
    text.pop_back();
    text += ' ';
    text += util::read_text_line(file);
    ++s.tem_line_count;
  }
  return text;
}

int32_t read_tem_file(int32_t mode, std::istream& file,
                      const util::CoordinateSystemRecord& projection) {
  TemImportState& s = tem_import_state();
  s.tem_columns.clear();
  s.tem_header.max_vertex = 0;
  s.tem_keep_lines = mode == kTemFullRead;
  try {
    const std::string column_names = read_tem_header(file);
    if (s.tem_file_status < 0) return 0;
    apply_tem_loop_rectangle();
    map_tem_columns(column_names, s.tem_channel_count);

    const ChannelFileChoice channel_file =
        find_tem_channel_file(std::string(trim_blanks(s.tem_file_path)));
    if (!channel_file.path.empty()) {
      if (!read_tem_channel_file(channel_file.path)) return 0;
    } else if (channel_file.none_named && tem_starts_with(s.tem_header.instrument, "SIROTEM")) {
      const std::string frequency = ascii_upper(s.tem_header.frequency_text);
      set_sirotem_windows(frequency == "COMPOSITE" ? 1 : frequency == "EARLY" ? 2 : 3);
    }
    return read_tem_body(mode, file, !channel_file.path.empty(), projection);
  } catch (const std::exception& failure) {
    show_tem_read_failure(failure);
    return -1;
  }
}

void open_tem_file(int32_t mode, int32_t& status, const util::CoordinateSystemRecord& projection) {
  TemImportState& s = tem_import_state();
  const std::string path(trim_blanks(s.tem_file_path));
  if (path.empty()) return;
  try {
    const std::string found = found_path(path);
    if (found.empty()) {
      show_tem_message("The specified TEM file does not exist : " + path);
      status = -1;
      return;
    }
    if (mode == kTemFullRead) {
      if (s.tem_channel_count <= 0 || s.tem_reading_count <= 0) {
        show_tem_message("The specified TEM file does not contain any valid data");
        status = -1;
        return;
      }
      s.tem_file_lines.assign(static_cast<size_t>(s.tem_line_count), std::string());
      s.tem_readings.assign(static_cast<size_t>(s.tem_reading_count), TemReading{});
      s.em_plot_point_values.resize(s.tem_reading_count, s.tem_channel_count);
    }
    s.tem_channel_count = 0;
    s.tem_reading_count = 0;
    s.tem_role_columns.fill(0);
    s.tem_header.easting = kTemNullValue;
    s.tem_header.northing = kTemNullValue;

    std::ifstream file(found, std::ios::binary);
    if (!file) throw std::runtime_error("the file cannot be opened");
    s.tem_line_count = 0;
    s.tem_file_status = 1;
    const int32_t result = read_tem_file(mode, file, projection);
    s.tem_keep_lines = false;
    if (s.tem_file_status < 0) {
      show_tem_message("The specified TEM file is not a valid data file");
      status = -1;
    } else {
      // A read that a failure ended is not a whole file: the callers must not use it.
      status = result < 0 ? -1 : 0;
    }
  } catch (const std::exception& failure) {
    s.tem_keep_lines = false;
    kestrine::errors::show_error("An error occurred while reading the file: ", failure);
    status = -1;
  }
}

}  // namespace orvex::import
