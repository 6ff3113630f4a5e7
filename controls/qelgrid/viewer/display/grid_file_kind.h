// How the viewer tells what a file is: a grid for the numerical library, or a raster
// image for the image library; which grid formats it refuses; which are shown as a
// picture; and which dropped files it takes.
#pragma once

#include "qelgrid/viewer/display/read_increment.h"

#include <cstdint>
#include <string>

namespace qelgrid::viewer {

// A grid when the extension is HGT, or when the image library knows no format and the
// extension is none of BMP, JPG, GIF, TIF, PNG and TGA; otherwise a raster image. The
// library's reading of the content counts only under one of that format's extensions.
bool treated_as_grid(const std::string& path);

// A header read with a status that is not negative and a format code above 0, other than
// PCI, BIL and BIP (4 to 6) and an ER Mapper file of 3-byte elements in 3 or more bands.
bool grid_header_accepted(int32_t status, const GridIntegerHeader& ihdr);

// A raster image of integer samples, or an ER Mapper file of three or more bands whose
// elements are not 4-byte reals: shown as it is, on the display range 0 to 255.
bool shown_as_picture(const GridIntegerHeader& ihdr);

// A dropped file is taken when its extension, in lower case, is one of grd, gxf, ers,
// bil, bip, gdd, pix, asc, bmp, jpg, tif, tiff, hgt, flt, dt1, dt3 and ga.
bool dropped_file_taken(const std::string& path);

}  // namespace qelgrid::viewer
