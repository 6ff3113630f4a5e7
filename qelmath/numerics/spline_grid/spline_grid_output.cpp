// Evaluation of the fitted spline at the output samples: each frame cell gives sx x sy
// samples (the last column and row their node only), all blank when the cell's node is
// not covered.
#include "numerics/spline_grid/spline_grid.h"

namespace qel::spline {

namespace {

constexpr float kBlank = -1.0e32f;

// Coefficient index of the centre and the three weights of sub-sample i of s per cell.
struct SubSample {
  int32_t shift;  // 0: centre at the node, 1: at the next node
  float w[3];
};
SubSample sub_sample(int32_t i, int32_t s) {
  float t = static_cast<float>(i - 1) / static_cast<float>(s) + 0.5f;
  SubSample out{0, {}};
  if (t > 1.0f) out.shift = 1, t -= 1.0f;
  const float a = 0.5f * (1.0f - t) * (1.0f - t), c = 0.5f * t * t;
  out.w[0] = a, out.w[1] = 1.0f - a - c, out.w[2] = c;
  return out;
}

}  // namespace

void evaluate_surface(const float* coef, const int16_t* mask, int32_t n, int32_t m, Subdivision sub,
                      std::span<float> out) {
  const auto width = static_cast<size_t>(output_nodes(n, sub.sx));
  for (int32_t G = 1; G <= m; ++G) {
    const int32_t rows = G == m ? 1 : sub.sy;
    for (int32_t i = 1; i <= rows; ++i) {
      const SubSample row = sub_sample(i, sub.sy);
      const int32_t centre_row = G + row.shift;
      float* line = out.data() + static_cast<size_t>((G - 1) * sub.sy + i - 1) * width;
      for (int32_t K = 1; K <= n; ++K) {
        const int32_t cols = K == n ? 1 : sub.sx;
        float* cell = line + static_cast<size_t>((K - 1) * sub.sx);
        if (mask[at(n, K, G)] != 1) {
          std::fill_n(cell, cols, kBlank);
          continue;
        }
        for (int32_t j = 1; j <= cols; ++j) {
          const SubSample col = sub_sample(j, sub.sx);
          const int32_t centre_col = K + col.shift;
          double value = 0;
          for (int32_t r = 0; r < 3; ++r)
            for (int32_t c = 0; c < 3; ++c)
              value +=
                  double{row.w[r]} * col.w[c] * coef[at(n, centre_col - 1 + c, centre_row - 1 + r)];
          cell[j - 1] = static_cast<float>(value);
        }
      }
    }
  }
}

}  // namespace qel::spline
