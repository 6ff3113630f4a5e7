#include "import/readers/geoterrex/geoterrex_readers.h"

#include "import/driver/reader_table.h"

#include "base/text.h"

namespace orvex::import {

namespace {

bool names_geoterrex(const std::string& line) {
  return kestrine::base::ascii_upper(line).find("GEOTERREX") != std::string::npos;
}

// "GEOTERREX" on the first line, or on one of the eight lines after it.
std::optional<ProbeMatch> identify(const FileSample& sample) {
  if (!sample.first_line()) return std::nullopt;
  if (names_geoterrex(*sample.first_line()))
    return ProbeMatch{kFileTypeGeoterrex,
                      {ProbeStage::FirstLine, 0, probe_place("geoterrex")},
                      DataTypeFix::TimeDomain};
  const std::vector<std::string>& following = sample.following();
  for (size_t i = 0; i < following.size(); ++i)
    if (names_geoterrex(following[i]))
      return ProbeMatch{
          kFileTypeGeoterrex,
          {ProbeStage::FollowingLine, static_cast<int32_t>(i) + 1, probe_place("geoterrex")},
          DataTypeFix::TimeDomain};
  return std::nullopt;
}

}  // namespace

ReaderRecord geoterrex_reader_record() {
  return {
      .code = "geoterrex",
      .name = "Geoterrex time-domain file",
      .file_filter = "",
      .file_types = {{kFileTypeGeoterrex, kFileTypeGeoterrex, InputOpening::Text, "Geosoft File"}},
      .extensions = {},
      .probe_places = {{"geoterrex", 30}},
      .identify = identify,
      .read = read_geoterrex_file,
  };
}

}  // namespace orvex::import
