// The decay of one reading in memory.
#pragma once

#include <cstdint>
#include <vector>

namespace orvex::db {

// The decay of one reading: values 1 to 6 (time, width, phase, working values, second
// working copy, unedited values) of windows 1 to the window count.
class DecayMatrix {
 public:
  int32_t windows() const { return windows_; }
  // Keeps the values of the windows that remain; new windows hold 0.
  void resize(int32_t windows);
  float& at(int value, int32_t window);
  float at(int value, int32_t window) const;

 private:
  int32_t windows_ = 0;
  std::vector<float> values_;  // window by window, six values each
};

}  // namespace orvex::db
