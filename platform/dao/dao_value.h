#pragma once
// Field values and the column types of the survey database.
#include "base/numbers.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrine::dao {

// Column type codes as the table definitions report them; the numbers are those
// the stored programs pass to CreateField. A counter is a Long with the
// auto-increment attribute (kAutoIncrField), numbered by the layer.
enum class JetType : int {
  Boolean = 1,
  Byte = 2,
  Integer = 3,
  Long = 4,
  Currency = 5,
  Single = 6,
  Double = 7,
  Date = 8,
  Binary = 9,
  Text = 10,
  LongBinary = 11,
  Memo = 12,
};

// Field attribute: the layer numbers the field (a counter).
inline constexpr int kAutoIncrField = 16;

const char* jet_type_name(JetType type);

enum class ValueKind { Null, Boolean, Long, Single, Double, Date, Text, Binary };

using Bytes = std::vector<std::uint8_t>;

// A number as a value of a number kind holds it, with Value's own conversions of it: a
// typed read of a stored number converts through these without building a Value.
struct Number {
  ValueKind kind = ValueKind::Null;  // Null, or Boolean, Long, Single, Double or Date
  std::int64_t i = 0;                // Boolean (-1 or 0) and Long
  double d = 0.0;                    // Single, Double and Date
  bool is_null() const noexcept { return kind == ValueKind::Null; }
  double as_double() const noexcept {
    return kind == ValueKind::Boolean || kind == ValueKind::Long ? static_cast<double>(i) : d;
  }
  // Rounds half to even; out of range raises "Overflow".
  std::int32_t as_long() const;
  // Beyond the range of a single raises "Overflow".
  float as_single() const;
  bool as_bool() const noexcept { return as_double() != 0.0; }
};

class Value {
 public:
  Value() = default;  // Null
  Value(std::nullptr_t) {}
  Value(bool b) : kind_(ValueKind::Boolean), i_(b ? -1 : 0) {}
  Value(int v) : kind_(ValueKind::Long), i_(v) {}
  Value(std::int64_t v) : kind_(ValueKind::Long), i_(v) {}
  Value(float v) : kind_(ValueKind::Single), d_(v) {}
  Value(double v) : kind_(ValueKind::Double), d_(v) {}
  Value(const char* s) : kind_(ValueKind::Text), text_(s) {}
  Value(std::string s) : kind_(ValueKind::Text), text_(std::move(s)) {}
  Value(std::string_view s) : kind_(ValueKind::Text), text_(s) {}
  Value(Bytes b) : kind_(ValueKind::Binary), bytes_(std::move(b)) {}
  explicit Value(const Number& n) : kind_(n.kind), i_(n.i), d_(n.d) {}

  static Value date(double day_number);
  static Value boolean(bool b) { return Value(b); }

  ValueKind kind() const noexcept { return kind_; }
  bool is_null() const noexcept { return kind_ == ValueKind::Null; }
  bool is_numeric() const noexcept;
  // The number of a number kind (Null for the other kinds).
  Number number() const noexcept { return is_numeric() ? Number{kind_, i_, d_} : Number{}; }

  // Conversions as the callers' code converts: Null raises "Invalid use of Null",
  // text that is no number raises "Type mismatch", out-of-range raises "Overflow".
  double as_double() const;
  float as_single() const;
  std::int32_t as_long() const;  // rounds half to even
  bool as_bool() const;
  std::string as_text() const;
  const Bytes& as_bytes() const;
  // The stored text of a Text value without a copy (nullptr for other kinds).
  const std::string* text_ptr() const noexcept {
    return kind_ == ValueKind::Text ? &text_ : nullptr;
  }
  // The stored number of a Boolean or Long, and of a Single, Double or Date, unchecked.
  std::int64_t integer_unchecked() const noexcept { return i_; }
  double real_unchecked() const noexcept { return d_; }
  // This value becomes the text, or the bytes, as Value(text) or Value(Bytes) would be,
  // keeping its storage for reuse: a walk reading a text or a blob a row into the same
  // values allocates nothing once they have grown.
  void assign_text(std::string_view text) {
    kind_ = ValueKind::Text;
    i_ = 0;
    d_ = 0.0;
    text_.assign(text);
    bytes_.clear();
  }
  void assign_bytes(const std::uint8_t* bytes, std::size_t count) {
    kind_ = ValueKind::Binary;
    i_ = 0;
    d_ = 0.0;
    text_.clear();
    bytes_.assign(bytes, bytes + count);
  }
  // This value becomes the number, as Value(n) would be, keeping its storage for reuse.
  void assign_number(const Number& n) {
    if (text_.empty() && bytes_.empty()) {
      kind_ = n.kind;
      i_ = n.i;
      d_ = n.d;
    } else {
      assign_with_storage(Value(n));
    }
  }
  // Copies `v` into this value keeping this value's text and byte storage for reuse.
  void assign_keeping_storage(const Value& v) {
    if (v.kind_ < ValueKind::Text && text_.empty() && bytes_.empty()) {
      kind_ = v.kind_;
      i_ = v.i_;
      d_ = v.d_;
    } else {
      assign_with_storage(v);
    }
  }
  // The raw day number of a date (also of any number).
  double as_date() const { return as_double(); }

  bool operator==(const Value& other) const;

 private:
  void assign_with_storage(const Value& v);
  ValueKind kind_ = ValueKind::Null;
  std::int64_t i_ = 0;
  double d_ = 0.0;
  std::string text_;
  Bytes bytes_;
};

// Round half to even, as the integer conversions of the stored programs do.
using kestrine::base::round_half_even;
// Locale-independent number text: up to 15 significant digits (7 for singles).
std::string format_number(double v, bool single = false);
// Locale-independent parse of a whole text (blanks around allowed).
std::optional<double> parse_number(std::string_view text);

// Dates are day numbers from 30 December 1899 with the time of day as fraction.
double date_serial(int year, int month, int day, int hour = 0, int minute = 0, double second = 0);
struct DateParts {
  int year, month, day, hour, minute, second;
};
DateParts date_parts(double serial);
// "#...#" date literal contents: "16-Dec-2024", "12/16/2024" (month first),
// "2024-12-16", each optionally followed by a time "hh:mm[:ss]" [AM|PM].
std::optional<double> parse_date_literal(std::string_view text);
// The present local date and time as a day number.
double now_serial();

// The value a column of the given type stores for `v` (Single rounded to float32,
// Long range-checked and rounded, true as -1, Text(size) length-checked).
Value coerce_to_column(const Value& v, JetType type, int size, std::string_view column);
// The same into `out`, reusing its storage: values already of the column's own kind
// are copied after their checks, without building a new value.
void coerce_into(Value& out, const Value& v, JetType type, int size, std::string_view column);

// Column types that hold numbers (Yes/No, money and dates among them).
constexpr bool is_number_type(JetType type) noexcept {
  return type != JetType::Text && type != JetType::Memo && type != JetType::Binary &&
         type != JetType::LongBinary;
}

// The kind of value a column of the type stores unchanged and unchecked (Null when
// every value needs a check or a conversion).
constexpr ValueKind unchecked_kind(JetType type) noexcept {
  switch (type) {
    case JetType::Boolean:
      return ValueKind::Boolean;
    case JetType::Single:
      return ValueKind::Single;
    case JetType::Double:
    case JetType::Currency:
      return ValueKind::Double;
    case JetType::Date:
      return ValueKind::Date;
    case JetType::Memo:
      return ValueKind::Text;
    case JetType::LongBinary:
      return ValueKind::Binary;
    default:
      return ValueKind::Null;
  }
}

// True when `v` is stored unchanged by a column of the type and size, so that the
// checks of coerce_to_column cannot fail and would change nothing.
inline bool stores_unchanged(const Value& v, JetType type, int size) noexcept {
  const ValueKind k = v.kind();
  if (k == unchecked_kind(type)) return true;
  if (k == ValueKind::Long)
    return type == JetType::Long && v.integer_unchecked() >= -2147483648LL &&
           v.integer_unchecked() <= 2147483647LL;
  // Bytes bound characters from above.
  if (k == ValueKind::Text)
    return type == JetType::Text &&
           (size <= 0 || v.text_ptr()->size() <= static_cast<size_t>(size));
  return false;
}

}  // namespace kestrine::dao
