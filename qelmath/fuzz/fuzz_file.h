// The fuzz targets hand their input to the library as a file, the way callers do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "support/fuzz_input.h"

#include "qelmath/qel_gridconvert.h"
#include "qelmath/qel_gridheader.h"

namespace qel::fuzz {

using kestrine::fuzz::clear_work_folder;
using kestrine::fuzz::work_folder;
using kestrine::fuzz::write_input;

// The header reader, then the conversion to the working grid when the header was read.
inline void read_and_convert(const std::string& file) {
  const std::string out = (work_folder() / "out.grd").string();
  int32_t ihdr[17] = {};
  double dhdr[22] = {};
  static char text[16 * 512];
  int32_t status = 0;
  GRDRDH(file.c_str(), static_cast<int32_t>(file.size()), ihdr, dhdr, text, 512, &status);
  if (status != 0) return;
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  int32_t xstep = 0, ystep = 0;
  GRDRDG(file.c_str(), static_cast<int32_t>(file.size()), out.c_str(),
         static_cast<int32_t>(out.size()), ihdr, dhdr, &xmin, &xmax, &xstep, &ymin, &ymax, &ystep,
         &status);
}

}  // namespace qel::fuzz
