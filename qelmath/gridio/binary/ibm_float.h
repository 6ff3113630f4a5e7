// IBM System/360 hexadecimal single reals, kept in file byte order (sign and exponent
// byte first, then the 24-bit fraction, most significant byte first).
#pragma once

#include <cstdint>

namespace qel {

// Words whose exponent is 0 or 127 hold a 24-bit two's-complement integer instead.
float ibm_to_single(const unsigned char word[4]);

// Truncates toward zero; zero of either sign gives four zero bytes.
void single_to_ibm(float value, unsigned char word[4]);

// The same words, computed by scaling the fraction in single precision.
void single_to_ibm_old(float value, unsigned char word[4]);

}  // namespace qel
