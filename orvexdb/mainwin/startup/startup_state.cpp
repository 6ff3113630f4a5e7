#include "mainwin/startup/startup_state.h"

#include "settings/settings_choice.h"
#include "settings/settings_store.h"

namespace orvex::mainwin {

namespace {

StartupState initial_state() {
  namespace settings = kestrine::settings;
  StartupState state;
  state.services.get_setting = [](std::string_view application, std::string_view section,
                                  std::string_view name) {
    return settings::GetSetting(settings::settings_choice().settings_use_vba, application, section,
                                name, "<no value>");
  };
  state.services.save_setting = [](std::string_view application, std::string_view section,
                                   std::string_view name, std::string_view value) {
    int32_t status = 0;
    const int32_t result = settings::SaveSetting(settings::settings_choice().settings_use_vba,
                                                 application, section, name, value, status);
    return result == 0 && status == 0 ? 0 : -1;
  };
  return state;
}

}  // namespace

StartupState& startup_state() {
  static StartupState state = initial_state();
  return state;
}

void reset_startup_state() { startup_state() = initial_state(); }

}  // namespace orvex::mainwin
