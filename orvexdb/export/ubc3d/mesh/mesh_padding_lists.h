// The padding of a mesh axis as the editor grows and cuts it: the default multiplier
// lists by count, and the lists a new count makes of the present one. A start list runs
// from the outermost cell inward ("100 50 25 10 2 1"), an end list from the core outward
// ("1 2 10 25 50 100").
#pragma once

#include <cstdint>
#include <string>

namespace orvex::output {

struct MeshPadding {
  int32_t count = 0;
  std::string list;
  bool operator==(const MeshPadding&) const = default;
};

// The padding a new axis gets: 3 "10 2 1" before a horizontal core, 3 "1 2 10" after
// it, 9 "1 1 2.5 5 10 20 40 80 160" below the vertical core.
MeshPadding default_start_padding();
MeshPadding default_end_padding();
MeshPadding default_depth_padding();

// The padding for a count typed on a side that had none: the default list of that
// count, counts of 6 or more (9 or more below the vertical core) becoming the longest.
MeshPadding start_padding_for_count(int32_t count);
MeshPadding end_padding_for_count(int32_t count);
MeshPadding depth_padding_for_count(int32_t count);

// The padding with `count` cells made from the present one (count 1 or more). Fewer
// cells drop the outermost ones; more cells double the outermost multiplier in use
// for each new cell, written as a whole number (halves away from zero). A new end
// list holds only the entries in use, joined by single blanks.
MeshPadding resized_start_padding(const MeshPadding& present, int32_t count);
MeshPadding resized_end_padding(const MeshPadding& present, int32_t count);

}  // namespace orvex::output
