// The binary columns of the EM tables: 4-byte little-endian singles, no header. A read
// never goes past the stored bytes.
#pragma once

#include "dao/dao_value.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace orvex::eminv {

// Decodes the first out.size() singles of the column's value into out. False (out left
// as it was) when the value holds fewer bytes than that; an empty request reads nothing
// and accepts a Null.
bool decode_singles(const kestrine::dao::Value& value, std::span<float> out);

// How many whole singles the column's value holds (none for a Null or a non-binary value).
std::size_t singles_held(const kestrine::dao::Value& value);

// The column value of the given singles, or of 32-bit whole numbers, in the same layout.
kestrine::dao::Value singles_blob(const std::vector<float>& values);
kestrine::dao::Value longs_blob(const std::vector<int32_t>& values);

}  // namespace orvex::eminv
