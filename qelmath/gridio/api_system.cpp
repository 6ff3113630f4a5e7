// Exported version and system-service routines: argument conversion only.
#include <algorithm>
#include <cstring>
#include <string>

#include "common/abi.h"
#include "gridio/system_services.h"
#include "qelmath/qel_system.h"

QEL_EXPORT void QEL_DLL_VERSION(int32_t* id, int32_t* major, int32_t* minor) {
  qel::guarded_void([&] {
    *id = qel::kLibraryVersion.id;
    *major = qel::kLibraryVersion.major;
    *minor = qel::kLibraryVersion.minor;
  });
}

QEL_EXPORT int32_t FSYSTEM(const char* command, int32_t command_len) {
  return qel::guarded_value<int32_t>(-1, [&]() -> int32_t {
    // The command is at most its first 255 characters and ends at a NUL among them;
    // the length word only keeps the read inside the caller's text.
    const size_t limit = static_cast<size_t>(std::clamp(command_len, 0, 255));
    const void* nul = std::memchr(command, '\0', limit);
    const size_t n = nul ? static_cast<size_t>(static_cast<const char*>(nul) - command) : limit;
    return qel::run_command(std::string(command, n));
  });
}

QEL_EXPORT int32_t FINDFILEINPATH(const char* name, int32_t name_len, char* found,
                                  int32_t found_len) {
  return qel::guarded_value<int32_t>(0, [&]() -> int32_t {
    const auto path = qel::find_file_in_path(qel::text_in(name, name_len));
    if (!path) return 0;
    return qel::text_out(found, found_len, path->string());
  });
}
