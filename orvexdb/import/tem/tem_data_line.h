// A data line of a TEM file: the values of the reading's roles from their columns (or
// their defaults, or the line before), geographic positions projected, and the decay of
// every channel.
#pragma once

#include "util/coordinate_system.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace orvex::import {

// Decimal degrees of a value packed as degrees x 100 + minutes (DDDMM.mmm).
double unpack_packed_degrees(double packed);

// A line or station token: a last letter E or N is dropped, W or S dropped and the
// number negated. None when the rest is not a number.
std::optional<double> tem_suffixed_number(std::string_view token);

// Reads the line into tem_line_values and tem_line_decay. channels: tem_channel_count on
// success, -1 after a failure it has shown; skip: 1 when the component filter rejects the
// line. Geographic positions are projected with the coordinate system, whose failure
// ends the read (no reading is kept at a made-up position).
void read_tem_data_line(std::string_view line, int32_t& channels, int32_t& skip,
                        const util::CoordinateSystemRecord& projection);

}  // namespace orvex::import
