#include "mainwin/startup/startup_environment.h"

#include "debuglog/debug_log.h"
#include "debuglog/ignore_failure.h"
#include "settings/settings_choice.h"
#include "settings/settings_store.h"
#include "util/runtime/debug_switch.h"
#include "util/runtime/program_folders.h"
#include "util/runtime/screen_metrics.h"
#include "util/runtime/support_libraries.h"
#include "util/util_state.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <string>

namespace orvex::mainwin {

namespace {

void log_line(const std::string& text) {
  kestrine::debuglog::ignore_failure("a log that cannot be written must not stop the start-up",
                                     [&] { kestrine::debuglog::write_debug_log(0, text); });
}

// Each step of the start-up stands alone: a failure is skipped and the next step runs.
template <typename F>
void step(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    log_line(std::string("Fennick_Init: ") + e.what());
  }
}

std::string login_name() {
  std::array<char, 257> buffer{};
  if (getlogin_r(buffer.data(), 256) == 0) return buffer.data();
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name) return pw->pw_name;
  if (const char* user = std::getenv("USER")) return user;
  return {};
}

std::string computer_name() {
  std::array<char, 257> buffer{};
  if (gethostname(buffer.data(), 256) != 0) return {};
  return buffer.data();
}

}  // namespace

StartupEnvironment& startup_environment() {
  static StartupEnvironment state;
  return state;
}

void reset_startup_environment() { startup_environment() = StartupEnvironment{}; }

float find_single_precision_epsilon() {
  volatile float e = 1.0f;
  while (static_cast<float>(1.0f + e) > 1.0f) e = e / 2.0f;
  return e * 2.0f;
}

void Fennick_Init(int32_t& status) {
  StartupEnvironment& env = startup_environment();
  log_line("Fennick_Init: " + std::to_string(env.environment_initialised));
  if (env.environment_initialised == 1) return;
  util::UtilState& u = util::util_state();
  step([&] {
    u.user_name = login_name();
    log_line("user name: " + u.user_name);
  });
  step([&] { log_line("computer name: " + computer_name()); });
  step([] {
    kestrine::settings::settings_choice().settings_use_vba =
        kestrine::settings::check_Fennick_useVBA();
  });
  step([] { util::init_system_folders(); });
  // Only the numerical library is a library of its own here: zlib and FreeImage are the
  // system's, and the optional libraries are built into the program.
  step([] { util::load_qelmath(); });
  step([] { util::init_screen_metrics(); });
  env.single_precision_epsilon = find_single_precision_epsilon();
  step([&] {
    env.locale_decimal_char = util::locale_decimal_separator();
    env.locale_comma_char = util::decimal_counterpart(env.locale_decimal_char);
  });
  status = 0;
  env.environment_initialised = 1;
}

}  // namespace orvex::mainwin
