// A chargeability window (ms), handed as a value to the code that integrates Mx over it,
// so that a row's fallback comes from its caller rather than from the preferences.
#pragma once

namespace orvex::util {

struct MxWindow {
  float start = 0, end = 0;
  bool valid() const { return start > 0 && end > 0 && start < end; }
};

}  // namespace orvex::util
