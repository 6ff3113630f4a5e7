#include "base/numbers.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

#include "base/text.h"

namespace kestrine::base {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// from_chars on a whole text that holds no leading '+'; an underflow gives signed zero.
std::optional<double> read_whole(const std::string& s) {
  const char* b = s.data();
  const char* e = b + s.size();
  double v = 0;
  const auto [p, ec] = std::from_chars(b, e, v, std::chars_format::general);
  if (p != e) return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    const auto mark = s.find_first_of("eE");
    if (mark == std::string::npos || mark + 1 >= s.size() || s[mark + 1] != '-')
      return std::nullopt;
    return s[0] == '-' ? -0.0 : 0.0;
  }
  if (ec != std::errc()) return std::nullopt;
  return v;
}

// Rewrites a free-form number as from_chars reads it; false when it is not one.
bool normalise_free_form(std::string_view f, std::string& out) {
  size_t i = 0;
  out.clear();
  if (i < f.size() && (f[i] == '+' || f[i] == '-')) {
    if (f[i] == '-') out += '-';
    ++i;
  }
  size_t digits = 0;
  while (i < f.size() && is_digit(f[i])) out += f[i++], ++digits;
  if (i < f.size() && f[i] == '.') {
    out += f[i++];
    while (i < f.size() && is_digit(f[i])) out += f[i++], ++digits;
  }
  if (digits == 0) return false;
  if (i == f.size()) return true;
  const char c = f[i];
  if (std::strchr("EeDdQq", c) != nullptr)
    ++i;
  else if (c != '+' && c != '-')
    return false;
  out += 'e';
  if (i < f.size() && (f[i] == '+' || f[i] == '-')) out += f[i++];
  size_t exp_digits = 0;
  while (i < f.size() && is_digit(f[i])) out += f[i++], ++exp_digits;
  return exp_digits > 0 && i == f.size();
}

// Drops one leading '+'; false when nothing is left or a second sign follows it.
bool strip_plus(std::string_view& t) {
  const bool plus = !t.empty() && t[0] == '+';
  if (plus) t.remove_prefix(1);
  return !t.empty() && !(plus && (t[0] == '+' || t[0] == '-'));
}

}  // namespace

std::optional<double> parse_header_real(std::string_view text) {
  std::string_view t = trim_white(text);
  if (!strip_plus(t)) return std::nullopt;
  std::string s(t);
  // Old writers use D for the exponent of double reals.
  for (char& c : s)
    if (c == 'D' || c == 'd') c = 'E';
  return read_whole(s);
}

std::optional<double> parse_free_form_real(std::string_view field) {
  std::string s;
  if (!normalise_free_form(field, s)) return std::nullopt;
  return read_whole(s);
}

std::optional<int32_t> parse_int32(std::string_view field) {
  std::string_view t = field;
  if (!strip_plus(t)) return std::nullopt;
  int32_t v = 0;
  const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || p != t.data() + t.size()) return std::nullopt;
  return v;
}

double round_half_even(double v) {
  // std::round takes halves away from zero; a half is then taken to the even side.
  if (std::abs(v - std::trunc(v)) == 0.5) return 2.0 * std::round(v / 2.0);
  return std::round(v);
}

int32_t round_half_even_to_int32(double v) {
  if (std::isnan(v)) return 0;
  const double r = round_half_even(v);
  if (r <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (r >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(r);
}

double leading_number(std::string_view text) {
  std::string number;
  bool digits = false;
  bool point = false;
  bool exponent = false;
  bool exponent_digits = false;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n') continue;
    if (c >= '0' && c <= '9') {
      number.push_back(c);
      (exponent ? exponent_digits : digits) = true;
    } else if ((c == '+' || c == '-') && (number.empty() || (exponent && number.back() == 'e'))) {
      number.push_back(c);
    } else if (c == '.' && !point && !exponent) {
      number.push_back(c);
      point = true;
    } else if ((c == 'e' || c == 'E' || c == 'd' || c == 'D') && digits && !exponent) {
      number.push_back('e');
      exponent = true;
    } else {
      break;
    }
  }
  if (!digits) return 0.0;
  // An exponent mark without digits does not belong to the number.
  if (exponent && !exponent_digits) {
    while (!number.empty() &&
           (number.back() == 'e' || number.back() == '+' || number.back() == '-'))
      number.pop_back();
  }
  const char* first = number.data();
  if (*first == '+') ++first;
  double value = 0.0;
  const auto [end, ec] = std::from_chars(first, number.data() + number.size(), value);
  (void)end;
  if (ec == std::errc::result_out_of_range) {
    const auto e = number.find('e');
    const bool tiny = e != std::string::npos && e + 1 < number.size() && number[e + 1] == '-';
    const double magnitude = tiny ? 0.0 : HUGE_VAL;
    return number.front() == '-' ? -magnitude : magnitude;
  }
  return ec == std::errc() ? value : 0.0;
}

}  // namespace kestrine::base
