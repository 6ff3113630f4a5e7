// The fixed-width fields of the UBC 3-D data files: coordinates, values and line names
// in columns of 12, numbers always with "." whatever the locale.
#pragma once

#include <string>
#include <string_view>

namespace orvex::output {

inline constexpr int dcip3d_field_width = 12;

// The number with two decimals ("0.00") right-aligned in 12 columns. A number of 12
// characters or more is never cut: it is written whole after one blank, so two fields
// never run together.
std::string dcip3d_coordinate_field(double value);
// The number as "0.0000E+0" (1.2346E+3, 5.0000E-4) in the same columns.
std::string dcip3d_value_field(double value);
// A line name right-aligned in 12 columns; a longer name keeps its first 12 characters.
std::string dcip3d_name_field(std::string_view name);
// The text right-aligned in `width` columns; a longer text is kept whole (it stands
// between separators).
std::string dcip3d_padded(std::string_view text, int width);
// "0.00" without padding.
std::string dcip3d_plain_number(double value);

}  // namespace orvex::output
