// The name a Geosoft database line is shown and read under: the list item's text up to
// its NUL, cut at the first "." and without a leading non-digit, so that the line
// "L100.2" reads as 100.
#pragma once

#include <string>
#include <string_view>

namespace orvex::import {

std::string shown_line_name(std::string_view list_item);

}  // namespace orvex::import
