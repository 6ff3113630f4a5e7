// The three-line parameter block of a point transform, as transform files hold it and
// as the inversion-definition file carries it after its "[Coordinate Transform]" line:
//   rotation, elevation shift, elevation scale
//   origin x, x scale, new origin x, second x, second new x
//   origin y, y scale, new origin y, second y, second new y
#pragma once

#include "point_transforms/point_transform.h"

#include <cstdint>
#include <istream>
#include <ostream>

namespace kestrine::transforms {

// Writes the block at the stream's position, each line ended by CR LF. The flags and
// the cached cosine and sine are not written. The caller checks the stream.
void write_transform_parameters(std::ostream& out, const PointTransform& t);

// Reads three lines at the stream's position into the record: values missing from a
// line, and lines missing at the end of the file, leave their fields as they were.
// Adds 3 to the line counter and initialises the record.
void read_transform_parameters(std::istream& in, int32_t& line_counter, PointTransform& t);

}  // namespace kestrine::transforms
