// Text searches of the Rho+ family on fixed-length texts.
#pragma once

#include <cstdint>
#include <string_view>

namespace qel::rhoplus {

// Position of the last character that is neither a blank nor a NUL; 0 when none is.
int32_t LENB(std::string_view text);
// 1-based position of the first occurrence of word in text, letters compared without
// regard to case; 0 when absent.
int32_t INDEXNC(std::string_view text, std::string_view word);

}  // namespace qel::rhoplus
