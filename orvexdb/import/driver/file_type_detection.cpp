#include "import/driver/file_type_detection.h"

#include "import/driver/geosoft_database_open.h"
#include "import/driver/import_file_types.h"
#include "import/import_options.h"
#include "import/driver/import_readers.h"
#include "import/import_state.h"
#include "processing/processing_state.h"

#include "base/text.h"
#include "debuglog/debug_log.h"
#include "debuglog/debug_log_state.h"
#include "paths/path_names.h"
#include "prompt/prompt.h"
#include "util/numbers/locale_numbers.h"
#include "util/parsing/text_lines.h"

#include <array>
#include <exception>
#include <fstream>
#include <optional>
#include <string_view>

namespace orvex::import {

namespace {

using kestrine::base::ascii_upper;
using kestrine::base::trim_blanks;

bool contains(std::string_view text, std::string_view word) {
  return text.find(word) != std::string_view::npos;
}

void set_time_domain() {
  import_options().import_data_type_name = "Time Domain";
  import_options().import_data_type = 1;
}

void set_frequency_domain() {
  import_options().import_data_type_name = "Frequency Domain";
  import_options().import_data_type = 2;
}

void set_window_range(int32_t last) {
  import_state().window_range_first = 1;
  import_state().window_range_last = last;
  processing::current_window_set().NumWindows = last;
}

// Lines trimmed of blanks, with a look at whether the file ends after each.
class TrimmedLines {
 public:
  explicit TrimmedLines(std::istream& in) : in_(in) {}
  // The next line; none when the file had ended before it.
  std::optional<std::string> next() {
    if (at_end()) return std::nullopt;
    return std::string(trim_blanks(util::read_text_line(in_)));
  }
  // The next line that is not empty; none at the end of the file.
  std::optional<std::string> next_nonblank() {
    while (auto line = next())
      if (!line->empty()) return line;
    return std::nullopt;
  }
  bool at_end() { return in_.peek() == std::char_traits<char>::eof(); }

 private:
  std::istream& in_;
};

// Counts the capital "M" window markers of a "*" or "#" header; -1 when the marker
// lines run to the end of the file.
int32_t count_window_markers(TrimmedLines& lines) {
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

// The code from the first non-blank line L1; none sends the file to the look-ahead.
std::optional<int32_t> first_line_code(const std::string& l1, TrimmedLines& lines) {
  const std::string u = ascii_upper(l1);
  if (contains(u, "S C I N T R E X")) return set_time_domain(), kFileTypeScintrexIpr12;
  if (contains(u, "GEOTERREX")) return set_time_domain(), kFileTypeGeoterrex;
  if (contains(u, "IP - 2  V2.1   PRINTER") || contains(u, "RECALL"))
    return set_time_domain(), kFileTypeScintrexIp2;
  if (l1.front() == '*' || l1.front() == '#') {
    set_time_domain();
    import_state().window_range_first = 1;
    import_state().window_range_last = 10;
    const int32_t n = count_window_markers(lines);
    if (n < 0) return kFileTypeUnknown;
    set_window_range(n);
    return kFileTypeHeaderedColumns;
  }
  if (contains(l1, "Event No")) return set_time_domain(), kFileTypeKeywordColumns;
  if (contains(u, "CR DATA FROM CRAVGW") || contains(u, "\\ AVG DATA FILE"))
    return set_frequency_domain(), kFileTypeZongeAvg;
  if (contains(u, "TDIP DATA FROM TDAVG")) return set_time_domain(), kFileTypeKeywordColumns;
  return std::nullopt;
}

// Up to eight further non-empty lines decide; `code` holds the provisional value so
// that an error during the look-ahead returns it.
void look_ahead(const std::string& l1, TrimmedLines& lines, int32_t& code) {
  const bool zonge_number = (l1.size() == 4 || l1.size() == 5) && util::is_numeric(l1);
  if (zonge_number) code = kFileTypeZongeRaw;
  for (int n = 0; n < 8; ++n) {
    const std::optional<std::string> line = lines.next_nonblank();
    if (!line) {
      code = zonge_number ? kFileTypeZongeRaw : kFileTypeUnknown;
      return;
    }
    const std::string u = ascii_upper(*line);
    if (u.starts_with("LINE:") || u.starts_with("LINE ")) {
      code = kFileTypeKeywordColumns;
      return;
    }
    if (contains(u, "GEOTERREX")) {
      set_time_domain();
      code = kFileTypeGeoterrex;
      return;
    }
    if (contains(u, "SMARTEM24") || contains(u, "SJG")) {
      code = kFileTypeKeywordColumns;
      return;
    }
  }
  if (zonge_number) return;
  code = kFileTypePlainColumns;
  set_window_range(10);
}

int32_t detect_from_lines(std::istream& in, int32_t& code) {
  TrimmedLines lines(in);
  const std::optional<std::string> l1 = lines.next_nonblank();
  if (!l1 || lines.at_end()) return kFileTypeEmpty;
  if (const std::optional<int32_t> found = first_line_code(*l1, lines)) return *found;
  look_ahead(*l1, lines, code);
  return code;
}

void log(const std::string& text) {
  if (kestrine::debuglog::debug_log_state().debug_level > 0)
    kestrine::debuglog::write_debug_log(1, text);
}

}  // namespace

void check_input_file_format(int32_t& code, std::string& path) {
  code = kFileTypeUnknown;
  std::ifstream in;
  try {
    if (std::string(trim_blanks(path)).empty() || kestrine::paths::file_exists(path).empty())
      return;
    const std::string extension = ascii_upper(kestrine::paths::file_extension(path));
    if (extension == "GDB") {
      code = geosoft_database_opens(path) ? kFileTypeGeosoftDatabase : kFileTypeUnknown;
      return;
    }
    if (extension == "GDD" || extension == "ESF") {
      set_time_domain();
      code = extension == "GDD" ? kFileTypeKeywordColumns : kFileTypeEsf;
      return;
    }
    if (const auto& elrec = import_readers().check_elrec_format) {
      const int32_t elrec_code = elrec(path);
      if (elrec_code >= 0) {
        code = elrec_code;
        return;
      }
    }
    in.open(path, std::ios::binary);
    if (!in) return;
    code = detect_from_lines(in, code);
  } catch (const std::exception& e) {
    const std::string text =
        std::string("An error occurred while checkinc the input file format: ") + e.what();
    kestrine::prompt::message_box(text);
    log(text);
  }
}

}  // namespace orvex::import
