#pragma once
// Field values and the column types of the survey database.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dao {

// Column type codes as the table definitions report them; the numbers are those
// the stored programs pass to CreateField. Counter is a Long numbered by the layer.
enum class JetType : int {
    Boolean = 1,
    Byte = 2,
    Integer = 3,
    Long = 4,
    Currency = 5,
    Single = 6,
    Double = 7,
    Date = 8,
    Text = 10,
    LongBinary = 11,
    Memo = 12,
    Counter = 101,
};

const char* jet_type_name(JetType type);

enum class ValueKind { Null, Boolean, Long, Single, Double, Date, Text, Binary };

using Bytes = std::vector<std::uint8_t>;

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

    static Value date(double day_number);
    static Value boolean(bool b) { return Value(b); }

    ValueKind kind() const noexcept { return kind_; }
    bool is_null() const noexcept { return kind_ == ValueKind::Null; }
    bool is_numeric() const noexcept;

    // Conversions as the callers' code converts: Null raises "Invalid use of Null",
    // text that is no number raises "Type mismatch", out-of-range raises "Overflow".
    double as_double() const;
    float as_single() const;
    std::int32_t as_long() const;  // rounds half to even
    bool as_bool() const;
    std::string as_text() const;
    const Bytes& as_bytes() const;
    // The stored text of a Text value without a copy (nullptr for other kinds).
    const std::string* text_ptr() const noexcept { return kind_ == ValueKind::Text ? &text_ : nullptr; }
    // The raw day number of a date (also of any number).
    double as_date() const { return as_double(); }

    bool operator==(const Value& other) const;

private:
    ValueKind kind_ = ValueKind::Null;
    std::int64_t i_ = 0;
    double d_ = 0.0;
    std::string text_;
    Bytes bytes_;
};

// Round half to even, as the integer conversions of the stored programs do.
double round_half_even(double v);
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

}  // namespace dao
