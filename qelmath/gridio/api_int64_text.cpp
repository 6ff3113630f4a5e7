// Exported 64-bit integer and text routines: argument conversion only.
#include <algorithm>
#include <span>
#include <string>
#include <string_view>

#include "common/abi.h"
#include "gridio/text/int64_pairs.h"
#include "gridio/text/text_helpers.h"
#include "qelmath/qel_system.h"

namespace {

using BinaryOp = int64_t (*)(int64_t, int64_t);

template <BinaryOp op>
void pair_op(const int32_t* ah, const int32_t* al, const int32_t* bh, const int32_t* bl,
             int32_t* ch, int32_t* cl) {
  qel::split_words(op(qel::join_words(*ah, *al), qel::join_words(*bh, *bl)), *ch, *cl);
}

int64_t add(int64_t a, int64_t b) { return qel::wrapping_add(a, b); }
int64_t sub(int64_t a, int64_t b) { return qel::wrapping_sub(a, b); }
int64_t mul(int64_t a, int64_t b) { return qel::wrapping_mul(a, b); }
int64_t div(int64_t a, int64_t b) { return qel::wrapping_div(a, b); }

std::span<char> span_of(char* text, int32_t len) {
  return {text, static_cast<size_t>(std::max(len, 0))};
}

// Writes the value, or "*" when it does not fit; returns the trimmed length.
int32_t put_text(char* text, int32_t len, const std::string& value) {
  const bool fits = value.size() <= static_cast<size_t>(std::max(len, 0));
  qel::text_out(text, len, fits ? value : std::string("*"));
  return qel::used_length(span_of(text, len));
}

template <typename T>
void parse_list(const char* text, int32_t len, size_t look_at, T* values, int32_t count,
                int32_t* status) {
  if (count <= 0) return;
  const std::string_view view(text, std::min(static_cast<size_t>(std::max(len, 0)), look_at));
  if (!qel::parse_list<T>(view, std::span<T>(values, static_cast<size_t>(count)))) *status = -1;
}

}  // namespace

QEL_EXPORT void ADDI8(const int32_t* ah, const int32_t* al, const int32_t* bh, const int32_t* bl,
                      int32_t* ch, int32_t* cl) {
  qel::guarded_void([&] { pair_op<add>(ah, al, bh, bl, ch, cl); });
}
QEL_EXPORT void SUBTRACTI8(const int32_t* ah, const int32_t* al, const int32_t* bh,
                           const int32_t* bl, int32_t* ch, int32_t* cl) {
  qel::guarded_void([&] { pair_op<sub>(ah, al, bh, bl, ch, cl); });
}
QEL_EXPORT void MULTIPLYI8(const int32_t* ah, const int32_t* al, const int32_t* bh,
                           const int32_t* bl, int32_t* ch, int32_t* cl) {
  qel::guarded_void([&] { pair_op<mul>(ah, al, bh, bl, ch, cl); });
}
QEL_EXPORT void DIVIDEI8(const int32_t* ah, const int32_t* al, const int32_t* bh, const int32_t* bl,
                         int32_t* ch, int32_t* cl) {
  qel::guarded_void([&] { pair_op<div>(ah, al, bh, bl, ch, cl); });
}
QEL_EXPORT void ADDI8A(const int64_t* a, const int64_t* b, int64_t* c) {
  qel::guarded_void([&] { *c = add(*a, *b); });
}
QEL_EXPORT void SUBTRACTI8A(const int64_t* a, const int64_t* b, int64_t* c) {
  qel::guarded_void([&] { *c = sub(*a, *b); });
}
QEL_EXPORT void MULTIPLYI8A(const int64_t* a, const int64_t* b, int64_t* c) {
  qel::guarded_void([&] { *c = mul(*a, *b); });
}
QEL_EXPORT void DIVIDEI8A(const int64_t* a, const int64_t* b, int64_t* c) {
  qel::guarded_void([&] { *c = div(*a, *b); });
}

QEL_EXPORT int32_t COMPAREI8(const int32_t* ah, const int32_t* al, const int32_t* bh,
                             const int32_t* bl) {
  return qel::guarded_value<int32_t>(0, [&]() -> int32_t {
    return qel::compare_i8(qel::join_words(*ah, *al), qel::join_words(*bh, *bl));
  });
}
QEL_EXPORT int32_t COMPAREI8A(const int64_t* a, const int64_t* b) {
  return qel::guarded_value<int32_t>(0, [&]() -> int32_t { return qel::compare_i8(*a, *b); });
}

QEL_EXPORT void ENCODEI8A(const int64_t* value, char* decimal, int32_t decimal_len, char* size,
                          int32_t size_len) {
  qel::guarded_void([&] {
    const auto t = qel::encode_i8(*value, static_cast<size_t>(std::max(decimal_len, 0)),
                                  static_cast<size_t>(std::max(size_len, 0)));
    qel::text_out(decimal, decimal_len, t.decimal);
    qel::text_out(size, size_len, t.size);
  });
}
QEL_EXPORT void ENCODEI8(const int32_t* value_high, const int32_t* value_low, char* decimal,
                         int32_t decimal_len, char* size, int32_t size_len) {
  qel::guarded_void([&] {
    const int64_t v = qel::join_words(*value_high, *value_low);
    ENCODEI8A(&v, decimal, decimal_len, size, size_len);
  });
}

QEL_EXPORT void FTAIL(const char* text, int32_t text_len, int32_t* length) {
  qel::guarded_void([&] {
    *length = qel::used_length({text, static_cast<size_t>(std::max(text_len, 0))});
  });
}
QEL_EXPORT int32_t FTRIM(char* text, int32_t text_len, int32_t* length) {
  return qel::guarded_value<int32_t>(0, [&]() -> int32_t {
    *length = qel::trim_in_place(span_of(text, text_len));
    return *length;
  });
}
QEL_EXPORT void FUPPER(char* text, int32_t text_len, const int32_t* count) {
  qel::guarded_void([&] { qel::upper_in_place(span_of(text, text_len), *count); });
}

QEL_EXPORT void PARSE_R8_LIST(const char* text, int32_t text_len, double* values,
                              const int32_t* count, int32_t* status) {
  qel::guarded(status, {-1, -1}, [&] { parse_list(text, text_len, 255, values, *count, status); });
}
QEL_EXPORT void PARSE_R4_LIST(const char* text, int32_t text_len, float* values,
                              const int32_t* count, int32_t* status) {
  qel::guarded(status, {-1, -1}, [&] { parse_list(text, text_len, 255, values, *count, status); });
}
QEL_EXPORT void PARSE_I4_LIST(const char* text, int32_t text_len, int32_t* values,
                              const int32_t* count, int32_t* status) {
  qel::guarded(status, {-1, -1},
               [&] { parse_list(text, text_len, SIZE_MAX, values, *count, status); });
}

QEL_EXPORT void SPLIT_TEXT_FIELDS(const char* text, int32_t text_len, char* fields,
                                  int32_t field_len, int32_t* count, int32_t* status) {
  qel::guarded(status, {-1, -1}, [&] {
    *status = -1;
    if (*count < 0) return;
    const auto found =
        qel::split_fields(std::string_view(text, static_cast<size_t>(std::max(text_len, 0))));
    const size_t wanted = *count == 0 ? found.size() : static_cast<size_t>(*count);
    const size_t n = std::min(wanted, found.size());
    for (size_t k = 0; k < n; ++k)
      qel::text_out(fields + k * static_cast<size_t>(std::max(field_len, 0)), field_len, found[k]);
    if (*count == 0) *count = static_cast<int32_t>(n);
    if (n == wanted) *status = 0;
  });
}

QEL_EXPORT void POP_REAL_FIELD(char* text, int32_t text_len, float* value) {
  qel::guarded_void([&] { qel::pop_real_field(span_of(text, text_len), *value); });
}

QEL_EXPORT int32_t BLANK_LINE_ENDS(char* text, int32_t text_len, const int32_t* count) {
  return qel::guarded_value<int32_t>(
      0, [&]() -> int32_t { return qel::blank_line_ends(span_of(text, text_len), *count); });
}

QEL_EXPORT int32_t FORMAT_INTEGER_TEXT(const int32_t* value, char* text, int32_t text_len) {
  return qel::guarded_value<int32_t>(
      0, [&]() -> int32_t { return put_text(text, text_len, qel::format_integer_text(*value)); });
}

QEL_EXPORT int32_t FORMAT_REAL_TEXT(const float* value, const int32_t* width,
                                    const int32_t* decimals, char* text, int32_t text_len) {
  return qel::guarded_value<int32_t>(0, [&]() -> int32_t {
    std::string s = qel::format_real_text(*value, *width, *decimals);
    // Right-aligned to a width wider than the text, it keeps its last characters.
    const size_t room = static_cast<size_t>(std::max(text_len, 0));
    if (s.size() > room) {
      const size_t lead = s.find_first_not_of(' ');
      if (lead != std::string::npos && s.size() - lead <= room) s.erase(0, s.size() - room);
    }
    return put_text(text, text_len, s);
  });
}
