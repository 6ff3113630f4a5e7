// The ELREC text readers: single-line records, block listings, text data and IP-6
// listings. The first byte picks the format; the rest is the file, which first goes
// through the detection for the state it leaves (window counts) as in a run.
#include "reader_fuzz.h"

#include <iterator>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int32_t kCodes[] = {201, 202, 203, 204, 210};
  const orvex::fuzz::Choice c = orvex::fuzz::split_choice(data, size);
  if (c.data == nullptr) return 0;
  orvex::fuzz::start_input();
  const std::string path = orvex::fuzz::write_input("data.txt", c.data, c.size);
  const int32_t found = orvex::fuzz::detect_elrec(path);
  const int32_t code = found >= 201 && found <= 204 ? found : kCodes[c.pick % std::size(kCodes)];
  orvex::fuzz::scan(path, code);
  return 0;
}
