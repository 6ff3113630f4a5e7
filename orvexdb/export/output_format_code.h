// `OutputFormatCode`: the formats of the output window, numbered as the items of its
// format list. The number is also what the window stores and the inversion definition
// file keeps, so the values never change.
#pragma once

#include <cstdint>

namespace orvex::output {

enum class OutputFormatCode : int32_t {
  GeosoftAmira = 0,
  UbcIp2d = 1,
  UbcIp3d = 2,
  Res2dinv = 3,
  Res3dinv = 4,
  Zonge = 5,
  Gpx = 6,
  OndrelR2 = 7,
  ResistivityImager2d = 8,
  ElrecBinary = 9,
  AsegGdf = 10,
  E3dCsem = 11,
  AsegEsf = 12,
};

// The number of formats the window lists: codes run from 0 to one less.
constexpr int32_t kOutputFormatCount = 13;

constexpr int32_t code_number(OutputFormatCode code) { return static_cast<int32_t>(code); }

}  // namespace orvex::output
