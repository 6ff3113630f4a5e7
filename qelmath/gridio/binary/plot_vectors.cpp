#include "gridio/binary/plot_vectors.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gridio/binary/byte_order.h"

namespace qel {

void read_plot_vectors(int64_t& offset, const unsigned char* buffer, int32_t order, int32_t count,
                       float* x, float* y, int32_t* code, int32_t& stored) {
  if (count <= 0) return;
  // One call holds one batch of at most 4096 records.
  const int32_t n = std::min(count, kPlotVectorBatch);
  const unsigned char* p = buffer + offset;
  offset += int64_t{12} * n;
  float last_x = 0, last_y = 0;
  for (int32_t i = 0; i < n; ++i, p += 12) {
    unsigned char rec[12];
    std::memcpy(rec, p, 12);
    if (order < 0) reverse_each(rec, 3, 4);
    const float rx = load_host<float>(rec), ry = load_host<float>(rec + 4);
    const int32_t rc = load_host<int32_t>(rec + 8);
    const bool first = i == 0, last = i == n - 1;
    if (!first && !last && rc == 3 && std::fabs(rx - last_x) + std::fabs(ry - last_y) == 0.0f)
      continue;
    x[stored] = rx;
    y[stored] = ry;
    code[stored] = rc;
    ++stored;
    last_x = rx;
    last_y = ry;
  }
}

}  // namespace qel
