// Any file as an EM output definitions file (".elo") read into the program-wide record:
// as the EM output window reads it, or (first byte odd) as the batch command does,
// which also sets the grid choice.
#include "reader_fuzz.h"

#include "eminv/output/em_output_definitions.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const orvex::fuzz::Choice c = orvex::fuzz::split_choice(data, size);
  if (c.data == nullptr) return 0;
  orvex::fuzz::start_input();
  const std::string path = orvex::fuzz::write_input("options.elo", c.data, c.size);
  int32_t status = 0;
  if (c.pick & 1) {
    bool grid_images = false;
    orvex::eminv::read_emlayer_output_definitions_for_batch(path, grid_images, status);
  } else {
    orvex::eminv::read_emlayer_output_definitions(path, status);
  }
  return 0;
}
