#include "gridio/binary/ibm_float.h"

#include <bit>
#include <cmath>

namespace qel {
namespace {

void store_word(unsigned char word[4], uint32_t sign, int32_t exponent16, uint32_t fraction) {
  word[0] = static_cast<unsigned char>(((exponent16 + 64) & 0x7F) | (sign << 7));
  word[1] = static_cast<unsigned char>(fraction >> 16);
  word[2] = static_cast<unsigned char>(fraction >> 8);
  word[3] = static_cast<unsigned char>(fraction);
}

}  // namespace

float ibm_to_single(const unsigned char word[4]) {
  const uint32_t sign = word[0] >> 7;
  const int32_t exponent = word[0] & 0x7F;
  const int32_t fraction = (int32_t{word[1]} << 16) | (int32_t{word[2]} << 8) | word[3];
  if (exponent == 0 || exponent == 127)
    return static_cast<float>(sign ? fraction - 16777216 : fraction);
  if (fraction == 0) return 0.0f;
  // Exact scaling by a power of two, so values in the single range's gradual
  // underflow keep what precision they can.
  const float magnitude = std::ldexp(static_cast<float>(fraction), 4 * (exponent - 70));
  return sign ? -magnitude : magnitude;
}

void single_to_ibm(float value, unsigned char word[4]) {
  const uint32_t bits = std::bit_cast<uint32_t>(value);
  const uint32_t sign = bits >> 31;
  const int32_t biased = static_cast<int32_t>((bits >> 23) & 0xFF);
  const uint32_t m = bits & 0x7FFFFF;
  if ((bits & 0x7FFFFFFF) == 0) {
    word[0] = word[1] = word[2] = word[3] = 0;
    return;
  }
  // |value| = M * 2^(x - 24)
  int32_t x = biased - 127;
  uint32_t M = (1u << 24) + 2 * m;
  if (biased == 0) {
    // Subnormal: no hidden bit; normalise so the conversion below keeps its precision.
    x = -126;
    M = 2 * m;
    while (M < (1u << 24)) M <<= 1, --x;
  }
  const int32_t t = ((-x) % 4 + 4) % 4;  // floor modulo: 0 to 3 for either sign of x
  int32_t q = (x + t) / 4;
  M >>= t;
  if (M >= (1u << 24)) {
    M >>= 4;
    ++q;
  }
  store_word(word, sign, q, M);
}

void single_to_ibm_old(float value, unsigned char word[4]) {
  if (value == 0.0f) {
    word[0] = word[1] = word[2] = word[3] = 0;
    return;
  }
  if (!std::isfinite(value)) {
    single_to_ibm(value, word);  // the fraction arithmetic has no meaning here
    return;
  }
  const uint32_t sign = std::signbit(value) ? 1 : 0;
  int e2 = 0;
  const float fr = std::frexp(std::fabs(value), &e2);  // |v| = fr * 2^e2, fr in [0.5, 1)
  // |v| = f * 16^q with f in [1/16, 1)
  const int q = e2 >= 0 ? (e2 + 3) / 4 : -((-e2) / 4);
  const float f = std::ldexp(fr, e2 - 4 * q);
  const auto fraction = static_cast<uint32_t>(f * 16777216.0f);
  store_word(word, sign, q, fraction);
}

}  // namespace qel
