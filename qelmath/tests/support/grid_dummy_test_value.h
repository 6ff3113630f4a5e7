// The value a grid cell holds when it carries no datum, shared by the grid tests.
#pragma once

namespace grid_dummy_test {

inline constexpr float D = -1.0E32f;
inline constexpr float DUMMY = D;

}  // namespace grid_dummy_test
