// Where the flag character of each reading stands in the bytes of a TEM file, so that a
// use decision can be written back by changing that one byte and nothing else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace orvex::import {

// For each reading, given the line count the reader recorded right after its data line
// (TemReading::line_number) and the 1-based token position of the FLAGS column, the
// byte offset in `raw` of the last character of its FLAGS token. Lines, continuation
// lines and tokens are found as the reader finds them. No value for a reading whose
// FLAGS token is empty or whose line the bytes do not hold.
std::vector<std::optional<std::size_t>> locate_tem_flag_bytes(
    std::string_view raw, const std::vector<int32_t>& reading_line_numbers, int32_t flags_column);

}  // namespace orvex::import
