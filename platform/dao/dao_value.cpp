#include "dao/dao_value.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#include "base/number_format.h"
#include "dao/dao_error.h"

namespace kestrine::dao {

const char* jet_type_name(JetType type) {
  switch (type) {
    case JetType::Boolean:
      return "Boolean";
    case JetType::Byte:
      return "Byte";
    case JetType::Integer:
      return "Integer";
    case JetType::Long:
      return "Long";
    case JetType::Currency:
      return "Currency";
    case JetType::Single:
      return "Single";
    case JetType::Double:
      return "Double";
    case JetType::Date:
      return "Date/Time";
    case JetType::Text:
      return "Text";
    case JetType::Binary:
      return "Binary";
    case JetType::LongBinary:
      return "LongBinary";
    case JetType::Memo:
      return "Memo";
  }
  return "?";
}

Value Value::date(double day_number) {
  Value v(day_number);
  v.kind_ = ValueKind::Date;
  return v;
}

bool Value::is_numeric() const noexcept {
  switch (kind_) {
    case ValueKind::Boolean:
    case ValueKind::Long:
    case ValueKind::Single:
    case ValueKind::Double:
    case ValueKind::Date:
      return true;
    default:
      return false;
  }
}

double Value::as_double() const {
  switch (kind_) {
    case ValueKind::Null:
      raise(err::InvalidUseOfNull, "Invalid use of Null");
    case ValueKind::Boolean:
    case ValueKind::Long:
    case ValueKind::Single:
    case ValueKind::Double:
    case ValueKind::Date:
      return number().as_double();
    case ValueKind::Text: {
      if (auto n = parse_number(text_)) return *n;
      raise(err::TypeMismatch, "Type mismatch");
    }
    case ValueKind::Binary:
      raise(err::TypeMismatch, "Type mismatch");
  }
  return 0;
}

float Number::as_single() const {
  const double v = as_double();
  if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max())
    raise(err::Overflow, "Overflow");
  return static_cast<float>(v);
}

float Value::as_single() const { return Number{ValueKind::Double, 0, as_double()}.as_single(); }

std::int32_t Number::as_long() const {
  const double v = kind == ValueKind::Long || kind == ValueKind::Boolean ? static_cast<double>(i)
                                                                         : round_half_even(d);
  if (!(v >= -2147483648.0 && v <= 2147483647.0)) raise(err::Overflow, "Overflow");
  return static_cast<std::int32_t>(v);
}

std::int32_t Value::as_long() const {
  if (is_numeric()) return number().as_long();
  return Number{ValueKind::Double, 0, as_double()}.as_long();
}

bool Value::as_bool() const {
  if (kind_ == ValueKind::Text) {
    if (text_ == "True" || text_ == "true" || text_ == "TRUE") return true;
    if (text_ == "False" || text_ == "false" || text_ == "FALSE") return false;
  }
  if (is_numeric()) return number().as_bool();
  return as_double() != 0.0;
}

std::string Value::as_text() const {
  switch (kind_) {
    case ValueKind::Null:
      raise(err::InvalidUseOfNull, "Invalid use of Null");
    case ValueKind::Boolean:
      return i_ ? "True" : "False";
    case ValueKind::Long:
      return std::to_string(i_);
    case ValueKind::Single:
      return format_number(d_, true);
    case ValueKind::Double:
      return format_number(d_);
    case ValueKind::Date: {
      DateParts p = date_parts(d_);
      char buf[40];
      std::snprintf(buf, sizeof buf, "%d/%d/%04d", p.month, p.day, p.year);
      std::string s = buf;
      if (p.hour || p.minute || p.second) {
        std::snprintf(buf, sizeof buf, " %02d:%02d:%02d", p.hour, p.minute, p.second);
        s += buf;
      }
      return s;
    }
    case ValueKind::Text:
      return text_;
    case ValueKind::Binary:
      return std::string(bytes_.begin(), bytes_.end());
  }
  return {};
}

const Bytes& Value::as_bytes() const {
  if (kind_ == ValueKind::Null) raise(err::InvalidUseOfNull, "Invalid use of Null");
  if (kind_ != ValueKind::Binary) raise(err::TypeMismatch, "Type mismatch");
  return bytes_;
}

void Value::assign_with_storage(const Value& v) {
  kind_ = v.kind_;
  i_ = v.i_;
  d_ = v.d_;
  if (kind_ == ValueKind::Text)
    text_ = v.text_;
  else
    text_.clear();
  if (kind_ == ValueKind::Binary)
    bytes_ = v.bytes_;
  else
    bytes_.clear();
}

bool Value::operator==(const Value& o) const {
  if (is_null() || o.is_null()) return is_null() && o.is_null();
  if (is_numeric() && o.is_numeric()) return as_double() == o.as_double();
  if (kind_ == ValueKind::Binary || o.kind_ == ValueKind::Binary)
    return kind_ == o.kind_ && bytes_ == o.bytes_;
  if (kind_ == ValueKind::Text && o.kind_ == ValueKind::Text) return text_ == o.text_;
  return false;
}

std::string format_number(double v, bool single) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  return kestrine::base::general_text(v, single ? 7 : 15);
}

std::optional<double> parse_number(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  if (t.empty()) return std::nullopt;
  if (t.front() == '+') t.remove_prefix(1);
  double v = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || p != t.data() + t.size()) return std::nullopt;
  return v;
}

namespace {
// Days from 1970-01-01 of a civil date (proleptic Gregorian).
long days_from_civil(long y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long>(doe) - 719468;
}
constexpr long kEpochOffset = 25569;  // 1970-01-01 as a day number from 1899-12-30
}  // namespace

double date_serial(int year, int month, int day, int hour, int minute, double second) {
  double days = static_cast<double>(days_from_civil(year, month, day) + kEpochOffset);
  double frac = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
  // Before the epoch the fraction counts away from zero, as the stored values do.
  return days < 0 ? days - frac : days + frac;
}

DateParts date_parts(double serial) {
  double whole = std::trunc(serial);
  double frac = std::fabs(serial - whole);
  long z = static_cast<long>(whole) - kEpochOffset + 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long y = static_cast<long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  long secs = std::lround(frac * 86400.0);
  if (secs >= 86400) secs = 86399;
  return DateParts{static_cast<int>(y + (m <= 2)),
                   static_cast<int>(m),
                   static_cast<int>(d),
                   static_cast<int>(secs / 3600),
                   static_cast<int>(secs / 60 % 60),
                   static_cast<int>(secs % 60)};
}

namespace {
int month_from_name(std::string_view s) {
  static const std::array<const char*, 12> names = {"jan", "feb", "mar", "apr", "may", "jun",
                                                    "jul", "aug", "sep", "oct", "nov", "dec"};
  if (s.size() < 3) return 0;
  for (int i = 0; i < 12; ++i) {
    bool same = true;
    for (int k = 0; k < 3; ++k)
      if ((s[k] | 0x20) != names[i][k]) same = false;
    if (same) return i + 1;
  }
  return 0;
}

bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

int to_int(std::string_view s) {
  int v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}
}  // namespace

std::optional<double> parse_date_literal(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  std::string_view date_part = text, time_part;
  if (auto sp = text.find(' '); sp != std::string_view::npos) {
    date_part = text.substr(0, sp);
    time_part = text.substr(sp + 1);
  }
  int y = 1899, m = 12, d = 30;
  bool have_date = false;
  if (date_part.find(':') == std::string_view::npos) {
    char sep = date_part.find('/') != std::string_view::npos ? '/' : '-';
    std::array<std::string_view, 3> f;
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
      size_t e = date_part.find(sep, start);
      if (i < 2 && e == std::string_view::npos) return std::nullopt;
      f[i] = date_part.substr(start, i < 2 ? e - start : std::string_view::npos);
      start = e + 1;
    }
    if (!all_digits(f[0]) && !all_digits(f[1])) return std::nullopt;
    if (!all_digits(f[2])) return std::nullopt;
    std::string_view year = f[2];
    if (int mn = month_from_name(f[1]); mn && all_digits(f[0])) {  // 16-Dec-2024
      d = to_int(f[0]);
      m = mn;
      y = to_int(f[2]);
    } else if (int mn0 = month_from_name(f[0]); mn0 && all_digits(f[1])) {  // Dec-16-2024
      m = mn0;
      d = to_int(f[1]);
      y = to_int(f[2]);
    } else if (!all_digits(f[0]) || !all_digits(f[1])) {
      return std::nullopt;
    } else if (f[0].size() == 4) {  // 2024-12-16
      year = f[0];
      y = to_int(f[0]);
      m = to_int(f[1]);
      d = to_int(f[2]);
    } else {  // month first, as the literals of the stored programs are written
      m = to_int(f[0]);
      d = to_int(f[1]);
      y = to_int(f[2]);
    }
    // A year of two digits is of this century or the last; only the year's own field
    // (a day of 16 is no year 16).
    if (year.size() <= 2) y += y < 30 ? 2000 : 1900;
    if (m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
    have_date = true;
  } else {
    time_part = text;
  }
  int hh = 0, mm = 0;
  double ss = 0;
  if (!time_part.empty()) {
    bool pm = false, am = false;
    if (auto sp = time_part.find(' '); sp != std::string_view::npos) {
      std::string_view suffix = time_part.substr(sp + 1);
      pm = suffix.size() == 2 && (suffix[0] | 0x20) == 'p';
      am = suffix.size() == 2 && (suffix[0] | 0x20) == 'a';
      if (!pm && !am) return std::nullopt;
      time_part = time_part.substr(0, sp);
    }
    size_t c1 = time_part.find(':');
    if (c1 == std::string_view::npos) return std::nullopt;
    size_t c2 = time_part.find(':', c1 + 1);
    std::string_view hs = time_part.substr(0, c1);
    std::string_view ms = time_part.substr(
        c1 + 1, c2 == std::string_view::npos ? std::string_view::npos : c2 - c1 - 1);
    if (!all_digits(hs) || !all_digits(ms)) return std::nullopt;
    hh = to_int(hs);
    mm = to_int(ms);
    if (c2 != std::string_view::npos) {
      auto s = parse_number(time_part.substr(c2 + 1));
      if (!s) return std::nullopt;
      ss = *s;
    }
    if (pm && hh < 12) hh += 12;
    if (am && hh == 12) hh = 0;
    if (hh > 23 || mm > 59 || ss >= 60) return std::nullopt;
  }
  if (!have_date) return (hh * 3600.0 + mm * 60.0 + ss) / 86400.0;
  return date_serial(y, m, d, hh, mm, ss);
}

double now_serial() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return date_serial(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                     tm.tm_sec);
}

namespace {
void check_text_size(std::string_view s, int size, std::string_view column) {
  if (size <= 0 || s.size() <= static_cast<size_t>(size)) return;  // bytes bound the characters
  // Sizes count characters; the text is UTF-8 inside the program.
  size_t chars = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++chars;
  if (chars > static_cast<size_t>(size))
    raise(err::FieldTooSmall,
          "The field '" + std::string(column) +
              "' is too small to accept the amount of data you attempted to add. "
              "Try inserting or pasting less data.");
}
}  // namespace

namespace {
// The number a column of a number type stores for a value that is not Null, as
// coerce_to_column gives it (a date written as text excepted). `Source` is the Value, or
// the Number of a value of a number kind, whose conversions are the Value's own.
template <class Source>
Number column_number(const Source& v, JetType type) {
  switch (type) {
    case JetType::Boolean:
      return {ValueKind::Boolean, v.as_bool() ? -1 : 0, 0.0};
    case JetType::Byte: {
      std::int32_t n = v.as_long();
      if (n < 0 || n > 255) raise(err::Overflow, "Overflow");
      return {ValueKind::Long, n, 0.0};
    }
    case JetType::Integer: {
      std::int32_t n = v.as_long();
      if (n < -32768 || n > 32767) raise(err::Overflow, "Overflow");
      return {ValueKind::Long, n, 0.0};
    }
    case JetType::Long:
      return {ValueKind::Long, v.as_long(), 0.0};
    case JetType::Single:
      return {ValueKind::Single, 0, v.as_single()};
    case JetType::Double:
    case JetType::Currency:
      return {ValueKind::Double, 0, v.as_double()};
    default:  // JetType::Date
      return {ValueKind::Date, 0, v.as_double()};
  }
}

}  // namespace

Value coerce_to_column(const Value& v, JetType type, int size, std::string_view column) {
  if (v.is_null()) return v;
  if (type == JetType::Date && v.kind() == ValueKind::Text) {
    // Dates written as text take the literal forms of the statements.
    if (auto d = parse_date_literal(v.as_text())) return Value::date(*d);
  }
  if (is_number_type(type)) return Value(column_number(v, type));
  switch (type) {
    case JetType::Text:
    case JetType::Memo: {
      if (v.kind() == ValueKind::Binary) raise(err::TypeMismatch, "Type mismatch");
      std::string s = v.as_text();
      if (type == JetType::Text) check_text_size(s, size, column);
      return Value(std::move(s));
    }
    case JetType::Binary:
    case JetType::LongBinary: {
      if (v.kind() == ValueKind::Binary) return v;
      if (v.kind() == ValueKind::Text) {
        const std::string& s = v.as_text();
        return Value(Bytes(s.begin(), s.end()));
      }
      raise(err::TypeMismatch, "Type mismatch");
    }
    default:  // the number types, above
      break;
  }
  return v;
}

void coerce_into(Value& out, const Value& v, JetType type, int size, std::string_view column) {
  bool same = false;
  switch (v.kind()) {
    case ValueKind::Null:
      same = true;
      break;
    case ValueKind::Boolean:
      same = type == JetType::Boolean;
      break;
    case ValueKind::Long:
      // A Long within 32 bits stores as it is; as_long raises the overflow.
      same = type == JetType::Long && (v.as_long(), true);
      break;
    case ValueKind::Single:
      same = type == JetType::Single;
      break;
    case ValueKind::Double:
      same = type == JetType::Double || type == JetType::Currency;
      break;
    case ValueKind::Date:
      same = type == JetType::Date;
      break;
    case ValueKind::Text:
      if (type == JetType::Text) check_text_size(*v.text_ptr(), size, column);
      same = type == JetType::Text || type == JetType::Memo;
      break;
    case ValueKind::Binary:
      same = type == JetType::LongBinary || type == JetType::Binary;
      break;
  }
  if (same)
    out.assign_keeping_storage(v);
  else if (const Number n = v.number(); !n.is_null() && is_number_type(type))
    out.assign_number(column_number(n, type));  // a number converted needs no Value made
  else
    out = coerce_to_column(v, type, size, column);
}

}  // namespace kestrine::dao
