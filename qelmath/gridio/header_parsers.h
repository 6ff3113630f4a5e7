// The per-format header parsers that the grid header reader dispatches to, and the
// format table that lists them.
#pragma once

#include <span>

#include "gridio/header_reader.h"

namespace qel::gridio {

int parse_ermapper_header(HeaderSource&, GridHeader&);        // 1
int parse_geosoft_header(HeaderSource&, GridHeader&);         // 2
int parse_geosoft_record_header(HeaderSource&, GridHeader&);  // 2, big-endian records
int parse_gxf_header(HeaderSource&, GridHeader&);             // 3
int parse_pci_header(HeaderSource&, GridHeader&);             // 4
int parse_bil_header(HeaderSource&, GridHeader&);             // 5, 6
int parse_grid_text_header(HeaderSource&, GridHeader&);       // 7
int parse_bgd_header(HeaderSource&, GridHeader&);             // 8
int parse_arcinfo_header(HeaderSource&, GridHeader&);         // 9, 18
int parse_geosolutions_header(HeaderSource&, GridHeader&);    // 10
int parse_encom_header(HeaderSource&, GridHeader&);           // 11
int parse_geopak_header(HeaderSource&, GridHeader&);          // 12
int parse_surfer_header(HeaderSource&, GridHeader&);          // 13 text or binary
int parse_surfer7_header(HeaderSource&, GridHeader&);         // 14
int parse_tile_header(HeaderSource&, GridHeader&);            // 16, 17
int parse_geodass_header(HeaderSource&, GridHeader&);         // 19
int parse_vulcan_header(HeaderSource&, GridHeader&);          // 20
int parse_netcdf_header(HeaderSource&, GridHeader&);          // 21
int parse_gmt_header(HeaderSource&, GridHeader&);             // 22
int parse_newmont_header(HeaderSource&, GridHeader&);         // 23
int parse_zmap_header(HeaderSource&, GridHeader&);            // 24
int parse_geodysy_header(HeaderSource&, GridHeader&);         // 25

// A GMT native grid header in the first bytes of a file: fills the geometry and
// returns true when the header is consistent.
bool detect_gmt_header(std::span<const unsigned char> bytes, GridHeader& h);

// How the reader opens the file for a format, and which parser it runs.
enum class HeaderFile { Text, SideText, Binary, None };
struct HeaderFormat {
  int32_t code;
  HeaderFile file;
  HeaderParser parse;
};
// The entry for a format code; nullptr for codes the reader does not identify.
const HeaderFormat* header_format(int32_t code);

}  // namespace qel::gridio
