// Plot-vector records (x, y as single reals, a 4-byte pen code) taken out of a byte
// buffer into three arrays, dropping repeated pen-down points.
#pragma once

#include <cstdint>

namespace qel {

constexpr int32_t kPlotVectorBatch = 4096;  // records taken by one call at most

// Takes `count` 12-byte records from buffer[offset..] (each 4-byte word byte-reversed
// when order < 0), advances offset and appends to x, y and code from index `stored`
// (0-based), which it advances. Within a batch a record with code 3 at the point of the
// record appended last is dropped, except the batch's last record.
void read_plot_vectors(int64_t& offset, const unsigned char* buffer, int32_t order, int32_t count,
                       float* x, float* y, int32_t* code, int32_t& stored);

}  // namespace qel
