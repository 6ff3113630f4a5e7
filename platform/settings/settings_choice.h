// Program-wide state of the settings store: the store chosen at start-up (passed as
// useVBA by every caller), and the result and status of the last SaveSetting a caller
// kept for its log lines. Reached through settings_choice(); reset_settings_choice()
// starts afresh.
#pragma once

#include <cstdint>

namespace kestrine::settings {

struct SettingsChoice {
  int32_t settings_use_vba = 0;
  int32_t settings_save_result = 0;
  int32_t settings_save_status = 0;
};

SettingsChoice& settings_choice();
void reset_settings_choice();

}  // namespace kestrine::settings
