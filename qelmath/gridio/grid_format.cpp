#include "gridio/grid_format.h"

#include <array>

namespace qel {

namespace {
constexpr std::array<GridFormatInfo, NUM_GRID_FORMATS> kFormats{{
    {GRID_FORMAT_ERMAPPER, "Ermapper", "*.ers"},
    {GRID_FORMAT_GEOSOFT, "Geosoft binary", "*.grd"},
    {GRID_FORMAT_GXF, "GXF", "*.gxf"},
    {GRID_FORMAT_PCI, "PCI", "*.pix"},
    {GRID_FORMAT_BIL, "BIL", "*.bil"},
    {GRID_FORMAT_BIP, "BIP", "*.bip"},
    {GRID_FORMAT_GRID_TEXT, "$$GRID$$", "*.grd"},
    {GRID_FORMAT_BINARY_TEXT, "$$BINARY$$", "*.bgd"},
    {GRID_FORMAT_ARCINFO, "ArcInfo", "*.arc;*.asc"},
    {GRID_FORMAT_GEOSOLUTIONS, "Geosolutions", "*.grd"},
    {GRID_FORMAT_ENCOM, "Encom", "*.grd"},
    {GRID_FORMAT_GEOPAK, "Geopak", "*.grd"},
    {GRID_FORMAT_SURFER6, "Surfer V6", "*.grd"},
    {GRID_FORMAT_SURFER7, "Surfer V7", "*.grd"},
    {GRID_FORMAT_RASTER, "Raster", "*.bmp;*.jpg;*.tif"},
    {GRID_FORMAT_SRTM3, "SRTM-3", "*.hgt;*.dt1;*.dt2"},
    {GRID_FORMAT_SRTM1, "SRTM-1", "*.hgt;*.dt1;*.dt2"},
    {GRID_FORMAT_FLT, "FLT", "*.flt"},
    {GRID_FORMAT_GEODASS, "Geodass/NST", "*.grd"},
    {GRID_FORMAT_VULCAN, "Vulcan", "*.grd"},
    {GRID_FORMAT_NETCDF, "NetCDF-1", "*.cdf"},
    {GRID_FORMAT_GMT, "GMT", "*.grd"},
    {GRID_FORMAT_NEWMONT, "Newmont", "*.grd"},
    {GRID_FORMAT_ZMAP, "ZMap", "*.dat"},
    {GRID_FORMAT_GEODYSY, "Geodysy binary", "*.ga;*.ha;*.dg;*.xi;*.eta"},
}};
}  // namespace

std::span<const GridFormatInfo> grid_formats() { return kFormats; }

const GridFormatInfo* find_grid_format(int32_t code) {
  if (code < 1 || code > NUM_GRID_FORMATS) return nullptr;
  return &kFormats[static_cast<size_t>(code - 1)];
}

}  // namespace qel
