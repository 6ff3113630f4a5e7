#include "export/twod/line_pair_names.h"

#include "base/text.h"

#include <cctype>
#include <charconv>

namespace orvex::output {

namespace {

using kestrine::base::trim_blanks;

std::string_view after_colon(std::string_view s) {
  const auto colon = s.find(':');
  return colon == std::string_view::npos ? std::string_view() : trim_blanks(s.substr(colon + 1));
}

std::string_view up_to_blank(std::string_view s) { return s.substr(0, s.find(' ')); }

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
  while (end < name.size() && std::isdigit(static_cast<unsigned char>(name[end])))
    ++end, digits = true;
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

std::string setup_line_file_name(std::string_view tx_line, std::string_view rx_line,
                                 std::string_view tx_file_form, std::string_view rx_file_form) {
  if (tx_line != rx_line)
    return "Rx" + std::string(rx_file_form) + "_Tx" + std::string(tx_file_form);
  // An empty label names its line as the exchange writers do.
  if (rx_file_form.empty()) return "Line_";
  if (rx_file_form.front() == '-') {
    const char last =
        static_cast<char>(std::toupper(static_cast<unsigned char>(rx_file_form.back())));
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

}  // namespace orvex::output
