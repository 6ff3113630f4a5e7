#include "base/pattern_format.h"

#include "base/number_format.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace kestrine::base {

namespace {

// value = 0.d1 d2 d3 ... x 10^exp10; no digits for zero.
struct Decimal {
  std::string digits;
  int exp10 = 0;
};

Decimal decimal_of(double v) {
  Decimal d;
  if (v == 0.0 || !std::isfinite(v)) return d;
  const std::string s = kestrine::base::scientific_text(std::fabs(v), 14);
  const auto e = s.find('e');
  d.digits = s.substr(0, 1) + s.substr(2, e - 2);
  d.exp10 = std::atoi(s.c_str() + e + 1) + 1;
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// Keeps the digits down to 10^-decimals, halves away from zero.
Decimal rounded(Decimal d, int decimals) {
  const int keep = d.exp10 + decimals;
  if (d.digits.empty()) return d;
  if (keep < 0) return {};
  if (std::size_t(keep) >= d.digits.size()) return d;
  const bool up = d.digits[std::size_t(keep)] >= '5';
  d.digits.resize(std::size_t(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[std::size_t(i)] == '9') {
      d.digits[std::size_t(i)] = '0';
      --i;
    }
    if (i < 0) {
      d.digits.insert(d.digits.begin(), '1');
      ++d.exp10;
    } else {
      ++d.digits[std::size_t(i)];
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.exp10 = 0;
  return d;
}

// The digit at 10^(power) of a decimal.
char digit_at(const Decimal& d, int power) {
  const int index = d.exp10 - 1 - power;
  if (index < 0 || std::size_t(index) >= d.digits.size()) return '0';
  return d.digits[std::size_t(index)];
}

struct Section {
  std::string prefix, suffix;
  int int_zeros = 0;   // "0" before the point
  int int_places = 0;  // "0" and "#" before the point
  bool grouping = false;
  bool point = false;
  std::string fraction;  // "0" and "#" after the point
  bool percent = false;
  bool exponent = false;
  char exponent_mark = 'E';
  bool exponent_plus = false;
  int exponent_zeros = 0;
};

std::vector<std::string> split_sections(std::string_view pattern) {
  std::vector<std::string> out(1);
  bool quoted = false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '"') quoted = !quoted;
    if (!quoted && c == '\\' && i + 1 < pattern.size()) {
      out.back() += c;
      out.back() += pattern[++i];
      continue;
    }
    if (!quoted && c == ';') {
      out.emplace_back();
      continue;
    }
    out.back() += c;
  }
  return out;
}

Section parse_section(std::string_view s) {
  Section sec;
  bool in_number = false;
  bool after_number = false;
  auto literal = [&](std::string_view text) {
    (in_number || after_number ? sec.suffix : sec.prefix) += text;
  };
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    const bool placeholder = c == '0' || c == '#';
    if (placeholder && !after_number) {
      in_number = true;
      if (sec.exponent) {
        ++sec.exponent_zeros;
      } else if (sec.point) {
        sec.fraction += c;
      } else {
        ++sec.int_places;
        sec.int_zeros += c == '0';
      }
    } else if (c == '.' && !sec.point && !sec.exponent && !after_number) {
      sec.point = true;
      in_number = true;
    } else if (c == ',' && in_number && !sec.point && !sec.exponent) {
      sec.grouping = true;
    } else if ((c == 'E' || c == 'e') && in_number && !sec.exponent && i + 1 < s.size() &&
               (s[i + 1] == '+' || s[i + 1] == '-')) {
      sec.exponent = true;
      sec.exponent_mark = c;
      sec.exponent_plus = s[i + 1] == '+';
      ++i;
    } else if (c == '%') {
      sec.percent = true;
      literal("%");
    } else if (c == '\\' && i + 1 < s.size()) {
      literal(s.substr(++i, 1));
    } else if (c == '"') {
      const auto close = s.find('"', i + 1);
      const auto end = close == std::string_view::npos ? s.size() : close;
      literal(s.substr(i + 1, end - i - 1));
      i = end;
    } else {
      if (in_number) {
        in_number = false;
        after_number = true;
      }
      literal(std::string_view(&s[i], 1));
    }
  }
  return sec;
}

std::string group_digits(const std::string& digits, char group) {
  std::string out;
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += group;
    out += digits[i];
  }
  return out;
}

std::string render(double v, const Section& sec, char decimal, char group, bool& is_zero) {
  if (sec.percent) v *= 100.0;
  const int decimals = int(sec.fraction.size());
  Decimal d = decimal_of(v);
  int exponent = 0;
  if (sec.exponent && !d.digits.empty()) {
    const int int_digits = std::max(sec.int_places, 1);
    exponent = d.exp10 - int_digits;
    d.exp10 = int_digits;
    d = rounded(d, decimals);
    if (d.exp10 > int_digits) {  // rounding carried into a further digit
      ++exponent;
      d.exp10 = int_digits;
    }
  } else {
    d = rounded(d, decimals);
  }
  is_zero = d.digits.empty();

  std::string integer;
  for (int p = std::max(d.exp10, 0) - 1; p >= 0; --p) integer += digit_at(d, p);
  const auto first = integer.find_first_not_of('0');
  integer = first == std::string::npos ? std::string() : integer.substr(first);
  if (int(integer.size()) < sec.int_zeros)
    integer.insert(0, std::size_t(sec.int_zeros) - integer.size(), '0');
  if (sec.grouping) integer = group_digits(integer, group);

  std::string fraction;
  for (int k = 1; k <= decimals; ++k) fraction += digit_at(d, -k);
  while (!fraction.empty() && sec.fraction[fraction.size() - 1] == '#' && fraction.back() == '0')
    fraction.pop_back();

  std::string out = integer;
  if (sec.point) out += decimal + fraction;
  if (sec.exponent) {
    out += sec.exponent_mark;
    if (exponent < 0)
      out += '-';
    else if (sec.exponent_plus)
      out += '+';
    std::string e = std::to_string(std::abs(exponent));
    if (int(e.size()) < sec.exponent_zeros)
      e.insert(0, std::size_t(sec.exponent_zeros) - e.size(), '0');
    out += e;
  }
  return out;
}

}  // namespace

std::string format_pattern(double value, std::string_view pattern, char decimal, char group) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Inf" : "Inf";
  const std::vector<std::string> sections = split_sections(pattern);
  bool zero = false;
  if (value == 0.0 && sections.size() >= 3 && !sections[2].empty()) {
    const Section sec = parse_section(sections[2]);
    return sec.prefix + render(0.0, sec, decimal, group, zero) + sec.suffix;
  }
  if (value < 0 && sections.size() >= 2 && !sections[1].empty()) {
    const Section sec = parse_section(sections[1]);
    return sec.prefix + render(-value, sec, decimal, group, zero) + sec.suffix;
  }
  const Section sec = parse_section(sections[0]);
  const std::string number = render(std::fabs(value), sec, decimal, group, zero);
  // A value that rounds to zero shows no sign.
  const std::string sign = value < 0 && !zero ? "-" : "";
  return sign + sec.prefix + number + sec.suffix;
}

}  // namespace kestrine::base
