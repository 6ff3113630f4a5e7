// The entry points of the column-file and Geosoft-database readers and of the column
// mapping, which the driver and the reader records reach through these slots rather than
// by including the readers, and the geometry set-up that every reader calls. Filled once
// at start-up by the areas that provide them; not part of the program state that is reset.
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
  // Column mapping of a Geosoft database: each returns an error text, empty when good.
  std::function<std::string(int32_t line_direction, int32_t flag, int16_t use_name_lookup,
                            int32_t& status)>
      map_column_names;
  std::function<void(int32_t& status)> check_data_names;
  std::function<std::string(int32_t& status)> check_required_columns;
};

ImportReaders& import_readers();

}  // namespace orvex::import
