#include "import/readers/scintrex/scintrex_readers.h"

#include "import/driver/reader_table.h"

#include "base/text.h"

namespace orvex::import {

namespace {

std::optional<ProbeMatch> identify(const FileSample& sample) {
  if (!sample.first_line()) return std::nullopt;
  const std::string u = kestrine::base::ascii_upper(*sample.first_line());
  const auto first_line = [](std::string_view test, int32_t code) {
    return ProbeMatch{code, {ProbeStage::FirstLine, 0, probe_place(test)}, DataTypeFix::TimeDomain};
  };
  if (u.find("S C I N T R E X") != std::string::npos)
    return first_line("scintrex-ipr12", kFileTypeScintrexIpr12);
  // Two blanks before "V2.1", three before "PRINTER".
  if (u.find("IP - 2  V2.1   PRINTER") != std::string::npos ||
      u.find("RECALL") != std::string::npos)
    return first_line("scintrex-ip2", kFileTypeScintrexIp2);
  return std::nullopt;
}

}  // namespace

ReaderRecord scintrex_reader_record() {
  return {
      .code = "scintrex",
      .name = "Scintrex IPR-12 or IP-2 file",
      .file_filter = "Scintrex Files (*.dmp)|*.dmp",
      .file_types = {{kFileTypeScintrexIpr12, kFileTypeScintrexIpr12, InputOpening::Text,
                      "Geosoft File"},
                     {kFileTypeScintrexIp2, kFileTypeScintrexIp2, InputOpening::Text,
                      "Geosoft File"}},
      .extensions = {},
      .probe_places = {{"scintrex-ipr12", 10}, {"scintrex-ip2", 40}},
      .identify = identify,
      .read = read_scintrex_file,
  };
}

}  // namespace orvex::import
