#include "common/abi.h"

#include <algorithm>
#include <cstring>

namespace qel {

std::string text_in(const char* text, int32_t len) {
  if (text == nullptr || len <= 0) return {};
  const char* nul = static_cast<const char*>(std::memchr(text, '\0', static_cast<size_t>(len)));
  size_t n = nul ? static_cast<size_t>(nul - text) : static_cast<size_t>(len);
  while (n > 0 && text[n - 1] == ' ') --n;
  return std::string(text, n);
}

int32_t text_out(char* text, int32_t len, std::string_view value) {
  if (text == nullptr || len <= 0) return 0;
  const size_t cap = static_cast<size_t>(len);
  const size_t n = std::min(cap, value.size());
  std::memcpy(text, value.data(), n);
  std::memset(text + n, ' ', cap - n);
  return static_cast<int32_t>(n);
}

}  // namespace qel
