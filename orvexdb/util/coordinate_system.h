// The program's view of the shared coordinate-system record (qelmath_calls/
// coordinate_system.h): the check first loads the numerical library the program binds.
#pragma once

#include "qelmath_calls/coordinate_system.h"

#include <cstdint>

namespace orvex::util {

using kestrine::coordinates::clear_Qel_projection;
using kestrine::coordinates::CoordinateParameter;
using kestrine::coordinates::CoordinateSystemRecord;

// Loads the numerical library when it is not yet loaded, then checks the record and
// derives its constants (kestrine::coordinates::check_coordinate_system).
void check_coordinate_system(CoordinateSystemRecord& record, int32_t& status);

}  // namespace orvex::util
