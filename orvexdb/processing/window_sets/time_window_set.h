// The current set of IP time windows and the helpers shared by everything that fills,
// stores or compares a set: the centre rule and the stored form of the window lists.
#pragma once

#include "dao/dao_value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvex::processing {

// A named set of windows. Windows and Widths hold NumWindows values each (index 0 is
// window 1); times in ms. Frequency-domain readers put frequencies in the same fields.
struct TimeWindowSet {
  std::string Name;
  int32_t NumWindows = 0;  // 0 or less: there is no set
  int32_t ID = 0;          // stored row the windows were last loaded from, -1 none
  std::vector<float> Windows;
  std::vector<float> Widths;
  float FirstDelay = 0.0f;
  float MxStart = 0.0f;
  float MxEnd = 0.0f;
};

// Centres from the first delay and the widths, windows following each other without
// gap; the sums run in extended precision and each centre is kept in single precision.
void apply_centre_rule(TimeWindowSet& set);

// The stored form of a window list: 4-byte little-endian floats, window 1 first.
kestrine::dao::Bytes encode_window_values(const std::vector<float>& values);
// The first n values of a stored list; none when the blob holds fewer than n values,
// or, with `exact`, any number but n.
std::optional<std::vector<float>> decode_window_values(const kestrine::dao::Bytes& blob, int32_t n,
                                                       bool exact);

// Replaces the window lists of the set by n values each (centres and widths given).
void set_windows(TimeWindowSet& set, std::vector<float> centres, std::vector<float> widths);

}  // namespace orvex::processing
