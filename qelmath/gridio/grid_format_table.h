// The one list of grid formats: the name of each code, the code held in IHDR slot
// FORMAT (stored in files and passed by callers, so it never changes), and the driver
// record that holds everything else about the format (formats/). The order is the
// order the header reader tries the content probes in: strict signatures first, the
// loose layout checks last. A new format is one driver file and one line here.
#pragma once

#define QEL_GRID_FORMATS(X)                            \
  X(GRID_FORMAT_GXF, 3, gxf_driver)                    \
  X(GRID_FORMAT_PCI, 4, pci_driver)                    \
  X(GRID_FORMAT_GRID_TEXT, 7, grid_text_driver)        \
  X(GRID_FORMAT_BINARY_TEXT, 8, bgd_driver)            \
  X(GRID_FORMAT_ENCOM, 11, encom_driver)               \
  X(GRID_FORMAT_SURFER6, 13, surfer6_driver)           \
  X(GRID_FORMAT_SURFER7, 14, surfer7_driver)           \
  X(GRID_FORMAT_NETCDF, 21, netcdf_driver)             \
  X(GRID_FORMAT_ARCINFO, 9, arcinfo_driver)            \
  X(GRID_FORMAT_GEOPAK, 12, geopak_driver)             \
  X(GRID_FORMAT_GMT, 22, gmt_driver)                   \
  X(GRID_FORMAT_NEWMONT, 23, newmont_driver)           \
  X(GRID_FORMAT_ZMAP, 24, zmap_driver)                 \
  X(GRID_FORMAT_GEOSOFT, 2, geosoft_driver)            \
  X(GRID_FORMAT_GEOSOLUTIONS, 10, geosolutions_driver) \
  X(GRID_FORMAT_VULCAN, 20, vulcan_driver)             \
  X(GRID_FORMAT_GEODASS, 19, geodass_driver)           \
  X(GRID_FORMAT_ERMAPPER, 1, ermapper_driver)          \
  X(GRID_FORMAT_BIL, 5, bil_driver)                    \
  X(GRID_FORMAT_BIP, 6, bip_driver)                    \
  X(GRID_FORMAT_RASTER, 15, raster_driver)             \
  X(GRID_FORMAT_SRTM3, 16, srtm3_driver)               \
  X(GRID_FORMAT_SRTM1, 17, srtm1_driver)               \
  X(GRID_FORMAT_FLT, 18, flt_driver)                   \
  X(GRID_FORMAT_GEODYSY, 25, geodysy_driver)
