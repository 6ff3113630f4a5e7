#include "import/readers/inversion/ubc_data_lines.h"

#include "util/numbers/locale_numbers.h"
#include "util/parsing/text_fields.h"
#include "util/parsing/text_lines.h"

#include "text/text_basics.h"

#include <cctype>
#include <cmath>

namespace orvex::import {

namespace {

using kestrine::text::trim;

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool starts_number(const std::string& token) {
  size_t i = 0;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
  if (i < token.size() && token[i] == '.') ++i;
  return i < token.size() && std::isdigit(static_cast<unsigned char>(token[i]));
}

}  // namespace

double UbcFields::value(int32_t k) const {
  if (k < 1 || k > count()) return 0;
  return util::leading_number(fields[static_cast<size_t>(k - 1)]);
}

bool UbcFields::numeric(int32_t k) const {
  return k >= 1 && k <= count() && starts_number(fields[static_cast<size_t>(k - 1)]);
}

UbcFields ubc_fields(const std::string& line) {
  UbcFields f;
  std::string text = trim(line);
  if (const auto bang = text.find('!'); bang != std::string::npos)
    text = trim(text.substr(0, bang));
  f.text = text;
  int32_t count = 0;
  std::string work = text;
  if (!work.empty()) util::split_fields(count, work, " ", f.fields);
  f.fields.resize(static_cast<size_t>(count));
  return f;
}

Ubc2dLayout ubc_2d_layout(const std::string& first_data_line) {
  if (upper(first_data_line).find("POLE") != std::string::npos) return Ubc2dLayout::NamedArray;
  int32_t commas = 0;
  for (char c : first_data_line) commas += c == ',';
  return commas == 2 ? Ubc2dLayout::Blocked : Ubc2dLayout::Flat;
}

bool passed_over_as_header(const std::string& line) {
  const std::string text = trim(line);
  if (text.empty() || text.front() == '!') return true;
  const std::string up = upper(text);
  if (up.find("IPTYPE") != std::string::npos || up.find("IP ") != std::string::npos ||
      up.find("PREDICTED ") != std::string::npos)
    return true;
  const UbcFields f = ubc_fields(text);
  return !(f.numeric(1) && f.numeric(2));
}

bool is_pole_flags_line(const UbcFields& f) {
  if (!(f.numeric(1) && f.numeric(2))) return false;
  auto flag = [&](int32_t k) {
    const double r = std::fabs(util::round_half_even(f.value(k)));
    return r == 0 || r == 1;
  };
  return flag(2) && flag(3);
}

UbcHeader read_ubc_header(std::istream& in) {
  UbcHeader h;
  while (in.good() && in.peek() != std::char_traits<char>::eof()) {
    const std::string line = util::read_text_line(in);
    const std::string up = upper(line);
    if (up.find("COMMON_CURRENT") != std::string::npos) h.common_current = true;
    if (!passed_over_as_header(line)) break;
    if (up.find("IPTYPE") != std::string::npos) h.ip_file = true;
  }
  return h;
}

}  // namespace orvex::import
