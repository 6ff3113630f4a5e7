#include "paths/system_folders.h"

#include "base/temp_names.h"
#include "debuglog/ignore_failure.h"
#include "paths/path_names.h"
#include "text/text_basics.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace kestrine::paths {

using namespace kestrine::text;

namespace {

// The per-user data folder takes the name the settings folder has; earlier versions
// named it after the company.
constexpr const char* kDataFolderName = "kestrine";
constexpr const char* kEarlierDataFolderName = "Pellomar";

std::string env_or(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  // XDG folders must be absolute; anything else is ignored as their rules say.
  return (v && *v == '/') ? std::string(v) : fallback;
}

std::string home() { return env_or("HOME", "/"); }

bool is_file(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

std::string with_slash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

SystemFolders& system_folders() {
  static SystemFolders folders;
  return folders;
}

void reset_system_folders() { system_folders() = SystemFolders{}; }

const std::vector<std::string>& fixed_install_folders() {
  static const std::vector<std::string> folders{"/usr/local/lib/kestrine",
                                                "/usr/local/share/kestrine", "/usr/lib/kestrine",
                                                "/usr/share/kestrine"};
  return folders;
}

std::string special_folder_path(int32_t csidl) {
  switch (csidl) {
    case CSIDL_PERSONAL:
      return home();
    case CSIDL_APPDATA:
      return env_or("XDG_CONFIG_HOME", (fs::path(home()) / ".config").string());
    case CSIDL_LOCAL_APPDATA:
      return env_or("XDG_DATA_HOME", (fs::path(home()) / ".local" / "share").string());
    case CSIDL_WINDOWS:
      return "/usr";
    case CSIDL_SYSTEM:
      return "/usr/lib";
    case CSIDL_PROGRAM_FILES:
      return "/usr/local";
    default:
      return {};
  }
}

std::string get_program_folder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && exe.has_parent_path()) return with_slash(exe.parent_path().string());
  return with_slash(fs::current_path(ec).string());
}

void init_system_folders() {
  SystemFolders& s = system_folders();
  // Every step runs whatever became of the others.
  const auto step = [](const auto& find) {
    kestrine::debuglog::ignore_failure("a folder that cannot be found stays empty", find);
  };
  step([&] {
    s.windows_folder = special_folder_path(CSIDL_WINDOWS);
    s.system_folder = special_folder_path(CSIDL_SYSTEM);
  });
  step([&] { s.temp_folder = with_slash(kestrine::base::temp_folder().string()); });
  step([&] {
    const fs::path data = special_folder_path(CSIDL_LOCAL_APPDATA);
    const std::string folder = (data / kDataFolderName).string();
    std::error_code ec;
    if (!fs::exists(folder, ec)) {
      // Files an earlier version kept under the company's name move over once, whole.
      const fs::path earlier = data / kEarlierDataFolderName;
      if (fs::is_directory(earlier, ec)) fs::rename(earlier, folder, ec);
      if (!fs::exists(folder, ec)) fs::create_directories(folder, ec);
    }
    s.program_data_folder = folder;
  });
  step([&] { s.install_folder = fixed_install_folders()[1]; });
  step([&] { s.program_folder = get_program_folder(); });
}

namespace {

// The file at target, or a copy of it put there from the install, data or program
// folder; empty when there is none.
std::string place_data_file(const std::string& trimmed, std::string_view target) {
  if (is_file(trimmed)) return trimmed;
  const std::string name = file_name_of_path(trimmed);
  for (const auto& folder : fixed_install_folders()) {
    const std::string candidate = folder + "/" + name;
    if (is_file(candidate)) return candidate;
  }
  const SystemFolders& s = system_folders();
  for (const std::string& folder : {s.program_data_folder, s.program_folder}) {
    if (folder.empty()) continue;
    const std::string found = with_slash(folder) + name;
    if (!is_file(found)) continue;
    std::error_code ec;
    const fs::path to{std::string(target)};
    const bool target_was_there = fs::exists(fs::symlink_status(to, ec));
    if (!fs::copy_file(found, to, ec) || ec) {
      // A copy that broke off half-way must not stand at the target, where
      // the next call would take it for the whole file.
      std::error_code ignored;
      if (!target_was_there) fs::remove(to, ignored);
      return found;  // the file is still where it was found
    }
    // The user's file stays where it was found: another folder's copy is theirs.
    return std::string(target);
  }
  return {};
}

}  // namespace

std::string relocate_data_file(std::string_view target) {
  const std::string trimmed = trim(target);
  if (trimmed.empty()) return {};
  std::string placed;
  kestrine::debuglog::ignore_failure("a data file that cannot be looked for is not found",
                                     [&] { placed = place_data_file(trimmed, target); });
  return placed;
}

}  // namespace kestrine::paths
