// Free-form reading of numbers: each read takes its values from the next line and, when
// that line holds too few, from the lines after it; fields are separated by blanks or
// commas, and what the last line holds beyond the values read is passed over.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gridio/text/unit_io.h"

namespace qel::modelling {

// Gives the next line (without its end) and the state of the read.
using LineSource = std::function<ReadStatus(std::string& line)>;

// The lines of an open unit.
LineSource unit_lines(int32_t unit);
// The lines of a text held in memory (CR LF, CR and LF end a line).
LineSource text_lines(std::string text);

// Fills every value in order. EndOfFile when the lines run out first and Error when a
// field is not a number of the value's kind (the values read before stay filled).
// The next count fields as they stand, read the same way, for a read of mixed kinds.
ReadStatus read_free_form_fields(const LineSource& lines, size_t count,
                                 std::vector<std::string>& fields);

template <typename T>
ReadStatus read_free_form(const LineSource& lines, std::span<T> values);

}  // namespace qel::modelling
