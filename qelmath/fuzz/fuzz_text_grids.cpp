// Text grid files (GXF, $$GRID$$, ArcInfo ASCII, Surfer ASCII, ZMap) through the header
// reader and the conversion, and the number and value decoders they use on each field.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "fuzz_file.h"
#include "gridio/text/text_grid_readers.h"

namespace {

const char* const kNames[] = {"grid.gxf", "grid.txt", "grid.asc", "grid.grd", "grid.dat"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  (void)qel::parse_list_real(text.substr(0, 64));
  (void)qel::decode_dollar_grid_value(text.substr(0, 8), 0.0, 1.0);
  qel::fuzz::clear_work_folder();
  const auto file = qel::fuzz::write_input(kNames[data[0] % std::size(kNames)], data + 1, size - 1);
  qel::fuzz::read_and_convert(file.string());
  return 0;
}
