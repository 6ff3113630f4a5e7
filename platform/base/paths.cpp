#include "base/paths.h"

namespace kestrine::base {

bool has_path_separator(std::string_view path) {
  return path.find_first_of("/\\") != std::string_view::npos;
}

std::string_view file_name_part(std::string_view path) {
  const size_t p = path.find_last_of("/\\");
  return p == std::string_view::npos ? path : path.substr(p + 1);
}

std::string_view extension_with_dot(std::string_view path) {
  const std::string_view name = file_name_part(path);
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

std::optional<std::string> file_name_component(std::string_view text) {
  if (text.empty() || text == "." || text == ".." ||
      text.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos)
    return std::nullopt;
  return std::string(text);
}

std::optional<std::string> file_name_from_label(std::string_view text) {
  std::string name(text);
  for (char& c : name)
    if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
      c = '_';
  // Every ".." goes, not only a whole name of them: a name is also read back as a path.
  for (std::size_t at = name.find(".."); at != std::string::npos; at = name.find("..", at))
    name.replace(at, 2, "__");
  if (name == ".") name = "_";
  return file_name_component(name);
}

}  // namespace kestrine::base
