#include "program/program_hooks.h"

#include "processing/default_window_sets.h"

namespace orvex {

void install_program_hooks() { processing::install_default_window_sets(); }

}  // namespace orvex
