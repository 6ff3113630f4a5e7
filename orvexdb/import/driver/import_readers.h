// The geometry set-up that every reader calls, filled once at start-up; not part of the
// program state that is reset.
#pragma once

#include "import/driver/reader_call.h"

#include <cstdint>
#include <functional>
#include <string>

namespace orvex::import {

struct ImportReaders {
  // Completes the geometry of current_reading from the electrodes of both import dipoles
  // (stations, local X, Y and Z, depths); the dump readers do not look at the status.
  std::function<void(int32_t& status)> set_reading_geometry;
};

ImportReaders& import_readers();

}  // namespace orvex::import
