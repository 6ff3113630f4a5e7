// The one list of the formats the header reader identifies, with how their header
// file is opened and which parser reads it.
#include "gridio/header_parsers.h"

namespace qel::gridio {

namespace {
constexpr HeaderFormat kFormats[] = {
    {1, HeaderFile::Text, parse_ermapper_header},
    {2, HeaderFile::Binary, parse_geosoft_header},
    {3, HeaderFile::Text, parse_gxf_header},
    {4, HeaderFile::Binary, parse_pci_header},
    {5, HeaderFile::SideText, parse_bil_header},
    {6, HeaderFile::SideText, parse_bil_header},
    {7, HeaderFile::Text, parse_grid_text_header},
    {8, HeaderFile::Binary, parse_bgd_header},
    {9, HeaderFile::Text, parse_arcinfo_header},
    {10, HeaderFile::Binary, parse_geosolutions_header},
    {11, HeaderFile::Binary, parse_encom_header},
    {12, HeaderFile::Binary, parse_geopak_header},
    {13, HeaderFile::Binary, parse_surfer_header},
    {14, HeaderFile::Binary, parse_surfer7_header},
    {16, HeaderFile::Binary, parse_tile_header},
    {17, HeaderFile::Binary, parse_tile_header},
    {18, HeaderFile::SideText, parse_arcinfo_header},
    {19, HeaderFile::Binary, parse_geodass_header},
    {20, HeaderFile::Binary, parse_vulcan_header},
    {21, HeaderFile::Binary, parse_netcdf_header},
    {22, HeaderFile::Binary, parse_gmt_header},
    {23, HeaderFile::Binary, parse_newmont_header},
    {24, HeaderFile::Text, parse_zmap_header},
    {25, HeaderFile::None, parse_geodysy_header},
};
}  // namespace

const HeaderFormat* header_format(int32_t code) {
  for (const auto& f : kFormats)
    if (f.code == code) return &f;
  return nullptr;
}

}  // namespace qel::gridio
