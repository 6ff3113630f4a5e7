#include "base/pattern_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <iterator>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace kestrine::base {

namespace {

// value = 0.d1 d2 d3 ... x 10^exp10; no digits for zero. A double has 15 of them here.
struct Decimal {
  std::array<char, 24> digits{};
  std::size_t count = 0;
  int exp10 = 0;
};

void drop_trailing_zeros(Decimal& d) {
  while (d.count > 0 && d.digits[d.count - 1] == '0') --d.count;
}

// The digits of "%.14e" read from the shortest text that reads back as a (finite, normal,
// positive), which is quicker to write. Of that text's digits: up to 15 are the 15-digit
// rounding itself (the next 15-digit value lies further from a than a unit in its last
// place); 16 or 17 round to 15 as a does, since a 16-digit half-way point between a and
// the text would read back as a too and be the text. A 16th digit 5 that ends the text
// is such a half-way point, with a on either side: false then.
bool shortest_decimal(double a, Decimal& d) {
  char text[40];
  const auto end = std::to_chars(text, text + sizeof text, a, std::chars_format::scientific).ptr;
  const char* e = std::find(text, end, 'e');
  std::array<char, 24> digits{};
  std::size_t n = 0;
  digits[n++] = text[0];
  for (const char* c = text + 2; c < e; ++c) digits[n++] = *c;
  int exponent = 0;
  std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);
  int exp10 = exponent + 1;
  if (n > 15) {
    if (n == 16 && digits[15] == '5') return false;
    const bool up = digits[15] >= '5';
    n = 15;
    if (up) {
      std::size_t i = n;
      while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
      if (i == 0) {
        digits[0] = '1';
        n = 1;
        ++exp10;
      } else {
        ++digits[i - 1];
      }
    }
  }
  d.digits = digits;
  d.count = n;
  d.exp10 = exp10;
  drop_trailing_zeros(d);
  return true;
}

Decimal decimal_of(double v) {
  Decimal d;
  if (v == 0.0 || !std::isfinite(v)) return d;
  // Below the normal range a unit in the last place outgrows 15 digits' spacing.
  if (std::fabs(v) >= std::numeric_limits<double>::min() && shortest_decimal(std::fabs(v), d))
    return d;
  // The digits of "%.14e": one before the point, fourteen after it.
  char text[40];
  const auto end =
      std::to_chars(text, text + sizeof text, std::fabs(v), std::chars_format::scientific, 14).ptr;
  const char* e = std::find(text, end, 'e');
  d.digits[d.count++] = text[0];
  for (const char* c = text + 2; c < e; ++c) d.digits[d.count++] = *c;
  int exponent = 0;
  std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);
  d.exp10 = exponent + 1;
  drop_trailing_zeros(d);
  return d;
}

// Keeps the digits down to 10^-decimals, halves away from zero.
void round_to(Decimal& d, int decimals) {
  const int keep = d.exp10 + decimals;
  if (d.count == 0) return;
  if (keep < 0) {
    d = Decimal{};
    return;
  }
  if (static_cast<std::size_t>(keep) >= d.count) return;
  const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
  d.count = static_cast<std::size_t>(keep);
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
      d.digits[static_cast<std::size_t>(i)] = '0';
      --i;
    }
    if (i < 0) {
      std::copy_backward(d.digits.begin(), d.digits.begin() + static_cast<std::ptrdiff_t>(d.count),
                         d.digits.begin() + static_cast<std::ptrdiff_t>(d.count) + 1);
      d.digits[0] = '1';
      ++d.count;
      ++d.exp10;
    } else {
      ++d.digits[static_cast<std::size_t>(i)];
    }
  }
  drop_trailing_zeros(d);
  if (d.count == 0) d.exp10 = 0;
}

// The powers of ten a double holds exactly.
constexpr double kPowersOfTen[] = {1,    1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Whether x lies so near a half above `whole` (its floor) that the rounding to 15 digits
// could decide which way it rounds.
bool near_half(double x, double whole) { return std::fabs(x - whole - 0.5) <= x * 1e-14; }

// The digits of the whole number n (above 0), the point after its last: trailing zeros
// dropped.
Decimal decimal_of_whole(std::uint64_t n) {
  Decimal d;
  std::array<char, 24> backwards{};
  std::size_t length = 0;
  for (; n > 0; n /= 10) backwards[length++] = static_cast<char>('0' + n % 10);
  for (std::size_t i = 0; i < length; ++i) d.digits[i] = backwards[length - 1 - i];
  d.count = length;
  d.exp10 = static_cast<int>(length);
  drop_trailing_zeros(d);
  return d;
}

// The digits of v (finite, not negative) kept to `decimals` places, as decimal_of and
// round_to keep them, read from v times the power of ten where that product lies clear
// of a half: the rounding to 15 digits moves it by less than the margin then. False near
// a half and beyond 15 digits.
bool rounded_directly(double v, int decimals, Decimal& d) {
  if (decimals < 0 || decimals > 15) return false;
  const double x = v * kPowersOfTen[decimals];
  if (!(x < 1e15)) return false;
  const double whole = std::floor(x);
  if (near_half(x, whole)) return false;
  const auto n = static_cast<std::uint64_t>(x - whole > 0.5 ? whole + 1 : whole);
  d = Decimal{};
  if (n == 0) return true;
  d = decimal_of_whole(n);
  d.exp10 -= decimals;
  return true;
}

// The digits of v (finite, positive, normal) kept to `significant` digits for an exponent
// form, as decimal_of and round_to keep them: the whole number n of `significant` digits
// with v's rounded value n x 10^(exp10 - significant). Read from v scaled by an exact
// power of ten into [10^(significant-1), 10^significant), where the scaled value lies
// clear of a half. False near a half, beyond 13 digits and where no exact power scales v.
bool exponent_digits(double v, int significant, std::uint64_t& n, int& exp10) {
  constexpr int kLargest = static_cast<int>(std::size(kPowersOfTen)) - 1;
  if (significant < 1 || significant > 13 || !(v >= std::numeric_limits<double>::min()))
    return false;
  const double low = kPowersOfTen[significant - 1], high = kPowersOfTen[significant];
  // The power of ten from the binary exponent L (2^L <= v < 2^(L+1)): floor(L log10 2),
  // exact over the doubles' range in the integer form, lies at or one below floor(log10 v).
  const int binary = static_cast<int>((std::bit_cast<std::uint64_t>(v) >> 52) & 0x7ff) - 1023;
  int e = ((binary * 78913) >> 18) + 1;
  double x = 0;
  // The estimate may fall one short: one step corrects it.
  for (int step = 0;; ++step) {
    const int k = significant - e;
    if (k > kLargest || k < -kLargest) return false;
    x = k >= 0 ? v * kPowersOfTen[k] : v / kPowersOfTen[-k];
    if (x >= low && x < high) break;
    if (step == 1) return false;
    e += x < low ? -1 : 1;
  }
  // The 15-digit decimal lies within 5e-15 of v, the scaling within 2^-53: clear of a
  // half by more, both round alike (and a value next to a power of ten gives the same
  // digits and exponent from either side of it).
  const double whole = std::floor(x);
  if (near_half(x, whole)) return false;
  const double rounded = x - whole > 0.5 ? whole + 1 : whole;
  exp10 = e;
  if (rounded == high) {  // the rounding carried into a further digit
    n = static_cast<std::uint64_t>(low);
    ++exp10;
  } else {
    n = static_cast<std::uint64_t>(rounded);
  }
  return true;
}

// The same digits as a decimal.
bool exponent_directly(double v, int significant, Decimal& d, int& exp10) {
  std::uint64_t n = 0;
  if (!exponent_digits(v, significant, n, exp10)) return false;
  d = decimal_of_whole(n);
  return true;
}

// The digit at 10^(power) of a decimal.
char digit_at(const Decimal& d, int power) {
  const int index = d.exp10 - 1 - power;
  if (index < 0 || static_cast<std::size_t>(index) >= d.count) return '0';
  return d.digits[static_cast<std::size_t>(index)];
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

// Appends the digits with the group separator between thousands.
void append_grouped(std::string& out, std::string_view digits, char group) {
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += group;
    out += digits[i];
  }
}

// Appends the number of the section; is_zero tells whether it rounded to zero.
void render(std::string& out, double v, const Section& sec, char decimal, char group,
            bool& is_zero) {
  if (sec.percent) v *= 100.0;
  const int decimals = int(sec.fraction.size());
  Decimal d;
  int exponent = 0;
  if (sec.exponent) {
    const int int_digits = std::max(sec.int_places, 1);
    if (int exp10 = 0; v != 0 && exponent_directly(v, int_digits + decimals, d, exp10)) {
      exponent = exp10 - int_digits;
      d.exp10 = int_digits;
    } else if (d = decimal_of(v); d.count > 0) {
      exponent = d.exp10 - int_digits;
      d.exp10 = int_digits;
      round_to(d, decimals);
      if (d.exp10 > int_digits) {  // rounding carried into a further digit
        ++exponent;
        d.exp10 = int_digits;
      }
    }
  } else if (!rounded_directly(v, decimals, d)) {
    d = decimal_of(v);
    round_to(d, decimals);
  }
  is_zero = d.count == 0;

  // The integer digits without leading zeros, padded to the pattern's zeros.
  char integer[400];
  std::size_t length = 0;
  for (int p = std::max(d.exp10, 0) - 1; p >= 0; --p) {
    const char c = digit_at(d, p);
    if (length > 0 || c != '0') integer[length++] = c;
  }
  const std::size_t zeros = sec.int_zeros > 0 ? std::size_t(sec.int_zeros) : 0;
  const std::size_t start = out.size();
  if (length < zeros) out.append(zeros - length, '0');
  if (sec.grouping) {
    std::string digits(out, start);
    digits.append(integer, length);
    out.resize(start);
    append_grouped(out, digits, group);
  } else {
    out.append(integer, length);
  }

  if (sec.point) {
    out += decimal;
    std::size_t kept = std::size_t(decimals);
    // Optional places ("#") at the end drop their zeros.
    while (kept > 0 && sec.fraction[kept - 1] == '#' && digit_at(d, -int(kept)) == '0') --kept;
    for (std::size_t k = 1; k <= kept; ++k) out += digit_at(d, -int(k));
  }
  if (sec.exponent) {
    out += sec.exponent_mark;
    if (exponent < 0)
      out += '-';
    else if (sec.exponent_plus)
      out += '+';
    char e[16];
    const auto end = std::to_chars(e, e + sizeof e, std::abs(exponent)).ptr;
    const auto n = static_cast<int>(end - e);
    if (n < sec.exponent_zeros) out.append(std::size_t(sec.exponent_zeros - n), '0');
    out.append(e, end);
  }
}

// A pattern read into its sections: the first for positive values (and all values when
// no other applies), the second for negative ones, the third for zero.
struct ParsedPattern {
  std::string text;
  Section positive;
  std::optional<Section> negative, zero;
  // A one-section exponent form of zeros alone, one before the point ("0.0000E+0"), as
  // the export files write their values: written by plain_exponent().
  bool plain_exponent = false;
};

bool is_plain_exponent(const ParsedPattern& p) {
  const Section& s = p.positive;
  return !p.negative && !p.zero && s.exponent && s.int_places == 1 && s.int_zeros == 1 && s.point &&
         !s.fraction.empty() && s.fraction.size() <= 12 && s.exponent_zeros <= 8 &&
         s.fraction.find('#') == std::string::npos && !s.grouping && !s.percent &&
         s.prefix.empty() && s.suffix.empty();
}

// The text of a plain exponent form for a value not zero, as render() writes it; false
// where exponent_digits() leaves the value to render().
bool plain_exponent(double value, const Section& sec, char decimal, std::string& out) {
  const int decimals = static_cast<int>(sec.fraction.size());
  std::uint64_t n = 0;
  int exp10 = 0;
  if (!exponent_digits(std::fabs(value), 1 + decimals, n, exp10)) return false;
  char text[48];
  std::size_t at = 0;
  if (value < 0) text[at++] = '-';
  char digits[16]{};
  for (int i = decimals; i >= 0; --i, n /= 10) digits[i] = static_cast<char>('0' + n % 10);
  text[at++] = digits[0];
  text[at++] = decimal;
  for (int i = 1; i <= decimals; ++i) text[at++] = digits[i];
  text[at++] = sec.exponent_mark;
  const int exponent = exp10 - 1;
  if (exponent < 0)
    text[at++] = '-';
  else if (sec.exponent_plus)
    text[at++] = '+';
  char e[16];
  const auto end = std::to_chars(e, e + sizeof e, std::abs(exponent)).ptr;
  for (auto k = static_cast<int>(end - e); k < sec.exponent_zeros; ++k) text[at++] = '0';
  for (const char* c = e; c < end; ++c) text[at++] = *c;
  out.assign(text, at);
  return true;
}

ParsedPattern parse_pattern(std::string_view pattern) {
  const std::vector<std::string> sections = split_sections(pattern);
  ParsedPattern p;
  p.text = std::string(pattern);
  p.positive = parse_section(sections[0]);
  if (sections.size() >= 2 && !sections[1].empty()) p.negative = parse_section(sections[1]);
  if (sections.size() >= 3 && !sections[2].empty()) p.zero = parse_section(sections[2]);
  p.plain_exponent = is_plain_exponent(p);
  return p;
}

// The patterns read last: a program formats a great many values with a few patterns.
const ParsedPattern& parsed(std::string_view pattern) {
  constexpr std::size_t kKept = 16;
  thread_local std::array<ParsedPattern, kKept> kept;
  thread_local std::size_t used = 0, next = 0, last = 0;
  // A column of cells asks for one pattern many times in turn.
  if (last < used && kept[last].text == pattern) return kept[last];
  for (std::size_t i = 0; i < used; ++i)
    if (kept[i].text == pattern) {
      last = i;
      return kept[i];
    }
  last = next;
  ParsedPattern& slot = kept[next];
  slot = parse_pattern(pattern);
  next = (next + 1) % kKept;
  used = std::min(used + 1, kKept);
  return slot;
}

}  // namespace

std::string format_pattern(double value, std::string_view pattern, char decimal, char group) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Inf" : "Inf";
  const ParsedPattern& p = parsed(pattern);
  std::string out;
  if (p.plain_exponent && value != 0 && plain_exponent(value, p.positive, decimal, out)) return out;
  bool zero = false;
  const Section* sec = &p.positive;
  double shown = std::fabs(value);
  if (value == 0.0 && p.zero) {
    sec = &*p.zero;
    shown = 0.0;
  } else if (value < 0 && p.negative) {
    sec = &*p.negative;
    shown = -value;
  }
  out += sec->prefix;
  render(out, shown, *sec, decimal, group, zero);
  out += sec->suffix;
  // A value that rounds to zero shows no sign, and a section of its own shows none.
  if (sec == &p.positive && value < 0 && !zero) out.insert(out.begin(), '-');
  return out;
}

std::string one_decimal(double value) { return format_pattern(value, "0.0"); }

}  // namespace kestrine::base
