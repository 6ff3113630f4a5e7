// Byte counts as the memory monitor writes them: "1,023 bytes", "1.50 KB (1,536 bytes)",
// "10.0 MB", "200 GB".
#pragma once

#include <cstdint>
#include <string>

namespace orvex::mainwin {

// The count with its unit: below 1024 in bytes, else in KB, MB, GB or TB with three
// significant figures (a ratio of 100 or more without decimals, of 10 or more with one,
// else the first four characters of its two-decimal form). `with_bytes` adds the exact
// count in brackets. Numbers use the user's separators.
std::string format_bytes(std::uint64_t value, bool with_bytes);
// Counts handed over as signed 32- or 16-bit integers: a negative one stands for the
// count + 2^32 or + 2^16.
std::string format_bytes(std::int32_t value, bool with_bytes);
std::string format_bytes(std::int16_t value, bool with_bytes);

}  // namespace orvex::mainwin
