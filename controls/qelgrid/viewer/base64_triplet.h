// The three-character code of one value from 0 to 262143 that $$GRID$$ files use: six
// bits a character, each digit 0 to 63 written as the character ":" (58) to "y" (121).
#pragma once

#include <cstdint>
#include <string>

namespace qelgrid::viewer {

// Chr(58 + value / 4096), Chr(58 + (value / 64) mod 64), Chr(58 + value mod 64), with
// whole-number division and mod keeping the dividend's sign.
std::string encode_base64_triplet(int32_t value);

}  // namespace qelgrid::viewer
