#include "base/temp_names.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

namespace kestrine::base {
namespace fs = std::filesystem;

fs::path temp_folder() {
  for (const char* var : {"TEMP", "TMPDIR"}) {
    const char* v = std::getenv(var);
    if (v != nullptr && *v != '\0') return fs::path(v);
  }
  return fs::path("/tmp");
}

namespace {
std::vector<char> name_template(const fs::path& folder, std::string_view prefix,
                                std::string_view suffix) {
  const std::string t = (folder / (std::string(prefix) + "XXXXXX" + std::string(suffix))).string();
  std::vector<char> buf(t.begin(), t.end());
  buf.push_back('\0');
  return buf;
}
}  // namespace

std::optional<fs::path> make_unique_file(const fs::path& folder, std::string_view prefix,
                                         std::string_view suffix) {
  auto buf = name_template(folder, prefix, suffix);
  const int fd = ::mkstemps(buf.data(), static_cast<int>(suffix.size()));
  if (fd < 0) return std::nullopt;
  ::close(fd);
  return fs::path(buf.data());
}

std::optional<fs::path> make_unique_folder(const fs::path& parent, std::string_view prefix) {
  auto buf = name_template(parent, prefix, {});
  if (::mkdtemp(buf.data()) == nullptr) return std::nullopt;
  return fs::path(buf.data());
}

std::string host_name() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "localhost";
  return name;
}

namespace {

// The host and process of a tag ("<host>-<process>-") at the start of `text`, which goes on
// with the six unique characters.
bool made_by_ended_process(std::string_view text, const std::string& host) {
  constexpr size_t kUnique = 6;
  if (text.size() < kUnique + 1 || text[text.size() - kUnique - 1] != '-') return false;
  text.remove_suffix(kUnique + 1);
  const size_t dash = text.rfind('-');
  if (dash == std::string_view::npos || text.substr(0, dash) != host) return false;
  const std::string_view digits = text.substr(dash + 1);
  long pid = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
  if (ec != std::errc() || end != digits.data() + digits.size() || pid <= 0) return false;
  // No such process: its maker is gone. A process of another user still runs (EPERM).
  return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

std::string maker_tag() { return host_name() + "-" + std::to_string(getpid()) + "-"; }

void remove_leftovers(const fs::path& folder, std::string_view prefix, std::string_view suffix) {
  const std::string host = host_name();
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(suffix))
      continue;
    const std::string_view tagged =
        std::string_view(name).substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (!made_by_ended_process(tagged, host)) continue;
    std::error_code ignored;  // gone already, or not ours to remove: it stays
    fs::remove_all(it->path(), ignored);
  }
}

}  // namespace kestrine::base
