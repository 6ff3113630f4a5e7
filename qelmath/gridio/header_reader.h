// The grid header reader: identifies the format of a grid file and fills the header
// records from it without reading the cells.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/byte_file.h"
#include "common/grid_header.h"
#include "gridio/header_util.h"

namespace qel::gridio {

// Lines of the caller's text array the reader may write (line 1 = index 0).
constexpr int kHeaderTextLines = 16;
constexpr int kHeaderTextWidth = 512;

// Number type of 2-byte cells stored as sign and magnitude (DTED elevations); the
// other number types are those of IHDR slot 7.
constexpr int32_t kSignedMagnitude = 5;

struct GridHeader {
  Ihdr ihdr{};
  Dhdr dhdr{};
  // Text lines the reader wrote; lines left empty keep what the caller had.
  std::array<std::optional<std::string>, kHeaderTextLines> text;
};

// What a format parser works on: the grid file and the file the reader opened for it.
struct HeaderSource {
  std::filesystem::path path;  // the grid file
  std::string name;            // the grid file name as the caller gave it
  std::string ext;             // upper-cased extension with its dot, empty when none
  int64_t size = 0;            // bytes in the grid file
  int32_t variant = 0;         // a form of the format its content probe told apart
  ByteFile* bin = nullptr;     // the grid file, for binary headers
  TextLines* text = nullptr;   // the header file, for text headers
};

// Every format parser has this shape: fills the header from the source and returns 0,
// or a negative status.
using HeaderParser = int (*)(HeaderSource&, GridHeader&);

// Statuses of the reader itself.
namespace hs {
constexpr int32_t kShortName = -1;
constexpr int32_t kMissing = -1001;
constexpr int32_t kEmpty = -1002;
constexpr int32_t kUnknown = -1005;
constexpr int32_t kUnreadable = -1006;
constexpr int32_t kNoHeaderFile = -2001;
constexpr int32_t kCannotOpen = -2003;
}  // namespace hs

// Reads the header of the grid file named by `file` (trailing blanks and a NUL end the
// name). Returns the status; `out` holds what was found so far on failure as well.
int32_t read_grid_header(std::string_view file, GridHeader& out);

// 2-byte DTED cells are sign and magnitude: the top bit is the sign.
inline double decode_signed_magnitude16(uint16_t v) {
  double m = static_cast<double>(v & 0x7FFF);
  return (v & 0x8000) ? -m : m;
}

}  // namespace qel::gridio
