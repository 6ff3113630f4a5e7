// The PATH folders as the file-environment check lists them: the system PATH first,
// then the entries the process PATH adds, each with its %NAME% references expanded,
// whether its folder exists and which earlier entry it repeats. Folders end in "/";
// an empty PATH entry stands for "/".
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::mainwin {

struct PathFolderEntry {
  std::string folder_text;  // as the PATH value writes it, with "/" at the end
  std::string full_path;    // with %NAME% references expanded
  bool system = false;      // from the system PATH
  bool exists = false;
  int duplicate = 0;  // the number (from 1) of the earlier entry it repeats, or 0
};

// Where the PATH list is taken from; the defaults read the system.
struct PathSources {
  // The system PATH: the PATH set in /etc/environment, or empty.
  std::function<std::string()> system_path;
  // The process's own PATH.
  std::function<std::string()> process_path;
  // An environment variable, or nothing when it is not set.
  std::function<std::optional<std::string>(std::string_view)> variable;
  std::function<bool(const std::string&)> folder_exists;
};
PathSources system_path_sources();

// The PATH value set in an environment file of NAME=value lines (quotes allowed), or
// empty.
std::string read_environment_path(const std::string& file = "/etc/environment");

// The text with each %NAME% pair replaced by the variable's value (empty when it is not
// set); text after the last pair stays as it is.
std::string get_full_path_name(std::string_view text, const PathSources& sources);

// The folders of a PATH value split at ":", each ending in "/"; none for an empty value.
std::vector<std::string> get_path_folders(std::string_view path_value);

// Builds the list when it is empty; keeps it otherwise. A system entry that repeats an
// earlier one (letter case aside) notes it; a process entry equal to a system entry's
// full path is left out, one equal to an earlier process entry notes it.
void build_path_list(std::vector<PathFolderEntry>& list, const PathSources& sources);

}  // namespace orvex::mainwin
