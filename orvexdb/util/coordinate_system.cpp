#include "util/coordinate_system.h"

#include "util/runtime/support_libraries.h"

namespace orvex::util {

void check_coordinate_system(CoordinateSystemRecord& record, int32_t& status) {
  // A library that does not load leaves the table unbound, and the shared check then
  // reports the record as failed.
  load_qelmath();
  kestrine::coordinates::check_coordinate_system(record, status);
}

}  // namespace orvex::util
