#include "qelgrid/export/text_grid_rows.h"

#include "qelgrid/export/grid_number_texts.h"
#include "qelgrid/export/output_grid.h"

#include <string>

namespace qelgrid::gridexport {

void write_pattern_value_lines(GridOutputFile& file, std::span<const float> values, float znull) {
  const std::string null_text = pattern_text(znull);
  std::string line;
  size_t on_line = 0;
  for (const float v : values) {
    line += is_dummy_value(v) ? null_text : pattern_text(v);
    if (++on_line == kTextValuesPerLine) {
      file.write_line(line);
      line.clear();
      on_line = 0;
    }
  }
  if (on_line > 0) file.write_line(line);
}

}  // namespace qelgrid::gridexport
