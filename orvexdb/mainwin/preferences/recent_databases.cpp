#include "mainwin/preferences/recent_databases.h"

#include "mainwin/database/database_file_open.h"
#include "mainwin/startup/startup_state.h"

#include "base/text.h"
#include "debuglog/debug_log.h"
#include "paths/path_names.h"

#include <algorithm>

namespace orvex::mainwin {

// The debug log writes nothing while it is off.
using kestrine::debuglog::write_debug_log;

namespace {

constexpr std::string_view kSection = "MRU";

}  // namespace

std::vector<std::string> recent_database_captions() {
  const auto& list = startup_state().recent_databases;
  std::vector<std::string> captions;
  for (size_t i = 0; i < list.size(); ++i)
    captions.push_back(std::to_string(i + 1) + ": " + list[i]);
  return captions;
}

void load_recent_databases(ShellWindow& window, const StartupSettings& settings) {
  auto& list = startup_state().recent_databases;
  list.clear();
  for (int32_t i = 1; i <= kRecentDatabases; ++i) {
    const std::string path = settings.get(kUserApplication, kSection, std::to_string(i));
    write_debug_log(1, "MRU " + std::to_string(i) + " " + path);
    if (path.empty() || path == "<no value>") continue;
    if (kestrine::paths::file_exists(path).empty()) continue;
    if (std::any_of(list.begin(), list.end(),
                    [&](const std::string& p) { return same_file_path(p, path); }))
      continue;
    list.push_back(path);
  }
  window.show_recent_databases(recent_database_captions());
}

void enter_recent_database(ShellWindow& window, std::string_view path,
                           const StartupSettings& settings) {
  auto& list = startup_state().recent_databases;
  const auto found = std::find_if(list.begin(), list.end(),
                                  [&](const std::string& p) { return same_file_path(p, path); });
  if (found != list.end()) {
    write_debug_log(1, "db_Name in list " + std::string(path));
    std::rotate(list.begin(), found, found + 1);
  } else {
    if (static_cast<int32_t>(list.size()) == kRecentDatabases) {
      list.pop_back();
      write_debug_log(1, "MRU drop last file");
    } else if (!list.empty()) {
      write_debug_log(1, "MRU add new menu item: " + std::to_string(list.size()));
    }
    list.insert(list.begin(), std::string(path));
  }
  window.show_recent_databases(recent_database_captions());
  for (size_t i = 0; i < list.size(); ++i) {
    const int32_t status =
        settings.save(kUserApplication, kSection, std::to_string(i + 1), list[i]);
    write_debug_log(1, "MRU SaveSetting: " + list[i] + " iRet: " + std::to_string(status));
  }
}

}  // namespace orvex::mainwin
