// The bracket of three damping values searched by the damped singular-value least
// squares: residual norms and step angles judge where to look next.
#pragma once

#include <array>
#include <cstdint>

namespace qel::lsq {

struct DampingBracket {
  std::array<float, 3> lam{};  // damping base values, increasing
  std::array<float, 3> fn{};   // residual norm at each trial point
  std::array<float, 3> ang{};  // angle (degrees) of each trial step to the reference step
};

enum BracketMove : int32_t {
  kBracketStop = -1,
  kBracketHalved = 0,
  kBracketShifted = 1,
  kBracketRecentred = 2,
};

// Moves the bracket one step and returns what it did; k (0-based) is the entry to
// evaluate next, whose norm and angle are set to placeholders that keep it out of a
// final choice when it is not evaluated again.
BracketMove bracket_damping(DampingBracket& b, int32_t& k);

}  // namespace qel::lsq
