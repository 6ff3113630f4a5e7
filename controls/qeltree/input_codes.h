// Key, button and shift codes as the control's events carry them, from Qt input.
#pragma once

#include <Qt>

class QKeyEvent;

namespace qel {

// The virtual-key code of the key; 0 for keys without one. Keypad digits and the two
// minus keys keep their own codes.
int virtual_key_code(const QKeyEvent& e);
// The character code of a key press (0 when the key gives no character).
int key_ascii(const QKeyEvent& e);
// 1 Shift, 2 Ctrl, 4 Alt, as the key and mouse events carry them.
int shift_state(Qt::KeyboardModifiers m);
// 1 left, 2 right, 4 middle; 0 for other buttons.
int button_code(Qt::MouseButton b);
// The first of left, right and middle that is held, else 0.
int held_button(Qt::MouseButtons b);

}  // namespace qel
