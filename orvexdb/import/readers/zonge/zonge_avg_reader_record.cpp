#include "import/readers/zonge/zonge_readers.h"

#include "import/driver/reader_table.h"

#include "base/text.h"

namespace orvex::import {

namespace {

std::optional<ProbeMatch> identify(const FileSample& sample) {
  if (!sample.first_line()) return std::nullopt;
  const std::string u = kestrine::base::ascii_upper(*sample.first_line());
  if (u.find("CR DATA FROM CRAVGW") == std::string::npos &&
      u.find("\\ AVG DATA FILE") == std::string::npos)
    return std::nullopt;
  return ProbeMatch{kFileTypeZongeAvg,
                    {ProbeStage::FirstLine, 0, probe_place("zonge-avg")},
                    DataTypeFix::FrequencyDomain};
}

}  // namespace

ReaderRecord zonge_avg_reader_record() {
  return {
      .code = "zonge-avg",
      .name = "Zonge AVG file",
      .file_filter = "",
      .file_types = {{kFileTypeZongeAvg, kFileTypeZongeAvg, InputOpening::Text, "Geosoft File"}},
      .extensions = {},
      .probe_places = {{"zonge-avg", 80}},
      .identify = identify,
      .read = read_zonge_avg_file,
  };
}

}  // namespace orvex::import
