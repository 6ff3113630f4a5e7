// Any file through the ELREC format detection and, when it finds a binary variant
// (types 205 to 220: the Prosys .bin files and the extended .binx), through the header
// and record readers as a scan.
#include "reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orvex::fuzz::start_input();
  const std::string path = orvex::fuzz::write_input("data.bin", data, size);
  const int32_t code = orvex::fuzz::detect_elrec(path);
  if (code >= 205 && code != 210) orvex::fuzz::scan(path, code);
  return 0;
}
