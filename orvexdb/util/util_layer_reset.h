// The reset of the program-wide state this area keeps. The program's reset and the
// area test programs' fresh state call it, each for the areas it links.
#pragma once

namespace orvex {

void reset_util_layer();

}  // namespace orvex
