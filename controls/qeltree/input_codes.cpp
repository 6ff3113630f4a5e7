#include "qeltree/input_codes.h"

#include <QKeyEvent>

namespace qel {

int virtual_key_code(const QKeyEvent& e) {
  const int k = e.key();
  const bool keypad = (e.modifiers() & Qt::KeypadModifier) != 0;
  // The keypad's digits have codes of their own (VK_NUMPAD0 onwards).
  if (keypad && k >= Qt::Key_0 && k <= Qt::Key_9) return 0x60 + (k - Qt::Key_0);
  if ((k >= Qt::Key_0 && k <= Qt::Key_9) || (k >= Qt::Key_A && k <= Qt::Key_Z) ||
      k == Qt::Key_Space)
    return k;  // digits, letters and space share their codes
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 0x70 + (k - Qt::Key_F1);
  switch (k) {
    case Qt::Key_Backspace:
      return 0x08;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 0x0D;
    case Qt::Key_Shift:
      return 0x10;
    case Qt::Key_Control:
      return 0x11;
    case Qt::Key_Alt:
      return 0x12;
    case Qt::Key_Pause:
      return 0x13;
    case Qt::Key_CapsLock:
      return 0x14;
    case Qt::Key_Escape:
      return 0x1B;
    case Qt::Key_PageUp:
      return 0x21;
    case Qt::Key_PageDown:
      return 0x22;
    case Qt::Key_End:
      return 0x23;
    case Qt::Key_Home:
      return 0x24;
    case Qt::Key_Left:
      return 0x25;
    case Qt::Key_Up:
      return 0x26;
    case Qt::Key_Right:
      return 0x27;
    case Qt::Key_Down:
      return 0x28;
    case Qt::Key_Insert:
      return 0x2D;
    case Qt::Key_Delete:
      return 0x2E;
    case Qt::Key_Asterisk:
      return 0x6A;
    case Qt::Key_Plus:
      return 0x6B;
    case Qt::Key_Minus:
      return keypad ? 0x6D : 0xBD;  // the keypad's minus, or the main keyboard's
    default:
      return 0;
  }
}

int key_ascii(const QKeyEvent& e) {
  const QString t = e.text();
  if (t.isEmpty()) return 0;
  const int c = t.at(0).unicode();
  return c < 256 ? c : 0;
}

int shift_state(Qt::KeyboardModifiers m) {
  return ((m & Qt::ShiftModifier) ? 1 : 0) | ((m & Qt::ControlModifier) ? 2 : 0) |
         ((m & Qt::AltModifier) ? 4 : 0);
}

int button_code(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton:
      return 1;
    case Qt::RightButton:
      return 2;
    case Qt::MiddleButton:
      return 4;
    default:
      return 0;
  }
}

int held_button(Qt::MouseButtons b) {
  if (b & Qt::LeftButton) return 1;
  if (b & Qt::RightButton) return 2;
  if (b & Qt::MiddleButton) return 4;
  return 0;
}

}  // namespace qel
