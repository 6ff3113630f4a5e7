#include "qelgrid/export/grid_output_formats.h"

#include "text/text_basics.h"

#include <algorithm>

namespace qelgrid::gridexport {

namespace {

#define QEL_GRID_OUTPUT_FORMAT_ENTRY(name, code, record) &record,
const GridOutputFormatRecord* const kFormats[] = {
    QEL_GRID_OUTPUT_FORMATS(QEL_GRID_OUTPUT_FORMAT_ENTRY)};
#undef QEL_GRID_OUTPUT_FORMAT_ENTRY

}  // namespace

std::span<const GridOutputFormatRecord* const> grid_output_formats() { return kFormats; }

const GridOutputFormatRecord* find_grid_output_format(int32_t code) {
  for (const GridOutputFormatRecord* f : kFormats)
    if (f->code == code) return f;
  return nullptr;
}

int32_t output_format_for_menu_index(int16_t index) {
  if (index < 0) return 0;
  for (const GridOutputFormatRecord* f : kFormats)
    if (f->menu_index == index) return f->code;
  return 0;
}

int16_t save_grid_menu_items() {
  int16_t highest = kNewmontMenuIndex;
  for (const GridOutputFormatRecord* f : kFormats) highest = std::max(highest, f->menu_index);
  return static_cast<int16_t>(highest + 1);
}

void get_output_file_filter(std::string& path, int32_t code, std::string& extension,
                            std::string& filter) {
  path = kestrine::text::trim(path);
  const GridOutputFormatRecord* f = find_grid_output_format(code);
  if (f == nullptr) {
    extension.clear();
    filter.clear();
    return;
  }
  extension = f->extension;
  filter = f->filter;
  path += ".";
  path += extension;
}

}  // namespace qelgrid::gridexport
