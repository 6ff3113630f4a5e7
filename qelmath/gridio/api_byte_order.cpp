// Exported byte-order routines: argument conversion only.
#include <algorithm>
#include <cstring>

#include "common/abi.h"
#include "gridio/binary/byte_order.h"
#include "qelmath/qel_system.h"

QEL_EXPORT void CPYBYT(const void* source, void* destination) {
  qel::guarded_void([&] { std::memmove(destination, source, 4); });
}
QEL_EXPORT void REVBYT2(void* value) {
  qel::guarded_void([&] { qel::reverse_bytes(value, 2); });
}
QEL_EXPORT void REVBYT4(void* value) {
  qel::guarded_void([&] { qel::reverse_bytes(value, 4); });
}
QEL_EXPORT void REVBYT(void* value) {
  qel::guarded_void([&] { REVBYT4(value); });
}
QEL_EXPORT void REVBYT8(void* value) {
  qel::guarded_void([&] { qel::reverse_bytes(value, 8); });
}

QEL_EXPORT void CHREVARR2(const int32_t* count, void* values) {
  qel::guarded_void([&] { qel::reverse_each(values, *count, 2); });
}
QEL_EXPORT void CHREVARR4(const int32_t* count, void* values) {
  qel::guarded_void([&] { qel::reverse_each(values, *count, 4); });
}
QEL_EXPORT void CHREVARR(const int32_t* count, void* values) {
  qel::guarded_void([&] {
    auto* p = static_cast<unsigned char*>(values);
    for (int32_t i = 0; i < *count; ++i) REVBYT(p + 4 * static_cast<size_t>(i));
  });
}
QEL_EXPORT void CHREVARR8(const int32_t* count, void* values) {
  qel::guarded_void([&] { qel::reverse_each(values, *count, 8); });
}

QEL_EXPORT int16_t REVI2(const void* value) {
  return qel::guarded_value<int16_t>(0, [&]() -> int16_t { return qel::reversed_i2(value); });
}
QEL_EXPORT int32_t REVI4(const void* value) {
  return qel::guarded_value<int32_t>(0, [&]() -> int32_t { return qel::reversed_i4(value); });
}
QEL_EXPORT float REVR4(const void* value) {
  return qel::guarded_value<float>(0.0F, [&]() -> float { return qel::reversed_r4(value); });
}
QEL_EXPORT double REVR8(const void* value) {
  return qel::guarded_value<double>(0.0, [&]() -> double { return qel::reversed_r8(value); });
}

QEL_EXPORT void BUF2VAL(const int32_t* offset, const void* buffer, const int32_t* count,
                        void* value) {
  qel::guarded_void([&] { qel::buf_to_val(buffer, *offset, *count, value); });
}

QEL_EXPORT void VAL2BUF(int32_t* offset, void* buffer, const int32_t* count, const void* value) {
  qel::guarded_void([&] {
    int64_t at = *offset;
    qel::val_to_buf(buffer, at, *count, value);
    *offset = static_cast<int32_t>(at);
  });
}

QEL_EXPORT double DECODE_VULCAN_BINARY(const char* bytes, int32_t bytes_len, const int32_t* order) {
  return qel::guarded_value<double>(0.0, [&]() -> double {
    // A shorter text is read only up to its length; the missing bytes count as zero.
    unsigned char b[8] = {};
    std::memcpy(b, bytes, static_cast<size_t>(std::clamp(bytes_len, 0, 8)));
    return qel::decode_binary64(b, *order == 1);
  });
}
