#include "qelgrid/viewer/display/grid_details.h"

#include "base/paths.h"
#include "base/pattern_format.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace qelgrid::viewer {

namespace {

constexpr std::array<const char*, 26> kFormatNames{
    nullptr,  "Ermapper",      "Geosoft binary", "Geosoft GXF", "PCI",          "BIL",
    "BIP",    "$$GRID$$",      "$$BINARY$$",     "Arcinfo",     "Geosolutions", "ENCOM",
    "Geopak", "SurferV6",      "SurferV7",       nullptr,       "SRTM-3",       "SRTM-1",
    "FLT",    "Geodass/NST",   "Vulcan",         "CDF/GMT",     "GMT",          "Newmont",
    "ZMap",   "Geodysy binary"};
constexpr int32_t kRasterCode = 15;
constexpr int32_t kRealNumbers = 2;

std::string text(double v, std::string_view pattern) {
  return kestrine::base::format_pattern(v, pattern);
}

}  // namespace

std::optional<std::string> grid_format_name(const GridIntegerHeader& ihdr) {
  const int32_t code = ihdr[0];
  if (code == kRasterCode) return ihdr[6] == kRealNumbers ? "GeoTIFF Float32" : "BITMAP";
  if (code < 1 || code >= static_cast<int32_t>(kFormatNames.size())) return std::nullopt;
  return kFormatNames[static_cast<size_t>(code)];
}

void fill_grid_details(GridDetailsText& d, const std::string& path, const GridIntegerHeader& ihdr,
                       const GridRealHeader& dhdr, int32_t read_increment) {
  d.file_name = std::string(kestrine::base::file_name_part(path));
  if (auto name = grid_format_name(ihdr)) d.format = *name;
  d.min_east = text(dhdr[0], "0.0");
  d.max_east = text(dhdr[1], "0.0");
  d.min_north = text(dhdr[2], "0.0");
  d.max_north = text(dhdr[3], "0.0");
  const char* cell = dhdr[4] < 1 || dhdr[5] < 1 ? "0.0000" : "0.0";
  d.x_cell = text(dhdr[4], cell);
  d.y_cell = text(dhdr[5], cell);
  d.num_x = text(ihdr[7], "0");
  d.num_y = text(ihdr[8], "0");
  d.rotation = text(dhdr[15], "0.00");
  d.null_value = text(dhdr[6], dhdr[6] < -1e10 ? "0.00E+00" : "0.00");
  d.read_increment = text(read_increment, "0");
}

std::string statistics_format(const GridRealHeader& dhdr) {
  std::string format = "0.0";
  const double v = std::min(std::fabs(dhdr[9]), std::fabs(dhdr[10]));
  // Bounded: a subnormal minimum would otherwise ask for some 320 decimals.
  for (double m = 1; v > 0 && v * m < 1 && format.size() < 20; m *= 10) format += '0';
  return format;
}

void fill_grid_statistics(GridDetailsText& d, const GridRealHeader& dhdr) {
  const std::string format = statistics_format(dhdr);
  const double dummy = dhdr[6];
  const std::array<std::pair<std::string*, double>, 4> boxes{
      {{&d.zmin, dhdr[9]}, {&d.zmax, dhdr[10]}, {&d.zmean, dhdr[11]}, {&d.zvar, dhdr[12]}}};
  for (const auto& [box, value] : boxes)
    if (std::fabs(value - dummy) > 0.1) *box = text(value, format);
}

std::string coordinate_format_for_cell(double c) {
  if (c > 1) return "0.000";
  if (c > 0.1) return "0.0000";
  if (c > 0.01) return "0.00000";
  if (c > 0.001) return "0.000000";
  if (c > 0.0001) return "0.0000000";
  return "0.000e+00";
}

}  // namespace qelgrid::viewer
