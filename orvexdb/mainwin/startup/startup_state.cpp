#include "mainwin/startup/startup_state.h"

#include "settings/settings_choice.h"
#include "settings/settings_store.h"

namespace orvex::mainwin {

StartupSettings program_startup_settings() {
  namespace settings = kestrine::settings;
  return {
      .get =
          [](std::string_view application, std::string_view section, std::string_view name) {
            return settings::GetSetting(settings::settings_choice().settings_use_vba, application,
                                        section, name, "<no value>");
          },
      .save =
          [](std::string_view application, std::string_view section, std::string_view name,
             std::string_view value) {
            int32_t status = 0;
            const int32_t result =
                settings::SaveSetting(settings::settings_choice().settings_use_vba, application,
                                      section, name, value, status);
            return result == 0 && status == 0 ? 0 : -1;
          },
  };
}

StartupState& startup_state() {
  static StartupState state;
  return state;
}

void reset_startup_state() { startup_state() = StartupState{}; }

}  // namespace orvex::mainwin
