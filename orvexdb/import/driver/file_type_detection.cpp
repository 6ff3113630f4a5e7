#include "import/driver/file_type_detection.h"

#include "db/readings/survey_types.h"
#include "import/driver/file_sample.h"
#include "import/driver/reader_record.h"
#include "import/driver/reader_table.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "processing/processing_state.h"

#include "base/text.h"
#include "debuglog/debug_log.h"
#include "debuglog/debug_log_state.h"
#include "paths/path_names.h"
#include "prompt/prompt.h"

#include <exception>
#include <optional>

namespace orvex::import {

namespace {

using kestrine::base::ascii_upper;
using kestrine::base::trim_blanks;

void fix_data_type(DataTypeFix fix) {
  if (fix == DataTypeFix::TimeDomain) {
    import_options().import_data_type_name = "Time Domain";
    import_options().import_data_type = db::code(db::DataType::TimeDomain);
  } else if (fix == DataTypeFix::FrequencyDomain) {
    import_options().import_data_type_name = "Frequency Domain";
    import_options().import_data_type = db::code(db::DataType::FrequencyDomain);
  }
}

void apply(const ProbeMatch& match) {
  fix_data_type(match.data_type);
  if (match.window_range_last) {
    import_state().window_range_first = 1;
    import_state().window_range_last = *match.window_range_last;
  }
  if (match.window_count) processing::current_window_set().NumWindows = *match.window_count;
}

const NamedExtension* find_extension(const std::string& extension) {
  for (const ReaderRecord& record : reader_table())
    for (const NamedExtension& named : record.extensions)
      if (named.extension == extension) return &named;
  return nullptr;
}

// Every record's probe is asked; the claim that stands first in the detection order wins.
std::optional<ProbeMatch> earliest_claim(const FileSample& sample) {
  std::optional<ProbeMatch> best;
  for (const ReaderRecord& record : reader_table()) {
    if (!record.identify) continue;
    std::optional<ProbeMatch> match = record.identify(sample);
    if (match && (!best || match->rank < best->rank)) best = match;
  }
  return best;
}

void log(const std::string& text) {
  if (kestrine::debuglog::debug_log_state().debug_level > 0)
    kestrine::debuglog::write_debug_log(1, text);
}

}  // namespace

bool extension_decides_format(const std::string& path) {
  return find_extension(ascii_upper(kestrine::paths::file_extension(path))) != nullptr;
}

void check_input_file_format(int32_t& code, std::string& path) {
  code = kFileTypeUnknown;
  try {
    if (std::string(trim_blanks(path)).empty() || kestrine::paths::file_exists(path).empty())
      return;
    const std::string extension = ascii_upper(kestrine::paths::file_extension(path));
    if (const NamedExtension* named = find_extension(extension)) {
      if (named->confirm && !named->confirm(path)) return;
      fix_data_type(named->data_type);
      code = named->code;
      return;
    }
    FileSample sample(path);
    if (const std::optional<ProbeMatch> match = earliest_claim(sample)) {
      apply(*match);
      code = match->code;
    }
  } catch (const std::exception& e) {
    const std::string text =
        std::string("An error occurred while checkinc the input file format: ") + e.what();
    kestrine::prompt::message_box(text);
    log(text);
  }
}

}  // namespace orvex::import
