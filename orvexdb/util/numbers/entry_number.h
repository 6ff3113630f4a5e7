// Numbers typed into the program's dialogs: the whole text, surrounding blanks allowed,
// must read as a number with "." as the decimal point whatever the user's locale.
#pragma once

#include <optional>
#include <string_view>

namespace orvex::util {

// The number the text holds; nothing for a blank text, a text with anything besides
// one number, or a value that is not finite.
std::optional<double> entry_number(std::string_view text);

}  // namespace orvex::util
