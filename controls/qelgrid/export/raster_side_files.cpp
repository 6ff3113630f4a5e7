#include "qelgrid/export/raster_side_files.h"

#include "qelgrid/export/grid_output_formats.h"

#include "base/pattern_format.h"
#include "base/plain_numbers.h"
#include "base/text.h"
#include "paths/path_names.h"
#include "prompt/prompt.h"
#include "text/text_basics.h"

#include <algorithm>
#include <exception>

namespace qelgrid::gridexport {

namespace {

constexpr size_t kLabelWidth = 18;

std::string label(std::string_view name) {
  std::string text(name);
  text.resize(std::max(text.size(), kLabelWidth), ' ');
  return text;
}

std::string header_number(double v) { return kestrine::base::general_number_text(v, 15); }

std::string integer(int64_t v) { return std::to_string(v); }

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::unique_ptr<GridOutputFile> text_file(const std::string& path,
                                          const std::vector<std::string>& lines) {
  auto file = std::make_unique<GridOutputFile>(path);
  for (const std::string& line : lines) file->write_line(line);
  return file;
}

std::string control_point(double x, double y, int32_t column, int32_t row, int point) {
  return "  (" + kestrine::base::format_pattern(x, "0.0000000") + "," +
         kestrine::base::format_pattern(y, "0.00000000") + ") (" + integer(column) + "," +
         integer(row) + ") Label \"Pt " + integer(point) + "\"";
}

}  // namespace

std::vector<std::filesystem::path> RasterOutputFiles::all() const {
  std::vector<std::filesystem::path> files{image};
  for (const std::string* side : {&esri_header, &mapinfo_tab, &world_file})
    if (!side->empty()) files.emplace_back(*side);
  return files;
}

std::optional<RasterOutputFiles> raster_output_files(const std::string& output_path,
                                                     int32_t format_code) {
  RasterOutputFiles f;
  f.stem =
      kestrine::paths::folder_of_path(output_path) + kestrine::paths::file_base_name(output_path);
  const std::string extension = kestrine::base::ascii_upper(
      kestrine::text::trim(kestrine::paths::file_extension(output_path)));
  switch (format_code) {
    case kBilRasterFormat:
      f.kind = RasterImageKind::BandInterleaved;
      f.image = f.stem + ".bil";
      f.esri_header = f.stem + ".hdr";
      f.mapinfo_tab = f.stem + ".tab";
      return f;
    case kGeoTiffRasterFormat:
      f.kind = RasterImageKind::GeoTiff;
      f.image = f.stem + ".tif";
      f.world_file = f.stem + ".tfw";
      return f;
    case kBmpJpgRasterFormat:
      if (extension == "TIF" || extension == "TIFF") return std::nullopt;
      if (extension == "JPG" || extension == "JPEG") {
        f.kind = RasterImageKind::Jpeg;
        f.image = f.stem + ".jpg";
      } else if (extension == "J2K") {
        f.kind = RasterImageKind::Jpeg2000;
        f.image = f.stem + ".j2k";
      } else {
        f.kind = RasterImageKind::Bitmap;
        f.image = f.stem + ".bmp";
      }
      f.esri_header = f.stem + ".hdr";
      f.mapinfo_tab = f.stem + ".tab";
      // Named after the image written, as GIS programs look for it.
      f.world_file = f.image + "w";
      return f;
    default:
      return std::nullopt;
  }
}

std::vector<std::string> esri_header_lines(const OutputGrid& g) {
  return {
      label("DELTA_X_ORIGIN") + "0.0 M",
      label("DELTA_Y_ORIGIN") + "0.0 M",
      label("MAPUNITS") + "METERS",
      label("ULXMAP") + header_number(g.xmin) + " M",
      label("ULYMAP") + header_number(g.ymax) + " M",
      label("XDIM") + header_number(g.dx) + " M",
      label("YDIM") + header_number(g.dy) + " M",
      label("NCOLS") + integer(g.nx),
      label("NROWS") + integer(g.ny),
      "NBANDS             3",
      "!",
      label("NW_X_PIXEL") + "1",
      label("NW_Y_PIXEL") + "1",
      label("NE_X_PIXEL") + integer(g.nx),
      label("NE_Y_PIXEL") + "1",
      label("SW_X_PIXEL") + "1",
      label("SW_Y_PIXEL") + integer(g.ny),
      label("SE_X_PIXEL") + integer(g.nx),
      label("SE_Y_PIXEL") + integer(g.ny),
      "!",
      label("NBITS") + "8",
      label("BYTEORDER") + "I",
      label("SKIPBYTES") + "0",
      label("RECORDSKIPBYTES") + "0",
      label("BANDROWBYTES") + integer(g.nx),
      label("TOTALROWBYTES") + integer(3 * int64_t{g.nx}),
      label("LAYOUT") + "BIL",
      "!",
      label("BAND_RGB") + "1 2 3",
      "!",
      "PRE_PROCESSING_LEVEL \"2A\"",
      "!",
  };
}

std::vector<std::string> world_file_lines(const OutputGrid& g) {
  using kestrine::base::plain_number_text;
  return {plain_number_text(g.dx),  "0", "0", plain_number_text(-g.dy), plain_number_text(g.xmin),
          plain_number_text(g.ymax)};
}

bool longitude_latitude_clause(std::string_view coordsys) {
  constexpr std::string_view kProjection = "Projection";
  for (size_t at = coordsys.find(kProjection); at != std::string_view::npos;
       at = coordsys.find(kProjection, at + 1)) {
    // The dialog writes "Projection  1,104": the blanks around the number vary.
    size_t p = at + kProjection.size();
    if (p >= coordsys.size() || !is_blank(coordsys[p])) continue;
    while (p < coordsys.size() && is_blank(coordsys[p])) ++p;
    if (p >= coordsys.size() || coordsys[p] != '1') continue;
    ++p;
    while (p < coordsys.size() && is_blank(coordsys[p])) ++p;
    if (p < coordsys.size() && coordsys[p] == ',') return true;
  }
  return false;
}

std::vector<std::string> mapinfo_tab_lines(const OutputGrid& g, std::string_view image_file_name,
                                           const projections::MapInfoRegistration& mapinfo) {
  // The image's corners are the outer edges of the grid's cells, so that the points give
  // the image its true pixel size.
  const double west = g.xmin - g.dx / 2, east = g.xmax + g.dx / 2;
  const double south = g.ymin - g.dy / 2, north = g.ymax + g.dy / 2;
  std::vector<std::string> lines{
      "!table",
      "!version 300",
      "!charset WindowsLatin1",
      " ",
      "Definition Table",
      "  File \"" + std::string(image_file_name) + "\"",
      "  Type \"RASTER\"",
      control_point(west, north, 0, 0, 1) + ",",
      control_point(east, north, g.nx, 0, 2) + ",",
      control_point(east, south, g.nx, g.ny, 3) + ",",
      control_point(west, south, 0, g.ny, 4),
  };
  const std::string& coordsys = mapinfo.mapinfo_coordsys;
  lines.push_back(coordsys.empty() ? std::string("  CoordSys NonEarth Units \"m\" ") : coordsys);
  if (!longitude_latitude_clause(coordsys)) {
    const bool geographic = g.xmin >= -180 && g.xmax <= 180 && g.ymin >= -90 && g.ymax <= 90;
    lines.push_back(std::string("  Units \"") + (geographic ? "degree" : "m") + "\"");
  }
  if (mapinfo.mapinfo_transparency != 0) {
    lines.emplace_back("  RasterStyle 4 1");
    lines.emplace_back("  RasterStyle 7 16777215");
  }
  return lines;
}

void RasterSideFiles::commit() {
  if (esri_header) esri_header->commit();
  if (mapinfo_tab) {
    try {
      mapinfo_tab->commit();
    } catch (const std::exception& e) {
      kestrine::prompt::message_box(std::string(kTabFileError) + e.what());
    }
  }
  if (world_file) world_file->commit();
}

RasterSideFiles write_raster_side_files(const RasterOutputFiles& files, const OutputGrid& g,
                                        const projections::MapInfoRegistration& mapinfo) {
  RasterSideFiles side;
  if (!files.esri_header.empty())
    side.esri_header = text_file(files.esri_header, esri_header_lines(g));
  if (!files.mapinfo_tab.empty()) {
    try {
      side.mapinfo_tab =
          text_file(files.mapinfo_tab,
                    mapinfo_tab_lines(g, kestrine::paths::file_name_of_path(files.image), mapinfo));
    } catch (const std::exception& e) {
      kestrine::prompt::message_box(std::string(kTabFileError) + e.what());
    }
  }
  if (!files.world_file.empty()) side.world_file = text_file(files.world_file, world_file_lines(g));
  return side;
}

}  // namespace qelgrid::gridexport
