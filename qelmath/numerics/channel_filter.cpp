// Running mean with edge extension, the sum carried in double precision.
#include "numerics/channel_filter.h"

#include <algorithm>

namespace qel {

template <typename T>
void filter_channel(const T* in, float* out, const ChannelLayout& at, float dt, int32_t length) {
  const int64_t n = at.count;
  if (n <= 0) return;
  auto sample = [&](int64_t k) {  // 0-based, clamped to the ends
    return static_cast<double>(in[at.start + std::clamp<int64_t>(k, 0, n - 1) * at.stride]);
  };
  const int64_t h = dt > 0.0f ? static_cast<int64_t>((static_cast<float>(length) / dt) * 0.5f) : 0;
  if (h <= 0) {
    // A filter shorter than two samples has nothing to average: the channel as it is.
    for (int64_t k = 0; k < n; ++k) out[at.start + k * at.stride] = static_cast<float>(sample(k));
    return;
  }
  double sum = static_cast<double>(h) * sample(0);
  for (int64_t k = 0; k < h; ++k) sum += sample(k);
  for (int64_t j = 0; j < n; ++j) {
    out[at.start + j * at.stride] = static_cast<float>(sum / static_cast<double>(h) / 2.0);
    sum += sample(j + h) - sample(j - h);
  }
}

template void filter_channel<int16_t>(const int16_t*, float*, const ChannelLayout&, float, int32_t);
template void filter_channel<float>(const float*, float*, const ChannelLayout&, float, int32_t);

}  // namespace qel
