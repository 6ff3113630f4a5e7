#include "qelgrid/viewer/base64_triplet.h"

namespace qelgrid::viewer {

std::string encode_base64_triplet(int32_t value) {
  constexpr int32_t first = 58;  // ":"
  return {static_cast<char>(first + value / 4096), static_cast<char>(first + (value / 64) % 64),
          static_cast<char>(first + value % 64)};
}

}  // namespace qelgrid::viewer
