// ER Mapper: a text header (".ers", CR LF lines) beside a data file of the rows from
// north to south, each of nx little-endian 4-byte reals as sampled (-1.0E32 where a cell
// has no value). The registration point is the grid's south-west corner, cell (0, ny).
#include "qelgrid/export/binary_values.h"
#include "qelgrid/export/grid_output_formats.h"
#include "qelgrid/export/grid_format_writer.h"
#include "qelgrid/export/grid_number_texts.h"

#include <algorithm>
#include <array>

namespace qelgrid::gridexport {

namespace {

// A double quote or a line break would end the quoted text early and corrupt the
// header; the command refuses such texts, and the header never carries them.
std::string header_quoted(std::string_view text) {
  std::string q = "\"";
  for (const char c : text)
    if (c != '"' && c != '\r' && c != '\n') q += c;
  return q + "\"";
}

void write_ermapper_header(GridOutputFile& file, OutputGrid& g, const GridHeaderContext& c) {
  const bool raw = c.ermapper_datum.empty() || c.ermapper_projection.empty();
  const std::string datum = raw ? header_quoted("RAW") : header_quoted(c.ermapper_datum);
  const std::string projection = raw ? header_quoted("RAW") : header_quoted(c.ermapper_projection);
  const std::string null_value =
      g.znull < kDummyLimit ? std::string("-1e+32") : general_single_text(g.znull);
  const std::array<std::string, 31> lines{
      "DatasetHeader Begin",
      "   Version      = " + header_quoted("7.0"),
      "   DataSetType= ERStorage",
      "   HeaderOffset=0",
      "   DataType= Raster",
      "   ByteOrder       =LSBFirst",
      "   CoordinateSpace Begin",
      "     Datum          = " + datum,
      "     Projection     = " + projection,
      "       CoordinateType            = EN",
      "       Units                     = " + header_quoted("METERS"),
      "       Rotation                  = 0:0:0.0",
      "   CoordinateSpace End",
      "   RasterInfo Begin",
      "       CellType                  = IEEE4ByteReal",
      "       NullCellValue             = " + null_value,
      "       CellInfo Begin",
      "         Xdimension              = " + general_double_text(g.dx),
      "         Ydimension              = " + general_double_text(g.dy),
      "       CellInfo End",
      "       NrOfLines                 = " + integer_text(g.ny),
      "       NrOfCellsPerLine          = " + integer_text(g.nx),
      "       RegistrationCoord Begin",
      "         Eastings                = " + general_double_text(g.xmin - g.dx / 2),
      "         Northings               = " + general_double_text(g.ymin - g.dy / 2),
      "       RegistrationCoord End",
      "       RegistrationCellX         =       0.",
      "       RegistrationCellY         = " + integer_text(g.ny),
      "       NrOfBands                 = 1",
      "   RasterInfo End",
      "DatasetHeader End",
  };
  for (const std::string& line : lines) file.write_line(line);
}

}  // namespace

const GridFormatWriter ermapper_grid_writer{
    .row_order = RowOrder::NorthToSouth,
    .header_extension = ".ers",
    .refusal = nullptr,
    .prepare = nullptr,
    .write_header = write_ermapper_header,
    .write_row = write_sampled_singles,
};

extern const GridOutputFormatRecord ermapper_output_format{
    .code = kErMapperFormat,
    .menu_index = 0,
    .menu_caption = "ERMapper",
    .extension = "ers",
    .filter = "ERMapper files (*.ers)|*.ers|All files (*.*)|*.*",
    .asks = FormatAsks::ErMapperTexts,
    .grid_writer = &ermapper_grid_writer,
};

}  // namespace qelgrid::gridexport
