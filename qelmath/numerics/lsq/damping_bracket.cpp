#include "numerics/lsq/damping_bracket.h"

#include <cmath>

namespace qel::lsq {

namespace {

// 1 rising on both sides, 4 falling on both, else 3 when the right slope is the smaller
// (it flattens towards more damping), else 2.
int classify(const std::array<float, 3>& lam, const std::array<float, 3>& v) {
  const float left = (v[1] - v[0]) / (lam[1] - lam[0]);
  const float right = (v[2] - v[1]) / (lam[2] - lam[1]);
  if (left > 0.0f && right > 0.0f) return 1;
  if (left < 0.0f && right < 0.0f) return 4;
  return right < std::fabs(left) ? 3 : 2;
}

template <typename T>
void shift_down(std::array<T, 3>& v) {
  v[2] = v[1];
  v[1] = v[0];
}
template <typename T>
void shift_up(std::array<T, 3>& v) {
  v[0] = v[1];
  v[1] = v[2];
}

}  // namespace

BracketMove bracket_damping(DampingBracket& b, int32_t& k) {
  auto& lam = b.lam;
  auto& fn = b.fn;
  if (!(lam[0] < lam[1] && lam[1] < lam[2])) return kBracketStop;
  if (fn[1] == 0.0f) return kBracketStop;
  if ((std::fabs(fn[2] - fn[1]) + std::fabs(fn[1] - fn[0])) / fn[1] < 0.001f) return kBracketStop;

  BracketMove move;
  const float r = (lam[2] - lam[1]) / (lam[1] - lam[0]);
  if (r > 5.0f || r < 0.2f) {
    lam[1] = 0.5f * (lam[0] + lam[2]);
    k = 1;
    move = kBracketRecentred;
  } else {
    int cf = classify(lam, fn);
    const int ca = classify(lam, b.ang);
    const float spread = std::fabs(b.ang[2] - b.ang[1]) + std::fabs(b.ang[1] - b.ang[0]);
    // Norms that suggest less damping are overruled halfway by angles that vary widely
    // and suggest more.
    if (cf <= 2 && ca > 2 && spread > 5.0f) cf = (cf + ca) / 2;
    switch (cf) {
      case 1:
        shift_down(lam);
        lam[0] = 0.5f * lam[0];
        shift_down(fn);
        shift_down(b.ang);
        k = 0;
        move = kBracketShifted;
        break;
      case 2:
        lam[0] = 0.5f * (lam[0] + lam[1]);
        k = 0;
        move = kBracketHalved;
        break;
      case 3:
        lam[2] = 0.5f * (lam[1] + lam[2]);
        k = 2;
        move = kBracketHalved;
        break;
      default: {
        const float top = lam[2] + 1.5f * (lam[2] - lam[1]);
        shift_up(lam);
        lam[2] = top;
        shift_up(fn);
        shift_up(b.ang);
        k = 2;
        move = kBracketShifted;
        break;
      }
    }
  }
  fn[static_cast<size_t>(k)] = 1.0e30f;
  b.ang[static_cast<size_t>(k)] = 90.0f;
  return move;
}

}  // namespace qel::lsq
