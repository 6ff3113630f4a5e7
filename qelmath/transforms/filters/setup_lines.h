// What the filters' set-up entries share: lines of the transform log open on
// `LOG_HANDLE`, the name of the filter, the magnetic lines and the lengths put in cells.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "transforms/filters/filter_record.h"

namespace qel::transforms::setup {

void line(std::string_view text);
// The label, then the value right-aligned in `width` characters with `decimals` decimals.
void value(std::string_view label, double v, int width, int decimals);
// The label, then the value as an integer right-aligned in `width` characters.
void integer(std::string_view label, int32_t v, int width);
// The label, then two values each in 6 characters with 1 decimal.
void pair(std::string_view label, double a, double b);
void yes_no(std::string_view label, bool yes);
// FILTER_NAME and its length.
void name(std::string_view name);
// The high-frequency line, written only when 0 < HF <= 1.
void high_frequency();
// Field and remanent directions and the stabilisation option.
void magnetic_lines();
// The order, direction and grid azimuth of a derivative, after `header` (none when
// empty); with `check`, an order below 0.01 in magnitude is logged and sets -2204.
void derivative_lines(std::string_view header, int32_t& status, bool check);

// Every parameter of the list that is a ground length, divided by the cell size.
void lengths_to_cells(std::span<const FilterParameter> parameters);

// The field directions of RPARAM(1..4), for filters that read them.
void magnetic_directions();
// The directional operators pointed along RPARAM(2) relative to the grid azimuth.
void derivative_direction();

}  // namespace qel::transforms::setup
