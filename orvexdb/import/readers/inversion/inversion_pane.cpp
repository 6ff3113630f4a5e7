#include "import/readers/inversion/inversion_pane.h"

#include "import/import_state.h"
#include "import/driver/reader_display.h"

namespace orvex::import {

namespace {
constexpr size_t kPaneBlock = 4096;
}

void append_to_pane_buffer(const std::string& line) {
  std::string& buffer = import_state().import_pane_buffer;
  buffer += line;
  buffer += "\r\n";
  if (buffer.size() > kPaneBlock) flush_pane_buffer();
}

void flush_pane_buffer() {
  std::string& buffer = import_state().import_pane_buffer;
  append_to_reader_pane(buffer);
  buffer.clear();
}

}  // namespace orvex::import
