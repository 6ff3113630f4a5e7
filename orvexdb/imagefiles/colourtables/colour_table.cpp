#include "imagefiles/colourtables/colour_table.h"

#include "util/runtime/support_libraries.h"

namespace orvex::imagefiles {

void read_colour_table_file(const std::string& path, ColourTable& table, int32_t& status) {
  // A library that cannot be loaded fails only the tables that need it, with the reader's
  // own message; every other table reads without it.
  util::load_qelmath();
  kestrine::colourtables::read_colour_table_file(path, table, status);
}

}  // namespace orvex::imagefiles
