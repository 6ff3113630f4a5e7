#include "util/runtime/program_preferences.h"

namespace orvex::util {

ProgramPreferences& program_preferences() {
  static ProgramPreferences preferences;
  return preferences;
}

void reset_program_preferences() { program_preferences() = ProgramPreferences{}; }

}  // namespace orvex::util
