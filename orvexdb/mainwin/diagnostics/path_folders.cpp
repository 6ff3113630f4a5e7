#include "mainwin/diagnostics/path_folders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/text.h"

namespace orvex::mainwin {

namespace {

std::string with_end_slash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

std::string read_environment_path(const std::string& file) {
  std::ifstream in(file);
  std::string line, path;
  while (std::getline(in, line)) {
    std::string_view l = line;
    while (!l.empty() && (l.front() == ' ' || l.front() == '\t')) l.remove_prefix(1);
    if (l.substr(0, 7) == "export ") l.remove_prefix(7);
    if (l.substr(0, 5) != "PATH=") continue;
    l.remove_prefix(5);
    while (!l.empty() && (l.back() == '\r' || l.back() == ' ' || l.back() == '\t'))
      l.remove_suffix(1);
    if (l.size() >= 2 && (l.front() == '"' || l.front() == '\'') && l.back() == l.front())
      l = l.substr(1, l.size() - 2);
    path = std::string(l);  // the last setting holds
  }
  return path;
}

PathSources system_path_sources() {
  PathSources s;
  s.system_path = [] { return read_environment_path(); };
  s.process_path = [] {
    const char* p = std::getenv("PATH");
    return std::string(p ? p : "");
  };
  s.variable = [](std::string_view name) -> std::optional<std::string> {
    const char* v = std::getenv(std::string(name).c_str());
    if (!v) return std::nullopt;
    return std::string(v);
  };
  s.folder_exists = [](const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
  };
  return s;
}

std::string get_full_path_name(std::string_view text, const PathSources& sources) {
  if (text.find('%') == std::string_view::npos) return std::string(text);
  std::string out;
  size_t at = 0;
  while (true) {
    const size_t open = text.find('%', at);
    if (open == std::string_view::npos) break;
    const size_t close = text.find('%', open + 1);
    if (close == std::string_view::npos) break;  // an unmatched "%" stays as it is
    out += text.substr(at, open - at);
    const auto value = sources.variable(text.substr(open + 1, close - open - 1));
    if (value) out += *value;
    at = close + 1;
  }
  out += text.substr(at);
  return out;
}

std::vector<std::string> get_path_folders(std::string_view path_value) {
  std::vector<std::string> folders;
  if (path_value.empty()) return folders;
  size_t at = 0;
  while (true) {
    const size_t colon = path_value.find(':', at);
    folders.push_back(with_end_slash(std::string(path_value.substr(at, colon - at))));
    if (colon == std::string_view::npos) break;
    at = colon + 1;
  }
  return folders;
}

void build_path_list(std::vector<PathFolderEntry>& list, const PathSources& sources) {
  if (!list.empty()) return;
  for (const std::string& folder : get_path_folders(sources.system_path())) {
    PathFolderEntry e;
    e.folder_text = folder;
    e.full_path = get_full_path_name(folder, sources);
    e.system = true;
    for (size_t i = 0; i < list.size() && !e.duplicate; ++i)
      if (kestrine::base::equal_ignoring_ascii_case(list[i].folder_text, folder))
        e.duplicate = static_cast<int>(i) + 1;
    e.exists = sources.folder_exists(e.full_path);
    list.push_back(std::move(e));
  }
  for (const std::string& folder : get_path_folders(sources.process_path())) {
    PathFolderEntry e;
    e.folder_text = folder;
    bool dropped = false;
    for (size_t i = 0; i < list.size(); ++i) {
      if (!kestrine::base::equal_ignoring_ascii_case(list[i].full_path, folder)) continue;
      if (list[i].system)
        dropped = true;  // the system part of the process PATH
      else
        e.duplicate = static_cast<int>(i) + 1;
      break;
    }
    if (dropped) continue;
    e.full_path = get_full_path_name(folder, sources);
    e.exists = sources.folder_exists(e.full_path);
    list.push_back(std::move(e));
  }
}

}  // namespace orvex::mainwin
