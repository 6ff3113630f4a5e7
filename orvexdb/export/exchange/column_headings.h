// The heading texts of the electrode columns in the name lines of the column text
// files: each name right-aligned behind blanks, so that with a one-letter prefix the
// first name takes 10 characters and every further one 11, as their data columns do.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::output {

// The headings of the two electrodes of a pair on one axis: seven blanks, the prefix,
// "1", the axis; eight blanks, the prefix, "2", the axis ("       C1X        C2X").
std::string add_electrode_names(std::string_view chPrefix, std::string_view chSuffix);

// The headings of one electrode's coordinates, by the order code: 1 X, -1 Y, 2 X Y,
// -2 Y X, 3 X Y Z, -3 Y X Z, anything else none. Each name is the prefix, the suffix and
// the axis letter, the first behind seven blanks and every further one behind eight.
std::string add_electrode_names_XYZ(int32_t iord, std::string_view chPrefix,
                                    std::string_view chSuffix);

// The same headings one piece per name, for the column lists.
std::vector<std::string> electrode_name_pieces(std::string_view prefix, std::string_view suffix);
std::vector<std::string> electrode_xyz_pieces(int32_t iord, std::string_view prefix,
                                              std::string_view suffix);

}  // namespace orvex::output
