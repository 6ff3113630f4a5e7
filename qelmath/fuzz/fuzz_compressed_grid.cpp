// Any file as a compressed Geosoft grid, expanded by the exported routine.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_file.h"
#include "qelmath/qel_gridconvert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qel::fuzz::clear_work_folder();
  const std::string in = qel::fuzz::write_input("packed.grd", data, size).string();
  const std::string out = (qel::fuzz::work_folder() / "plain.grd").string();
  int32_t status = 0;
  EXPUNCOMPGRID(in.c_str(), static_cast<int32_t>(in.size()), out.c_str(),
                static_cast<int32_t>(out.size()), &status);
  return 0;
}
