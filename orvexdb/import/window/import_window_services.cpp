#include "import/window/import_window_services.h"

namespace orvex::import {

ImportWindowServices& import_window_services() {
  static ImportWindowServices services;
  return services;
}

void reset_import_window_services() { import_window_services() = ImportWindowServices{}; }

}  // namespace orvex::import
