// The record that holds everything one grid format brings: its code, name and filter,
// how the header reader finds and reads its header, and how the conversion to the
// working grid reads its cells. Each format defines its record in its own file under
// formats/; the table in grid_format_table.h is the one place that lists them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "common/grid_header.h"
#include "gridio/formats/cell_reading.h"
#include "gridio/grid_format.h"
#include "gridio/header_reader.h"

namespace qel::gridio {

// How the header reader opens the file a format's parser reads.
enum class HeaderFile {
  Text,      // the grid file, as text lines
  SideText,  // a ".hdr" beside the grid file, as text lines
  Binary,    // the grid file, as bytes
  None,      // nothing: the parser works from the name and size alone
};

// Where the cells are, as far as the conversion is concerned.
enum class CellStore {
  None,    // the conversion cannot read them
  Binary,  // fixed-size elements at computed positions
  Text,    // numbers in text lines, read vector after vector
};

// How a multi-band image stores its bands, for the row routines.
enum class ImageInterleave {
  Pixel,            // the bands of each pixel together
  PixelPadded,      // the same, each line padded to whole 512-byte blocks
  Line,             // each line of every band in turn
  BandSequential,   // one band after the other in the file
  FileInterleaved,  // each band in a file of its own
};

// Identification by extension: 0 when the extension decides nothing, else the code
// (a family may choose among its members) or a negative status. May preset IHDR slots
// the parser relies on.
using ExtensionRule = int32_t (*)(HeaderSource&, GridHeader&);
// Identification by the first bytes of the file (at most the probe's length).
using ContentProbe = bool (*)(std::span<const unsigned char>, HeaderSource&, GridHeader&);

struct CellFormat {
  // Which store holds the cells this header describes.
  CellStore (*store)(const Ihdr&) = nullptr;
  // The file holding the cells, found from the grid file's name; nullptr when the
  // cells are in the grid file itself.
  std::optional<std::filesystem::path> (*data_file)(const std::string& grid) = nullptr;
  // True when the cells are stored compressed and must be expanded to a plain grid first.
  bool (*compressed)(const Ihdr&) = nullptr;
  // Adjusts the layout derived from the IHDR slots; nullptr when they say it all.
  void (*layout)(const Ihdr&, CellLayout&) = nullptr;
  // Skips the header lines ahead of the first text vector; nullptr when none.
  int32_t (*skip_header)(TextGridReader&, const Ihdr&) = nullptr;
  // Reads one stored vector.
  CellReader read = nullptr;
};

struct GridDriver {
  GridFormatInfo format;  // code, name, filter
  HeaderFile (*header_file)(const GridHeader&) = nullptr;
  HeaderParser parse = nullptr;
  ExtensionRule extension = nullptr;  // nullptr: no extension of its own
  ContentProbe probe = nullptr;       // nullptr: not recognised by content
  // A probe loose enough to pass on arbitrary bytes: only tried on a full probe of a
  // file not named ".dat", after every strict probe.
  bool loose_probe = false;
  // A multi-band image read through the row routines; the whole-grid routines refuse it.
  bool image = false;
  // How an image's bands are stored; nullptr: pixel by pixel.
  ImageInterleave (*interleave)(const Ihdr&) = nullptr;
  CellFormat cells{};
};

// The record of every format, each defined in its own file.
#define QEL_DECLARE_GRID_DRIVER(name, code, driver) extern const GridDriver driver;
QEL_GRID_FORMATS(QEL_DECLARE_GRID_DRIVER)
#undef QEL_DECLARE_GRID_DRIVER

// Every format, in the order the header reader tries their content probes.
std::span<const GridDriver* const> grid_drivers();
// The code each entry of the format table gives, in the same order: a driver record
// must carry the code of its table line.
std::span<const int32_t> grid_driver_codes();

// The driver of a format code; nullptr for codes no format has.
const GridDriver* find_grid_driver(int32_t code);

// Header-file choices that do not depend on the header.
template <HeaderFile F>
HeaderFile always(const GridHeader&) {
  return F;
}
// Cell stores that do not depend on the header.
template <CellStore S>
CellStore always_store(const Ihdr&) {
  return S;
}

}  // namespace qel::gridio
