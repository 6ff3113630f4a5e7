// The text dumps of the other instruments: Scintrex IPR-12 and IP-2, Zonge GDP raw and
// AVG, Geoterrex. The first byte picks the reader; the rest is the file.
#include "import/driver/import_file_types.h"
#include "reader_fuzz.h"

#include <iterator>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvex::import;
  static const int32_t kCodes[] = {kFileTypeScintrexIpr12, kFileTypeScintrexIp2, kFileTypeZongeRaw,
                                   kFileTypeZongeAvg, kFileTypeGeoterrex};
  const orvex::fuzz::Choice c = orvex::fuzz::split_choice(data, size);
  if (c.data == nullptr) return 0;
  orvex::fuzz::start_input();
  const std::string path = orvex::fuzz::write_input("data.txt", c.data, c.size);
  orvex::fuzz::scan(path, kCodes[c.pick % std::size(kCodes)]);
  return 0;
}
