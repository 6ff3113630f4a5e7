#include "dao/jet_sql/jet_functions.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "base/number_format.h"
#include "base/text.h"
#include "dao/dao_error.h"
#include "dao/dao_value.h"

namespace kestrine::dao::jet {

namespace {

void fail(sqlite3_context* ctx, int number, const std::string& text) {
  std::string m = "#" + std::to_string(number) + "#" + text;
  sqlite3_result_error(ctx, m.c_str(), -1);
}

bool is_null(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }

std::string text_of(sqlite3_value* v) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
      return std::to_string(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
      return format_number(sqlite3_value_double(v));
    default: {
      const unsigned char* s = sqlite3_value_text(v);
      return s ? std::string(reinterpret_cast<const char*>(s), sqlite3_value_bytes(v))
               : std::string();
    }
  }
}

// Numeric value of an argument; text that is no number is a type mismatch.
bool number_of(sqlite3_context* ctx, sqlite3_value* v, double& out) {
  int t = sqlite3_value_type(v);
  if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) {
    out = sqlite3_value_double(v);
    return true;
  }
  if (t == SQLITE_TEXT) {
    if (auto n = parse_number(text_of(v))) {
      out = *n;
      return true;
    }
  }
  fail(ctx, err::TypeMismatch, "Data type mismatch in criteria expression.");
  return false;
}

void result_text(sqlite3_context* ctx, const std::string& s) {
  sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

// UTF-8 helpers: positions count characters.
size_t char_count(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}
size_t byte_of_char(std::string_view s, size_t chars) {
  size_t i = 0;
  while (i < s.size() && chars > 0) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    --chars;
  }
  return i;
}

#define ARGS sqlite3_context *ctx, int argc, sqlite3_value **argv

void fn_int_range(ARGS, double lo, double hi) {
  (void)argc;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  double d;
  if (!number_of(ctx, argv[0], d)) return;
  d = round_half_even(d);
  if (!(d >= lo && d <= hi)) return fail(ctx, err::Overflow, "Overflow");
  sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(d));
}
void fn_clng(ARGS) { fn_int_range(ctx, argc, argv, -2147483648.0, 2147483647.0); }
void fn_cint(ARGS) { fn_int_range(ctx, argc, argv, -32768.0, 32767.0); }

void fn_store_int(ARGS) {
  (void)argc;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  fn_int_range(ctx, 1, argv, sqlite3_value_double(argv[1]), sqlite3_value_double(argv[2]));
}

void fn_csng(ARGS) {
  (void)argc;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  double d;
  if (!number_of(ctx, argv[0], d)) return;
  if (std::isfinite(d) && std::fabs(d) > 3.4028234663852886e38)
    return fail(ctx, err::Overflow, "Overflow");
  sqlite3_result_double(ctx, static_cast<double>(static_cast<float>(d)));
}

void fn_cdbl(ARGS) {
  (void)argc;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  double d;
  if (number_of(ctx, argv[0], d)) sqlite3_result_double(ctx, d);
}

void fn_cstr(ARGS) {
  (void)argc;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  result_text(ctx, text_of(argv[0]));
}

void fn_cbool(ARGS) {
  (void)argc;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  double d;
  if (number_of(ctx, argv[0], d)) sqlite3_result_int(ctx, d != 0 ? -1 : 0);
}

void fn_store_bool(ARGS) { fn_cbool(ctx, argc, argv); }

void fn_store_text(ARGS) {
  (void)argc;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  std::string s = text_of(argv[0]);
  if (char_count(s) > static_cast<size_t>(sqlite3_value_int(argv[1])))
    return fail(ctx, err::FieldTooSmall,
                "The field '" + text_of(argv[2]) +
                    "' is too small to accept the amount of data you attempted to add. "
                    "Try inserting or pasting less data.");
  result_text(ctx, s);
}

void fn_val(ARGS) {
  (void)argc;
  if (is_null(argv[0])) return fail(ctx, err::InvalidUseOfNull, "Invalid use of Null");
  if (sqlite3_value_type(argv[0]) != SQLITE_TEXT)
    return sqlite3_result_double(ctx, sqlite3_value_double(argv[0]));
  // Val reads the longest leading number, blanks ignored, and gives 0 for none.
  std::string s;
  for (char c : text_of(argv[0]))
    if (c != ' ' && c != '\t') s += c;
  size_t best = 0;
  double value = 0;
  for (size_t len = 1; len <= s.size(); ++len)
    if (auto n = parse_number(std::string_view(s).substr(0, len))) {
      best = len;
      value = *n;
    }
  (void)best;
  sqlite3_result_double(ctx, value);
}

void fn_left(ARGS) {
  (void)argc;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  std::string s = text_of(argv[0]);
  long n = sqlite3_value_int(argv[1]);
  if (n < 0) return fail(ctx, 5, "Invalid procedure call or argument");
  result_text(ctx, s.substr(0, byte_of_char(s, static_cast<size_t>(n))));
}

void fn_right(ARGS) {
  (void)argc;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  std::string s = text_of(argv[0]);
  long n = sqlite3_value_int(argv[1]);
  if (n < 0) return fail(ctx, 5, "Invalid procedure call or argument");
  size_t count = char_count(s);
  size_t skip = static_cast<size_t>(n) >= count ? 0 : count - static_cast<size_t>(n);
  result_text(ctx, s.substr(byte_of_char(s, skip)));
}

void fn_mid(ARGS) {
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  std::string s = text_of(argv[0]);
  long start = sqlite3_value_int(argv[1]);
  if (start < 1) return fail(ctx, 5, "Invalid procedure call or argument");
  size_t b = byte_of_char(s, static_cast<size_t>(start - 1));
  std::string rest = s.substr(b);
  if (argc > 2 && !is_null(argv[2])) {
    long len = sqlite3_value_int(argv[2]);
    if (len < 0) return fail(ctx, 5, "Invalid procedure call or argument");
    rest = rest.substr(0, byte_of_char(rest, static_cast<size_t>(len)));
  }
  result_text(ctx, rest);
}

void fn_len(ARGS) {
  (void)argc;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(char_count(text_of(argv[0]))));
}

using kestrine::base::ascii_lower;
using kestrine::base::ascii_upper;

// InStr([start,] text, sought): 1-based position, 0 when absent; text compares
// without regard to case as the database's text does.
void fn_instr(ARGS) {
  int a = 0;
  long start = 1;
  if (argc == 3) {
    if (is_null(argv[0])) return fail(ctx, err::InvalidUseOfNull, "Invalid use of Null");
    start = sqlite3_value_int(argv[0]);
    a = 1;
    if (start < 1) return fail(ctx, 5, "Invalid procedure call or argument");
  }
  if (is_null(argv[a]) || is_null(argv[a + 1])) return sqlite3_result_null(ctx);
  std::string s = ascii_lower(text_of(argv[a]));
  std::string f = ascii_lower(text_of(argv[a + 1]));
  size_t from = byte_of_char(s, static_cast<size_t>(start - 1));
  if (from > s.size()) return sqlite3_result_int(ctx, 0);
  size_t p = s.find(f, from);
  sqlite3_result_int64(
      ctx, p == std::string::npos ? 0 : static_cast<sqlite3_int64>(char_count(s.substr(0, p)) + 1));
}

void fn_ucase(ARGS) {
  (void)argc;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  result_text(ctx, ascii_upper(text_of(argv[0])));
}
void fn_lcase(ARGS) {
  (void)argc;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  result_text(ctx, ascii_lower(text_of(argv[0])));
}

void trim_impl(ARGS, bool left, bool right) {
  (void)argc;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  std::string s = text_of(argv[0]);
  size_t b = 0, e = s.size();
  if (left)
    while (b < e && s[b] == ' ') ++b;
  if (right)
    while (e > b && s[e - 1] == ' ') --e;
  result_text(ctx, s.substr(b, e - b));
}
void fn_trim(ARGS) { trim_impl(ctx, argc, argv, true, true); }
void fn_ltrim(ARGS) { trim_impl(ctx, argc, argv, true, false); }
void fn_rtrim(ARGS) { trim_impl(ctx, argc, argv, false, true); }

void unary_math(ARGS, double (*f)(double), bool keep_integer) {
  (void)argc;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  double d;
  if (!number_of(ctx, argv[0], d)) return;
  double r = f(d);
  if (keep_integer && std::fabs(r) < 9.0e15)
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(r));
  else
    sqlite3_result_double(ctx, r);
}
double sgn(double d) { return d > 0 ? 1 : d < 0 ? -1 : 0; }
void fn_int(ARGS) {
  unary_math(
      ctx, argc, argv, [](double d) { return std::floor(d); }, true);
}
void fn_fix(ARGS) {
  unary_math(
      ctx, argc, argv, [](double d) { return std::trunc(d); }, true);
}
void fn_sgn(ARGS) { unary_math(ctx, argc, argv, sgn, true); }
void fn_abs(ARGS) {
  (void)argc;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
    sqlite3_int64 v = sqlite3_value_int64(argv[0]);
    return sqlite3_result_int64(ctx, v < 0 ? -v : v);
  }
  unary_math(
      ctx, argc, argv, [](double d) { return std::fabs(d); }, false);
}
void fn_sqr(ARGS) {
  (void)argc;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  double d;
  if (!number_of(ctx, argv[0], d)) return;
  if (d < 0) return fail(ctx, 5, "Invalid procedure call or argument");
  sqlite3_result_double(ctx, std::sqrt(d));
}
void fn_exp(ARGS) {
  unary_math(
      ctx, argc, argv, [](double d) { return std::exp(d); }, false);
}
void fn_log(ARGS) {
  (void)argc;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  double d;
  if (!number_of(ctx, argv[0], d)) return;
  if (d <= 0) return fail(ctx, 5, "Invalid procedure call or argument");
  sqlite3_result_double(ctx, std::log(d));
}
void fn_sin(ARGS) {
  unary_math(
      ctx, argc, argv, [](double d) { return std::sin(d); }, false);
}
void fn_cos(ARGS) {
  unary_math(
      ctx, argc, argv, [](double d) { return std::cos(d); }, false);
}
void fn_tan(ARGS) {
  unary_math(
      ctx, argc, argv, [](double d) { return std::tan(d); }, false);
}
void fn_atn(ARGS) {
  unary_math(
      ctx, argc, argv, [](double d) { return std::atan(d); }, false);
}

void fn_round(ARGS) {
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  double d;
  if (!number_of(ctx, argv[0], d)) return;
  int digits = argc > 1 ? sqlite3_value_int(argv[1]) : 0;
  double scale = std::pow(10.0, digits);
  sqlite3_result_double(ctx, round_half_even(d * scale) / scale);
}

// a & b: text of each side, Null as empty, Null only when both are Null.
void fn_concat(ARGS) {
  (void)argc;
  if (is_null(argv[0]) && is_null(argv[1])) return sqlite3_result_null(ctx);
  std::string s;
  if (!is_null(argv[0])) s += text_of(argv[0]);
  if (!is_null(argv[1])) s += text_of(argv[1]);
  result_text(ctx, s);
}

bool integer_operands(sqlite3_context* ctx, sqlite3_value** argv, double& a, double& b) {
  if (!number_of(ctx, argv[0], a) || !number_of(ctx, argv[1], b)) return false;
  a = round_half_even(a);
  b = round_half_even(b);
  if (b == 0) {
    fail(ctx, 11, "Division by zero");
    return false;
  }
  return true;
}

// a Mod b: both sides rounded to integers; the result takes the sign of a.
void fn_mod(ARGS) {
  (void)argc;
  if (is_null(argv[0]) || is_null(argv[1])) return sqlite3_result_null(ctx);
  double a, b;
  if (integer_operands(ctx, argv, a, b))
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(std::fmod(a, b)));
}

// a \ b: both sides rounded to integers, the quotient truncated.
void fn_idiv(ARGS) {
  (void)argc;
  if (is_null(argv[0]) || is_null(argv[1])) return sqlite3_result_null(ctx);
  double a, b;
  if (integer_operands(ctx, argv, a, b))
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(std::trunc(a / b)));
}

void fn_pow(ARGS) {
  (void)argc;
  if (is_null(argv[0]) || is_null(argv[1])) return sqlite3_result_null(ctx);
  double a, b;
  if (!number_of(ctx, argv[0], a) || !number_of(ctx, argv[1], b)) return;
  sqlite3_result_double(ctx, std::pow(a, b));
}

void fn_now(ARGS) {
  (void)argc;
  (void)argv;
  sqlite3_result_double(ctx, now_serial());
}
void fn_date(ARGS) {
  (void)argc;
  (void)argv;
  sqlite3_result_double(ctx, std::floor(now_serial()));
}

void fn_str(ARGS) {
  (void)argc;
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  double d;
  if (!number_of(ctx, argv[0], d)) return;
  std::string s = format_number(d);
  result_text(ctx, d >= 0 ? " " + s : s);
}

void fn_space(ARGS) {
  (void)argc;
  long n = sqlite3_value_int(argv[0]);
  result_text(ctx, std::string(n > 0 ? static_cast<size_t>(n) : 0, ' '));
}

// Format(value, pattern): number patterns of 0, #, '.', ',' and E+00, the named number
// formats, and date patterns (d, dd, ddd, dddd, m, mm, mmm, mmmm, yy, yyyy, h, hh, n, nn,
// s, ss, AM/PM).
std::string format_number_pattern(double v, const std::string& pat) {
  std::string p = pat;
  auto lower_pat = ascii_lower(p);
  if (lower_pat == "general number") return format_number(v);
  if (lower_pat == "fixed")
    p = "0.00";
  else if (lower_pat == "standard")
    p = "#,##0.00";
  else if (lower_pat == "percent")
    return format_number_pattern(v * 100, "0.00") + "%";
  else if (lower_pat == "scientific")
    p = "0.00E+00";
  size_t epos = p.find_first_of("eE");
  if (epos != std::string::npos) {
    std::string mant = p.substr(0, epos);
    size_t dot = mant.find('.');
    int decimals = dot == std::string::npos ? 0 : static_cast<int>(mant.size() - dot - 1);
    std::string exp = p.substr(epos + 1);
    int exp_digits = 0;
    for (char c : exp)
      if (c == '0') ++exp_digits;
    std::string s = kestrine::base::scientific_text(v, decimals);
    size_t e = s.find('e');
    std::string m = s.substr(0, e);
    int ev = std::stoi(s.substr(e + 1));
    std::string eb = std::to_string(ev < 0 ? -ev : ev);
    while (static_cast<int>(eb.size()) < exp_digits) eb = "0" + eb;
    bool plus = exp.find('+') != std::string::npos;
    return m + p[epos] + (ev < 0 ? "-" : (plus ? "+" : "")) + eb;
  }
  size_t dot = p.find('.');
  std::string ip = dot == std::string::npos ? p : p.substr(0, dot);
  std::string fp = dot == std::string::npos ? "" : p.substr(dot + 1);
  int min_dec = 0, max_dec = 0;
  for (char c : fp) {
    if (c == '0')
      ++min_dec, ++max_dec;
    else if (c == '#')
      ++max_dec;
  }
  int min_int = 0;
  for (char c : ip)
    if (c == '0') ++min_int;
  bool group = ip.find(',') != std::string::npos;
  // Round half away from zero on the decimal text, as the number formats do.
  std::string s = kestrine::base::fixed_text(std::fabs(v) + (std::fabs(v) * 1e-15), max_dec);
  std::string ints = s.substr(0, s.find('.'));
  std::string decs = s.find('.') == std::string::npos ? "" : s.substr(s.find('.') + 1);
  while (static_cast<int>(decs.size()) > min_dec && !decs.empty() && decs.back() == '0')
    decs.pop_back();
  if (ints == "0" && min_int == 0) ints.clear();
  while (static_cast<int>(ints.size()) < min_int) ints = "0" + ints;
  if (group && ints.size() > 3) {
    std::string g;
    int c = 0;
    for (size_t i = ints.size(); i-- > 0;) {
      g.insert(g.begin(), ints[i]);
      if (++c % 3 == 0 && i > 0) g.insert(g.begin(), ',');
    }
    ints = g;
  }
  std::string out = ints;
  if (!decs.empty() || (dot != std::string::npos && min_dec > 0)) out += "." + decs;
  bool zero = true;
  for (char c : out)
    if (c >= '1' && c <= '9') zero = false;
  if (v < 0 && !zero) out = "-" + out;
  return out;
}

std::string format_date_pattern(double serial, const std::string& pat) {
  static const char* months[] = {"January",   "February", "March",    "April",
                                 "May",       "June",     "July",     "August",
                                 "September", "October",  "November", "December"};
  static const char* days[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                               "Thursday", "Friday", "Saturday"};
  std::string lp = ascii_lower(pat);
  if (lp == "short date") return format_date_pattern(serial, "m/d/yyyy");
  if (lp == "long time") return format_date_pattern(serial, "hh:nn:ss");
  DateParts d = date_parts(serial);
  long whole = static_cast<long>(std::floor(serial));
  int weekday = static_cast<int>(((whole - 1) % 7 + 7) % 7);  // 1899-12-31 was a Sunday
  std::string out;
  bool last_hour = false;
  for (size_t i = 0; i < pat.size();) {
    char c = static_cast<char>(std::tolower(static_cast<unsigned char>(pat[i])));
    size_t run = 1;
    while (i + run < pat.size() && std::tolower(static_cast<unsigned char>(pat[i + run])) == c)
      ++run;
    char buf[16];
    if (c == 'd') {
      if (run == 1)
        std::snprintf(buf, sizeof buf, "%d", d.day), out += buf;
      else if (run == 2)
        std::snprintf(buf, sizeof buf, "%02d", d.day), out += buf;
      else if (run == 3)
        out += std::string(days[weekday]).substr(0, 3);
      else
        out += days[weekday];
    } else if (c == 'm' && !last_hour) {
      if (run == 1)
        std::snprintf(buf, sizeof buf, "%d", d.month), out += buf;
      else if (run == 2)
        std::snprintf(buf, sizeof buf, "%02d", d.month), out += buf;
      else if (run == 3)
        out += std::string(months[d.month - 1]).substr(0, 3);
      else
        out += months[d.month - 1];
    } else if (c == 'y') {
      if (run <= 2)
        std::snprintf(buf, sizeof buf, "%02d", d.year % 100), out += buf;
      else
        std::snprintf(buf, sizeof buf, "%04d", d.year), out += buf;
    } else if (c == 'h') {
      std::snprintf(buf, sizeof buf, run >= 2 ? "%02d" : "%d", d.hour), out += buf;
      last_hour = true;
      i += run;
      continue;
    } else if (c == 'n' || (c == 'm' && last_hour)) {
      std::snprintf(buf, sizeof buf, run >= 2 ? "%02d" : "%d", d.minute), out += buf;
    } else if (c == 's') {
      std::snprintf(buf, sizeof buf, run >= 2 ? "%02d" : "%d", d.second), out += buf;
    } else {
      out.append(pat, i, run);
      i += run;
      continue;
    }
    last_hour = false;
    i += run;
  }
  return out;
}

bool is_date_pattern(const std::string& pat) {
  std::string lp = ascii_lower(pat);
  if (lp == "short date" || lp == "long time") return true;
  if (lp == "general number" || lp == "fixed" || lp == "standard" || lp == "percent" ||
      lp == "scientific")
    return false;
  if (lp.find_first_of("0#") != std::string::npos) return false;
  return lp.find_first_of("dmyhns") != std::string::npos;
}

void fn_format(ARGS) {
  if (is_null(argv[0])) return sqlite3_result_null(ctx);
  std::string pat = argc > 1 && !is_null(argv[1]) ? text_of(argv[1]) : std::string();
  if (pat.empty()) return result_text(ctx, text_of(argv[0]));
  double d;
  if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
    auto n = parse_number(text_of(argv[0]));
    if (!n) return result_text(ctx, text_of(argv[0]));
    d = *n;
  } else {
    d = sqlite3_value_double(argv[0]);
  }
  result_text(ctx,
              is_date_pattern(pat) ? format_date_pattern(d, pat) : format_number_pattern(d, pat));
}

#undef ARGS

struct Def {
  const char* name;
  int args;
  void (*fn)(sqlite3_context*, int, sqlite3_value**);
  bool deterministic = true;
};

}  // namespace

void register_functions(sqlite3* db) {
  static const Def defs[] = {
      {"jet_clng", 1, fn_clng},
      {"jet_cint", 1, fn_cint},
      {"jet_csng", 1, fn_csng},
      {"jet_cdbl", 1, fn_cdbl},
      {"jet_cstr", 1, fn_cstr},
      {"jet_cbool", 1, fn_cbool},
      {"jet_val", 1, fn_val},
      {"jet_left", 2, fn_left},
      {"jet_right", 2, fn_right},
      {"jet_mid", 2, fn_mid},
      {"jet_mid", 3, fn_mid},
      {"jet_len", 1, fn_len},
      {"jet_instr", 2, fn_instr},
      {"jet_instr", 3, fn_instr},
      {"jet_ucase", 1, fn_ucase},
      {"jet_lcase", 1, fn_lcase},
      {"jet_trim", 1, fn_trim},
      {"jet_ltrim", 1, fn_ltrim},
      {"jet_rtrim", 1, fn_rtrim},
      {"jet_int", 1, fn_int},
      {"jet_fix", 1, fn_fix},
      {"jet_sgn", 1, fn_sgn},
      {"jet_sqr", 1, fn_sqr},
      {"jet_abs", 1, fn_abs},
      {"jet_exp", 1, fn_exp},
      {"jet_log", 1, fn_log},
      {"jet_sin", 1, fn_sin},
      {"jet_cos", 1, fn_cos},
      {"jet_tan", 1, fn_tan},
      {"jet_atn", 1, fn_atn},
      {"jet_round", 1, fn_round},
      {"jet_round", 2, fn_round},
      {"jet_concat", 2, fn_concat},
      {"jet_mod", 2, fn_mod},
      {"jet_idiv", 2, fn_idiv},
      {"jet_pow", 2, fn_pow},
      {"jet_format", 1, fn_format},
      {"jet_format", 2, fn_format},
      {"jet_str", 1, fn_str},
      {"jet_space", 1, fn_space},
      {"jet_store_single", 1, fn_csng},
      {"jet_store_int", 3, fn_store_int},
      {"jet_store_bool", 1, fn_store_bool},
      {"jet_store_text", 3, fn_store_text},
      {"jet_now", 0, fn_now, false},
      {"jet_date", 0, fn_date, false},
  };
  for (const Def& d : defs) {
    int flags = SQLITE_UTF8 | (d.deterministic ? SQLITE_DETERMINISTIC : 0);
    sqlite3_create_function_v2(db, d.name, d.args, flags, nullptr, d.fn, nullptr, nullptr, nullptr);
  }
}

int decode_function_error(const std::string& message, std::string& description) {
  if (message.size() > 2 && message[0] == '#') {
    size_t e = message.find('#', 1);
    if (e != std::string::npos) {
      description = message.substr(e + 1);
      return std::atoi(message.substr(1, e - 1).c_str());
    }
  }
  description = message;
  return 0;
}

}  // namespace kestrine::dao::jet
