// Any file through the import window's format detection and, when it names an
// instrument dump, a scan by that reader: what a user's wrong or damaged file meets.
#include "import/driver/import_file_types.h"
#include "reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvex::import;
  orvex::fuzz::start_input();
  const std::string path = orvex::fuzz::write_input("data.dat", data, size);
  const int32_t code = orvex::fuzz::detect_format(path);
  // Column files need the column-name tables of a run; the dumps read on their own.
  if (code == kFileTypeScintrexIpr12 || code == kFileTypeScintrexIp2 || code == kFileTypeZongeRaw ||
      code == kFileTypeZongeAvg || code == kFileTypeGeoterrex || code >= 200)
    orvex::fuzz::scan(path, code);
  return 0;
}
