// Texts that come back from system calls in fixed-size buffers hold NUL characters;
// these cut or blank them out.
#pragma once

#include <string>
#include <string_view>

namespace kestrine::text {

// The text cut before its first NUL, trimmed; the argument itself is cut (not trimmed).
std::string cut_at_null(std::string& text);
// The text trimmed, cut before its first NUL and trimmed again.
std::string text_before_null(std::string_view text);
// The same as text_before_null, for buffers that system calls fill.
std::string trim_api_string(std::string_view text);
// A copy with every NUL replaced by a blank, trimmed.
std::string blank_nulls(std::string_view text);

}  // namespace kestrine::text
