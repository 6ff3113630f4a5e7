#include "display/image/colour_palette.h"

#include "util/runtime/support_libraries.h"

#include <stdexcept>

namespace orvex::display {

int32_t build_colour_palette(int32_t style, const SunLight& sun, int32_t& count, Palette& palette,
                             std::span<const int32_t> user_colours, const std::string& table_file,
                             imagefiles::ColourTable& table, int32_t& status) {
  if (!table_file.empty() && kestrine::qelmath::style_reads_colour_table(style))
    imagefiles::read_colour_table_file(table_file, table, status);
  else
    table.count = 0;
  // The scheme colours come from the numerical library, loaded on first use.
  if (!util::load_qelmath()) throw std::runtime_error("The numerical library is not available");
  return kestrine::qelmath::build_scheme_palette(style, sun, count, palette, user_colours, table);
}

}  // namespace orvex::display
