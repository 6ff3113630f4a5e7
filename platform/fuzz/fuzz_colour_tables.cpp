// Any file as a colour-table file of any kind (headed, simple and lookup column tables,
// palette and colour-scale files, ENVI palettes), read as the image display and the grid
// viewer read one, with the numerical library bound for HSV tables and smooth scales;
// a table read then colours the palettes of the styles that blend it, as the image
// display builds them. An ENVI palette's converted tables are written beside the file,
// so each input starts in an empty work folder.
#include "support/fuzz_input.h"
#include "support/fuzz_services.h"
#include "support/qelmath_binding.h"

#include "colourtables/colour_table_file.h"
#include "qelmath_calls/colour_palette.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kestrine::testing::bind_qelmath_for_the_process();
  kestrine::fuzz::install_silent_prompt();
  // The choice among converted palettes is cancelled, as a user may.
  kestrine::fuzz::chosen_file_dialogs().chosen.clear();
  kestrine::fuzz::clear_work_folder();
  const std::string path = kestrine::fuzz::write_input("colours.tbl", data, size).string();
  kestrine::colourtables::ColourTable table;
  int32_t status = 0;
  kestrine::colourtables::read_colour_table_file(path, table, status);
  if (status != 0) return 0;
  namespace q = kestrine::qelmath;
  for (const int32_t style : {2, 5, 6, 8}) {
    int32_t count = 0;
    q::Palette palette;
    try {
      q::build_scheme_palette(style, q::SunLight{45, 45, 1}, count, palette,
                              std::span<const int32_t>{}, table);
    } catch (const std::domain_error&) {
      continue;  // a ramp over one entry, refused as documented
    }
    q::palette_columns(palette);
  }
  return 0;
}
