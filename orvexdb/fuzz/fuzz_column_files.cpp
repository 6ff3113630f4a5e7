// Column and keyword text files (Geosoft XYZ with "/" headers, "*" and "#" headers, GDD,
// SMARTem, TDIP, UNITS, VULCAN and ESF headers) through the import driver: the header
// scan and, unless the first byte asks for the column names only (as the import window
// lists them), the data. The format is the one the import window's detection finds when
// it finds a column format, else one the first byte picks; the first byte also picks the
// survey type the import window gives (0: the file's own).
#include "import/driver/import_driver.h"
#include "import/driver/import_file_types.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "reader_fuzz.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvex::import;
  static const int32_t kCodes[] = {kFileTypePlainColumns, kFileTypeHeaderedColumns,
                                   kFileTypeKeywordColumns, kFileTypeEsf};
  const orvex::fuzz::Choice c = orvex::fuzz::split_choice(data, size);
  if (c.data == nullptr) return 0;
  orvex::fuzz::start_input();
  const std::string path = orvex::fuzz::write_input("data.dat", c.data, c.size);
  int32_t code = orvex::fuzz::detect_format(path);
  const bool column_code = code == kFileTypePlainColumns || code == kFileTypeHeaderedColumns ||
                           code == kFileTypeKeywordColumns || code == kFileTypeEsf;
  if (!column_code) code = kCodes[c.pick % std::size(kCodes)];
  import_options().import_survey_type = (c.pick >> 2) % 12;
  orvex::fuzz::scan(path, code, (c.pick & 0x80) != 0 ? kReadNamesOnly : kScan);
  return 0;
}
