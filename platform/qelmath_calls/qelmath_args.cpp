#include "qelmath_calls/qelmath_args.h"

#include <algorithm>
#include <limits>

namespace kestrine::qelmath {

TextArg text_arg(std::string_view text) {
  constexpr std::size_t largest = std::numeric_limits<int32_t>::max();
  return {text.data(), static_cast<int32_t>(std::min(text.size(), largest))};
}

std::string text_value(std::string_view padded) {
  std::string_view t = padded.substr(0, padded.find('\0'));
  const std::size_t last = t.find_last_not_of(' ');
  return std::string(last == std::string_view::npos ? std::string_view{} : t.substr(0, last + 1));
}

TextBuffer::TextBuffer(int32_t length)
    : text_(static_cast<std::size_t>(std::max(length, 0)), ' ') {}

}  // namespace kestrine::qelmath
