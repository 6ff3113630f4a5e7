#include "util/runtime/program_folders.h"

#include "util/util_state.h"

#include <pwd.h>
#include <unistd.h>

namespace orvex::util {

int32_t get_os_platform_id() { return 2; }

void init_system_folders() {
  kestrine::paths::init_system_folders();
  // The user the audit trail names.
  if (const passwd* user = getpwuid(getuid()); user && user->pw_name)
    util_state().user_name = user->pw_name;
}

}  // namespace orvex::util
