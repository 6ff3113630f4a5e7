// XYZ: a heading line, then one line per point, rows from south to north and each row
// from west to east; points without a value are written or left out as the user chose.
#include "qelgrid/export/grid_format_writer.h"
#include "qelgrid/export/grid_output_formats.h"
#include "qelgrid/export/grid_number_texts.h"

#include "prompt/prompt.h"

namespace qelgrid::gridexport {

namespace {

void ask_about_null_points(OutputGrid& g) {
  g.skip_null_points = kestrine::prompt::message_box(
                           "Write null data to output file?", "Save null data",
                           kestrine::prompt::Buttons::YesNo) != kestrine::prompt::Answer::Yes;
}

void write_xyz_header(GridOutputFile& file, OutputGrid&, const GridHeaderContext& c) {
  file.write_line("          X,          Y,    " + c.file_base_name);
}

void write_xyz_row(GridOutputFile& file, const OutputGrid& g, const GridRow& row) {
  const std::string y = general_double_text(row.y);
  std::string lines;
  for (size_t i = 0; i < row.values.size(); ++i) {
    const float v = row.values[i];
    // The grid's own dummy, and what the sampling gives where it has none.
    if (g.skip_null_points && (v == g.znull || is_dummy_value(v))) continue;
    lines += general_double_text(row.x[i]) + " " + y + " " + pattern_text(v) + "\r\n";
  }
  file.write(lines);
}

}  // namespace

const GridFormatWriter xyz_grid_writer{
    .row_order = RowOrder::SouthToNorth,
    .header_extension = {},
    .refusal = nullptr,
    .prepare = ask_about_null_points,
    .write_header = write_xyz_header,
    .write_row = write_xyz_row,
};

extern const GridOutputFormatRecord xyz_output_format{
    .code = kXyzFormat,
    .menu_index = 7,
    .menu_caption = "XYZ",
    .extension = "xyz",
    .filter = "XYZ files (*.xyz)|*.xyz|All files (*.*)|*.*",
    .grid_writer = &xyz_grid_writer,
};

}  // namespace qelgrid::gridexport
