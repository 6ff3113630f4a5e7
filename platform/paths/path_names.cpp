#include "paths/path_names.h"

#include "debuglog/ignore_failure.h"
#include "text/text_basics.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace kestrine::paths {

using namespace text;

namespace {

std::string with_slashes(std::string_view path) {
  std::string s(path);
  std::replace(s.begin(), s.end(), '\\', '/');
  return s;
}

bool has_separator(std::string_view path) { return path.find_first_of("/\\") != path.npos; }

bool ends_in_separator(std::string_view path) {
  return !path.empty() && (path.back() == '/' || path.back() == '\\');
}

}  // namespace

std::string absolute_path_name(std::string_view path) {
  std::string s = fs::absolute(fs::path(with_slashes(path))).lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

std::string file_name_of_path(std::string_view path) {
  std::string t = trim(path);
  if (t.empty()) return {};
  const auto nul = t.rfind('\0');
  if (nul != std::string::npos) t.erase(nul);
  if (!has_separator(t)) return std::string(path);
  if (ends_in_separator(t)) return {};
  const std::string resolved = absolute_path_name(t);
  return resolved.substr(resolved.rfind('/') + 1);
}

std::string file_base_name(std::string_view path) {
  const std::string name = file_name_of_path(path);
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string file_extension(std::string_view path) {
  const std::string name = file_name_of_path(path);
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string with_default_extension(std::string_view path, std::string_view extension) {
  std::string result(path);
  if (!extension.empty() && file_extension(path).empty()) result.append(".").append(extension);
  return result;
}

std::string folder_of_path(std::string_view path) {
  if (!has_separator(path)) return {};
  if (ends_in_separator(path)) {
    if (path.find('.') == std::string_view::npos) return std::string(path);
    std::string resolved = absolute_path_name(path);
    if (resolved.back() != '/') resolved += '/';
    return resolved;
  }
  const std::string resolved = absolute_path_name(path);
  const auto slash = resolved.rfind('/');
  return slash == std::string::npos ? std::string() : resolved.substr(0, slash + 1);
}

std::string folder_of_path_without_drive(std::string_view path) {
  std::string f = with_slashes(folder_of_path(path));
  const auto slash = f.rfind('/');
  f.erase(slash == std::string::npos ? 0 : slash + 1);
  if (!f.empty()) {
    if (f.front() != '/') f.insert(f.begin(), '/');
    if (f.back() != '/') f += '/';
  }
  return f;
}

namespace {

// The name in t's folder that t (which may hold wildcards) matches first.
std::string matching_file_name(const std::string& t) {
  const auto slash = t.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : t.substr(0, slash + 1);
  const std::string pattern = slash == std::string::npos ? t : t.substr(slash + 1);
  if (pattern.empty()) return {};
  if (pattern.find_first_of("*?") == std::string::npos) {
    std::error_code ec;
    if (fs::is_regular_file(fs::path(t), ec)) return pattern;
  }
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::path(folder))) {
    std::error_code ec;
    if (entry.is_regular_file(ec)) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  // Names starting with "." are hidden: a wildcard does not find them.
  for (int flags : {FNM_PERIOD, FNM_PERIOD | FNM_CASEFOLD}) {
    for (const auto& name : names)
      if (fnmatch(pattern.c_str(), name.c_str(), flags) == 0) return name;
  }
  return {};
}

}  // namespace

std::string file_exists(std::string_view path) {
  const std::string t = with_slashes(trim_blanks(path));
  if (t.empty()) return {};
  std::string found;
  debuglog::ignore_failure("a folder that cannot be read holds no such file",
                           [&] { found = matching_file_name(t); });
  return found;
}

void change_to_folder(std::string_view path) {
  debuglog::ignore_failure("a folder that cannot be entered leaves the current one", [&] {
    const std::string t = trim(path);
    if (t.empty() || fs::current_path().string() == path) return;
    const fs::path resolved(absolute_path_name(t));
    std::error_code ec;
    if (!fs::exists(resolved, ec)) return;
    if (fs::is_directory(resolved, ec)) {
      fs::current_path(resolved, ec);
      return;
    }
    const fs::path folder = resolved.parent_path();
    if (fs::is_directory(folder, ec)) fs::current_path(folder, ec);
  });
}

bool same_file_path(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  const std::filesystem::path ca = std::filesystem::weakly_canonical(a, ec);
  if (ec) return false;
  const std::filesystem::path cb = std::filesystem::weakly_canonical(b, ec);
  return !ec && ca == cb;
}

}  // namespace kestrine::paths
