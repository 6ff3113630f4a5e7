#include "util/util_layer_reset.h"

#include "dao/layer_state.h"
#include "debuglog/debug_log_state.h"
#include "desktop/desktop.h"
#include "emlayer/emlayer_api.h"
#include "gx/gx_api.h"
#include "paths/system_folders.h"
#include "progress/progress.h"
#include "prompt/prompt.h"
#include "settings/registry.h"
#include "settings/settings_choice.h"
#include "util/runtime/event_pump.h"
#include "util/runtime/program_preferences.h"
#include "util/runtime/support_libraries.h"
#include "util/util_state.h"

namespace orvex {

// The utilities' state and the platform services the program installs. The numerical
// library is released with the state that holds it, so that its table of routines is
// not left bound to a module nobody holds.
void reset_util_layer() {
  util::free_qelmath();
  util::reset_util_state();
  kestrine::paths::reset_system_folders();
  util::reset_program_preferences();
  util::reset_event_pump();
  kestrine::dao::reset_layer_state();
  kestrine::debuglog::reset_debug_log_state();
  kestrine::settings::reset_settings_choice();
  kestrine::settings::reset_registry();
  kestrine::gx::reset_gx_state();
  kestrine::gx::install_gx(nullptr);
  kestrine::emlayer::install_emlayer(nullptr);
  kestrine::prompt::install_prompt(nullptr);
  kestrine::desktop::install_file_dialogs(nullptr);
  kestrine::desktop::install_colour_chooser(nullptr);
  kestrine::desktop::install_screen(nullptr);
  kestrine::progress::install_progress(nullptr);
}

}  // namespace orvex
