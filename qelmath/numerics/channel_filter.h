// Running-mean smoothing of one channel of an interleaved multi-channel series.
#pragma once

#include <cstdint>

namespace qel {

// Where a channel's samples lie in an interleaved array: sample k (0-based) is element
// start + k * stride (0-based).
struct ChannelLayout {
  int64_t start = 0, stride = 1, count = 0;
};

// Smooths the channel of `in` into `out` (same layout) with a running mean of 2h
// samples, h = trunc(length / dt / 2); the window reaches one sample further back than
// forward and the ends are extended. dt <= 0 or h = 0 copies the channel.
template <typename T>
void filter_channel(const T* in, float* out, const ChannelLayout& at, float dt, int32_t length);

}  // namespace qel
