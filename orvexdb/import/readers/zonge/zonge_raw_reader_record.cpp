#include "import/readers/zonge/zonge_readers.h"

#include "util/numbers/locale_numbers.h"

namespace orvex::import {

namespace {

// A first line of four or five characters that read as a number, when no later line
// named another format.
std::optional<ProbeMatch> identify(const FileSample& sample) {
  if (!sample.first_line() || sample.ends_after_first()) return std::nullopt;
  const std::string& l1 = *sample.first_line();
  if ((l1.size() != 4 && l1.size() != 5) || !util::is_numeric(l1)) return std::nullopt;
  return ProbeMatch{kFileTypeZongeRaw, {ProbeStage::NumberedFirstLine}};
}

}  // namespace

ReaderRecord zonge_raw_reader_record() {
  return {
      .code = "zonge-raw",
      .name = "Zonge GDP raw file",
      .file_filter = "",
      .file_types = {{kFileTypeZongeRaw, kFileTypeZongeRaw, InputOpening::Text, "Geosoft File"}},
      .extensions = {},
      .identify = identify,
      .read = read_zonge_file,
  };
}

}  // namespace orvex::import
