#include "gridio/ermapper_header.h"

#include "base/code_page.h"
#include "gridio/grid_output.h"
#include "gridio/text/fixed_fields.h"

namespace qel::gridio {

namespace {

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

}  // namespace

std::string ers_header_text(const ErsRaster& r) {
  const bool named = !blank(r.datum) && !blank(r.projection);
  const std::string datum = named ? kestrine::base::cp1252_from_utf8(r.datum) : "RAW";
  const std::string projection = named ? kestrine::base::cp1252_from_utf8(r.projection) : "RAW";
  const std::string lines[] = {
      "DatasetHeader Begin",
      "   Version      = " + quoted("7.0"),
      "   DataSetType  = ERStorage",
      "   HeaderOffset = 0",
      "   DataType     = Raster",
      "   ByteOrder    = LSBFirst",
      "   CoordinateSpace Begin",
      "     Datum          = " + quoted(datum),
      "     Projection     = " + quoted(projection),
      "     CoordinateType = EN",
      "     Units          = " + quoted("METERS"),
      "     Rotation       = 0:0:0.0",
      "   CoordinateSpace End",
      "   RasterInfo Begin",
      r.byte_cells ? "     CellType = Unsigned8BitInteger" : "     CellType = IEEE4ByteReal",
      "     NullCellValue             = " + exp_field(r.null_value, 16, 6),
      "     CellInfo Begin",
      "       Xdimension              = " + fixed_field(r.dx, 14, 6),
      "       Ydimension              = " + fixed_field(r.dy, 14, 6),
      "     CellInfo End",
      "     NrOfLines                 = " + int_field(r.rows, 6),
      "     NrOfCellsPerLine          = " + int_field(r.columns, 6),
      "     RegistrationCoord Begin",
      "       Eastings                = " + fixed_field(r.x0 - r.dx / 2.0, 14, 4),
      "       Northings               = " + fixed_field(r.y0 - r.dy / 2.0, 14, 4),
      "     RegistrationCoord End",
      "     RegistrationCellX         =       0.",
      "     RegistrationCellY         = " + int_field(r.rows, 6),
      "     NrOfBands                 = 1",
      "   RasterInfo End",
      "DatasetHeader End",
  };
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

bool write_ers_header(const std::filesystem::path& path, const ErsRaster& raster) {
  const std::string text = ers_header_text(raster);
  NewGridFile out;
  if (!out.create(path) || !out.file().write_at(0, text.data(), text.size()) || !out.file().flush())
    return false;
  out.keep();
  return true;
}

}  // namespace qel::gridio
