#include "qelgrid/viewer/display/grid_header_read.h"

#include "debuglog/ignore_failure.h"
#include "qelmath_calls/qelmath_calls.h"

#include <vector>

namespace qelgrid::viewer {

namespace {
// The reader fills up to 16 text lines of 512 characters.
constexpr int32_t kTextLineLength = 512;
constexpr int32_t kTextLines = 16;
}  // namespace

int32_t read_grid_header(const std::string& path, GridIntegerHeader& ihdr, GridRealHeader& dhdr) {
  const auto grdrdh = kestrine::qelmath::qelmath_calls().GRDRDH;
  if (!grdrdh) {
    kestrine::debuglog::note_ignored_failure("the header stays unread",
                                             "the numerical library is not loaded");
    return -1;
  }
  std::vector<char> text(static_cast<size_t>(kTextLineLength) * kTextLines, ' ');
  int32_t status = 0;
  grdrdh(path.data(), static_cast<int32_t>(path.size()), ihdr.data(), dhdr.data(), text.data(),
         kTextLineLength, &status);
  return status;
}

}  // namespace qelgrid::viewer
