// The inversion results through the import driver over an open survey database: Res2dinv
// and Res3dinv result files (".inv") and the UBC 2-D and 3-D observed and predicted data
// files, a 3-D one with its companion file (the lookup of the readings it was exported
// from). The first byte picks the format; then two bytes give the length of the result
// file, and the rest is the companion file, none when it is empty.
#include "import/driver/import_file_types.h"
#include "import/import_options.h"
#include "reader_fuzz.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvex::import;
  static const int32_t kCodes[] = {kFileTypeRes2dinv,      kFileTypeRes3dinv,
                                   kFileTypeUbc2dObserved, kFileTypeUbc2dPredicted,
                                   kFileTypeUbc3dObserved, kFileTypeUbc3dPredicted};
  const orvex::fuzz::Choice c = orvex::fuzz::split_choice(data, size);
  orvex::fuzz::Pair pair;
  if (c.data == nullptr || !orvex::fuzz::split_pair(c.data, c.size, pair)) return 0;
  orvex::fuzz::start_input();
  orvex::fuzz::open_survey();
  const int32_t code = kCodes[c.pick % std::size(kCodes)];
  const std::string path = orvex::fuzz::write_input("result.dat", pair.first, pair.first_size);
  if (pair.second_size > 0)
    import_options().import_companion_file =
        orvex::fuzz::write_input("result.lookup", pair.second, pair.second_size);
  orvex::fuzz::scan(path, code);
  return 0;
}
