// The header lines of a TEM file (and the second line of its channel file): items of a
// keyword, one separator and a value, each setting a TemHeader field, a loop vertex, the
// channel file or a component, with the keyword's own message when its value is empty
// or invalid.
#pragma once

#include <string>
#include <string_view>

namespace orvex::import {

// Splits the line into items and parses each. An item beginning CHANNELFILE runs to the
// end of its ".CHN", so a channel-file path may hold blanks.
void parse_tem_header_line(std::string_view text);

// One item. Throws TemReadFailure for a gain that cannot be converted, a vertex number
// outside 0 to 32 or a 65th component.
void parse_tem_header_item(std::string_view item);

// Appends the name to tem_components unless it is there in any letter case; an empty
// name is ignored. Throws TemReadFailure for a 65th component.
void add_tem_component(std::string_view name);

// The stored configuration word of a CONFIG value ("FIX" gives "FIXEDLOOP").
std::string tem_configuration_word(std::string_view value);

// With exactly four loop vertices, the loop is the rectangle of vertices 1 to 3: its
// sides, area and centre replace those of LOOPAREA and LSIDE.
void apply_tem_loop_rectangle();

}  // namespace orvex::import
