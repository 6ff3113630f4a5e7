// `OutputFormatCode`: the number of an output format. Each writer's record carries its
// own (output_writer_table.cpp lists the records, and the window's format list is that
// table in order, so the codes run 0, 1, 2, ... in table order). The number is also what
// the window stores and the inversion definition file keeps, so a format's code never
// changes, and a new format takes the next free one.
//
// The names below are the codes that other code must name (a check or a column that
// holds for one format only, and the tests); a new format needs no name here: its
// record writes its number, as `.code = OutputFormatCode{13}`.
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

constexpr int32_t code_number(OutputFormatCode code) { return static_cast<int32_t>(code); }

}  // namespace orvex::output
