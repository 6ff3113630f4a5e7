// Text records as the modelling routines write them: formatted records after a field
// list, and free-form records of values in their natural form.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qel::modelling {

// One value written into a record. Single-precision values keep their own type so a
// free-form record shows them at their own precision.
using RecordValue = std::variant<int64_t, float, double, std::string>;

// The lines one formatted write makes: the layout's fields filled from the values in
// order; "/" ends a line; a layout with fewer value fields than values starts again
// from its beginning on a new line. Writing stops at the first value field once the
// values are used up. Throws std::invalid_argument for a layout it cannot read, a value
// of the wrong kind for its field, or values left over for a layout without value fields.
std::vector<std::string> format_record(std::string_view layout,
                                       std::span<const RecordValue> values);

// A free-form record: one blank, then the values in their natural form separated by
// blanks (integers in full, reals in the shortest form that reads back as the same
// value, texts as they stand).
std::string free_form_record(std::span<const RecordValue> values);

}  // namespace qel::modelling
