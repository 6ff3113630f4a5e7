// Geosoft GXF: keyword lines, each followed by a line with its value, then the rows from
// south to north on lines of up to five values.
#include "qelgrid/export/grid_format_writer.h"
#include "qelgrid/export/grid_output_formats.h"
#include "qelgrid/export/grid_number_texts.h"
#include "qelgrid/export/text_grid_rows.h"

namespace qelgrid::gridexport {

namespace {

void write_gxf_header(GridOutputFile& file, OutputGrid& g, const GridHeaderContext&) {
  g.znull = text_grid_null(g.znull);
  const auto item = [&file](std::string_view keyword, const std::string& value) {
    file.write_line(keyword);
    file.write_line(value);
  };
  item("#POINTS ", double_number_line(g.nx));
  item("#ROWS ", double_number_line(g.ny));
  item("#PTSEPARATION ", double_number_line(g.dx));
  item("#RWSEPARATION ", double_number_line(g.dy));
  item("#ROTATION ", double_number_line(0));
  item("#SENSE ", double_number_line(1));
  item("#XORIGIN ", double_number_line(g.xmin));
  item("#YORIGIN ", double_number_line(g.ymin));
  item("#ZMINIMUM ", single_number_line(g.zmin));
  item("#ZMAXIMUM ", single_number_line(g.zmax));
  item("#DUMMY ", single_number_line(g.znull));
  file.write_line("#GRID ");
}

void write_gxf_row(GridOutputFile& file, const OutputGrid& g, const GridRow& row) {
  write_pattern_value_lines(file, row.values, g.znull);
}

}  // namespace

const GridFormatWriter gxf_grid_writer{
    .row_order = RowOrder::SouthToNorth,
    .header_extension = {},
    .refusal = nullptr,
    .prepare = nullptr,
    .write_header = write_gxf_header,
    .write_row = write_gxf_row,
};

extern const GridOutputFormatRecord gxf_output_format{
    .code = kGeosoftGxfFormat,
    .menu_index = 2,
    .menu_caption = "Geosoft GXF",
    .extension = "gxf",
    .filter = "Geosoft exchange files (*.gxf)|*.gxf|All files (*.*)|*.*",
    .grid_writer = &gxf_grid_writer,
};

}  // namespace qelgrid::gridexport
