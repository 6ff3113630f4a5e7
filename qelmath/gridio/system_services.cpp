#include "gridio/system_services.h"

#include <cerrno>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <system_error>

extern char** environ;

namespace qel {
namespace fs = std::filesystem;

int32_t run_command(std::string_view command) {
  std::string cmd(command);
  char sh[] = "sh";
  char dash_c[] = "-c";
  char* argv[] = {sh, dash_c, cmd.data(), nullptr};
  pid_t pid = -1;
  if (::posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv, environ) != 0) return -1;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : -1;
}

std::optional<fs::path> find_file_in_path(std::string_view name) {
  if (name.empty()) return std::nullopt;
  const char* env = std::getenv("PATH");
  if (env == nullptr) return std::nullopt;
  const std::string_view list(env);
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(':', start);
    if (end == std::string_view::npos) end = list.size();
    // An empty entry is the current folder, as the shell takes it.
    std::string folder(list.substr(start, end - start));
    if (folder.empty()) folder = ".";
    const fs::path candidate = fs::path(folder + "/" + std::string(name));
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec)) {
      fs::path full = fs::absolute(candidate, ec);
      return ec ? candidate : full.lexically_normal();
    }
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace qel
