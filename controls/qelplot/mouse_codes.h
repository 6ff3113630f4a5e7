// Mouse buttons and the shift state as the controls' hosts count them in their mouse and
// key events, shared by the graph control and the grid viewer's picture.
#pragma once

#include <Qt>

namespace qel {

// 1 left, 2 right, 4 middle, added together for the buttons given.
inline int button_mask(Qt::MouseButtons b) {
  return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) |
         (b & Qt::MiddleButton ? 4 : 0);
}

// 1 Shift, 2 Ctrl, 4 Alt.
inline int shift_mask(Qt::KeyboardModifiers m) {
  return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
         (m & Qt::AltModifier ? 4 : 0);
}

}  // namespace qel
