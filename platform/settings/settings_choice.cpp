#include "settings/settings_choice.h"

namespace kestrine::settings {

SettingsChoice& settings_choice() {
  static SettingsChoice choice;
  return choice;
}

void reset_settings_choice() { settings_choice() = SettingsChoice{}; }

}  // namespace kestrine::settings
