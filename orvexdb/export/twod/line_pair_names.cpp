#include "export/twod/line_pair_names.h"

#include "export/output_file.h"
#include "export/output_file_names.h"

#include "base/text.h"

#include <cctype>
#include <charconv>
#include <system_error>

namespace orvex::output {

namespace {

using kestrine::base::trim_blanks;

std::string_view after_colon(std::string_view s) {
  const auto colon = s.find(':');
  return colon == std::string_view::npos ? std::string_view() : trim_blanks(s.substr(colon + 1));
}

std::string_view up_to_blank(std::string_view s) { return s.substr(0, s.find(' ')); }

bool is_control(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }

}  // namespace

void parse_line_entry(std::string_view entry, std::string& rx_line, std::string& tx_line) {
  const std::string_view rest = after_colon(entry);
  rx_line = std::string(up_to_blank(rest));
  tx_line = std::string(up_to_blank(after_colon(rest)));
}

double leading_line_number(std::string_view name) {
  name = trim_blanks(name);
  // The longest leading text that reads as a number, as the names' numbers are made.
  std::size_t end = 0;
  if (end < name.size() && (name[end] == '-' || name[end] == '+')) ++end;
  bool digits = false;
  while (end < name.size() && std::isdigit(static_cast<unsigned char>(name[end]))) ++end, digits = true;
  if (end < name.size() && name[end] == '.') {
    ++end;
    while (end < name.size() && std::isdigit(static_cast<unsigned char>(name[end])))
      ++end, digits = true;
  }
  if (!digits) return 0;
  std::string_view number = name.substr(0, end);
  if (number.front() == '+') number.remove_prefix(1);
  double value = 0;
  const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  return ec == std::errc() ? value : 0;
}

std::string name_without_path_parts(std::string_view name) {
  std::string clean(name);
  for (char& c : clean)
    if (c == '/' || c == '\\' || c == ':' || is_control(c)) c = '_';
  for (std::size_t at = clean.find(".."); at != std::string::npos; at = clean.find("..", at))
    clean.replace(at, 2, "__");
  return clean;
}

std::string line_name_file_form(std::string_view name) {
  return line_file_form(name_without_path_parts(name));
}

std::string setup_line_file_name(std::string_view tx_line, std::string_view rx_line,
                                 std::string_view tx_file_form, std::string_view rx_file_form) {
  if (tx_line != rx_line)
    return "Rx" + std::string(rx_file_form) + "_Tx" + std::string(tx_file_form);
  if (rx_file_form.empty()) return std::string();
  if (rx_file_form.front() == '-') {
    const char last = static_cast<char>(std::toupper(static_cast<unsigned char>(rx_file_form.back())));
    char turned = 0;
    if (last == 'E') turned = 'W';
    if (last == 'W') turned = 'E';
    if (last == 'N') turned = 'S';
    if (last == 'S') turned = 'N';
    if (turned == 0 || rx_file_form.size() < 2) return std::string(rx_file_form);
    return "Line_" + std::string(rx_file_form.substr(1, rx_file_form.size() - 2)) + turned;
  }
  if (std::isdigit(static_cast<unsigned char>(rx_file_form.front())))
    return "Line_" + std::string(rx_file_form);
  return std::string(rx_file_form);
}

bool path_inside_folder(const std::filesystem::path& folder, const std::filesystem::path& path) {
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::weakly_canonical(folder, ec);
  if (ec) return false;
  const std::filesystem::path full = std::filesystem::weakly_canonical(path, ec);
  if (ec) return false;
  const std::filesystem::path relative = full.lexically_relative(base);
  if (relative.empty() || relative == ".") return false;
  const std::string first = relative.begin()->string();
  return first != ".." && relative.is_relative();
}

std::filesystem::path line_pair_folder(const std::filesystem::path& output_folder,
                                       std::string_view base_file_name, bool line_folders) {
  if (!line_folders) return output_folder;
  const std::filesystem::path folder = output_folder / std::string(base_file_name);
  if (base_file_name.empty() || !path_inside_folder(output_folder, folder) ||
      folder.lexically_normal() == output_folder.lexically_normal())
    throw OutputError("The line folder \"" + std::string(base_file_name) +
                      "\" does not lie inside the output folder");
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) throw OutputError("The folder " + folder.string() + " cannot be created: " + ec.message());
  return folder;
}

}  // namespace orvex::output
